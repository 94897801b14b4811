#include "AlarmFrame.h"

#include "AlarmDialog.h"
#include "AlarmSystemClock.h"
#include "AlarmTexts.h"
#include "CodePage.h"
#include "EngineStatus.h"
#include "FilterValue.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MessageTable.h"
#include "Ostra.h"
#include "PeriodFilter.h"
#include "PIMTimeSpan.h"
#include "ReadBudget.h"
#include "ReadScope.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowMessages.h"
#include "WindowRange.h"

#include <QGuiApplication>
#include <QTimer>
#include <QRect>
#include <QScreen>

#include <algorithm>
#include <bit>
#include <chrono>
#include <optional>
#include <set>
#include <utility>

namespace {

constexpr int64_t kWeek = 7 * 86400;
constexpr int kRetryMs = 1000;
constexpr int32_t kNotifyMask = 0x2100;  // query close and UI state
// The longest one slice of the work between events reads for, so that the
// user's input and the alarm timers have their turn (tests shorten it).
int g_sliceMs = 6;
// Records a slice looks at, at most, without finding one its filter takes:
// a slice stays short however few records match.
constexpr int32_t kReadRecords = 512;
// References one write of a rebuild changes: each write is one short
// transaction of its own.
constexpr size_t kWriteChunk = 128;

using windowrange::DayStart;
using Clock = std::chrono::steady_clock;

// The memo as the notice shows it: up to the first line break, else at
// most 256 bytes.
std::string NoticeMemo(const std::string& text) {
  const size_t br = text.find_first_of("\r\n");
  if (br != std::string::npos) return text.substr(0, br);
  return Cp932Cut(text, 256);
}

int32_t MillisecondsLeft(Clock::time_point until) {
  return static_cast<int32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
}

std::string Digits(int64_t when) { return CPIMTime(when).Format("%Y%m%d%H%M%S"); }

enum class EWalk { SliceOver, End, Failed };

// Hands meet the id of each record the open folder's walk (filtered or
// not) takes, until the walk ends, fails or the slice's time is over. The
// engine looks at no more than so many records, for no longer than what is
// left of the slice, for the next one: one slice stays short however few
// records match, and most of a large folder is passed within the engine.
// Each slice makes one budgeted read at least, so that every slice moves
// the walk on however late it begins.
template <class Meet>
EWalk WalkUntil(CULDAObj& obj, int32_t db, int32_t folder, Clock::time_point until, Meet&& meet) {
  for (bool first = true;; first = false) {
    const int32_t left = MillisecondsLeft(until);
    if (left <= 0 && !first) return EWalk::SliceOver;
    const int32_t status = obj.ReadTipWithin(db, folder, 1, CReadBudget{kReadRecords, std::max(left, 1)});
    if (status == ENG_NOTYET) continue;
    int32_t id = 0;
    if (status != KIT_OK || !obj.GetTipID(&id)) return EWalk::Failed;
    if (id == 0) return EWalk::End;
    meet(id);
  }
}

}  // namespace

void CAlarmFrame::SetSliceMs(int ms) { g_sliceMs = ms; }

// The alarm folder is rebuilt from the schedules themselves. A reference
// whose schedule has no alarm (or is gone) leaves. A schedule whose alarm is
// on and can still ring but whose reference was lost (a write that stopped
// between the record and its reference, a copy made by another program) gets
// it back.
//
// An alarm rings only when its time is at most a week old, and an alarm is
// set before its schedule's start or, put off, before its end; so only the
// schedules that end (or, without an end, start) within the last week or
// later are looked at, which the engine finds through its date indexes
// instead of reading every schedule of the database.
//
// Stages, each read or written in slices: the ringable schedules (one pass
// per filter); the alarm folder walked once, each reference's alarm flag
// read with it; then what differs, in short writes, each reference read
// again inside its write (a schedule met earlier may have been deleted or
// changed since): a reference is dropped only for a schedule that is gone or
// whose alarm is off, and added only for one whose alarm is on.
struct CAlarmFrame::CRingableScan {
  enum class Stage { Ringable, Listed, Write };
  CULDAObj* obj = nullptr;
  int32_t db = 0;
  Stage stage = Stage::Ringable;
  std::vector<std::string> filters;  // one pass each
  size_t pass = 0;
  std::unique_ptr<CFukuroScope> open;  // the pass's open folder
  bool failed = false;
  bool changed = false;
  // Ringable and not referenced yet: one bit per record id, so that the
  // million ids of a large database need neither a sort nor a tree (ids
  // are given out in turn; one far beyond the bits goes into a set).
  static constexpr uint32_t kBitIds = 1u << 26;
  std::vector<uint64_t> unlisted;
  std::set<uint32_t> unlistedBeyond;
  std::vector<uint32_t> drop, add;
  size_t dropAt = 0, addAt = 0;

  void Note(uint32_t id) {
    if (id >= kBitIds) {
      unlistedBeyond.insert(id);
      return;
    }
    const size_t word = id / 64;
    if (word >= unlisted.size()) unlisted.resize(std::max(word + 1, unlisted.size() * 2));
    unlisted[word] |= uint64_t{1} << (id % 64);
  }
  void Unnote(uint32_t id) {
    const size_t word = id / 64;
    if (id >= kBitIds) unlistedBeyond.erase(id);
    else if (word < unlisted.size()) unlisted[word] &= ~(uint64_t{1} << (id % 64));
  }
};

// One arming of one database: the walk of its alarm folder through a filter
// that takes the references whose alarm is on and falls in the window.
struct CAlarmFrame::CArming {
  int32_t db = 0;
  uint64_t number = 0;
  std::string filter;
  std::unique_ptr<CFukuroScope> open;
  bool failed = false;
};

CAlarmFrame::CAlarmFrame(IAlarmClock* clock) : m_obj(std::make_unique<CULDAObj>()), m_clock(clock) {
  if (!m_clock) {
    auto own = std::make_unique<CSystemAlarmClock>();
    m_clock = own.get();
    m_ownClock = std::move(own);
  }
  m_clock->SetHandlers([this](uint32_t id) { OnTimer(id); }, [this] { OnClockChange(); });
}

CAlarmFrame::~CAlarmFrame() {
  m_clock->SetHandlers({}, {});
  m_armings.clear();
  m_rebuilds.clear();
  while (!m_databases.empty()) DeleteDataFromID(m_databases.front()->databaseId, 0);
  m_registration.Release();
}

BOOL CAlarmFrame::Create(QWidget* owner) {
  m_owner = owner;
  setParent(owner);
  setWindowTitle(QStringLiteral("アラーム"));
  setGeometry(0, 0, 1, 1);
  hide();
  m_objReady = m_obj->Init(this);
  if (!m_objReady) return TRUE;  // no host control and no midnight timer then
  m_registration.SetObj(m_obj.get());
  int32_t db = 0;
  m_obj->GetDefaultDBID(&db);
  m_ostra = new COstra;
  if (!m_ostra->Create("", 0, QRect(0, 0, 1, 1), this, 1)) return FALSE;
  m_ostra->SetWindowKind(WindowKind_Alarm);
  m_ostra->SetOwnerWindow(this);
  m_ostra->SetNotifyMask(kNotifyMask);
  m_ostra->SetDatabaseId(db);
  StartDayTimer();
  return TRUE;
}

// ---- databases

PIMALARM* CAlarmFrame::Database(int32_t db) {
  for (auto& d : m_databases)
    if (d->databaseId == db) return d.get();
  return nullptr;
}

const PIMALARM* CAlarmFrame::FindDatabase(int32_t db) const {
  for (const auto& d : m_databases)
    if (d->databaseId == db) return d.get();
  return nullptr;
}

tagAlarmData* CAlarmFrame::GetDataFromID(int32_t db, int32_t record) {
  PIMALARM* d = Database(db);
  if (!d) return nullptr;
  auto it = d->alarms.find(record);
  return it == d->alarms.end() ? nullptr : it->second.get();
}

PIMALARM& CAlarmFrame::AddDatabase(int32_t db, int32_t mode, int on) {
  auto entry = std::make_unique<PIMALARM>();
  entry->databaseId = db;
  entry->mode = mode;
  entry->on = on;
  if (!m_obj->GetDBName(db, entry->name)) entry->name.clear();
  m_obj->GetDBColor(db, &entry->colour);
  m_databases.push_back(std::move(entry));
  PIMALARM& d = *m_databases.back();
  // Registered before the arming reads: what changes meanwhile is told.
  SetAlarmAdviseData(false, db, FUKURO_ALARM, 0);
  SetAlarmData(d, nullptr);
  return d;
}

void CAlarmFrame::InitAlarmData(const ALARMDATA* list, int count) {
  for (int i = 0; i < count; ++i) {
    DeleteDataFromID(list[i].databaseId, 0);
    const int32_t mode = m_ostra ? m_ostra->GetSecretMode(list[i].databaseId) : 0;
    AddDatabase(list[i].databaseId, mode, list[i].on);
  }
}

void CAlarmFrame::WatchDatabases(DatabaseList list) {
  m_list = std::move(list);
  ReadDatabaseList();
}

void CAlarmFrame::ReadDatabaseList() {
  if (!m_list) return;
  std::vector<int32_t> ids;
  const int32_t status = m_list(&ids);
  if (status != KIT_OK) {
    // Watching none of the databases without a word would leave every
    // alarm silent: said once, and tried again until the list reads.
    if (!m_listFailureTold) {
      m_listFailureTold = true;
      VAVARaraze(nullptr).TmpWarnMessageBox(
          Sj("データベースの一覧を読めないため、アラームを鳴らせません。一覧が読めるまで、1分ごとに読み直します。\n") +
              CMessageTable::StatusText(status),
          MB_OK | MB_ICONEXCLAMATION);
    }
    if (!m_clock->SetTimer(kListTimerId, kListRetryMs)) ResourceMessage();
    return;
  }
  m_list = nullptr;
  for (const int32_t db : ids) {
    if (Database(db)) continue;
    const ALARMDATA data{db, 1};
    InitAlarmData(&data, 1);
    InitAlarmFukuroLater(db);
  }
}

void CAlarmFrame::SetAlarmMode(int32_t db, int32_t mode, int on) {
  PIMALARM* d = Database(db);
  if (!d) {
    AddDatabase(db, mode, on);
    return;
  }
  d->mode = mode;
  d->on = on;
  SetAlarmData(*d, nullptr);
}

void CAlarmFrame::DeleteAlarmMode(int32_t db) { DeleteDataFromID(db, 0); }

void CAlarmFrame::Destroy() {
  m_armings.clear();
  m_rebuilds.clear();
  while (!m_databases.empty()) DeleteDataFromID(m_databases.front()->databaseId, 0);
  m_clock->KillTimer(kDayTimerId);
  m_clock->KillTimer(kListTimerId);
  m_clock->KillTimer(kArmTimerId);
  m_list = nullptr;
  if (m_ostra) m_ostra->WindowClosed(0);
  deleteLater();
}

// ---- the work between events

CULDAObj* CAlarmFrame::WorkObj(std::unique_ptr<CULDAObj>& obj) {
  if (!obj) {
    auto made = std::make_unique<CULDAObj>();
    if (!made->Init(this)) return nullptr;
    obj = std::move(made);
  }
  return obj.get();
}

void CAlarmFrame::ScheduleWork() {
  if (m_workQueued) return;
  m_workQueued = true;
  QTimer::singleShot(0, this, [this] {
    m_workQueued = false;
    ContinueWork();
  });
}

void CAlarmFrame::ContinueWork() {
  // A box shown by the work (a timer that cannot be set) runs a loop of its
  // own; the work goes on after it, from the outer call.
  if (m_working) return;
  m_working = true;
  if (!m_armings.empty()) {
    CArming& arming = *m_armings.front();
    const int32_t db = arming.db;
    const uint64_t number = arming.number;
    std::vector<tagAlarmData> found;
    const bool ended = ArmStep(arming, found);
    const bool failed = arming.failed;
    if (ended) DropArming(db);
    // Armed once the slice's reads are over: arming may show a box.
    {
      CAdviseRegistration::CHold hold(m_registration);
      for (const tagAlarmData& fresh : found) {
        PIMALARM* d = Database(db);
        if (!d || d->arming != number) break;
        HoldAlarm(*d, fresh, number);
      }
    }
    if (ended && !failed) EndArming(db, number);
    if (ended && failed) ArmingFailed(db, number);
  } else if (!m_rebuilds.empty()) {
    CRingableScan& scan = *m_rebuilds.front();
    if (ScanStep(scan)) {
      std::unique_ptr<CRingableScan> done = std::move(m_rebuilds.front());
      m_rebuilds.erase(m_rebuilds.begin());
      if (!done->failed && done->changed)
        if (PIMALARM* d = Database(done->db)) SetAlarmData(*d, nullptr);
    }
  }
  m_working = false;
  if (!m_armings.empty() || !m_rebuilds.empty()) ScheduleWork();
}

// ---- the alarm folder rebuilt


std::unique_ptr<CAlarmFrame::CRingableScan> CAlarmFrame::StartScan(CULDAObj& obj, int32_t db) const {
  auto scan = std::make_unique<CRingableScan>();
  scan->obj = &obj;
  scan->db = db;
  const CPIMTime since = DayStart(m_clock->Now()) - CPIMTimeSpan(7, 0, 0, 0);
  for (const std::string& period : {PeriodEndFilter(since), PeriodBeginFilter(since)})
    scan->filters.push_back("(" + period + R"( && (ALON ACSBit ((=="1")))))");
  return scan;
}

bool CAlarmFrame::ScanStep(CRingableScan& scan) {
  switch (scan.stage) {
    case CRingableScan::Stage::Ringable:
      if (ReadRingable(scan)) {
        scan.open.reset();
        if (scan.failed) return true;
        scan.stage = CRingableScan::Stage::Listed;
      }
      return false;
    case CRingableScan::Stage::Listed:
      if (ReadListed(scan)) {
        scan.open.reset();
        if (scan.failed) return true;
        for (size_t word = 0; word < scan.unlisted.size(); ++word)
          for (uint64_t bits = scan.unlisted[word]; bits != 0; bits &= bits - 1)
            scan.add.push_back(static_cast<uint32_t>(word * 64 + static_cast<size_t>(std::countr_zero(bits))));
        scan.add.insert(scan.add.end(), scan.unlistedBeyond.begin(), scan.unlistedBeyond.end());
        scan.unlisted = {};
        scan.unlistedBeyond.clear();
        scan.stage = CRingableScan::Stage::Write;
      }
      return false;
    case CRingableScan::Stage::Write:
      return WriteChanges(scan);
  }
  return true;
}

// The schedules whose alarm can still ring, one pass per filter.
bool CAlarmFrame::ReadRingable(CRingableScan& scan) {
  CULDAObj& obj = *scan.obj;
  const auto until = Clock::now() + std::chrono::milliseconds(g_sliceMs);
  // One read transaction for the slice: the engine takes the file's read
  // lock once, and hands out the rows it read ahead.
  CReadScope reads(obj, scan.db);
  while (scan.pass < scan.filters.size()) {
    if (!scan.open) {
      scan.open = std::make_unique<CFukuroScope>(obj, scan.db, FUKURO_SCHEDULE);
      if (!scan.open->IsOpen() ||
          obj.TipSearch(scan.db, FUKURO_SCHEDULE, scan.filters[scan.pass].c_str(), 1) != KIT_OK) {
        scan.failed = true;
        return true;
      }
    }
    const EWalk walk = WalkUntil(obj, scan.db, FUKURO_SCHEDULE, until,
                                 [&scan](int32_t id) { scan.Note(static_cast<uint32_t>(id)); });
    if (walk == EWalk::SliceOver) return false;
    if (walk == EWalk::Failed) {
      // A part is no answer: the alarm folder stays as it is.
      scan.failed = true;
      return true;
    }
    scan.open.reset();
    ++scan.pass;
  }
  return true;
}

// The alarm folder's references, with their schedules' alarm flags.
bool CAlarmFrame::ReadListed(CRingableScan& scan) {
  CULDAObj& obj = *scan.obj;
  const auto until = Clock::now() + std::chrono::milliseconds(g_sliceMs);
  CReadScope reads(obj, scan.db);
  if (!scan.open) {
    scan.open = std::make_unique<CFukuroScope>(obj, scan.db, FUKURO_ALARM);
    if (!scan.open->IsOpen()) {
      scan.failed = true;
      return true;
    }
  }
  const EWalk walk = WalkUntil(obj, scan.db, FUKURO_ALARM, until, [&obj, &scan](int32_t id) {
    const auto uid = static_cast<uint32_t>(id);
    scan.Unnote(uid);
    int alarm = 0;
    if (!obj.GetAlarm(&alarm) || alarm != 1) scan.drop.push_back(uid);
  });
  if (walk == EWalk::SliceOver) return false;
  if (walk == EWalk::Failed) scan.failed = true;
  return true;
}

// One short write of what differs; true when nothing is left to write.
bool CAlarmFrame::WriteChanges(CRingableScan& scan) {
  if (scan.dropAt >= scan.drop.size() && scan.addAt >= scan.add.size()) return true;
  CULDAObj& obj = *scan.obj;
  const int32_t db = scan.db;
  CSelectTips drop;
  CSelectTips add;
  {
    CFukuroScope lock(obj, db, FUKURO_ALARM, CFukuroScope::kLock);
    if (!lock.IsOpen()) {
      scan.failed = true;
      return true;
    }
    size_t budget = kWriteChunk;
    for (; budget > 0 && scan.dropAt < scan.drop.size(); --budget) {
      const uint32_t id = scan.drop[scan.dropAt++];
      int alarm = 0;
      const int32_t read = obj.GetTip(db, FUKURO_SCHEDULE, static_cast<int32_t>(id));
      // A schedule that could not be read keeps its reference; one that is
      // gone or whose alarm is off loses it.
      if (read != KIT_OK && read != ENGERR_NOTIP) continue;
      if (read == ENGERR_NOTIP || !obj.GetAlarm(&alarm) || alarm != 1) drop.Add(id);
    }
    for (; budget > 0 && scan.addAt < scan.add.size(); --budget) {
      const uint32_t id = scan.add[scan.addAt++];
      int alarm = 0;
      if (obj.GetTip(db, FUKURO_SCHEDULE, static_cast<int32_t>(id)) == KIT_OK && obj.GetAlarm(&alarm) && alarm == 1)
        add.Add(id);
    }
    // Only what differs is written: taking all out and putting the kept back
    // would announce every alarm as removed and added again.
    int32_t status = KIT_OK;
    if (!drop.IsEmpty()) status = obj.RemoveTipFromFukuro(db, FUKURO_ALARM, drop);
    if (status == KIT_OK && !add.IsEmpty()) status = obj.PutTipToFukuro(db, FUKURO_ALARM, add);
    if (status != KIT_OK) {
      lock.Abandon();
      scan.failed = true;
      return true;
    }
    if (lock.Close() != KIT_OK) {
      scan.failed = true;
      return true;
    }
  }
  if (!drop.IsEmpty() || !add.IsEmpty()) {
    scan.changed = true;
    obj.BeginAdviseData();
  }
  return scan.dropAt >= scan.drop.size() && scan.addAt >= scan.add.size();
}

void CAlarmFrame::InitAlarmFukuro(int32_t db) {
  auto scan = StartScan(*m_obj, db);
  while (!ScanStep(*scan)) {
  }
}

void CAlarmFrame::InitAlarmFukuroLater(int32_t db) {
  CULDAObj* obj = WorkObj(m_scanObj);
  if (!obj) {
    InitAlarmFukuro(db);  // no second object: the rebuild in one go
    return;
  }
  m_rebuilds.push_back(StartScan(*obj, db));
  ScheduleWork();
}

// ---- arming


bool CAlarmFrame::InArmingWindow(const CPIMTime& when) const {
  const CPIMTime today = DayStart(m_clock->Now());
  const int64_t from = today.GetTime() - kWeek;
  const int64_t to = today.GetTime() + 2 * 86400 - 1;
  return when.GetTime() >= from && when.GetTime() <= to;
}

void CAlarmFrame::SetAlarmData(PIMALARM& d, const CPIMTime* day) {
  int64_t from, to;
  if (day) {
    from = DayStart(*day).GetTime();
    to = from + 86400 - 1;
  } else {
    const CPIMTime today = DayStart(m_clock->Now());
    from = today.GetTime() - kWeek;
    to = today.GetTime() + 2 * 86400 - 1;
  }
  // What is held is timed on the clock as it is now (the clock may have
  // jumped, the database's mode changed) before the walk reads it again.
  for (auto& entry : d.alarms) SetTimerForData(d, *entry.second);
  CULDAObj* obj = WorkObj(m_armObj);
  if (!obj) return;
  DropArming(d.databaseId);
  auto arming = std::make_unique<CArming>();
  arming->db = d.databaseId;
  arming->number = d.arming = ++m_armingCount;
  arming->filter = R"(((ALON ACSBit ((=="1"))) && (ALRM ACSCtime ((>= )" + QuoteFilterValue(Digits(from)) +
                   ") && (<= " + QuoteFilterValue(Digits(to)) + "))))";
  m_armings.push_back(std::move(arming));
  ScheduleWork();
}

bool CAlarmFrame::ArmStep(CArming& arming, std::vector<tagAlarmData>& found) {
  CULDAObj& obj = *m_armObj;
  const int32_t db = arming.db;
  const auto until = Clock::now() + std::chrono::milliseconds(g_sliceMs);
  CReadScope reads(obj, db);
  if (!arming.open) {
    arming.open = std::make_unique<CFukuroScope>(obj, db, FUKURO_ALARM);
    if (!arming.open->IsOpen() || obj.TipSearch(db, FUKURO_ALARM, arming.filter.c_str(), 1) != KIT_OK) {
      arming.failed = true;
      return true;
    }
  }
  const EWalk walk = WalkUntil(obj, db, FUKURO_ALARM, until, [&obj, &found](int32_t id) {
    tagAlarmData fresh;
    fresh.recordId = id;
    ReadAlarmFields(obj, fresh);
    found.push_back(std::move(fresh));
  });
  if (walk == EWalk::SliceOver) return false;
  if (walk == EWalk::Failed) arming.failed = true;
  return true;
}

void CAlarmFrame::DropArming(int32_t db) {
  std::erase_if(m_armings, [db](const auto& a) { return a->db == db; });
}

// The walk failed: the alarms it met are armed, the others would stay silent
// until midnight. Said once, and the database armed again each minute until
// an arming of it is whole.
void CAlarmFrame::ArmingFailed(int32_t db, uint64_t number) {
  PIMALARM* d = Database(db);
  if (!d || d->arming != number) return;
  m_armFailed.insert(db);
  if (!m_clock->SetTimer(kArmTimerId, kArmRetryMs)) ResourceMessage();
  if (m_armFailureTold) return;
  m_armFailureTold = true;
  VAVARaraze(nullptr).TmpWarnMessageBox(
      Sj("アラームのデータを読めないため、鳴らせないアラームがあります。読めるまで、1分ごとに読み直します。"),
      MB_OK | MB_ICONEXCLAMATION);
}

void CAlarmFrame::ArmFailedAgain() {
  // Each stays failed until an arming of it ends whole (or the database leaves).
  const std::set<int32_t> failed = m_armFailed;
  for (const int32_t db : failed)
    if (PIMALARM* d = Database(db)) SetAlarmData(*d, nullptr);
}

// The walk has met every armable alarm: what it did not meet, and no notice
// refreshed since it began, is no longer armable.
void CAlarmFrame::EndArming(int32_t db, uint64_t number) {
  PIMALARM* d = Database(db);
  if (!d || d->arming != number) return;
  m_armFailed.erase(db);
  if (m_armFailed.empty()) {
    m_armFailureTold = false;  // every arming whole again: a later failure is said anew
    m_clock->KillTimer(kArmTimerId);
  }
  std::vector<int32_t> gone;
  for (const auto& [id, a] : d->alarms)
    if (a->seen != number) gone.push_back(id);
  CAdviseRegistration::CHold hold(m_registration);
  for (const int32_t id : gone) DeleteDataFromID(db, id);
}

void CAlarmFrame::HoldAlarm(PIMALARM& d, const tagAlarmData& fresh, uint64_t seen) {
  SetTimerForData(d, KeepAlarm(d, fresh, seen));
}

tagAlarmData& CAlarmFrame::KeepAlarm(PIMALARM& d, const tagAlarmData& fresh, uint64_t seen) {
  auto& slot = d.alarms[fresh.recordId];
  if (!slot) {
    slot = std::make_unique<tagAlarmData>();
    slot->timerKey = m_nextTimerKey++;
    m_timerKeys[slot->timerKey] = {d.databaseId, fresh.recordId};
  }
  tagAlarmData& a = *slot;
  CAlarmDialog* const notice = a.dialog;  // an open notice shows the next firing
  const uint32_t key = a.timerKey, timer = a.timerId;
  a = fresh;
  a.timerKey = key;
  a.timerId = timer;
  a.dialog = notice;
  a.seen = seen;
  SetAlarmAdviseData(false, d.databaseId, FUKURO_SCHEDULE, a.recordId);
  return a;
}

void CAlarmFrame::ReadAlarmFields(CULDAObj& obj, tagAlarmData& a) {
  obj.GetPending(&a.pending);
  obj.GetSecret(&a.secret);
  a.alarmOn = 0;
  obj.GetAlarm(&a.alarmOn);
  a.alarmTime = CPIMTime();
  if (a.alarmOn == 1) obj.GetAlarmTime(a.alarmTime);
  obj.GetTipFlag(&a.kind);
  a.start = CPIMTime();
  a.startMode = 0;
  obj.GetStartTime(a.start, &a.startMode);
  a.end = CPIMTime();
  if (!obj.GetEndTime(a.end, &a.endMode)) a.endMode = -1;
  std::string memo;
  obj.GetMemo(memo);
  a.memo = NoticeMemo(memo);
}

bool CAlarmFrame::GetDataFromDB(int32_t db, tagAlarmData& a) {
  if (!m_objReady || m_obj->GetTip(db, FUKURO_ALARM, a.recordId) != KIT_OK) return false;
  ReadAlarmFields(*m_obj, a);
  return true;
}

void CAlarmFrame::SetTimerForData(PIMALARM& d, tagAlarmData& a) {
  if (a.timerId != 0) {
    m_clock->KillTimer(a.timerId);
    a.timerId = 0;
  }
  if (a.alarmOn != 1 || d.on == 0 || a.pending == 1 || (a.secret == 1 && d.mode == 3)) return;
  // Counted from the clock's millisecond: a timer armed in whole seconds
  // would come up to a second after its alarm time.
  const int64_t elapse = std::max<int64_t>(a.alarmTime.GetTime() * 1000 - m_clock->NowMs(), 1);
  if (!m_clock->SetTimer(a.timerKey, elapse)) {
    ResourceMessage();
    return;
  }
  a.timerId = a.timerKey;
}

void CAlarmFrame::ResourceMessage() {
  VAVARaraze(nullptr).TmpWarnMessageBox(Sj("アラームを設定する為のリソースメモリがありません。"), MB_OK);
}

void CAlarmFrame::StartDayTimer() {
  // Just past the next local midnight; never a moment already gone.
  const CPIMTime now = m_clock->Now();
  const int64_t next = DayStart(now).GetTime() + 86400;
  const int64_t elapse = std::max<int64_t>((next - now.GetTime()) * 1000, 1) + 500;
  m_clock->SetTimer(kDayTimerId, elapse);
}

void CAlarmFrame::ArmAll() {
  for (size_t i = 0; i < m_databases.size(); ++i) SetAlarmData(*m_databases[i], nullptr);
}

void CAlarmFrame::OnClockChange() {
  if (m_objReady) StartDayTimer();
  ArmAll();
}

// ---- firing

tagAlarmData* CAlarmFrame::GetDataFromEvent(uint32_t timerId, PIMALARM** database) {
  const auto key = m_timerKeys.find(timerId);
  if (timerId == 0 || key == m_timerKeys.end()) return nullptr;
  PIMALARM* d = Database(key->second.first);
  tagAlarmData* a = GetDataFromID(key->second.first, key->second.second);
  if (!d || !a || a->timerId != timerId) return nullptr;
  *database = d;
  return a;
}

void CAlarmFrame::OnTimer(uint32_t timerId) {
  if (timerId == kListTimerId) {
    ReadDatabaseList();
    return;
  }
  if (timerId == kArmTimerId) {
    ArmFailedAgain();
    return;
  }
  if (timerId == kDayTimerId) {
    // The whole window again: alarms of the new day enter it, those of the
    // day before stay armed.
    StartDayTimer();
    ArmAll();
    return;
  }
  PIMALARM* d = nullptr;
  tagAlarmData* a = GetDataFromEvent(timerId, &d);
  if (!a || d->on == 0 || a->pending == 1) return;
  a->timerId = 0;
  if (!ReadBeforeRinging(*d, *a)) return;
  if (a->secret == 1 && d->mode == 1) return;
  const CPIMTime now = m_clock->Now();
  if (a->alarmTime.GetTime() < now.GetTime() - kWeek) {
    DeleteDataFromID(d->databaseId, a->recordId);
    return;
  }
  if (m_locked) {
    if (m_clock->SetTimer(a->timerKey, kRetryMs)) a->timerId = a->timerKey;
    return;
  }
  if (!GetResourceStat()) {
    VAVARaraze(nullptr).TmpErrorMessageBox(Sj("リソースが不足しています。"));
    return;
  }
  ShowNotice(*d, *a);
}

// What a timer holds may be out of date: the notice of a delete or a change
// comes after it (from another program, later still), and a batch of many is
// told only as "the folder changed", whose arming drops the deleted alarms
// only when its walk ends. So what rings is read afresh first. Gone, its
// alarm off, or moved out of the window: dropped. Changed: held as it is now,
// and timed again when it is not due yet (a timer also fires a moment early
// when the wall clock was slewed). An open notice keeps what it shows until
// it is answered (the answer tells what changed), but is not brought up
// again for a schedule that is gone or no longer carries its alarm. A read
// that fails for another reason than the schedule's absence rings what is
// held: a failing read must not silence an alarm.
bool CAlarmFrame::ReadBeforeRinging(PIMALARM& d, tagAlarmData& a) {
  if (!m_objReady) return true;
  const int32_t read = m_obj->GetTip(d.databaseId, FUKURO_ALARM, a.recordId);
  if (read != KIT_OK && read != ENGERR_NOTIP) return true;
  tagAlarmData fresh;
  fresh.recordId = a.recordId;
  if (read == KIT_OK) ReadAlarmFields(*m_obj, fresh);
  const bool carries = read == KIT_OK && fresh.alarmOn == 1;
  if (a.dialog) return carries;
  if (!carries || !InArmingWindow(fresh.alarmTime)) {
    DeleteDataFromID(d.databaseId, a.recordId);
    return false;
  }
  KeepAlarm(d, fresh, d.arming);
  const bool due = a.alarmTime.GetTime() * 1000 <= m_clock->NowMs();
  if (!due || a.pending == 1 || (a.secret == 1 && d.mode == 3)) {
    SetTimerForData(d, a);
    return false;
  }
  return true;
}

void CAlarmFrame::SetDataToDialog(PIMALARM& d, tagAlarmData& a) {
  if (!a.dialog) a.dialog = new CAlarmDialog(this, this);
  CAlarmDialog& n = *a.dialog;
  n.m_databaseId = d.databaseId;
  n.m_databaseName = d.name;
  n.m_colour = d.colour;
  n.m_recordId = a.recordId;
  n.m_startMode = a.startMode;
  n.m_memo = a.memo;
  n.m_timeText = MakeTimePeriodString(a);
  const int64_t nowMs = m_clock->NowMs();
  const CAlarmNoticeState st = MakeNoticeState(a, CPIMTime(nowMs / 1000));
  n.m_status = MakeStatusText(a, NoticeMoment(a, nowMs));
  n.m_secondIndex = st.secondTextIndex;
  n.m_firstEnabled = st.firstEnabled;
  n.m_secondEnabled = st.secondEnabled;
}

void CAlarmFrame::ShowNotice(PIMALARM& d, tagAlarmData& a) {
  SetDataToDialog(d, a);
  if (m_owner) {
    QWidget* top = m_owner->window();
    if (top->isMinimized()) top->showNormal();
    top->raise();
    top->activateWindow();
  }
  CAlarmDialog* n = a.dialog;
  n->Refresh();
  n->adjustSize();
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = n->frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    n->move(r.topLeft());
  }
  n->setEnabled(!m_locked);
  n->show();
  n->raise();
}

void CAlarmFrame::CloseNotice(tagAlarmData& a) {
  if (!a.dialog) return;
  a.dialog->hide();
  a.dialog->deleteLater();  // it may be inside its own OK handler
  a.dialog = nullptr;
}

// ---- the user's answer

void CAlarmFrame::OnOKFromDialog(int32_t db, int32_t record) {
  PIMALARM* d = Database(db);
  tagAlarmData* a = GetDataFromID(db, record);
  if (!d || !a) return;
  const int choice = a->dialog ? a->dialog->m_choice : 2;
  tagAlarmData scratch;
  scratch.recordId = record;
  if (!GetDataFromDB(db, scratch)) {
    CloseNotice(*a);
    VAVARaraze(nullptr).TmpWarnMessageBox(Sj("このデータはすでに削除されています。"), MB_OK | MB_ICONWARNING);
    DeleteDataFromID(db, record);
    return;
  }
  if (scratch.memo != a->memo || MakeTimePeriodString(scratch) != MakeTimePeriodString(*a)) {
    CloseNotice(*a);
    VAVARaraze(nullptr).TmpWarnMessageBox(Sj("データか変更されています。アラームを再設定できません。"),
                                          MB_OK | MB_ICONWARNING);
    // The changes that waited for the answer apply now.
    HoldAlarm(*d, scratch, d->arming);
    return;
  }
  CloseNotice(*a);
  const CPIMTime now = m_clock->Now();
  bool set = false;
  CPIMTime when;
  if (choice == 0) {
    if (a->start.GetTime() > now.GetTime()) {
      when = a->start;
      set = true;
    }
  } else if (choice == 1 && a->startMode == 2) {
    const CPIMTime later(now.GetTime() + 5 * 60);
    if (GetAlarmEnd(*a).GetTime() > later.GetTime()) {
      when = later;
      set = true;
    }
  } else if (choice == 1 && a->startMode == 1) {
    // "明日も表示する": the notice comes again when tomorrow begins.
    if (GetAlarmEnd(*a).GetTime() > now.GetTime() + 86400) {
      when = CPIMTime(DayStart(now).GetTime() + 86400);
      set = true;
    }
  }
  a->alarmOn = set ? 1 : 0;
  if (set) a->alarmTime = when;
  // Set again, it is armable whatever an arming under way read before.
  a->seen = d->arming;
  SetTimerForData(*d, *a);
  RegistData(db, record, set, when);
}

int32_t CAlarmFrame::RegistData(int32_t db, int32_t record, bool set, const CPIMTime& when) {
  int32_t status = m_obj->GetTip(db, FUKURO_SCHEDULE, record);
  if (status != KIT_OK) return status;
  uint16_t kind = 0;
  m_obj->GetTipFlag(&kind);
  const int32_t folder = StorageFukuroOf(kind);
  {
    CFukuroScope lock(*m_obj, db, folder, CFukuroScope::kLock);
    if (!lock.IsOpen()) return lock.Status();
    status = m_obj->GetTip(db, folder, record);
    if (status != KIT_OK) return status;
    m_obj->SetAlarm(set ? 1 : 0);
    if (set) m_obj->SetAlarmTime(when);
    int32_t id = record;
    status = m_obj->PutTip(db, folder, &id);
    const int32_t closed = lock.Close();
    if (status == KIT_OK) status = closed;
  }
  if (status == KIT_OK && !set) {
    CFukuroScope lock(*m_obj, db, FUKURO_ALARM, CFukuroScope::kLock);
    if (lock.IsOpen()) {
      m_obj->RemoveTipFromFukuro(db, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(record)});
      status = lock.Close();
    }
  }
  m_obj->BeginAdviseData();
  return status;
}

// ---- dropping and registrations

void CAlarmFrame::ForgetAlarm(PIMALARM& d, int32_t record) {
  auto it = d.alarms.find(record);
  if (it == d.alarms.end()) return;
  tagAlarmData& a = *it->second;
  CloseNotice(a);
  if (a.timerId != 0) m_clock->KillTimer(a.timerId);
  m_timerKeys.erase(a.timerKey);
  SetAlarmAdviseData(true, d.databaseId, FUKURO_SCHEDULE, record);
  d.alarms.erase(it);
}

void CAlarmFrame::DeleteDataFromID(int32_t db, int32_t record) {
  auto it = std::find_if(m_databases.begin(), m_databases.end(),
                         [db](const auto& d) { return d->databaseId == db; });
  if (it == m_databases.end()) return;
  PIMALARM& d = **it;
  if (record != 0) {
    ForgetAlarm(d, record);
    return;
  }
  DropArming(db);
  m_armFailed.erase(db);
  CAdviseRegistration::CHold hold(m_registration);
  while (!d.alarms.empty()) ForgetAlarm(d, d.alarms.begin()->first);
  SetAlarmAdviseData(true, db, FUKURO_ALARM, 0);
  m_databases.erase(it);
}

bool CAlarmFrame::SearchAlarmAdviseData(int32_t db, int32_t folder, int32_t record) const {
  return m_registration.Holds(db, folder, record);
}

// Every triple goes into the one registration of the frame: the engine
// knows a registration by its list, so one list per triple made on the way
// would be one registration taking the place of the one before.
void CAlarmFrame::SetAlarmAdviseData(bool remove, int32_t db, int32_t folder, int32_t record) {
  if (!m_objReady) return;
  if (remove) {
    m_registration.Remove(db, folder, record);
    return;
  }
  if (m_registration.Add(db, folder, record) && !m_registration.IsRegistered()) m_registration.Register();
}

// ---- host events and change notices

void CAlarmFrame::SetUILock(int state) { OnUIChangeState(state); }

void CAlarmFrame::OnUIChangeState(int32_t state) {
  if (state == 0) m_locked = 1;
  else if (state == 1) m_locked = 0;
  for (auto& d : m_databases)
    for (auto& [id, a] : d->alarms)
      if (a->dialog) a->dialog->setEnabled(!m_locked);
}

bool CAlarmFrame::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDATA) {
    OnAdviseData(static_cast<int32_t>(m->wParam()), reinterpret_cast<const CTipIDList*>(m->lParam()));
    return true;
  }
  if (message == WM_ON_ADVISEDBNAME) {
    OnAdviseDbName();
    return true;
  }
  if (message == WM_ON_ADVISEDBCOLOR) {
    OnAdviseDbColor();
    return true;
  }
  return QWidget::event(e);
}

void CAlarmFrame::OnAdviseData(int32_t kind, const CTipIDList* list) {
  // The list goes back to the kit whatever happens below.
  struct Free {
    CULDAObj& obj;
    int32_t kind;
    ~Free() { obj.FreeAdviseData(kind); }
  } free{*m_obj, kind};
  if (!list) return;
  struct CChange {
    int32_t db = 0;
    int32_t record = 0;
    bool read = false;
    tagAlarmData fresh;
  };
  std::vector<CChange> changes;
  std::set<std::pair<int32_t, int32_t>> met;
  std::set<int32_t> rearm;  // told only that much changed in a folder
  for (const CChkItem* item : *list) {
    if (!item || !Database(item->m_dbId)) continue;
    if (item->m_tipId == 0) {
      rearm.insert(item->m_dbId);
      continue;
    }
    if (!met.insert({item->m_dbId, item->m_tipId}).second) continue;
    if (tagAlarmData* a = GetDataFromID(item->m_dbId, item->m_tipId)) {
      if (a->dialog) continue;
      if (kind == ADVISE_REMOVED && item->m_folderId != FUKURO_SCHEDULE && item->m_folderId != FUKURO_ALARM)
        continue;  // taken out of some file box: the schedule is still there
    } else if (kind != ADVISE_ADDED && kind != ADVISE_CHANGED) {
      continue;
    }
    CChange change;
    change.db = item->m_dbId;
    change.record = item->m_tipId;
    changes.push_back(std::move(change));
  }
  // Read in one transaction per database, then applied: arming may show a
  // box, and no read transaction stays open across its loop.
  if (kind != ADVISE_REMOVED) {
    std::optional<CReadScope> reads;
    int32_t readsDb = 0;
    for (CChange& c : changes) {
      if (!reads || readsDb != c.db) {
        reads.reset();
        reads.emplace(*m_obj, c.db);
        readsDb = c.db;
      }
      c.fresh.recordId = c.record;
      c.read = GetDataFromDB(c.db, c.fresh);
    }
  }
  CAdviseRegistration::CHold hold(m_registration);
  for (const CChange& c : changes) {
    PIMALARM* d = Database(c.db);
    if (!d) continue;
    const bool armable = c.read && c.fresh.alarmOn == 1 && InArmingWindow(c.fresh.alarmTime);
    if (tagAlarmData* a = GetDataFromID(c.db, c.record)) {
      if (a->dialog) continue;
      if (!armable) {
        DeleteDataFromID(c.db, c.record);
        continue;
      }
    } else if (!armable) {
      continue;
    }
    HoldAlarm(*d, c.fresh, d->arming);
  }
  for (const int32_t db : rearm)
    if (PIMALARM* d = Database(db)) SetAlarmData(*d, nullptr);
}

void CAlarmFrame::OnAdviseDbName() {
  for (auto& d : m_databases) {
    if (!m_obj->GetDBName(d->databaseId, d->name)) d->name.clear();
    for (auto& [id, a] : d->alarms)
      if (a->dialog) {
        SetDataToDialog(*d, *a);
        a->dialog->Refresh();
      }
  }
}

void CAlarmFrame::OnAdviseDbColor() {
  for (auto& d : m_databases) {
    m_obj->GetDBColor(d->databaseId, &d->colour);
    for (auto& [id, a] : d->alarms) {
      if (!a->dialog) continue;
      if (a->secret == 1 && d->mode == 3) {
        CloseNotice(*a);
        continue;
      }
      SetDataToDialog(*d, *a);
      a->dialog->Refresh();
    }
  }
}
