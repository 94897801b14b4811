#pragma once
// An entry a list holds by pointer, whose every look is counted in a count
// the list keeps: a field read through it, the entry handed out, tested or
// taken out, and the entry moved from one place to another (an insert that
// shifts the entries behind it, a sort, a merge).
//
// The count is taken where every walk over the entries has to pass, not in
// the walks themselves: a walk that forgets to count itself (a search of the
// whole list for each record of a change list, an insert of each record
// read that moves every entry behind it) shows in it as much as one that
// counts, whoever wrote it. Tests hold work that grows with the entries to
// this count.
//
// Weight tells what one look costs: one by default; an entry that stands
// for many (a day and its documents) counts them all, since whoever looks
// at it can reach each of them.
#include <cstddef>
#include <memory>
#include <utility>

struct COneLook {
  template <class T>
  size_t operator()(const T&) const {
    return 1;
  }
};

template <class T, class Weight = COneLook>
class CLookedEntry {
 public:
  CLookedEntry(std::unique_ptr<T> entry, size_t* looks) : m_entry(std::move(entry)), m_looks(looks) {}
  CLookedEntry(CLookedEntry&& other) noexcept : m_entry(std::move(other.m_entry)), m_looks(other.m_looks) { Look(); }
  CLookedEntry& operator=(CLookedEntry&& other) noexcept {
    m_entry = std::move(other.m_entry);
    m_looks = other.m_looks;
    Look();
    return *this;
  }
  CLookedEntry(const CLookedEntry&) = delete;
  CLookedEntry& operator=(const CLookedEntry&) = delete;

  T* get() const {
    Look();
    return m_entry.get();
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  // Takes the entry out, leaving the place empty.
  std::unique_ptr<T> Take() {
    Look();
    return std::move(m_entry);
  }

 private:
  void Look() const { *m_looks += m_entry ? Weight()(*m_entry) : 1; }

  std::unique_ptr<T> m_entry;
  size_t* m_looks;
};
