#include "AlarmFrame.h"

#include "AlarmDialog.h"
#include "AlarmSystemClock.h"
#include "AlarmTexts.h"
#include "CodePage.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "PeriodFilter.h"
#include "PIMTimeSpan.h"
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
#include <chrono>
#include <set>

namespace {

constexpr int64_t kWeek = 7 * 86400;
constexpr int kRetryMs = 1000;
constexpr int32_t kNotifyMask = 0x2100;  // query close and UI state
// The longest one step of a rebuild reads for, so that the user's input and
// the alarm timers have their turn.
constexpr int32_t kScanSliceMs = 10;


using windowrange::DayStart;

// The memo as the notice shows it: up to the first line break, else at
// most 256 bytes.
std::string NoticeMemo(const std::string& text) {
  const size_t br = text.find_first_of("\r\n");
  if (br != std::string::npos) return text.substr(0, br);
  return Cp932Cut(text, 256);
}

}  // namespace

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
  while (!m_databases.empty()) DeleteDataFromID(m_databases.front()->databaseId, 0);
}

BOOL CAlarmFrame::Create(QWidget* owner) {
  m_owner = owner;
  setParent(owner);
  setWindowTitle(QStringLiteral("アラーム"));
  setGeometry(0, 0, 1, 1);
  hide();
  m_objReady = m_obj->Init(this);
  if (!m_objReady) return TRUE;  // no host control and no midnight timer then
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
  for (auto& a : d->alarms)
    if (a->recordId == record) return a.get();
  return nullptr;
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
  SetAlarmData(d, nullptr);
  SetAlarmAdviseData(false, db, FUKURO_ALARM, 0);
  return d;
}

void CAlarmFrame::InitAlarmData(const ALARMDATA* list, int count) {
  for (int i = 0; i < count; ++i) {
    DeleteDataFromID(list[i].databaseId, 0);
    const int32_t mode = m_ostra ? m_ostra->GetSecretMode(list[i].databaseId) : 0;
    AddDatabase(list[i].databaseId, mode, list[i].on);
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
  while (!m_databases.empty()) DeleteDataFromID(m_databases.front()->databaseId, 0);
  m_clock->KillTimer(kDayTimerId);
  if (m_ostra) m_ostra->WindowClosed(0);
  deleteLater();
}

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
struct CAlarmFrame::CRingableScan {
  CULDAObj* obj = nullptr;
  int32_t db = 0;
  std::vector<std::string> filters;  // one pass each
  size_t pass = 0;
  std::unique_ptr<CFukuroScope> open;  // the pass's open folder
  bool failed = false;
  std::set<uint32_t> ringable;
};

std::unique_ptr<CAlarmFrame::CRingableScan> CAlarmFrame::StartScan(CULDAObj& obj, int32_t db) const {
  auto scan = std::make_unique<CRingableScan>();
  scan->obj = &obj;
  scan->db = db;
  const CPIMTime since = DayStart(m_clock->Now()) - CPIMTimeSpan(7, 0, 0, 0);
  for (const std::string& period : {PeriodEndFilter(since), PeriodBeginFilter(since)})
    scan->filters.push_back("(" + period + R"( && (ALON ACSBit ((=="1")))))");
  return scan;
}

bool CAlarmFrame::ScanStep(CRingableScan& scan, int budget) {
  CULDAObj& obj = *scan.obj;
  while (scan.pass < scan.filters.size()) {
    if (!scan.open) {
      scan.open = std::make_unique<CFukuroScope>(obj, scan.db, FUKURO_SCHEDULE);
      if (!scan.open->IsOpen() ||
          obj.TipSearch(scan.db, FUKURO_SCHEDULE, scan.filters[scan.pass].c_str(), 1) != KIT_OK) {
        scan.open.reset();
        scan.failed = true;
        return true;
      }
    }
    // The engine looks at no more than so many records, for no longer than
    // what is left of the step's time, for the next one the filter takes:
    // one step stays short however few records match.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kScanSliceMs);
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      int32_t id = 0;
      const int32_t status =
          obj.ReadTipWithin(scan.db, FUKURO_SCHEDULE, 1, CReadBudget{budget, static_cast<int32_t>(left.count())});
      if (status == ENG_NOTYET) return false;
      if (status != KIT_OK || !obj.GetTipID(&id)) {
        // A part is no answer: the alarm folder stays as it is.
        scan.open.reset();
        scan.failed = true;
        return true;
      }
      if (id == 0) break;  // the pass reached its end
      scan.ringable.insert(static_cast<uint32_t>(id));
      if (--budget <= 0) return false;
    }
    scan.open.reset();
    ++scan.pass;
  }
  return true;
}

void CAlarmFrame::InitAlarmFukuro(int32_t db) {
  auto scan = StartScan(*m_obj, db);
  while (!ScanStep(*scan, 4096)) {
  }
  if (!scan->failed) ApplyRingable(db, scan->ringable);
}

void CAlarmFrame::InitAlarmFukuroLater(int32_t db) {
  if (!m_scanObj) {
    auto obj = std::make_unique<CULDAObj>();
    if (!obj->Init(this)) {
      InitAlarmFukuro(db);  // no second object: the rebuild in one go
      return;
    }
    m_scanObj = std::move(obj);
  }
  m_rebuilds.push_back(StartScan(*m_scanObj, db));
  if (m_rebuilds.size() == 1) QTimer::singleShot(0, this, [this] { ContinueRebuild(); });
}

void CAlarmFrame::ContinueRebuild() {
  if (m_rebuilds.empty()) return;
  CRingableScan& scan = *m_rebuilds.front();
  // Small slices: the user's typing and the alarm timers go first.
  if (!ScanStep(scan, 512)) {
    QTimer::singleShot(0, this, [this] { ContinueRebuild(); });
    return;
  }
  std::unique_ptr<CRingableScan> done = std::move(m_rebuilds.front());
  m_rebuilds.erase(m_rebuilds.begin());
  if (!done->failed) {
    ApplyRingable(done->db, done->ringable);
    if (PIMALARM* d = Database(done->db)) SetAlarmData(*d, nullptr);
  }
  if (!m_rebuilds.empty()) QTimer::singleShot(0, this, [this] { ContinueRebuild(); });
}

void CAlarmFrame::ApplyRingable(int32_t db, std::set<uint32_t>& ringable) {
  CSelectTips listed;
  if (m_obj->GetTipList(db, FUKURO_ALARM, listed) != KIT_OK) return;
  // Only what differs is written: taking all out and putting the kept back
  // would announce every alarm as removed and added again.
  CSelectTips drop;
  CSelectTips add;
  for (uint32_t id : listed) {
    int alarm = 0;
    const int32_t read = m_obj->GetTip(db, FUKURO_SCHEDULE, static_cast<int32_t>(id));
    ringable.erase(id);
    // A schedule that could not be read keeps its reference; one that is
    // gone or whose alarm is off loses it.
    if (read != KIT_OK && read != ENGERR_NOTIP) continue;
    const bool on = read == KIT_OK && m_obj->GetAlarm(&alarm) && alarm == 1;
    if (!on) drop.Add(id);
  }
  // A rebuild read between events may have met a schedule that was deleted
  // or changed since: a reference is added only for one whose alarm is on now.
  for (uint32_t id : ringable) {
    int alarm = 0;
    if (m_obj->GetTip(db, FUKURO_SCHEDULE, static_cast<int32_t>(id)) == KIT_OK && m_obj->GetAlarm(&alarm) &&
        alarm == 1)
      add.Add(id);
  }
  if (drop.IsEmpty() && add.IsEmpty()) return;
  {
    CFukuroScope lock(*m_obj, db, FUKURO_ALARM, CFukuroScope::kLock);
    if (!lock.IsOpen()) return;
    if (!drop.IsEmpty()) m_obj->RemoveTipFromFukuro(db, FUKURO_ALARM, drop);
    if (!add.IsEmpty()) m_obj->PutTipToFukuro(db, FUKURO_ALARM, add);
    lock.Close();
  }
  m_obj->BeginAdviseData();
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
  CSelectTips ids;
  {
    CFukuroScope open(*m_obj, d.databaseId, FUKURO_ALARM);
    if (!open.IsOpen()) return;
    if (m_obj->GetTipList(d.databaseId, FUKURO_ALARM, ids) != KIT_OK) return;
  }
  for (uint32_t uid : ids) {
    const auto id = static_cast<int32_t>(uid);
    tagAlarmData fresh;
    fresh.recordId = id;
    const bool read = GetDataFromDB(d.databaseId, fresh);
    if (!read || fresh.alarmOn != 1 || fresh.alarmTime.GetTime() < from || fresh.alarmTime.GetTime() > to) {
      DeleteDataFromID(d.databaseId, id);
      continue;
    }
    tagAlarmData* a = GetDataFromID(d.databaseId, id);
    if (!a) {
      d.alarms.push_back(std::make_unique<tagAlarmData>());
      a = d.alarms.back().get();
      a->recordId = id;
      a->timerKey = m_nextTimerKey++;
    }
    CAlarmDialog* const notice = a->dialog;  // an open notice shows the next firing
    const uint32_t key = a->timerKey, timer = a->timerId;
    *a = fresh;
    a->timerKey = key;
    a->timerId = timer;
    a->dialog = notice;
    SetTimerForData(d, *a);
    SetAlarmAdviseData(false, d.databaseId, FUKURO_SCHEDULE, id);
  }
}

bool CAlarmFrame::GetDataFromDB(int32_t db, tagAlarmData& a) {
  if (!m_objReady || m_obj->GetTip(db, FUKURO_ALARM, a.recordId) != KIT_OK) return false;
  m_obj->GetPending(&a.pending);
  m_obj->GetSecret(&a.secret);
  a.alarmOn = 0;
  m_obj->GetAlarm(&a.alarmOn);
  a.alarmTime = CPIMTime();
  if (a.alarmOn == 1) m_obj->GetAlarmTime(a.alarmTime);
  m_obj->GetTipFlag(&a.kind);
  a.start = CPIMTime();
  a.startMode = 0;
  m_obj->GetStartTime(a.start, &a.startMode);
  a.end = CPIMTime();
  if (!m_obj->GetEndTime(a.end, &a.endMode)) a.endMode = -1;
  std::string memo;
  m_obj->GetMemo(memo);
  a.memo = NoticeMemo(memo);
  return true;
}

void CAlarmFrame::SetTimerForData(PIMALARM& d, tagAlarmData& a) {
  if (a.timerId != 0) {
    m_clock->KillTimer(a.timerId);
    a.timerId = 0;
  }
  if (a.alarmOn != 1 || d.on == 0 || a.pending == 1 || (a.secret == 1 && d.mode == 3)) return;
  const int64_t seconds = a.alarmTime.GetTime() - m_clock->Now().GetTime();
  const int64_t elapse = std::max<int64_t>(seconds * 1000, 1);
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
  for (auto& d : m_databases)
    for (auto& a : d->alarms)
      if (a->timerId == timerId && timerId != 0) {
        *database = d.get();
        return a.get();
      }
  return nullptr;
}

void CAlarmFrame::OnTimer(uint32_t timerId) {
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
  const CAlarmNoticeState st = MakeNoticeState(a, m_clock->Now());
  n.m_status = st.status;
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
    const uint32_t key = a->timerKey;
    *a = scratch;
    a->timerKey = key;
    SetTimerForData(*d, *a);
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
  if (set) {
    a->alarmTime = when;
    SetTimerForData(*d, *a);
  }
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

void CAlarmFrame::DeleteDataFromID(int32_t db, int32_t record) {
  auto it = std::find_if(m_databases.begin(), m_databases.end(),
                         [db](const auto& d) { return d->databaseId == db; });
  if (it == m_databases.end()) return;
  PIMALARM& d = **it;
  for (auto a = d.alarms.begin(); a != d.alarms.end();) {
    if (record != 0 && (*a)->recordId != record) {
      ++a;
      continue;
    }
    CloseNotice(**a);
    if ((*a)->timerId != 0) m_clock->KillTimer((*a)->timerId);
    SetAlarmAdviseData(true, db, FUKURO_SCHEDULE, (*a)->recordId);
    a = d.alarms.erase(a);
  }
  if (record == 0) {
    SetAlarmAdviseData(true, db, FUKURO_ALARM, 0);
    m_databases.erase(it);
  }
}

int CAlarmFrame::SearchAlarmAdviseData(int32_t db, int32_t folder, int32_t record) const {
  for (size_t i = 0; i < m_advise.size(); ++i)
    if (*m_advise[i] == CChkItem(db, folder, record)) return static_cast<int>(i);
  return -1;
}

void CAlarmFrame::SetAlarmAdviseData(bool remove, int32_t db, int32_t folder, int32_t record) {
  if (!m_objReady) return;
  const int at = SearchAlarmAdviseData(db, folder, record);
  if (!remove) {
    if (at >= 0) return;
    m_advise.push_back(std::make_unique<CChkItem>(db, folder, record));
    CTipIDList one;
    one.Add(m_advise.back().get());
    m_obj->SetAdviseData(&one);
  } else if (at >= 0) {
    CTipIDList one;
    one.Add(m_advise[static_cast<size_t>(at)].get());
    m_obj->DelAdviseData(&one);
    m_advise.erase(m_advise.begin() + at);
  }
}

// ---- host events and change notices

void CAlarmFrame::SetUILock(int state) { OnUIChangeState(state); }

void CAlarmFrame::OnUIChangeState(int32_t state) {
  if (state == 0) m_locked = 1;
  else if (state == 1) m_locked = 0;
  for (auto& d : m_databases)
    for (auto& a : d->alarms)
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
  std::vector<CChkItem> items;
  for (const CChkItem* item : *list)
    if (item && item->m_tipId != 0) items.push_back(*item);
  for (const CChkItem& item : items) {
    PIMALARM* d = Database(item.m_dbId);
    if (!d) continue;
    if (tagAlarmData* a = GetDataFromID(item.m_dbId, item.m_tipId)) {
      if (a->dialog) continue;
      if (kind == ADVISE_REMOVED && item.m_folderId != FUKURO_SCHEDULE && item.m_folderId != FUKURO_ALARM)
        continue;  // taken out of some file box: the schedule is still there
      tagAlarmData fresh;
      fresh.recordId = a->recordId;
      if (kind == ADVISE_REMOVED || !GetDataFromDB(d->databaseId, fresh) || fresh.alarmOn != 1 ||
          !InArmingWindow(fresh.alarmTime)) {
        DeleteDataFromID(d->databaseId, a->recordId);
        continue;
      }
      const uint32_t key = a->timerKey, timer = a->timerId;
      *a = fresh;
      a->timerKey = key;
      a->timerId = timer;
      SetTimerForData(*d, *a);
    } else if (kind == ADVISE_ADDED || kind == ADVISE_CHANGED) {
      tagAlarmData fresh;
      fresh.recordId = item.m_tipId;
      if (!GetDataFromDB(d->databaseId, fresh) || fresh.alarmOn != 1 || !InArmingWindow(fresh.alarmTime)) continue;
      d->alarms.push_back(std::make_unique<tagAlarmData>(fresh));
      tagAlarmData& a = *d->alarms.back();
      a.timerKey = m_nextTimerKey++;
      SetTimerForData(*d, a);
      SetAlarmAdviseData(false, d->databaseId, FUKURO_SCHEDULE, a.recordId);
    }
  }
}

void CAlarmFrame::OnAdviseDbName() {
  for (auto& d : m_databases) {
    if (!m_obj->GetDBName(d->databaseId, d->name)) d->name.clear();
    for (auto& a : d->alarms)
      if (a->dialog) {
        SetDataToDialog(*d, *a);
        a->dialog->Refresh();
      }
  }
}

void CAlarmFrame::OnAdviseDbColor() {
  for (auto& d : m_databases) {
    m_obj->GetDBColor(d->databaseId, &d->colour);
    for (auto& a : d->alarms) {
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
