#pragma once
// Change notices between engine instances of one process.
//
// Each instance gathers (kind, database, folder, record) items from its own
// writes; BeginAdviseData hands them here. Delivery gives every instance
// whose registrations match an item (same database and folder, and the same
// record when the registration names one; a registration of folder 0 names
// its record in whichever folder it is written) its own change list per kind, and
// posts "ULDA_ON_ADVISE_DATA" (wParam the kind, lParam the list) to that
// instance's owner: asynchronously, on the owner's thread. The list stays
// alive until that instance's FreeAdviseData(kind), which frees its oldest
// delivered list of the kind (messages of one receiver arrive in order). An
// item with record id 0 stands for the whole folder and reaches every
// registration on the folder, whichever record it names, and every
// registration of folder 0 of its database (the record it names may live in
// that folder).
//
// Thread safety: every method takes the board's own lock; posting happens
// under it so that a list is queued before its message can be handled.
#include "ChangeList.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

struct CNoticeItem {
  int32_t kind = ADVISE_CHANGED;
  CChkItem item;
  bool operator==(const CNoticeItem&) const = default;
};

// Which preference tables ("Category", "Free") were written: they ask for
// messages of their own, not for items.
struct CPreferenceNotes {
  bool category = false;
  bool free = false;
};

// The items one instance gathered from its writes and has not handed on,
// with the preference tables those writes changed.
// Bounded: when one folder has gathered kFolderLimit items, they give way to
// a single item for the whole folder (kind ADVISE_CHANGED, record id 0: "re-read
// the folder") and the folder gathers nothing more until the items are
// handed on. A batch of a million records so keeps a few kilobytes pending,
// not a million items.
class CPendingNotices {
 public:
  static constexpr size_t kFolderLimit = 256;
  struct CMark {
    size_t size = 0;
    uint64_t collapses = 0;
    CPreferenceNotes preferences;
  };

  void Add(int32_t kind, const CChkItem& item);
  void NotePreferences(CPreferenceNotes notes) {
    m_preferences.category = m_preferences.category || notes.category;
    m_preferences.free = m_preferences.free || notes.free;
  }
  CPreferenceNotes TakePreferences() { return std::exchange(m_preferences, CPreferenceNotes{}); }
  CMark Mark() const { return {m_items.size(), m_collapses, m_preferences}; }
  // Drops what was added since the mark (a failed call). When a folder was
  // collapsed since, every item stays: a notice too many makes a receiver
  // re-read, a missing one would leave it showing what is gone. The
  // preference tables noted since are always dropped: nothing of them was
  // written.
  void Rollback(CMark mark);
  std::vector<CNoticeItem> Take();
  const std::vector<CNoticeItem>& Items() const { return m_items; }

 private:
  std::vector<CNoticeItem> m_items;
  std::map<std::pair<int32_t, int32_t>, size_t> m_perFolder;  // items per (database, folder)
  uint64_t m_collapses = 0;
  CPreferenceNotes m_preferences;
};

class CNoticeBoard {
 public:
  using InstanceId = const void*;

  void AddInstance(InstanceId id);
  // Frees the instance's registrations; lists it still holds stay alive (a
  // queued message may still point at them) until the process ends.
  void RemoveInstance(InstanceId id);
  void SetOwner(InstanceId id, QObject* owner);

  void Register(InstanceId id, const CTipIDList* list);
  void Unregister(InstanceId id, const CTipIDList* list);
  void SetCategory(InstanceId id, bool on);
  void SetFree(InstanceId id, bool on);

  // Delivers the items; category/free ask for the preference messages.
  void Deliver(const std::vector<CNoticeItem>& items, bool category, bool free);
  void Free(InstanceId id, int32_t kind);
  // Posts a message without list (database name, colour) to every owner.
  void NotifyAllOwners(const char* message);

 private:
  struct CDelivered {
    std::vector<CChkItem> items;
    CTipIDList list;
  };
  struct CInstance {
    QPointer<QObject> owner;  // a destroyed owner gets nothing
    std::map<const CTipIDList*, std::vector<CChkItem>> registrations;
    bool category = false;
    bool free = false;
    std::map<int32_t, std::deque<std::unique_ptr<CDelivered>>> delivered;
  };

  std::mutex m_mutex;
  std::map<InstanceId, CInstance> m_instances;
};
