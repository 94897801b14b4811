/*
 * Decides which action records belong to a shown day, keeps their list sorted, and writes the done
 * tick. LoadActEntries walks the whole folder, while GatherActEntries re-reads listed records
 * only; both pass each action record through ReadActFields and QualifyAction. The gathered entries
 * and seen ids are in the form MergeActEntries takes to bring an existing list up to date. The
 * field getters work on the record last read into the database object, so a read must come before
 * them. Both readers empty their results on failure, so a caller gets no partial list.
 */
#include "TolvenActions.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ReadScope.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace tolven {

namespace {

constexpr int32_t kActionFolder = 0x300C;

// Drops the time of day, so that comparisons below go by calendar day.
CPIMTime DateOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }
CPIMTime NoDate() { return CPIMTime(1901, 1, 1, 0, 0, 0); }

}  // namespace

CActFields ReadActFields(CULDAObj& obj) {
  CActFields f;
  obj.GetTipID(&f.id);
  obj.GetTipFlag(&f.kind);
  f.secretRead = obj.GetSecret(&f.secret);
  f.doneRead = obj.GetCheck(&f.done);
  f.checkDateRead = obj.GetCheckDate(f.checkDate);
  f.textRead = obj.GetListMemo(f.text);
  f.dueRead = obj.GetLimitDay(f.due);
  f.displayStartRead = obj.GetDisplayStart(f.displayStart);
  f.importanceRead = obj.GetPriority(&f.importance);
  return f;
}

// The kind is tested first, so a record of another kind passes even if its fields are unreadable.
// For an action, an unreadable secret flag, done flag or text aborts; out is written only for
// kShown.
ActQualification QualifyAction(const CActFields& f, const CPIMTime& v, const CPIMTime& t, CActPaneEntry* out) {
  if (f.kind != TIPFLAG_ACTION) return ActQualification::kPassed;
  if (!f.secretRead || !f.doneRead || !f.textRead) return ActQualification::kAborted;
  const CPIMTime day = DateOf(v);
  const CPIMTime today = DateOf(t);
  // 1 when the shown day is today, 0 when it lies ahead, 2 when it is past. The value doubles as
  // the urgency of an open item due on that day.
  const int relation = day == today ? 1 : (day > today ? 0 : 2);
  const bool done = f.done != 0;
  if (relation == 0 && done) return ActQualification::kPassed;
  const CPIMTime checked = f.checkDateRead ? DateOf(f.checkDate) : NoDate();
  const CPIMTime due = f.dueRead ? DateOf(f.due) : NoDate();
  if (due > day && done && checked != day) return ActQualification::kPassed;
  // An item may have no display start or importance (the action list
  // leaves them empty): such an item is simply not "shown since" any day
  // and carries no mark, rather than emptying the whole pane.
  const CPIMTime start = f.displayStartRead ? DateOf(f.displayStart) : CPIMTime(2099, 12, 31, 0, 0, 0);
  const int importance = f.importanceRead ? f.importance : 0;

  bool shown = false;
  int urgency = 0;
  if (done && checked == day) shown = true;
  // With today 10 May, an open item due 8 May gets urgency 2 when 8 May is shown, and is not
  // listed on 9 May. On 10 May the overdue test below lists it, again with urgency 2.
  if (due == day && !done) {
    shown = true;
    urgency = relation;
  }
  if (relation == 1) {
    if (start <= day && !done) shown = true;
    // A missing due date is held as 1901-01-01, which would count as overdue on any later day
    // without the NoDate test.
    if (due != NoDate() && due < day && !done) {
      shown = true;
      urgency = 2;
    }
  }
  if (!shown) return ActQualification::kPassed;
  // The done flag is reduced to 0 or 1 because ActEntryLess compares it as a number; other nonzero
  // values would split the done items into groups.
  if (out) *out = CActPaneEntry{f.id, done ? 1 : 0, importance, urgency, start, due, f.text, f.secret};
  return ActQualification::kShown;
}

// Importance 0 sorts ahead of 1 to 4, and a missing due date ahead of real ones, since both are
// compared as stored. A missing display start, held as 2099-12-31, falls behind earlier dates.
bool ActEntryLess(const CActPaneEntry& a, const CActPaneEntry& b) {
  if (a.done != b.done) return a.done < b.done;
  if (a.importance != b.importance) return a.importance < b.importance;
  if (a.due != b.due) return a.due < b.due;
  return a.displayStart < b.displayStart;
}

void SortActEntries(std::vector<CActPaneEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), ActEntryLess);
}

std::string ImportanceMark(int importance) {
  switch (importance) {
    case 1: return Utf8ToCp932("緊");
    case 2: return Utf8ToCp932("Ａ");
    case 3: return Utf8ToCp932("Ｂ");
    case 4: return Utf8ToCp932("Ｃ");
    default: return {};
  }
}

COLORREF UrgencyColor(int urgency) {
  switch (urgency) {
    case 1: return RGB(0, 0, 255);
    case 2: return RGB(255, 0, 0);
    default: return RGB(0, 0, 0);
  }
}

// An id that was seen but not gathered loses its old entry without a replacement, which is how an
// item that no longer qualifies leaves the list. Gathered entries go in first, and the stable sort
// keeps them ahead of old entries with equal keys.
std::vector<CActPaneEntry> MergeActEntries(const std::vector<CActPaneEntry>& existing,
                                           const std::vector<CActPaneEntry>& gathered,
                                           const std::vector<int32_t>& seen, bool update, size_t* looked) {
  std::vector<CActPaneEntry> merged = gathered;
  // One old entry per id seen goes: counted by id, so each old entry is
  // looked up once rather than sought through every id seen.
  std::unordered_map<int32_t, int> unseen;
  if (update)
    for (int32_t id : seen) ++unseen[id];
  for (const CActPaneEntry& e : existing) {
    const auto at = unseen.find(e.id);
    if (at != unseen.end() && at->second > 0) {
      --at->second;
      continue;
    }
    merged.push_back(e);
  }
  if (looked) *looked = existing.size() + seen.size();
  SortActEntries(merged);
  return merged;
}

// Closes the gaps in place, keeping the order. With entries 4, 9, 4 and the single id 4, the first
// entry is skipped, 9 and the second 4 move down one place, and the leftover tail is erased.
void RemoveActEntries(std::vector<CActPaneEntry>& entries, const std::vector<int32_t>& ids, size_t* looked) {
  // One pass over the pane's entries for every id, not one each: each id
  // listed takes the first entry of its record still there, as many as it
  // is listed.
  std::unordered_map<int32_t, int> going;
  for (int32_t id : ids) ++going[id];
  size_t kept = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto at = going.find(entries[i].id);
    if (at != going.end() && at->second > 0) {
      --at->second;
      continue;
    }
    // Until something has been removed, both indexes agree and the entry would be moved onto
    // itself.
    if (kept != i) entries[kept] = std::move(entries[i]);
    ++kept;
  }
  if (looked) *looked = entries.size();
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
}

int32_t LoadActEntries(CULDAObj& obj, int32_t db, const CPIMTime& v, const CPIMTime& t,
                       std::vector<CActPaneEntry>& out) {
  out.clear();
  int32_t count = 0;
  if (const int32_t s = obj.GetFukuroSize(db, kActionFolder, &count); s != KIT_OK) return s;
  CFukuroScope folder(obj, db, kActionFolder);
  if (!folder.IsOpen()) return folder.Status();
  CReadScope reads(obj, db);
  for (int32_t i = 0; i < count; ++i) {
    int32_t id = 0;
    if (const int32_t s = obj.ReadTip(db, kActionFolder, 1); s != KIT_OK) {
      out.clear();  // a part of the items is no answer
      return s;
    }
    // The count taken beforehand bounds the loop; a missing or zero id ends the pass early and
    // still counts as success.
    if (!obj.GetTipID(&id) || id == 0) break;
    CActPaneEntry e;
    const ActQualification q = QualifyAction(ReadActFields(obj), v, t, &e);
    if (q == ActQualification::kAborted) {
      out.clear();
      return ENGERR_CORRUPT;
    }
    if (q == ActQualification::kShown) out.push_back(std::move(e));
  }
  SortActEntries(out);
  return KIT_OK;
}

int32_t GatherActEntries(CULDAObj& obj, int32_t db, const std::vector<int32_t>& ids, const CPIMTime& v,
                         const CPIMTime& t, std::vector<CActPaneEntry>& gathered, std::vector<int32_t>& seen) {
  gathered.clear();
  seen.clear();
  CFukuroScope folder(obj, db, kActionFolder);
  if (!folder.IsOpen()) return folder.Status();
  CReadScope reads(obj, db);
  for (int32_t id : ids) {
    uint16_t kind = 0;
    if (const int32_t s = obj.GetTip(db, kActionFolder, id); s != KIT_OK) {
      gathered.clear();
      seen.clear();
      return s;
    }
    if (!obj.GetTipFlag(&kind)) {
      gathered.clear();
      seen.clear();
      return ENGERR_CORRUPT;
    }
    if (kind != TIPFLAG_ACTION) continue;
    // Recorded before the item is judged, so that a merge also drops the old entry of an item that
    // is no longer shown.
    seen.push_back(id);
    CActPaneEntry e;
    const ActQualification q = QualifyAction(ReadActFields(obj), v, t, &e);
    if (q == ActQualification::kAborted) {
      gathered.clear();
      seen.clear();
      return ENGERR_CORRUPT;
    }
    if (q == ActQualification::kShown) gathered.push_back(std::move(e));
  }
  return KIT_OK;
}

// Works under the folder lock: the record is read, changed through the setters and then written by
// the single PutTip. A failure before that call returns without writing.
int32_t SetActDone(CULDAObj& obj, int32_t db, int32_t id, int state, const CPIMTime& now, int* newState) {
  CFukuroScope folder(obj, db, kActionFolder, CFukuroScope::kLock);
  if (!folder.IsOpen()) return folder.Status();
  if (const int32_t s = obj.GetTip(db, kActionFolder, id); s != KIT_OK) return s;
  int old = 0;
  if (!obj.GetCheck(&old)) return ENGERR_CORRUPT;
  // A toggle turns any nonzero old flag into 0 and 0 into 1; any other state is stored as given.
  const int next = state == kToggleDone ? (old ? 0 : 1) : state;
  if (!obj.SetCheck(next)) return ENGERR_CORRUPT;
  if (!obj.SetCheckDate(next ? now : CPIMTime(2099, 12, 31, 0, 0, 0))) return ENGERR_CORRUPT;
  int32_t written = id;
  if (const int32_t s = obj.PutTip(db, kActionFolder, &written); s != KIT_OK) return s;
  // Closed explicitly so that a failing close reaches the caller; newState is set only once this
  // has succeeded.
  if (const int32_t s = folder.Close(); s != KIT_OK) return s;
  if (newState) *newState = next;
  return KIT_OK;
}

}  // namespace tolven
