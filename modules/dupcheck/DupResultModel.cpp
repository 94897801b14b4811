/*
 * Keeps duplicate records as one flat member list plus the offsets where its groups start, and
 * turns them into display rows and deletes. SetLists fills both lists and sorts within each group;
 * the deletes rely on that order to find the record to keep. Record fields are read by loading a
 * record into the database object's buffer and then calling getters on it, so each getter or
 * secret check belongs to the record loaded last. Deletes change the database first and the lists
 * only after success. RemoveFrom and BulkDeleteIn work on the object passed in and leave the lists
 * to their caller.
 */
#include "DupResultModel.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PIMTimeFormat.h"
#include "ReadScope.h"
#include "RowRemoval.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <optional>

namespace {


// The default covers 2 and also 0, the value ReadRow starts from, so a priority outside 1, 3 and 4
// shows as "Ａ".
std::string PriorityText(int p) {
  switch (p) {
    case 1: return Sj("緊急");
    case 3: return Sj("Ｂ");
    case 4: return Sj("Ｃ");
    default: return Sj("Ａ");
  }
}

}  // namespace

// The line breaks are replaced before the cut, so a CR LF pair uses one of the 60 bytes, not two.
// A lone CR or LF is copied unchanged.
std::string DupListMemo(const std::string& memo) {
  std::string out;
  for (size_t i = 0; i < memo.size(); ++i) {
    if (memo[i] == '\r' && i + 1 < memo.size() && memo[i + 1] == '\n') {
      out.push_back(' ');
      ++i;
    } else {
      out.push_back(memo[i]);
    }
  }
  return Cp932Cut(out, 60);
}

CDupResultModel::CDupResultModel(CULDAObj& obj, int32_t db, int32_t folder, DupKind kind, const DupPeriod& period)
    : m_obj(obj), m_db(db), m_folder(folder), m_kind(kind), m_period(period) {}

// The starts must be ascending offsets into members, since a group ends where the next one begins
// and the last ends with the list. With starts 0, 3 and five members, positions 0-2 and 3-4 are
// sorted separately and no id crosses into another group.
void CDupResultModel::SetLists(const CSelectTips& starts, const CSelectTips& members) {
  m_starts = starts;
  std::vector<uint32_t> all(members.begin(), members.end());
  for (int g = 0; g < starts.GetSize(); ++g) {
    const auto from = static_cast<size_t>(starts[g]);
    const size_t to = g + 1 < starts.GetSize() ? static_cast<size_t>(starts[g + 1]) : all.size();
    std::sort(all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(to));
  }
  m_members.RemoveAll();
  for (uint32_t id : all) m_members.Add(id);
}

std::vector<std::string> CDupResultModel::Headers(DupKind kind) {
  switch (kind) {
    case DupKind::Schedule: return {"設定日時", "内容"};
    case DupKind::Action: return {"開始日", "期限日", "重要度", "内容"};
    case DupKind::Address: return {"名前", "名前読み", "会社名", "会社名読み"};
  }
  return {};
}

bool CDupResultModel::Hidden() {
  int secret = 0;
  return m_secretMode == 1 && m_obj.GetSecret(&secret) && secret == 1;
}

bool CDupResultModel::ReadRow(uint32_t id, CDupRow& row, int32_t* status) {
  row = CDupRow{};
  row.id = id;
  // This loads the record into the buffer that Hidden and the getters below read, so it has to
  // come first.
  const int32_t read = m_obj.GetTip(m_db, m_folder, static_cast<int32_t>(id));
  if (status) *status = read;
  // A hidden record returns false with the status still KIT_OK, which is how ReadRows tells it
  // from a failed read. Hidden is asked only after a good read, when the buffer holds this record.
  if (read != KIT_OK || Hidden()) return false;
  std::string memo, text;
  switch (m_kind) {
    case DupKind::Schedule: {
      uint16_t kind = 0;
      m_obj.GetTipFlag(&kind);
      CPIMTime start, end;
      int startMode = 0, endMode = 0;
      std::string when;
      if (m_obj.GetStartTime(start, &startMode)) when = start.Format("%PIMDATELONG");
      // Other kinds show "start-end", and the dash stays even when one of the times is not
      // available. A day schedule shows its start date, with the time added only for start mode 2.
      if (kind != TIPFLAG_DAYSCHEDULE) {
        when += "-";
        if (m_obj.GetEndTime(end, &endMode)) when += end.Format("%PIMDATELONG");
      } else if (startMode == 2) {
        when += PIMTimeFormat(" %PIMTIME", start);
      }
      m_obj.GetMemo(memo);
      row.texts = {when, DupListMemo(memo)};
      break;
    }
    case DupKind::Action: {
      CPIMTime day;
      std::string startText, limitText;
      if (m_obj.GetDisplayStart(day)) startText = day.Format("%PIMDATELONG");
      if (m_obj.GetLimitDay(day)) limitText = day.Format("%PIMDATELONG");
      int priority = 0;
      m_obj.GetPriority(&priority);
      m_obj.GetMemo(memo);
      row.texts = {startText, limitText, PriorityText(priority), DupListMemo(memo)};
      break;
    }
    case DupKind::Address: {
      std::string name, reading, office, officeReading;
      m_obj.GetName(name);
      m_obj.GetNameYomi(reading);
      m_obj.GetOfficeName(office);
      m_obj.GetOfficeNameYomi(officeReading);
      row.texts = {name, reading, office, officeReading};
      break;
    }
  }
  return true;
}

std::vector<CDupRow> CDupResultModel::ReadRows(int32_t* failed) {
  if (failed) *failed = KIT_OK;
  std::vector<CDupRow> rows;
  CFukuroScope open(m_obj, m_db, m_folder);
  if (!open.IsOpen()) {
    if (failed) *failed = open.Status();
    return rows;
  }
  CReadScope reads(m_obj, m_db);  // one snapshot for every row
  CDupRow row;
  for (uint32_t id : m_members.Tips()) {
    int32_t status = KIT_OK;
    if (ReadRow(id, row, &status)) {
      rows.push_back(row);
    } else if (failed && *failed == KIT_OK && status != KIT_OK && status != ENGERR_NOTIP) {
      *failed = status;  // a row that could not be read: no row gone
    }
  }
  return rows;
}

// Removes one position and repairs the starts. With starts 0, 1, 3 and four members, removing
// position 0 empties the first group: its start goes, leaving 1, 3, and both move down to 0, 2.
bool CDupResultModel::RemoveMember(uint32_t id) {
  int at = -1;
  for (int i = 0; i < m_members.GetSize(); ++i)
    if (m_members[i] == id) at = i;
  if (at < 0) return false;
  // The group holding position at: the last start not after it.
  int group = 0;
  for (int g = 0; g < m_starts.GetSize(); ++g)
    if (static_cast<int>(m_starts[g]) <= at) group = g;
  const int groupEnd = group + 1 < m_starts.GetSize() ? static_cast<int>(m_starts[group + 1]) : m_members.GetSize();
  const bool lastOne = groupEnd - static_cast<int>(m_starts[group]) == 1;
  m_members.RemoveAt(at);
  if (lastOne) m_starts.RemoveAt(group);
  // Once an emptied group's start is erased, index group names the group that followed, which must
  // shift too. Otherwise the group keeps its own start and shifting begins one later.
  for (int g = lastOne ? group : group + 1; g < m_starts.GetSize(); ++g) m_starts.SetAt(g, m_starts[g] - 1);
  return true;
}

// Rebuilds both lists instead of editing them. With starts 0, 2 and members 5, 8, 6, 9, removing 5
// and 8 leaves members 6, 9 and the single start 0. Ids that are not members have no effect.
void CDupResultModel::RemoveMembers(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  // Group by group in one pass: member by member, each was sought through
  // the whole result and erased, moving every member after it.
  const rowremoval::IdSet gone(ids.begin(), ids.end());
  CSelectTips members, starts;
  for (int g = 0; g < m_starts.GetSize(); ++g) {
    const int first = static_cast<int>(m_starts[g]);
    const int end = g + 1 < m_starts.GetSize() ? static_cast<int>(m_starts[g + 1]) : m_members.GetSize();
    const int start = members.GetSize();
    for (int i = first; i < end; ++i)
      if (gone.count(m_members[i]) == 0) members.Add(m_members[i]);
    if (members.GetSize() > start) starts.Add(static_cast<uint32_t>(start));
  }
  m_members = members;
  m_starts = starts;
}

// A result of 0 can mean that all members are still stored or that the folder could not be listed.
int CDupResultModel::DropUnreadable() {
  // Only what the folder no longer holds: a read that fails is no member gone.
  const CSelectTips gone = GoneMembers();
  RemoveMembers(gone);
  return gone.GetSize();
}

CSelectTips CDupResultModel::GoneMembers() {
  CSelectTips stored, gone;
  {
    CFukuroScope open(m_obj, m_db, m_folder);
    if (!open.IsOpen() || m_obj.GetTipList(m_db, m_folder, stored) != KIT_OK) return gone;
  }
  const rowremoval::IdSet present(stored.begin(), stored.end());
  for (uint32_t id : m_members.Tips())
    if (present.count(id) == 0) gone.Add(id);
  return gone;
}

int32_t CDupResultModel::RemoveFrom(CULDAObj& obj, const CSelectTips& ids,
                                    const std::function<void(int64_t, int64_t)>& progress) const {
  CFukuroScope lock(obj, m_db, m_folder, CFukuroScope::kLock);
  if (!lock.IsOpen()) return lock.Status();
  const int32_t status = progress ? obj.RemoveTip(m_db, m_folder, ids, progress) : obj.RemoveTip(m_db, m_folder, ids);
  // Closed explicitly because closing can fail too; the removal's own error takes precedence over
  // it.
  const int32_t closed = lock.Close();
  return status != KIT_OK ? status : closed;
}

int32_t CDupResultModel::DeleteRecords(const CSelectTips& ids) {
  if (ids.IsEmpty()) return KIT_OK;
  if (const int32_t status = RemoveFrom(m_obj, ids); status != KIT_OK) return status;
  // Reached only after the removal succeeded, so a failure sends no notice and leaves the groups
  // untouched.
  m_obj.BeginAdviseData();
  RemoveMembers(ids);
  return KIT_OK;
}

bool CDupResultModel::HiddenIn(CULDAObj& obj, int32_t secretMode) {
  int secret = 0;
  return secretMode == 1 && obj.GetSecret(&secret) && secret == 1;
}

CDupBulkOutcome CDupResultModel::BulkDeleteIn(CULDAObj& obj, const CSelectTips& starts, const CSelectTips& members,
                                              int32_t secretMode,
                                              const std::function<void(int64_t, int64_t)>& progress) const {
  CDupBulkOutcome outcome;
  // Both lists are emptied so that a caller never takes members out of its groups for a batch that
  // was thrown away.
  const auto fail = [&outcome](int message, int32_t status) {
    outcome.message = message;
    outcome.status = status;
    outcome.removed.RemoveAll();
    outcome.gone.RemoveAll();
    return outcome;
  };
  // Everything the delete decides from (which members are still stored,
  // the kept member of each group, whether each other one still equals it)
  // is read inside the batch that removes them.
  CFukuroScope batch(obj, m_db, m_folder, CFukuroScope::kLock);
  if (!batch.IsOpen()) return fail(784, batch.Status());
  // Progress counts each member twice: reading fills the first half, removing the second. With 100
  // members and 15 of 30 removals done, it reports 100 + 15 * 100 / 30 = 150 of 200.
  const int64_t total = 2 * static_cast<int64_t>(members.GetSize());
  // The search that found the groups read the field list: one that does
  // not read now cannot be told from a read that failed, and decides nothing.
  bool present = false;
  const std::vector<std::string> codes = ReadDupFieldList(obj, m_db, m_kind, &present);
  if (!present) {
    batch.Abandon();
    return fail(785, ENGERR_IO);
  }
  DupFields fields;
  std::string keptKey, key;
  for (int g = 0; g < starts.GetSize(); ++g) {
    const int from = static_cast<int>(starts[g]);
    const int to = g + 1 < starts.GetSize() ? static_cast<int>(starts[g + 1]) : members.GetSize();
    // Members are sorted: the first still stored is the smallest id, the
    // one kept. A group whose kept member cannot be compared is left whole.
    bool kept = false, leaveGroup = false;
    for (int i = from; i < to; ++i) {
      // The index runs over the whole member list, not within the group, so the progress does not
      // fall back at a new group.
      if (progress && i % kDupTurnEvery == 0) progress(i, total);
      const uint32_t id = members[i];
      if (!LoadDupFields(obj, m_db, m_folder, m_kind, id, fields)) {
        // Gone only when the folder says so: a read that failed is no
        // member gone, and a delete decided without it is no delete.
        bool stored = true;
        const int32_t status = obj.FindTip(m_db, m_folder, static_cast<int32_t>(id), &stored);
        if (status != KIT_OK || stored) {
          batch.Abandon();
          return fail(785, status != KIT_OK ? status : ENGERR_IO);
        }
        outcome.gone.Add(id);
        continue;
      }
      if (!kept) {
        kept = true;
        // Judged while the kept record is still the one loaded. The loop goes on even for a group
        // left whole, so that its later members no longer stored are still reported as gone.
        leaveGroup = HiddenIn(obj, secretMode) || !DupGroupKey(m_kind, codes, m_period, fields, keptKey);
        continue;
      }
      if (leaveGroup || HiddenIn(obj, secretMode)) continue;
      if (DupGroupKey(m_kind, codes, m_period, fields, key) && key == keptKey) outcome.removed.Add(id);
    }
  }
  if (!outcome.removed.IsEmpty()) {
    const int64_t removing = outcome.removed.GetSize();
    const int64_t read = members.GetSize();
    const auto removal = [&](int64_t done, int64_t) {
      if (progress) progress(read + (removing > 0 ? done * read / removing : read), total);
    };
    if (const int32_t status = obj.RemoveTip(m_db, m_folder, outcome.removed, removal); status != KIT_OK) {
      batch.Abandon();
      return fail(784, status);
    }
  }
  // The close can still fail, so success is reported only after it; a failure here returns empty
  // lists like the earlier ones.
  if (const int32_t status = batch.Close(); status != KIT_OK) return fail(784, status);
  if (progress) progress(total, total);
  return outcome;
}

int32_t CDupResultModel::BulkDelete() {
  const CDupBulkOutcome outcome = BulkDeleteIn(m_obj, m_starts.Tips(), m_members.Tips(), m_secretMode);
  if (outcome.status != KIT_OK) return outcome.status;
  // Notices are sent only when this run removed something; members that were already gone just
  // leave the groups.
  if (!outcome.removed.IsEmpty()) m_obj.BeginAdviseData();
  CSelectTips out = outcome.gone;
  for (uint32_t id : outcome.removed) out.Add(id);
  RemoveMembers(out);
  return KIT_OK;
}
