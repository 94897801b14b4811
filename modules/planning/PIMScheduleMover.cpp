/*
 * Gives a stored schedule new days without touching anything else it holds. SetDates picks the
 * folder from the end date, and each of the two date routines locks that folder, loads the record
 * into the shared m_obj, changes its fields, stores it and closes the lock. MoveAlarm works on
 * whatever record m_obj holds, so it belongs between GetTip and PutTip. Whatever the result,
 * SetDates ends by sending the notice.
 */
#include "PIMScheduleMover.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Ostra.h"
#include "PIMTimeSpan.h"
#include "PlanningTexts.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

namespace {

// Seconds are set to 0: the 12th combined with 09:30:45 gives the 12th at 09:30:00.
CPIMTime AtTimeOf(const CPIMTime& day, const CPIMTime& time) {
  return CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), time.GetHour(), time.GetMinute(), 0);
}

CPIMTime DayOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

}  // namespace

CPIMScheduleMover::CPIMScheduleMover(COstra* host, int32_t db, CULDAObj* obj, CPIMMoveNotice notice)
    : m_host(host), m_db(db), m_obj(obj), m_notice(std::move(notice)) {}

// A status of 0 leaves m_status as it was. The false result lets a caller leave with return
// Fail(...).
bool CPIMScheduleMover::Fail(int code, int32_t status) {
  m_error = code;
  if (status != 0) m_status = status;
  return false;
}

bool CPIMScheduleMover::SetDates(int32_t id, const CPIMTime& start, const CPIMTime& end) {
  m_folder = end.GetTime() != 0 ? FUKURO_PERIODSCHEDULE : FUKURO_DAYSCHEDULE;
  m_changed.Add(static_cast<uint32_t>(id));
  const bool ok = m_folder == FUKURO_PERIODSCHEDULE ? SetPeriodDates(id, start, end) : SetOneDayDate(id, start);
  if (!ok) {
    if (m_host) m_host->ChangeUIState(0);
    if (m_error == -2) {
      VAVARaraze().TmpErrorMessageBox(Utf8ToCp932(planningtext::kStartAfterEnd));
    } else {
      // A refused final store (another window changed the record, an I/O
      // error) is a failure like the others: said, never silent.
      VAVARaraze().UldaErrMsgDisp(m_status, 758, 20);
    }
    if (m_host) m_host->ChangeUIState(1);
  }
  // Sent in every case: the views re-read, and a refused drag snaps back.
  if (m_notice) m_notice(m_folder, m_changed);
  m_obj->BeginAdviseData();
  return ok;
}

// The distance between start and alarm is kept: a start at 10:00 with an alarm at 09:45 moved to
// the 12th rings on the 12th at 09:45. A record without an alarm succeeds unchanged. alarmCode is
// used only for an unreadable alarm time; failed writes give 4003.
bool CPIMScheduleMover::MoveAlarm(const CPIMTime& oldStart, const CPIMTime& newStart, const CPIMTime& now,
                                  int alarmCode) {
  int alarm = 0;
  if (!m_obj->GetAlarm(&alarm) || alarm == 0) return true;
  CPIMTime alarmTime;
  if (!m_obj->GetAlarmTime(alarmTime)) return Fail(alarmCode);
  const CPIMTimeSpan lead = oldStart - alarmTime;
  const CPIMTime newAlarm = newStart - lead;
  int pending = 0;
  m_obj->GetPending(&pending);
  // An alarm falling exactly on now is still set, since only an earlier one counts as past.
  if (now > newAlarm && pending == 0) {
    if (!m_obj->SetAlarm(0)) return Fail(4003);
  } else if (!m_obj->SetAlarm(1) || !m_obj->SetAlarmTime(newAlarm)) {
    return Fail(4003);
  }
  return true;
}

bool CPIMScheduleMover::SetPeriodDates(int32_t id, const CPIMTime& start, const CPIMTime& end) {
  const CPIMTime now = CPIMTime::GetTickCount();
  CFukuroScope lock(*m_obj, m_db, FUKURO_PERIODSCHEDULE, CFukuroScope::kLock);
  if (!lock.IsOpen()) return Fail(381, lock.Status());
  m_status = m_obj->GetTip(m_db, FUKURO_PERIODSCHEDULE, id);
  if (m_status != 0) return Fail(381);
  CPIMTime oldStart, oldEnd;
  int startMode = 0, endMode = 0;
  if (!m_obj->GetStartTime(oldStart, &startMode) || !m_obj->GetEndTime(oldEnd, &endMode)) return Fail(1003);
  const CPIMTime newStart = AtTimeOf(start, oldStart);
  const CPIMTime newEnd = AtTimeOf(end, oldEnd);
  // A schedule never ends before it starts, whatever days the drag chose;
  // on one day a start with a time and an end without one cannot be told apart.
  const bool sameDay = DayOf(newStart) == DayOf(newEnd);
  // The 3rd 15:00 to the 5th 10:00 put on one day gives 15:00 after 10:00 and is refused, while
  // the 4th to the 5th passes.
  if (newStart > newEnd || (sameDay && startMode != endMode)) return Fail(-2);
  if (!MoveAlarm(oldStart, newStart, now, 4003)) return false;
  if (!m_obj->SetStartTime(newStart, startMode) || !m_obj->SetEndTime(newEnd, endMode)) return Fail(4003);
  int32_t written = id;
  m_status = m_obj->PutTip(m_db, FUKURO_PERIODSCHEDULE, &written);
  // Closed by hand so that the closing status counts as part of the store; a failed PutTip keeps
  // its own status.
  if (m_status == 0) m_status = lock.Close();
  return m_status == 0;
}

bool CPIMScheduleMover::SetOneDayDate(int32_t id, const CPIMTime& day) {
  const CPIMTime now = CPIMTime::GetTickCount();
  CFukuroScope lock(*m_obj, m_db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
  if (!lock.IsOpen()) return Fail(382, lock.Status());
  m_status = m_obj->GetTip(m_db, FUKURO_DAYSCHEDULE, id);
  if (m_status != 0) return Fail(5003);
  CPIMTime oldStart, oldEnd;
  int startMode = 0, endMode = 0;
  if (!m_obj->GetStartTime(oldStart, &startMode)) return Fail(6003);
  // A missing end is no error here, unlike in a period record.
  const bool hasEnd = m_obj->GetEndTime(oldEnd, &endMode);
  const CPIMTime newStart = AtTimeOf(day, oldStart);
  if (!MoveAlarm(oldStart, newStart, now, 9003)) return false;
  if (!m_obj->SetStartTime(newStart, startMode)) return Fail(9003);
  bool ended;
  if (hasEnd) {
    // Only end mode 2 keeps the end's time of day; other modes get midnight of the new day.
    ended = m_obj->SetEndTime(endMode == 2 ? AtTimeOf(day, oldEnd) : DayOf(day), endMode);
  } else {
    ended = m_obj->SetEndTime();
  }
  if (!ended) return Fail(4003);
  int32_t written = id;
  m_status = m_obj->PutTip(m_db, FUKURO_DAYSCHEDULE, &written);
  if (m_status == 0) m_status = lock.Close();
  return m_status == 0;
}
