/*
 * Moves or re-dates one record at a time and, for a plan, the records in its folder. Move and
 * SetDates take the same path: note the id, look up the parent plan's folder, write under a lock
 * scope, show a failure if there was one, then send the notices. The helpers between only record a
 * failure and return false. They share one data object that works on a current record: GetTip
 * loads it, the getters and setters act on it, PutTip stores it. A read of another record
 * therefore must not come between loading and storing. GetChildExtent stands apart: it only reads,
 * and shows its own failures.
 */
#include "PIMPlanMover.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Ostra.h"
#include "PlanningTexts.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <vector>

namespace {

struct CChild {
  int32_t id;
  uint16_t kind;
};

// The ids and kinds of a folder's records, in folder order; false when a
// read fails.
bool ReadChildren(CULDAObj& obj, int32_t db, int32_t folder, std::vector<CChild>* out, int32_t* status) {
  // The count is taken before the walk and is what tells a complete walk from one that ended
  // early.
  int32_t count = 0;
  *status = obj.GetFukuroSize(db, folder, &count);
  if (*status != 0) return false;
  CFukuroScope scope(obj, db, folder);
  if (!scope.IsOpen()) {
    *status = scope.Status();
    return false;
  }
  // The walk starts from id 0, so the first ReadTip gives the folder's first record and each later
  // one the next.
  obj.SetTipID(0);
  for (int32_t i = 0; i < count; ++i) {
    *status = obj.ReadTip(db, folder, 1);
    if (*status != 0) return false;
    int32_t id = 0;
    uint16_t kind = 0;
    // A false from here on leaves *status at 0, so callers must go by the return value and not by
    // the status.
    if (!obj.GetTipID(&id) || !obj.GetTipFlag(&kind)) return false;
    // The folder said how many records it holds: an end before that is a
    // read that failed, and a plan moved without some child is no move.
    if (id == 0) return false;
    out->push_back({id, kind});
  }
  return true;
}

bool SameDay(const CPIMTime& a, const CPIMTime& b) { return a.PIMTimeToLong() == b.PIMTimeToLong(); }

}  // namespace

CPIMPlanMover::CPIMPlanMover(COstra* host, int32_t db, CULDAObj* obj, CPIMMoveNotice notice)
    : m_host(host), m_db(db), m_obj(obj), m_notice(std::move(notice)) {}

// Returns false in every case so that a caller can record and leave in one statement. A later call
// overwrites the codes of an earlier one.
bool CPIMPlanMover::Fail(int detail, int32_t status) {
  m_detail = detail;
  m_status = status;
  return false;
}

// A milestone collision has its own text and no codes; all other failures show the status and
// detail that Fail recorded last.
void CPIMPlanMover::ShowFailure() {
  if (m_host) m_host->ChangeUIState(0);
  if (m_collision) {
    VAVARaraze().TmpWarnMessageBox(Utf8ToCp932(planningtext::kMilestoneTaken));
  } else {
    VAVARaraze().UldaErrMsgDisp(m_status, 758, m_detail);
  }
  if (m_host) m_host->ChangeUIState(1);
}

// An empty list sends nothing, and BeginAdviseData runs even without a notice callback. The lists
// keep their ids afterwards, so a caller can still read them through the accessors.
void CPIMPlanMover::Announce(bool milestones) {
  if (m_notice) {
    if (!m_details.IsEmpty()) m_notice(FUKURO_DETAILPLAN, m_details);
    if (milestones && !m_milestones.IsEmpty()) m_notice(FUKURO_MILESTONE, m_milestones);
    if (!m_plans.IsEmpty()) m_notice(FUKURO_PLAN, m_plans);
  }
  m_obj->BeginAdviseData();
}

// The scope closes on return, before the mover proper opens its own lock. Only MovePlan uses
// m_planFolder later; for the other paths this call checks that the record can be read at all.
bool CPIMPlanMover::ReadPlanFolder(int32_t folder, int32_t id) {
  CFukuroScope plans(*m_obj, m_db, FUKURO_PLAN);
  if (!plans.IsOpen()) return Fail(371, plans.Status());
  const int32_t status = m_obj->GetTip(m_db, folder, id);
  if (status != 0) return Fail(371, status);
  if (!m_obj->GetParentPlanFukuro(&m_planFolder)) return Fail(371);
  return true;
}

// Keeps each id once per list, so a record noted twice is still announced once.
void CPIMPlanMover::Note(CSelectTips& list, int32_t id) {
  for (uint32_t known : list) {
    if (known == static_cast<uint32_t>(id)) return;
  }
  list.Add(static_cast<uint32_t>(id));
}

bool CPIMPlanMover::Move(int32_t id, CPIMTimeSpan span, int32_t folder, int row) {
  // Noted first, so that even a failed read sends its notice.
  Note(folder == FUKURO_PLAN ? m_plans : folder == FUKURO_DETAILPLAN ? m_details : m_milestones, id);
  bool ok = ReadPlanFolder(folder, id);
  if (ok) {
    if (folder == FUKURO_PLAN) {
      ok = MovePlan(id, span, row);
    } else if (folder == FUKURO_DETAILPLAN) {
      ok = MoveDetailPlanRecord(id, span, row);
    } else {
      ok = MoveMilestone(id, span);
    }
  }
  // The one place where a failed move is shown: the helpers must not open a box themselves, or the
  // user would see two.
  if (!ok) ShowFailure();
  // Sent also after a failure: the views re-read and the dragged bar goes
  // back to the dates that are stored.
  Announce(true);
  return ok;
}

bool CPIMPlanMover::SetDates(int32_t id, const CPIMTime& start, const CPIMTime& end, int32_t folder) {
  Note(folder == FUKURO_PLAN ? m_plans : m_details, id);
  bool ok = ReadPlanFolder(folder, id);
  if (ok) ok = folder == FUKURO_PLAN ? SetPlanDates(id, start, end) : SetDetailPlanDates(id, start, end);
  if (!ok) ShowFailure();
  // Re-dating touches no milestone, so their list is left out.
  Announce(false);
  return ok;
}

bool CPIMPlanMover::MovePlan(int32_t id, CPIMTimeSpan span, int row) {
  // The plan folder's lock-open holds the whole move as one batch.
  CFukuroScope batch(*m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
  if (!batch.IsOpen()) return Fail(371, batch.Status());
  // Every failure before the close must leave through here: the plan and some children may already
  // be written, and Abandon is what keeps them from landing.
  auto abandon = [&](int detail, int32_t status) {
    Fail(detail, status);
    batch.Abandon();
    return false;
  };
  // Read again although ReadPlanFolder just did: that scope is closed, and the dates to shift must
  // be those stored under this lock.
  int32_t status = m_obj->GetTip(m_db, FUKURO_PLAN, id);
  if (status != 0) return abandon(374, status);
  // With a zero span only the row can change, so the dates and the whole child folder are left
  // alone.
  const bool shift = span.GetTotalSeconds() != 0;
  if (shift) {
    CPIMTime start, end;
    // A plan's modes are read and written back unchanged, while detail plans are stored with mode
    // 1. With a span of -3 days, a start on 10 May becomes 13 May.
    int startMode = 0, endMode = 0;
    if (!m_obj->GetStartTime(start, &startMode) || !m_obj->GetEndTime(end, &endMode) ||
        !m_obj->SetStartTime(start - span, startMode) || !m_obj->SetEndTime(end - span, endMode)) {
      return abandon(374, 0);
    }
  }
  int oldRow = 0;
  if (!m_obj->GetDisplayPosition(&oldRow)) return abandon(374, 0);
  if (row != -1 && row != oldRow && !m_obj->SetDisplayPosition(row)) return abandon(374, 0);
  int32_t written = id;
  status = m_obj->PutTip(m_db, FUKURO_PLAN, &written);
  if (status != 0) return abandon(374, status);

  if (shift) {
    // Read only after the plan is stored, because the walk replaces the current record. The ids
    // are collected first for the same reason: moving a child loads records too.
    std::vector<CChild> children;
    if (!ReadChildren(*m_obj, m_db, m_planFolder, &children, &status)) return abandon(372, status);
    for (const CChild& child : children) {
      bool childOk = true;
      // Records of other kinds are passed over, so the plan's own record in this folder is not
      // shifted a second time.
      if (child.kind == TIPFLAG_MILESTONE) {
        Note(m_milestones, child.id);
        // No day check here: all the plan's milestones shift by the same span and keep their
        // distances.
        childOk = MoveMilestoneRecord(child.id, span);
      } else if (child.kind == TIPFLAG_DETAILPLAN) {
        Note(m_details, child.id);
        // The row asked for belongs to the plan; -1 leaves each detail plan on its own.
        childOk = MoveDetailPlanRecord(child.id, span, -1);
      }
      if (!childOk) return abandon(m_detail, m_status);
    }
  }
  status = batch.Close();  // the batch commits here
  if (status != 0) return Fail(374, status);
  return true;
}

// Serves a single move and, with row -1, each child of a plan move, where this lock lies inside
// the plan folder's batch.
bool CPIMPlanMover::MoveDetailPlanRecord(int32_t id, CPIMTimeSpan span, int row) {
  CFukuroScope lock(*m_obj, m_db, FUKURO_DETAILPLAN, CFukuroScope::kLock);
  if (!lock.IsOpen()) return Fail(374, lock.Status());
  int32_t status = m_obj->GetTip(m_db, FUKURO_DETAILPLAN, id);
  if (status != 0) return Fail(374, status);
  if (span.GetTotalSeconds() != 0) {
    CPIMTime start, end;
    int startMode = 0, endMode = 0;
    if (!m_obj->GetStartTime(start, &startMode) || !m_obj->GetEndTime(end, &endMode) ||
        !m_obj->SetStartTime(start - span, 1) || !m_obj->SetEndTime(end - span, 1)) {
      return Fail(374);
    }
  }
  int oldRow = 0;
  if (!m_obj->GetDisplayPosition(&oldRow)) return Fail(374);
  if (row != -1 && row != oldRow && !m_obj->SetDisplayPosition(row)) return Fail(374);
  int32_t written = id;
  status = m_obj->PutTip(m_db, FUKURO_DETAILPLAN, &written);
  // Closed only after a successful store, so status holds the first failure.
  if (status == 0) status = lock.Close();
  if (status != 0) return Fail(374, status);
  return true;
}

bool CPIMPlanMover::MoveMilestone(int32_t id, CPIMTimeSpan span) {
  // One milestone a day per plan, weighed inside the batch that writes the
  // move: another suite's move onto the same day has either landed before
  // these reads (and is seen) or waits for this batch (and sees this move).
  CFukuroScope batch(*m_obj, m_db, FUKURO_MILESTONE, CFukuroScope::kLock);
  if (!batch.IsOpen()) return Fail(374, batch.Status());
  int32_t status = m_obj->GetTip(m_db, FUKURO_MILESTONE, id);
  if (status != 0) return Fail(374, status);
  CPIMTime day;
  int32_t planFolder = 0;
  // Both values must be taken now, since reading the siblings replaces the current record.
  if (!m_obj->GetLimitDay(day) || !m_obj->GetParentPlanFukuro(&planFolder)) return Fail(374);
  const CPIMTime target = day - span;
  std::vector<CChild> children;
  if (!ReadChildren(*m_obj, m_db, planFolder, &children, &status)) return Fail(374, status);
  for (const CChild& child : children) {
    // The milestone itself is skipped, or a zero span would collide with its own day.
    if (child.kind != TIPFLAG_MILESTONE || child.id == id) continue;
    status = m_obj->GetTip(m_db, 0, child.id);
    CPIMTime other;
    if (status != 0 || !m_obj->GetLimitDay(other)) return Fail(374, status);
    if (SameDay(other, target)) {
      // The move is refused, and said so.
      m_collision = true;
      // Detail 0 is not shown: m_collision makes ShowFailure choose the milestone text.
      return Fail(0);
    }
  }
  // Loads the record afresh, which the sibling reads above make necessary.
  if (!MoveMilestoneRecord(id, span)) {
    batch.Abandon();
    return false;
  }
  status = batch.Close();  // the batch commits here
  if (status != 0) return Fail(374, status);
  return true;
}

bool CPIMPlanMover::MoveMilestoneRecord(int32_t id, CPIMTimeSpan span) {
  CFukuroScope lock(*m_obj, m_db, FUKURO_MILESTONE, CFukuroScope::kLock);
  if (!lock.IsOpen()) return Fail(374, lock.Status());
  int32_t status = m_obj->GetTip(m_db, FUKURO_MILESTONE, id);
  if (status != 0) return Fail(374, status);
  CPIMTime day;
  if (!m_obj->GetLimitDay(day) || !m_obj->SetLimitDay(day - span)) return Fail(374);
  int32_t written = id;
  status = m_obj->PutTip(m_db, FUKURO_MILESTONE, &written);
  if (status == 0) status = lock.Close();
  if (status != 0) return Fail(374, status);
  return true;
}

// Code 373 means the plan could not be locked or read, 374 that setting or storing the dates
// failed.
bool CPIMPlanMover::SetPlanDates(int32_t id, const CPIMTime& start, const CPIMTime& end) {
  CFukuroScope lock(*m_obj, m_db, FUKURO_PLAN, CFukuroScope::kLock);
  if (!lock.IsOpen()) return Fail(373, lock.Status());
  int32_t status = m_obj->GetTip(m_db, FUKURO_PLAN, id);
  if (status != 0) return Fail(373, status);
  if (!m_obj->SetStartTime(start, 1) || !m_obj->SetEndTime(end, 1)) return Fail(374);
  int32_t written = id;
  status = m_obj->PutTip(m_db, FUKURO_PLAN, &written);
  if (status == 0) status = lock.Close();
  if (status != 0) return Fail(374, status);
  return true;
}

bool CPIMPlanMover::SetDetailPlanDates(int32_t id, const CPIMTime& start, const CPIMTime& end) {
  CFukuroScope lock(*m_obj, m_db, FUKURO_DETAILPLAN, CFukuroScope::kLock);
  if (!lock.IsOpen()) return Fail(374, lock.Status());
  int32_t status = m_obj->GetTip(m_db, FUKURO_DETAILPLAN, id);
  if (status != 0) return Fail(374, status);
  if (!m_obj->SetStartTime(start, 1) || !m_obj->SetEndTime(end, 1)) return Fail(374);
  int32_t written = id;
  status = m_obj->PutTip(m_db, FUKURO_DETAILPLAN, &written);
  if (status == 0) status = lock.Close();
  if (status != 0) return Fail(374, status);
  return true;
}

bool CPIMPlanMover::GetChildExtent(int32_t planFolder, CPIMTime* latest, CPIMTime* earliest) {
  // No folder means no children to ask for: false, but without a box or a recorded failure.
  if (planFolder == 0) return false;
  std::vector<CChild> children;
  int32_t status = 0;
  auto fail = [&](int32_t s) {
    Fail(373, s);
    ShowFailure();
    return false;
  };
  if (!ReadChildren(*m_obj, m_db, planFolder, &children, &status)) return fail(status);
  // Worked on as copies, so a failure halfway leaves the caller's dates as they were.
  CPIMTime lo = *earliest, hi = *latest;
  for (const CChild& child : children) {
    if (child.kind != TIPFLAG_MILESTONE && child.kind != TIPFLAG_DETAILPLAN) continue;
    status = m_obj->GetTip(m_db, 0, child.id);
    if (status != 0) return fail(status);
    std::vector<CPIMTime> dates;
    CPIMTime d;
    int mode = 0;
    if (child.kind == TIPFLAG_MILESTONE) {
      // A date that cannot be read is left out of the extent and is not a failure, unlike a record
      // that cannot be read.
      if (m_obj->GetLimitDay(d)) dates.push_back(d);
    } else {
      if (m_obj->GetStartTime(d, &mode)) dates.push_back(d);
      if (m_obj->GetEndTime(d, &mode)) dates.push_back(d);
    }
    for (const CPIMTime& t : dates) {
      // Times are cut to midnight so that only days count: with latest at 14 May 0:00, a detail
      // plan ending 14 May 18:30 widens nothing, one ending 15 May 9:00 moves latest to 15 May
      // 0:00.
      const CPIMTime day(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
      if (day > hi) hi = day;
      if (day < lo) lo = day;
    }
  }
  *latest = hi;
  *earliest = lo;
  return true;
}
