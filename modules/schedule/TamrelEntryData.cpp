/*
 * Carries one schedule entry between the kit's current record in m_obj and a plain CTamrelEntry.
 * Load reads a record and evens out its missing values, WriteFields goes the other way for Store,
 * and StoreCopies is a series of Store calls. Every GetTip replaces the record that the getters
 * and setters of m_obj work on, so the read must come before the field access. Store and Duplicate
 * write under one CFukuroScope lock and count as done only when its Close succeeds.
 */
#include "TamrelEntryData.h"

#include "AlarmReference.h"
#include "EditStamp.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

// Takes off the seconds alone: 09:30:45 becomes 09:30:00.
CPIMTime CutSeconds(const CPIMTime& t) { return t - CPIMTimeSpan(0, 0, 0, t.GetSecond()); }

}  // namespace

CTamrelEntryData::CTamrelEntryData(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}

void CTamrelEntryData::Report(int message, int step, int32_t status) {
  // The location is the running operation's base plus the step: a failed read in Store gives 1010
  // + 2 = 1012, a failed removal in Delete 1020 + 5 = 1025.
  if (m_sink) m_sink(message, step + m_base, status);
}

bool CTamrelEntryData::Load(int32_t id, CTamrelEntry& e) {
  int32_t status = KIT_OK;
  {
    CFukuroScope open(m_obj, m_db, FUKURO_SCHEDULE);
    status = open.IsOpen() ? m_obj.GetTip(m_db, FUKURO_SCHEDULE, id) : open.Status();
  }
  if (status != KIT_OK) {
    Report(785, 2, status);
    return false;
  }
  uint16_t kind = 0;
  if (!m_obj.GetTipFlag(&kind) || (kind != TIPFLAG_DAYSCHEDULE && kind != TIPFLAG_PERIODSCHEDULE)) return false;
  // Filled apart and assigned at the end, so the caller's entry is untouched whenever false is
  // returned.
  CTamrelEntry out;
  out.id = id;
  out.folder = kind == TIPFLAG_DAYSCHEDULE ? FUKURO_DAYSCHEDULE : FUKURO_PERIODSCHEDULE;
  if (!m_obj.GetCheck(&out.check)) out.check = 0;
  m_obj.GetCheckDate(out.checkDate);
  out.hasEntryDate = m_obj.GetEntryDay(out.entryDate);
  m_obj.GetMemo(out.memo);
  out.hasStart = m_obj.GetStartTime(out.start, &out.startKind);
  out.hasEnd = m_obj.GetEndTime(out.end, &out.endKind);
  if (!m_obj.GetPending(&out.pending)) out.pending = 0;
  if (!m_obj.GetSecret(&out.secret)) out.secret = 0;
  int alarm = 0;
  if (!m_obj.GetAlarm(&alarm)) alarm = 0;
  CPIMTime alarmTime;
  const bool hasAlarmTime = m_obj.GetAlarmTime(alarmTime);
  if (!m_obj.GetColor(&out.colour)) out.colour = 0xFF0000;
  if (!m_obj.GetLinkData(out.links)) out.links.RemoveAll();
  out.stamp = EditStampOf(m_obj);

  // An entry without a start is shown from now on, with no time of day (kind 1), but hasStart
  // stays false.
  if (!out.hasStart) {
    out.start = CPIMTime::GetTickCount();
    out.startKind = 1;
  }
  out.start = CutSeconds(out.start);
  // The end is given a usable value even when the record has none; StoreCopies shifts it
  // unconditionally. hasEnd remains the only sign that it was not stored.
  if (!out.hasEnd) {
    out.end = out.start;
    out.endKind = 1;
  } else {
    out.end = CutSeconds(out.end);
  }
  // The reference time an alarm may not come after.
  CPIMTime reference = out.start;
  if (out.hasEnd)
    reference = out.end;
  else if (out.IsPeriod())
    reference = CPIMTime(out.start.GetYear(), out.start.GetMonth(), out.start.GetDay(), 23, 59, 59);
  // An alarm exactly at the reference still counts. It is kept as its distance before the start:
  // start 10:00 and alarm 09:45 give 15 minutes, while an alarm between start and end gives a
  // negative offset.
  if (alarm == 1 && hasAlarmTime && !(reference < alarmTime)) {
    out.alarm = 1;
    out.alarmOffset = out.start - alarmTime;
  } else {
    out.alarm = 0;
    // The lead time offered when no alarm is set: five minutes for a start with a time of day
    // (kind 2), one day otherwise.
    out.alarmOffset = out.startKind == 2 ? CPIMTimeSpan(0, 0, 5, 0) : CPIMTimeSpan(1, 0, 0, 0);
  }
  e = out;
  return true;
}

// Works on whatever record m_obj holds, so Store must have read or prepared it first.
bool CTamrelEntryData::WriteFields(const CTamrelEntry& e) {
  m_obj.SetCheck(e.check);
  if (e.check) m_obj.SetCheckDate(e.checkDate);
  m_obj.SetMemo(e.memo);
  m_obj.SetStartTime(e.start, e.startKind);
  // Only a one-day entry can be written without an end; a period lacking one is stored with the
  // end Load gave it, its start.
  if (!e.IsPeriod() && !e.hasEnd)
    m_obj.SetEndTime();
  else
    m_obj.SetEndTime(e.end, e.endKind);
  m_obj.SetPending(e.pending);
  m_obj.SetSecret(e.secret);
  m_obj.SetAlarm(e.alarm);
  // The alarm is computed from the start again, so it moves along when the start is changed.
  if (e.alarm) m_obj.SetAlarmTime(e.start - e.alarmOffset);
  m_obj.SetColor(e.colour);
  m_obj.SetLinkData(e.links);
  return true;
}

int32_t CTamrelEntryData::Store(CTamrelEntry& e, bool overwrite) {
  m_base = 1010;
  int32_t id = e.id;
  {
    // The stamp comparison, the record and its alarm reference all fall under this one lock.
    CFukuroScope lock(m_obj, m_db, e.folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(758, 0, lock.Status());
      return lock.Status();
    }
    if (id != 0) {
      // The stored record, to write over; its stamp must still be the one
      // the window loaded.
      const int32_t status = m_obj.GetTip(m_db, e.folder, id);
      if (status != KIT_OK) {
        Report(785, 2, status);
        return status;
      }
      if (!overwrite && EditStampOf(m_obj) != e.stamp) return KITERR_CHANGED;
    } else {
      // A new record has nothing to read, so its kind comes from the entry's folder, and PutTip
      // hands back the id through &id.
      m_obj.SetTipFlag(e.IsPeriod() ? TIPFLAG_PERIODSCHEDULE : TIPFLAG_DAYSCHEDULE);
      m_obj.SetTipID(0);
    }
    WriteFields(e);
    int32_t status = m_obj.PutTip(m_db, e.folder, &id);
    // The alarm folder's entry lands with the record or neither does.
    if (status == KIT_OK) status = WriteAlarmReference(m_obj, m_db, id, e.alarm);
    // Abandon drops the record if the alarm reference failed after it; Close runs only when both
    // succeeded, and its own failure is reported like theirs.
    if (status != KIT_OK && lock.IsOpen()) lock.Abandon();
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(758, 3, status);
      return status;
    }
  }
  // Set only after success, so a new entry whose write failed keeps id 0 and is stored as new on
  // the next try.
  e.id = id;
  m_obj.BeginAdviseData();
  // The stamp is taken anew, else the next Store of the same entry would see its own write as
  // another window's change.
  if (m_obj.GetTip(m_db, 0, id) == KIT_OK) {
    e.stamp = EditStampOf(m_obj);
    e.hasEntryDate = m_obj.GetEntryDay(e.entryDate);
  }
  return KIT_OK;
}

bool CTamrelEntryData::Delete(const CTamrelEntry& e) {
  m_base = 1020;
  int32_t status = m_obj.GetTip(m_db, 0, e.id);
  if (status != KIT_OK) {
    Report(784, 2, status);
    return false;
  }
  // The removal takes the record out of every folder that refers to it,
  // the alarm folder included, in its one write: its alarm entry goes with
  // it or both stay.
  const CSelectTips one{static_cast<uint32_t>(e.id)};
  status = m_obj.RemoveTip(m_db, e.folder, one);
  if (status != KIT_OK) {
    Report(784, 5, status);
    return false;
  }
  m_obj.BeginAdviseData();
  return true;
}

int32_t CTamrelEntryData::Duplicate(const CTamrelEntry& e) {
  m_base = 1015;
  int32_t copy = 0;
  int alarm = 0;
  {
    CFukuroScope lock(m_obj, m_db, e.folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      Report(761, 0, lock.Status());  // the copy's failure, with its cause
      return 0;
    }
    // DupTip makes the copy, GetTip then makes it the current record, and PutTip writes it back
    // with its own entry date and no check.
    int32_t status = m_obj.DupTip(m_db, e.folder, &copy, e.id);
    if (status != KIT_OK) {
      Report(761, 4, status);
      lock.Abandon();  // the copy made so far must not land
      return 0;
    }
    status = m_obj.GetTip(m_db, e.folder, copy);
    if (status != KIT_OK) {
      Report(761, 2, status);
      lock.Abandon();  // the copy made so far must not land
      return 0;
    }
    if (!m_obj.SetEntryDay(CPIMTime::GetTickCount())) {
      Report(761, 18, 0);
      lock.Abandon();  // the copy made so far must not land
      return 0;
    }
    if (!m_obj.SetCheck(0)) {
      Report(761, 16, 0);
      lock.Abandon();  // the copy made so far must not land
      return 0;
    }
    if (!m_obj.SetCheckDate(CPIMTime(2099, 12, 31, 0, 0, 0))) {
      Report(761, 17, 0);
      lock.Abandon();  // the copy made so far must not land
      return 0;
    }
    // The flag is read from the copy because the alarm folder needs a reference under the new id
    // too.
    if (!m_obj.GetAlarm(&alarm)) alarm = 0;
    status = m_obj.PutTip(m_db, e.folder, &copy);
    if (status == KIT_OK) status = WriteAlarmReference(m_obj, m_db, copy, alarm);
    if (status != KIT_OK && lock.IsOpen()) lock.Abandon();
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) {
      Report(761, 3, status);
      return 0;
    }
  }
  m_obj.BeginAdviseData();
  return copy;
}

CSelectTips CTamrelEntryData::StoreCopies(const CTamrelEntry& entry, const std::vector<CPIMTime>& starts,
                                          bool* failed) {
  *failed = false;
  CSelectTips made;
  for (const CPIMTime& start : starts) {
    CTamrelEntry copy = entry;
    copy.id = 0;
    copy.check = 0;
    // The end moves by the same span as the start: an entry of 10 May 09:00 to 10:00, repeated at
    // 17 May 09:00, shifts by 7 days and ends 17 May 10:00. The alarm needs no shift, as its
    // offset is relative to the start.
    const CPIMTimeSpan shift = start - entry.start;
    copy.start = start;
    copy.end = entry.end + shift;
    if (Store(copy) != KIT_OK) {
      *failed = true;
      break;
    }
    made.Add(static_cast<uint32_t>(copy.id));
  }
  return made;
}
