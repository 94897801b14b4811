#pragma once
// A list of record ids held by a cache or a model, whose every look at an
// id is counted in a count the holder keeps: an id read or written, added,
// moved by a removal in front of it, or handed out with the whole list
// (which is a look at each). As with LookedEntry.h, the count is taken
// where every walk over the ids has to pass, so that a walk that does not
// count itself shows in it as much as one that does; tests hold work that
// grows with the ids to it.
#include "SelectTips.h"

#include <cstddef>
#include <cstdint>

class CLookedTips {
 public:
  explicit CLookedTips(size_t* looks) : m_looks(looks) {}
  CLookedTips(const CLookedTips&) = delete;
  CLookedTips& operator=(const CLookedTips&) = delete;
  // Replaces the ids: each one written.
  CLookedTips& operator=(const CSelectTips& tips) {
    m_tips = tips;
    Look(m_tips.GetSize());
    return *this;
  }

  // Takes tips over whole (left empty): the ids change hands unread.
  void Take(CSelectTips&& tips) { m_tips = std::move(tips); }

  // How many there are: no look at any of them.
  int GetSize() const { return m_tips.GetSize(); }
  bool IsEmpty() const { return m_tips.IsEmpty(); }
  uint32_t operator[](int i) const {
    Look(1);
    return m_tips[i];
  }
  void SetAt(int i, uint32_t id) {
    Look(1);
    m_tips.SetAt(i, id);
  }
  int Add(uint32_t id) {
    Look(1);
    return m_tips.Add(id);
  }
  // Every id behind i moves.
  void RemoveAt(int i) {
    Look(GetSize() - i);
    m_tips.RemoveAt(i);
  }
  void RemoveAll() { m_tips.RemoveAll(); }
  // The whole list, for a caller that reads it: a look at each id.
  const CSelectTips& Tips() const {
    Look(GetSize());
    return m_tips;
  }

 private:
  void Look(int n) const { *m_looks += static_cast<size_t>(n > 0 ? n : 0); }

  CSelectTips m_tips;
  size_t* m_looks;
};
