#pragma once
// Change lists: the items that name changed records in a change notice, and
// the folders a window registers for. A registration item with record id 0
// registers the whole folder; a notice item with record id 0 says the whole
// folder changed (Notices.h).
// A list does not own its items: whoever made the items deletes them (the
// engine for the lists it delivers, the registering window for its own).
#include <cstddef>
#include <cstdint>
#include <vector>

class CChkItem {
 public:
  CChkItem() = default;
  CChkItem(int32_t db, int32_t folder, int32_t tip) : m_dbId(db), m_folderId(folder), m_tipId(tip) {}
  bool operator==(const CChkItem&) const = default;

  int32_t m_dbId = 0;
  int32_t m_folderId = 0;
  int32_t m_tipId = 0;
};

class CTipIDList {
 public:
  int GetSize() const { return static_cast<int>(m_items.size()); }
  CChkItem* GetAt(int i) const { return m_items[static_cast<size_t>(i)]; }
  CChkItem*& operator[](int i) { return m_items[static_cast<size_t>(i)]; }
  CChkItem* operator[](int i) const { return m_items[static_cast<size_t>(i)]; }
  int Add(CChkItem* item) {
    m_items.push_back(item);
    return GetSize() - 1;
  }
  void RemoveAt(int i) { m_items.erase(m_items.begin() + i); }
  void RemoveAll() { m_items.clear(); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

 private:
  std::vector<CChkItem*> m_items;
};

// Kinds of change carried in the notice's wParam.
enum AdviseKind : int32_t { ADVISE_CHANGED = 1, ADVISE_ADDED = 2, ADVISE_REMOVED = 3 };
