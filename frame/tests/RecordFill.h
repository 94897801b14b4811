#pragma once
// Records written through the kit as another program writes them, for the
// module tests' databases and the benchmarks' alike: one filler per record
// kind, and another program's change or removal of a stored record. A filler writes n records of its kind into one folder, the i-th
// with the fields each(i) gives, and adds the ids it got to *ids when
// asked. It answers the kit's status: the first write or lock that failed,
// KITERR_BADARG when the buffer refused a field, KIT_OK when all landed.
//
// The folder is locked once per batch of 50,000 records: a test's record or
// two goes in one lock, a benchmark's million in a handful of transactions
// rather than one that holds the whole database. Each record starts from an
// empty buffer (SetTipFlag lays it out afresh), so nothing of the record
// before leaks into the next. Texts are CP932, as the kit holds them; a test
// converts its UTF-8 at its own edge.
//
// No test framework here: the benchmarks include this header too.
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvfill {

inline constexpr int kBatch = 50000;

// n records into folder, record i laid out by set(obj, i) (which calls
// SetTipFlag first and answers false when a field was refused).
inline int32_t FillRecords(CULDAObj& obj, int32_t db, int32_t folder, int n,
                           const std::function<bool(CULDAObj&, int)>& set, std::vector<int32_t>* ids = nullptr) {
  for (int i = 0; i < n;) {
    CFukuroScope lock(obj, db, folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) return KITERR_NOTOPENED;
    for (int k = 0; k < kBatch && i < n; ++k, ++i) {
      if (!set(obj, i)) return KITERR_BADARG;
      int32_t id = 0;
      const int32_t status = obj.PutTip(db, folder, &id);
      if (status != KIT_OK) return status;
      if (ids) ids->push_back(id);
    }
    const int32_t closed = lock.Close();
    if (closed != KIT_OK) return closed;
  }
  return KIT_OK;
}

// A schedule: a one-day entry (times shown, mode 2), a period (whole days,
// mode 1), a plan or a day's remarks, by its kind and folder.
struct CScheduleFields {
  uint16_t kind = TIPFLAG_DAYSCHEDULE;
  CPIMTime start;
  std::optional<CPIMTime> end;  // none: the entry has no end
  int timeMode = 2;
  std::optional<int> endMode;  // the end's mode when it differs from the start's
  std::string memo;
  std::optional<int> check, secret, pending;
  std::optional<CPIMTime> alarmTime;  // sets the alarm on, at this time
  std::optional<int32_t> planFolder;  // the plan's own folder, for a plan or milestone
  CSelectTips links;
};

inline int32_t FillSchedules(CULDAObj& obj, int32_t db, int32_t folder, int n,
                             const std::function<CScheduleFields(int)>& each, std::vector<int32_t>* ids = nullptr) {
  return FillRecords(obj, db, folder, n, [&each](CULDAObj& o, int i) {
    const CScheduleFields f = each(i);
    bool ok = o.SetTipFlag(f.kind) && o.SetStartTime(f.start, f.timeMode) &&
              (f.end ? o.SetEndTime(*f.end, f.endMode.value_or(f.timeMode)) : o.SetEndTime());
    if (!f.memo.empty()) ok = ok && o.SetMemo(f.memo);
    if (f.check) ok = ok && o.SetCheck(*f.check);
    if (f.secret) ok = ok && o.SetSecret(*f.secret);
    if (f.pending) ok = ok && o.SetPending(*f.pending);
    if (f.alarmTime) ok = ok && o.SetAlarm(1) && o.SetAlarmTime(*f.alarmTime);
    if (f.planFolder) ok = ok && o.SetParentPlanFukuro(*f.planFolder);
    if (!f.links.IsEmpty()) ok = ok && o.SetLinkData(f.links);
    return ok;
  }, ids);
}

// An action item (always in FUKURO_ACTION).
struct CActionFields {
  std::string memo;
  int priority = 2;
  int done = 0;
  std::optional<CPIMTime> doneDate;  // the check date; a not-done item's is far ahead
  std::optional<int> secret;
  std::optional<CPIMTime> start, due;
  CSelectTips links;
};

inline int32_t FillActions(CULDAObj& obj, int32_t db, int n, const std::function<CActionFields(int)>& each,
                           std::vector<int32_t>* ids = nullptr) {
  return FillRecords(obj, db, FUKURO_ACTION, n, [&each](CULDAObj& o, int i) {
    const CActionFields f = each(i);
    bool ok = o.SetTipFlag(TIPFLAG_ACTION) && o.SetMemo(f.memo) && o.SetPriority(f.priority) && o.SetCheck(f.done);
    if (f.doneDate) ok = ok && o.SetCheckDate(*f.doneDate);
    if (f.secret) ok = ok && o.SetSecret(*f.secret);
    if (f.start) ok = ok && o.SetDisplayStart(*f.start);
    if (f.due) ok = ok && o.SetLimitDay(*f.due);
    if (!f.links.IsEmpty()) ok = ok && o.SetLinkData(f.links);
    return ok;
  }, ids);
}

// A memo (always in FUKURO_MEMO): text (0x501, 0x505), bitmap (0x502),
// image (0x503) or ink (0x504) by its kind; the picture's bytes as stored.
struct CMemoFields {
  uint16_t kind = 0x501;
  std::string title;
  std::string text;
  std::vector<uint8_t> picture;
  int check = 0;
  std::optional<CPIMTime> checkDate;
  int secret = 0;
};

inline int32_t FillMemos(CULDAObj& obj, int32_t db, int n, const std::function<CMemoFields(int)>& each,
                         std::vector<int32_t>* ids = nullptr) {
  return FillRecords(obj, db, FUKURO_MEMO, n, [&each](CULDAObj& o, int i) {
    const CMemoFields f = each(i);
    bool ok = o.SetTipFlag(f.kind) && o.SetFilename(f.title);
    if (f.kind == 0x501 || f.kind == 0x505) ok = ok && o.SetMemo(f.text);
    // An empty picture is left unset: the memo's page is empty either way.
    if (!f.picture.empty()) {
      if (f.kind == 0x502) ok = ok && o.SetBitmapData(f.picture.data(), f.picture.size());
      if (f.kind == 0x503) ok = ok && o.SetImageData(f.picture.data(), f.picture.size());
      if (f.kind == 0x504) ok = ok && o.SetInkData(f.picture.data(), f.picture.size());
    }
    ok = ok && o.SetCheck(f.check);
    if (f.checkDate) ok = ok && o.SetCheckDate(*f.checkDate);
    return ok && o.SetSecret(f.secret);
  }, ids);
}

// An address card (always in FUKURO_ADDRESS); a text left empty is not set.
struct CAddressFields {
  std::string name, reading;
  std::string company, companyReading;
  std::string officeTel, personalTel, personalAddress;
  std::optional<int> category, check, secret;
  std::string portrait;  // the picture file's bytes
  CSelectTips links;
};

inline int32_t FillAddresses(CULDAObj& obj, int32_t db, int n, const std::function<CAddressFields(int)>& each,
                             std::vector<int32_t>* ids = nullptr) {
  return FillRecords(obj, db, FUKURO_ADDRESS, n, [&each](CULDAObj& o, int i) {
    const CAddressFields f = each(i);
    bool ok = o.SetTipFlag(TIPFLAG_ADDRESS) && o.SetName(f.name) && o.SetNameYomi(f.reading);
    if (!f.company.empty()) ok = ok && o.SetOfficeName(f.company);
    if (!f.companyReading.empty()) ok = ok && o.SetOfficeNameYomi(f.companyReading);
    if (!f.officeTel.empty()) ok = ok && o.SetOfficeTel1(f.officeTel);
    if (!f.personalTel.empty()) ok = ok && o.SetPersonalTel(f.personalTel);
    if (!f.personalAddress.empty()) ok = ok && o.SetPersonalAddress(f.personalAddress);
    if (f.category) ok = ok && o.SetCategory1(*f.category);
    if (f.check) ok = ok && o.SetCheck(*f.check);
    if (f.secret) ok = ok && o.SetSecret(*f.secret);
    if (!f.portrait.empty()) ok = ok && o.SetPortrait(f.portrait.data(), f.portrait.size());
    if (!f.links.IsEmpty()) ok = ok && o.SetLinkData(f.links);
    return ok;
  }, ids);
}

// A record of any kind by its one naming text: a document's file name, an
// address's office name, every other kind's memo; with the times a plan or
// schedule has, a milestone's due day, and a plan or member's plan folder.
struct CRecordFields {
  uint16_t kind = TIPFLAG_DOCUMENT;
  std::string text;
  std::optional<int> secret;
  std::optional<CPIMTime> start, end;  // whole days (mode 1)
  std::optional<CPIMTime> due;
  std::optional<CPIMTime> displayDate;  // a document's
  std::optional<int32_t> planFolder;
};

inline int32_t FillNamed(CULDAObj& obj, int32_t db, int32_t folder, int n, const std::function<CRecordFields(int)>& each,
                         std::vector<int32_t>* ids = nullptr) {
  return FillRecords(obj, db, folder, n, [&each](CULDAObj& o, int i) {
    const CRecordFields f = each(i);
    bool ok = o.SetTipFlag(f.kind);
    if (f.kind == TIPFLAG_DOCUMENT)
      ok = ok && o.SetFilename(f.text);
    else if ((f.kind & 0xF00) == 0x400)
      ok = ok && o.SetOfficeName(f.text);
    else
      ok = ok && o.SetMemo(f.text);
    if (f.start) ok = ok && o.SetStartTime(*f.start, 1);
    if (f.end) ok = ok && o.SetEndTime(*f.end, 1);
    if (f.due) ok = ok && o.SetLimitDay(*f.due);
    if (f.displayDate) ok = ok && o.SetDisplayDate(*f.displayDate);
    if (f.secret) ok = ok && o.SetSecret(*f.secret);
    if (f.planFolder) ok = ok && o.SetParentPlanFukuro(*f.planFolder);
    return ok;
  }, ids);
}

// Another program's change of a stored record: read through a database
// object of its own, changed by `change`, written back under the folder's
// lock, and with `notify` the change notice sent (BeginAdviseData) once the
// lock is let go. KITERR_BADARG when the change was refused, else the kit's
// status.
inline int32_t ChangeElsewhere(int32_t db, int32_t folder, int32_t id, const std::function<bool(CULDAObj&)>& change,
                               bool notify = false) {
  CULDAObj other;
  if (!other.Init(nullptr)) return KITERR_MEMORY;
  {
    CFukuroScope lock(other, db, folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) return KITERR_NOTOPENED;
    int32_t status = other.GetTip(db, folder, id);
    if (status != KIT_OK) return status;
    if (!change(other)) return KITERR_BADARG;
    int32_t same = id;
    status = other.PutTip(db, folder, &same);
    if (status == KIT_OK) status = lock.Close();
    if (status != KIT_OK) return status;
  }
  return notify ? other.BeginAdviseData() : KIT_OK;
}
// Another program's removal of stored records, and with `notify` its notice.
inline int32_t RemoveElsewhere(int32_t db, int32_t folder, const CSelectTips& ids, bool notify = false) {
  CULDAObj other;
  if (!other.Init(nullptr)) return KITERR_MEMORY;
  const int32_t status = other.RemoveTip(db, folder, ids);
  return status == KIT_OK && notify ? other.BeginAdviseData() : status;
}

// Another program's batch of n schedules (FillSchedules through a database
// object of its own), its notice sent once the batch is in; a batch of more
// records than a notice lists one by one names the folder as a whole.
inline int32_t FillSchedulesElsewhere(int32_t db, int32_t folder, int n, const std::function<CScheduleFields(int)>& each) {
  CULDAObj other;
  if (!other.Init(nullptr)) return KITERR_MEMORY;
  const int32_t status = FillSchedules(other, db, folder, n, each);
  return status == KIT_OK ? other.BeginAdviseData() : status;
}

// The same fields for every record: a filler of one record a test writes.
template <class Fields>
std::function<Fields(int)> Same(Fields fields) {
  return [fields = std::move(fields)](int) { return fields; };
}

// The id of a filler of one record; 0 when it wrote none.
inline int32_t Only(const std::vector<int32_t>& ids) { return ids.size() == 1 ? ids.front() : 0; }

}  // namespace korvfill
