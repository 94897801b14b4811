#pragma once
// A window's change-notice registration as one object.
//
// The engine keeps a copy of a registered list, keyed by the list's address,
// until the same list is handed back with DelAdviseData. A window that
// forgets to hand it back keeps receiving notices after it has gone; one
// that hands back a list it never registered, or registers the same list
// twice, leaves the engine's idea of what it watches out of step with its
// own. The scope owns both the list and its items, so the list cannot
// outlive or lose its items, and releases the registration on every path:
// Release, a change of database object, and its own end.
//
// States: empty; holding items, not registered; registered. While
// registered, each Add and Remove hands the changed list to the engine again
// (a second SetAdviseData of the same list replaces the first), so what the
// engine watches is always what the scope holds. A CHold holds those hand-
// overs back while many items come or go in a row (each one copies the whole
// list into the engine): the list goes over once, when the last hold ends.
#include "ChangeList.h"

#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

class CULDAObj;

class CAdviseRegistration {
 public:
  CAdviseRegistration() = default;
  explicit CAdviseRegistration(CULDAObj* obj) : m_obj(obj) {}
  ~CAdviseRegistration();
  CAdviseRegistration(const CAdviseRegistration&) = delete;
  CAdviseRegistration& operator=(const CAdviseRegistration&) = delete;

  class CHold {
   public:
    explicit CHold(CAdviseRegistration& registration);
    ~CHold();
    CHold(const CHold&) = delete;
    CHold& operator=(const CHold&) = delete;

   private:
    CAdviseRegistration& m_registration;
  };

  // The database object the list is registered with. A different one
  // cancels the registration made through the old one (the items stay, to
  // be registered again through the new one).
  void SetObj(CULDAObj* obj);

  // Notes {db, folder, record}, once each; answers whether it was new.
  bool Add(int32_t db, int32_t folder, int32_t record);
  // Forgets {db, folder, record}; answers whether it was held.
  bool Remove(int32_t db, int32_t folder, int32_t record);
  bool Holds(int32_t db, int32_t folder, int32_t record) const;

  // Hands the held items to the database object. Nothing held or no object:
  // nothing is registered and KIT_OK is answered. A failed registration
  // keeps the items and stays unregistered.
  int32_t Register();
  // Cancels the registration (if any) and forgets every item.
  void Release();

  // Also watch the category table (WM_ON_ADVISECATEGORY) while registered:
  // a window that shows category names with its records wants both or
  // neither. Set before Register.
  void WatchCategory(bool on) { m_category = on; }

  bool IsRegistered() const { return m_registered; }
  bool IsEmpty() const { return m_items.empty(); }
  int GetSize() const { return static_cast<int>(m_items.size()); }
  // The list as the engine sees it (its notices compare against these).
  const CTipIDList& List() const { return m_list; }

 private:
  void Resend();
  void Cancel();

  using Key = std::tuple<int32_t, int32_t, int32_t>;

  CULDAObj* m_obj = nullptr;
  std::vector<std::unique_ptr<CChkItem>> m_items;
  // The same items, for a quick "held already?" on lists of whole folders.
  std::set<Key> m_keys;
  CTipIDList m_list;
  bool m_registered = false;
  bool m_category = false;
  bool m_categoryRegistered = false;
  int m_holds = 0;
  bool m_held = false;  // a hand-over waits for the last hold's end
};
