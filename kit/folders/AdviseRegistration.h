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
// Many records leaving at once (a window's delete of its selection) go with
// RemoveRecords, one hand-over for all of them.
//
// Cost: every item is found through an index, and a removed item's place in
// the list is taken by the list's last item, so an Add or a Remove costs a
// lookup and the hand-over that follows it, never a walk of the list; k
// removals under a hold, or in one RemoveRecords, cost k lookups and one
// hand-over of what is left. (Removed one by one, each sought through the
// list and each followed by a hand-over of all that was left, the 50,000
// records of a result list's delete took minutes.) The engine matches a
// notice against every registered item: the list's order means nothing.
#include "ChangeList.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>

class CSelectTips;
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
  // Forgets {db, folder, id} for every id of records, with one hand-over of
  // what is left; answers how many were held.
  int RemoveRecords(int32_t db, int32_t folder, const CSelectTips& records);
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
  // For tests: the items looked at and handed to the engine since the scope
  // was made, the cost of what it was asked to do.
  size_t Work() const { return m_work; }

 private:
  // Takes the item out without handing the list over; false when not held.
  bool Forget(int32_t db, int32_t folder, int32_t record);
  // After removals: an empty list ends the registration, any other goes
  // over again.
  void Removed();
  void Resend();
  void Cancel();

  using Key = std::tuple<int32_t, int32_t, int32_t>;
  struct CEntry {
    std::unique_ptr<CChkItem> item;
    int at = 0;  // its place in m_list
  };

  CULDAObj* m_obj = nullptr;
  // The items, owned, by {db, folder, record}.
  std::map<Key, CEntry> m_items;
  CTipIDList m_list;
  size_t m_work = 0;
  bool m_registered = false;
  bool m_category = false;
  bool m_categoryRegistered = false;
  int m_holds = 0;
  bool m_held = false;  // a hand-over waits for the last hold's end
};
