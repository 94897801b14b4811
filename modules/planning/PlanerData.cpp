/*
 * Reads plans and schedules through one database object and hands them back as plain values. Each
 * read makes one record the object's current one, and the getters after it answer for that record,
 * so no other read may come between them. The plan choices and the send gathering walk folders and
 * ask goOn as they go, while the other reads look for one plan. SendPeriod supplies the dates
 * against which GatherSendRecords tests schedules.
 */
#include "PlanerData.h"

#include "DaySendTable.h"
#include "Fukuro.h"
#include "FolderRead.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PlanFolderRead.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace planer {

namespace {

CPIMTime DayOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }
CPIMTime EndOfDay(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 23, 59, 59); }

// The next record of an open folder; 0 at the end or on a failed read.
int32_t Next(CULDAObj& obj, int32_t db, int32_t folder) {
  obj.SetTipID(0);
  if (obj.ReadTip(db, folder, 1) != KIT_OK) return 0;
  int32_t id = 0;
  return obj.GetTipID(&id) ? id : 0;
}

}  // namespace

int32_t ReadPlanChoices(CULDAObj& obj, int32_t db, int secretMode, std::vector<CPlanChoice>* out,
                        const std::function<bool()>& goOn) {
  out->clear();
  CFolderRead read(obj, db, FUKURO_PLAN);
  // A folder that did not open but left no failing status still has to come back nonzero, since 0
  // tells the caller that the whole folder was read.
  if (!read.IsOpen()) return read.OpenStatus() != KIT_OK ? read.OpenStatus() : KITERR_NOTOPENED;
  // The loop ends alike at the folder's end, on a failed read and when goOn says no; the two
  // returns after it tell these apart.
  while (const int32_t id = read.NextAsking(goOn)) {
    int secret = 0;
    obj.GetSecret(&secret);
    if (secretMode == 1 && secret) continue;
    CPIMTime start, end;
    int mode = 0;
    // A plan lacking a date cannot be shown on a line; the plans after it can.
    if (!obj.GetStartTime(start, &mode) || !obj.GetEndTime(end, &mode)) continue;
    std::string title;
    if (!obj.GetMemo(title)) title.clear();
    // Just the first line is kept: a title of Trip, CR, LF, Hotel becomes Trip. CR and LF are
    // never trail bytes in CP932, so the byte search cannot cut a character in two.
    const size_t cut = title.find_first_of("\r\n");
    if (cut != std::string::npos) title.resize(cut);
    out->push_back({id, " " + start.Format("%PIMDATESHORT") + "-" + end.Format("%PIMDATESHORT") + "  " + title, title});
  }
  if (read.Stopped()) return KITERR_CANCELLED;
  return read.ReadStatus();
}

int32_t CheckPlanChoice(CULDAObj& obj, int32_t db, int32_t id, int32_t* ownFolder) {
  CFukuroScope open(obj, db, FUKURO_PLAN);
  if (!open.IsOpen()) return open.Status();
  const int32_t status = obj.GetTip(db, FUKURO_PLAN, id);
  if (status != KIT_OK) return status;
  int32_t folder = 0;
  if (!obj.GetParentPlanFukuro(&folder)) return KITERR_BADARG;
  *ownFolder = folder;
  return KIT_OK;
}

int32_t FindPlanOfFolder(CULDAObj& obj, int32_t db, int32_t planFolder, int32_t* id) {
  int32_t found = 0;
  const int32_t status = ReadPlanFolder(obj, db, planFolder, TIPFLAG_PLAN, [&found](int32_t tip) {
    // The first plan met is enough: the callback keeps its id and answers false to end the walk.
    found = tip;
    return false;
  });
  if (status != KIT_OK) return status;
  if (found == 0) return KITERR_BADARG;
  *id = found;
  return KIT_OK;
}

bool PlanDates(CULDAObj& obj, int32_t db, int32_t id, long* start, long* end) {
  if (obj.GetTip(db, FUKURO_PLAN, id) != KIT_OK) return false;
  CPIMTime s, e;
  int mode = 0;
  if (!obj.GetStartTime(s, &mode) || !obj.GetEndTime(e, &mode)) return false;
  *start = s.PIMTimeToLong();
  *end = e.PIMTimeToLong();
  return true;
}

void SendPeriod(int sendKind, const CPIMTime& day, int startDayOfWeek, CPIMTime* start, CPIMTime* end) {
  // Bits 4..7 name the period: 0x23 gives 2, the week. A period that DaySendRange refuses falls
  // back to the single day, 00:00:00 to 23:59:59.
  if (!DaySendRange((sendKind >> 4) & 0xF, day, startDayOfWeek, start, end)) {
    *start = DayOf(day);
    *end = EndOfDay(day);
  }
}

CSendResult GatherSendRecords(CULDAObj& obj, int32_t db, int sendKind, int secretMode, const CPIMTime& day,
                              int startDayOfWeek, const std::function<bool()>& goOn) {
  CSendResult r;
  // A failure keeps the ids gathered so far: with records 3, the one-day schedules stay in the
  // result when the period folder cannot be opened. A stop empties the list instead.
  auto fail = [&r](int32_t status, long offset) {
    r.error = status;
    r.offset = offset;
    return r;
  };
  auto stop = [&r] {
    r.ids.RemoveAll();
    r.stopped = true;
    return r;
  };
  // 256 >> 8 is 1, so the plans are taken here whatever the day is, and no period is worked out.
  if (((sendKind >> 8) & 0xF) == 1) {
    CFukuroScope open(obj, db, FUKURO_PLAN);
    if (!open.IsOpen()) return fail(open.Status(), 3610000);
    for (;;) {
      if (goOn && !goOn()) return stop();
      const int32_t id = Next(obj, db, FUKURO_PLAN);
      if (id == 0) break;
      int secret = 0;
      obj.GetSecret(&secret);
      if (!(secretMode == 1 && secret)) r.ids.Add(static_cast<uint32_t>(id));
    }
    return r;
  }
  CPIMTime start, end;
  SendPeriod(sendKind, day, startDayOfWeek, &start, &end);
  const int records = sendKind & 0xF;
  if (records == 1 || records == 3) {
    CFukuroScope open(obj, db, FUKURO_DAYSCHEDULE);
    if (!open.IsOpen()) return fail(open.Status(), 3630000);
    for (;;) {
      if (goOn && !goOn()) return stop();
      const int32_t id = Next(obj, db, FUKURO_DAYSCHEDULE);
      if (id == 0) break;
      int secret = 0;
      if (!obj.GetSecret(&secret)) break;
      if (secretMode == 1 && secret) continue;
      CPIMTime s;
      int mode = 0;
      if (!obj.GetStartTime(s, &mode)) continue;
      if (s < start) continue;
      // The one-day folder keeps its records by start: past the end, nothing more comes.
      if (s > end) break;
      r.ids.Add(static_cast<uint32_t>(id));
    }
  }
  if (records == 2 || records == 3) {
    CFukuroScope open(obj, db, FUKURO_PERIODSCHEDULE);
    if (!open.IsOpen()) return fail(open.Status(), 3640000);
    for (;;) {
      if (goOn && !goOn()) return stop();
      const int32_t id = Next(obj, db, FUKURO_PERIODSCHEDULE);
      if (id == 0) break;
      int secret = 0;
      if (!obj.GetSecret(&secret)) break;
      if (secretMode == 1 && secret) continue;
      CPIMTime s, e;
      int mode = 0;
      if (!obj.GetStartTime(s, &mode) || !obj.GetEndTime(e, &mode)) continue;
      // Any overlap counts, ends included: for the 10th to the 16th, a schedule from the 8th to
      // the 10th is taken and one from the 5th to the 9th is not. A late start does not end this
      // walk, unlike the one above.
      if (!(e < start) && !(s > end)) r.ids.Add(static_cast<uint32_t>(id));
    }
  }
  return r;
}

}  // namespace planer
