#pragma once
// What one result dialog shows and does, without a window: the groups of
// one kind (member list and group starts), the rows the list shows, the
// deletes, and the bookkeeping of change notices.
//
// Groups: members of each group sorted by record id, smallest first. Taking
// a member out removes it from the member list; a group left with no member
// loses its start, and every later start moves down by one (a group of one
// member stays, so the user still sees the record that was kept).
//
// Rows: the members in order, each read from the database; a record marked
// secret is left out while the secret mode is 1 (it stays a member).
// Columns: schedules "設定日時", "内容"; action items "開始日", "期限日",
// "重要度", "内容"; addresses "名前", "名前読み", "会社名", "会社名読み". A memo
// is cut to 60 bytes, each CR LF becoming one blank.
//
// Bulk delete keeps in each group the member with the smallest id and
// deletes the others, but only those that the user can see and that, read
// again inside the batch that deletes them, are still equal to the kept one
// by the field list in force; a group whose kept member is hidden by the
// secret mode is left as it is. Members no longer stored leave their groups
// first (the kept one is then the smallest id still stored); a read that
// fails otherwise deletes nothing. Each member is read once.
#include "DupCheckEngine.h"
#include "LookedTips.h"
#include "SelectTips.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;

// What a bulk delete did: the members it removed and the members it found
// gone already, or (message and status not 0) nothing at all.
struct CDupBulkOutcome {
  int message = 0;
  int32_t status = 0;
  CSelectTips removed, gone;
};

struct CDupRow {
  uint32_t id = 0;
  std::vector<std::string> texts;  // CP932, one per column
};

class CDupResultModel {
 public:
  CDupResultModel(CULDAObj& obj, int32_t db, int32_t folder, DupKind kind, const DupPeriod& period);

  DupKind Kind() const { return m_kind; }
  int32_t Folder() const { return m_folder; }
  int32_t Database() const { return m_db; }
  void SetSecretMode(int32_t mode) { m_secretMode = mode; }
  int32_t SecretMode() const { return m_secretMode; }

  // Copies the lists and sorts each group's members by id.
  void SetLists(const CSelectTips& starts, const CSelectTips& members);
  const CSelectTips& Starts() const { return m_starts.Tips(); }
  const CSelectTips& Members() const { return m_members.Tips(); }

  // Header texts (UTF-8) of the kind's columns.
  static std::vector<std::string> Headers(DupKind kind);
  // The rows to show, read now; a member that cannot be read is left out,
  // and the first read that failed for another reason than the record
  // being gone comes back in *failed (KIT_OK: none).
  std::vector<CDupRow> ReadRows(int32_t* failed = nullptr);
  // The texts of one record (false when it cannot be read or is hidden);
  // the read's status in *status when given.
  bool ReadRow(uint32_t id, CDupRow& row, int32_t* status = nullptr);

  // Takes a member out of its group (false when it is none).
  bool RemoveMember(uint32_t id);
  // Takes ids out of their groups in one pass; a group left empty goes.
  void RemoveMembers(const CSelectTips& ids);
  // For tests: how many times a member or a start has been looked at since
  // the model was made (read, written, added, moved by a removal, or handed
  // out with its whole list), by the model's removals and reads and by its
  // callers alike: their cost, however they are written.
  size_t EntryLooks() const { return m_entryLooks; }
  // Takes out every member the folder no longer holds (GoneMembers); how
  // many went.
  int DropUnreadable();
  // The members no longer stored in the folder, found by one listing of
  // the folder's ids: a large delete's notice names the folder as a whole,
  // and asking after each of 100,000 members stood the window still for
  // seconds after every such delete. None when the folder cannot be listed
  // (a read that fails tells nothing).
  CSelectTips GoneMembers();

  // Deletes records (members) from the folder: lock-open, remove, close,
  // notices sent; then takes them out of the groups. The status of the
  // lock-open or the removal; nothing changes when it is not 0.
  int32_t DeleteRecords(const CSelectTips& ids);
  // The removal alone, through obj (a removal's own database object, on a
  // thread of its own: it touches nothing of the model), telling progress
  // as RemoveTip does: lock-open, remove, close; the status of the first
  // step that failed. The caller sends the notices and takes the records
  // out of the groups.
  int32_t RemoveFrom(CULDAObj& obj, const CSelectTips& ids,
                     const std::function<void(int64_t done, int64_t total)>& progress = {}) const;
  // The bulk delete as one change, through obj (a removal's own database
  // object, on a thread of its own: it touches nothing of the model but
  // what stays as it is while it runs), over the groups and with the
  // secret mode as the caller hands them: inside one batch of the folder each member is read again,
  // the members to delete are found as said above and removed together,
  // telling progress (records done of total) as it goes. A member no
  // longer stored leaves its group (outcome.gone). A read that fails for
  // any other reason, like any failed step, throws the batch away: nothing
  // is deleted and the outcome carries the message and status to say (785
  // a read, 784 the lock-open or the removal). The caller sends the
  // notices and takes removed and gone out of the groups.
  CDupBulkOutcome BulkDeleteIn(CULDAObj& obj, const CSelectTips& starts, const CSelectTips& members,
                               int32_t secretMode,
                               const std::function<void(int64_t done, int64_t total)>& progress = {}) const;
  // Runs the bulk delete through the model's own object and takes what it
  // removed and what was gone out of the groups; the outcome's status.
  int32_t BulkDelete();

 private:
  bool Hidden();  // the record in the buffer is secret while the mode is 1
  static bool HiddenIn(CULDAObj& obj, int32_t secretMode);  // the same, for obj's buffer and a mode

  CULDAObj& m_obj;
  int32_t m_db;
  int32_t m_folder;
  DupKind m_kind;
  DupPeriod m_period;
  int32_t m_secretMode = 0;
  size_t m_entryLooks = 0;
  CLookedTips m_starts{&m_entryLooks}, m_members{&m_entryLooks};
};

// A memo as the list shows it: CR LF as one blank, cut to 60 bytes.
std::string DupListMemo(const std::string& memo);
