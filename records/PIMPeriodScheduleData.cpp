#include "PIMPeriodScheduleData.h"

#include "EngineStatus.h"
#include "CodePage.h"
#include "FolderRead.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HolidayDay.h"
#include "OrderedMerge.h"
#include "PeriodFilter.h"
#include "RowRemoval.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowRange.h"

#include <algorithm>
#include <utility>
#include <new>
#include <optional>
#include <unordered_set>

namespace {

constexpr size_t kWindowMemoMax = 256;
// A read at once goes through the walk of a read between events in turns this long.
constexpr int kAtOnceMs = 1000;

// The text before the first carriage return.
std::string FirstLine(const std::string& memo) { return memo.substr(0, memo.find('\r')); }

}  // namespace

// What a move of a window held whole reads: the records of the new window that overlap none of the months
// held (those are its entries already, whatever their number). Two stretches of the folder in start order:
// - before the held months: the records ending in the new window and starting before the held months (the
//   first filter: ending on or after the new window's start); one that reaches the held months is held;
// - after them: the records starting on or after the held months' last day (the filter the walk turns to
//   when it reaches the held months); one starting on that day is held.
// The walk over the held months themselves is left out.
class CPIMPeriodScheduleData::CMoveWalk {
 public:
  using Entry = CPIMPeriodScheduleData::PeriodScheduleData;
  CMoveWalk(CPIMTime heldStart, CPIMTime heldEnd, CPIMTime newStart, CPIMTime newEnd)
      : m_heldStart(heldStart), m_heldEnd(heldEnd), m_newStart(newStart), m_newEnd(newEnd),
        m_beforeHeld(newStart < heldStart) {}

  bool ReadsAny() const { return m_beforeHeld || ReadsAfter(); }
  std::string FirstFilter() const {
    return m_beforeHeld ? PeriodEndFilter(m_newStart) : PeriodBeginFilter(m_heldEnd);
  }
  std::string TurnFilter() const { return PeriodBeginFilter(m_heldEnd); }

  // A record the walk meets: whether it comes in, whether the walk turns to the months after the held ones
  // here (its filter to be set to TurnFilter), and whether the walk is over.
  struct CMet {
    bool take = false;
    bool turn = false;
    bool over = false;
  };
  CMet Meet(int32_t id, const Entry& e) {
    CMet met;
    if (m_beforeHeld) {
      if (e.start < m_heldStart) {
        met.take = e.end < m_heldStart && Overlaps(e);
        return met;
      }
      m_beforeHeld = false;
      if (!ReadsAfter()) {
        met.over = true;
        return met;
      }
      // The walk goes on from this record, which may come in itself (it is not met again).
      met.turn = true;
      m_turnedAt = id;
    } else if (id == m_turnedAt) {
      return met;
    }
    if (e.start >= m_newEnd) {
      met.over = true;
    } else {
      met.take = m_heldEnd < e.start && Overlaps(e);
    }
    return met;
  }

 private:
  bool ReadsAfter() const { return m_heldEnd < m_newEnd; }
  bool Overlaps(const Entry& e) const { return m_newStart <= e.end && e.start <= m_newEnd; }

  CPIMTime m_heldStart, m_heldEnd, m_newStart, m_newEnd;
  bool m_beforeHeld;
  int32_t m_turnedAt = 0;
};

// The folder stays open from turn to turn, its filter set, so that each
// turn goes on where the last one stopped.
struct CPIMPeriodScheduleData::CLoad {
  std::unique_ptr<CFukuroScope> open;
  CPIMTime from, to;  // as asked
  bool range = false;  // a range's list (BeginRangeLoad), not a window
  std::unordered_set<int32_t> held;
  // A move (BeginMove): the months held, kept whole, and the walk over the others, what it read gathered
  // apart and merged in once at the end.
  std::optional<CMoveWalk> move;
  CPIMTime heldStart, heldEnd;
  std::vector<std::unique_ptr<PeriodScheduleData>> added;
  orderedmerge::CStartRuns addedRuns;
  bool walkOver = false;
  bool turnFailed = false;
};

CPIMPeriodScheduleData::CPIMPeriodScheduleData() = default;

CPIMPeriodScheduleData::~CPIMPeriodScheduleData() { RemoveAllData(); }

int CPIMPeriodScheduleData::Create(CULDAObj* obj) {
  if (!obj) return 0;
  m_obj = obj;
  return 1;
}

void CPIMPeriodScheduleData::RemoveAllData() { m_entries.clear(); }

std::unique_ptr<CPIMPeriodScheduleData::PeriodScheduleData> CPIMPeriodScheduleData::ReadWindowEntry(CULDAObj& obj) {
  auto e = std::make_unique<PeriodScheduleData>();
  if (!scheduleentry::ReadStart(obj, *e)) return nullptr;
  e->start = windowrange::DayStart(e->start);
  scheduleentry::ReadEnd(obj, *e);
  e->end = windowrange::DayEnd(e->end);
  scheduleentry::ReadMarks(obj, *e);
  std::string memo;
  obj.GetMemo(memo);
  e->memo = Cp932Cut(FirstLine(memo), kWindowMemoMax);
  return e;
}

bool CPIMPeriodScheduleData::TakeWindowRecord(CULDAObj& obj, int32_t id, std::unordered_set<int32_t>& held) {
  if (!held.insert(id).second || !IsRecordKind(obj, TIPFLAG_PERIODSCHEDULE)) return true;
  std::unique_ptr<PeriodScheduleData> e = ReadWindowEntry(obj);
  if (!e) return true;
  if (e->start >= m_windowEnd) return false;
  if (!Overlaps(*e, m_windowStart, m_windowEnd)) return true;
  // Entries come in start order: those of one start are put in order of their ends when the next start comes
  // (SortWindow puts the last ones, or all of them if the walk's order failed). Putting each in place would
  // move every entry behind it: a window of a million has tens of thousands starting on one day.
  m_windowRuns.Joining(m_entries, e);
  m_entries.push_back(Held(std::move(e)));
  return true;
}

void CPIMPeriodScheduleData::SortWindow() { m_windowRuns.Finish(m_entries); }

void CPIMPeriodScheduleData::SetWindow(CPIMTime from, CPIMTime to) {
  RemoveAllData();
  m_windowWhole = false;
  m_windowRuns.Reset();
  m_windowStart = windowrange::MonthStart(from);
  m_windowEnd = windowrange::MonthEnd(to);
  m_viewStart = from;
  m_viewEnd = to;
  m_readPos = 0;
}

bool CPIMPeriodScheduleData::BeginLoad(int32_t db, CPIMTime from, CPIMTime to) {
  m_load.reset();
  m_readFailed = false;
  if (!m_obj) return false;
  auto load = std::make_unique<CLoad>();
  load->open = std::make_unique<CFukuroScope>(*m_obj, db, FUKURO_PERIODSCHEDULE);
  if (!load->open->IsOpen()) return false;
  const std::string filter = PeriodEndFilter(windowrange::MonthStart(from));
  if (m_obj->TipSearch(db, FUKURO_PERIODSCHEDULE, filter.c_str(), 1) != KIT_OK) return false;
  load->from = from;
  load->to = to;
  m_db = db;
  SetWindow(from, to);
  m_load = std::move(load);
  return true;
}

bool CPIMPeriodScheduleData::BeginMove(int32_t db, CPIMTime from, CPIMTime to) {
  // A move under way keeps the months it held whole; a window read under way is a part.
  EndLoad();
  const windowrange::CMove move = windowrange::MoveTo({m_windowStart, m_windowEnd}, from, to);
  if (!m_windowWhole || db != m_db || move.HeldNone()) return BeginLoad(db, from, to);
  const CPIMTime newStart = move.months.start, newEnd = move.months.end;
  const CPIMTime heldStart = move.held.start, heldEnd = move.held.end;
  m_readFailed = false;
  if (!m_obj) return false;
  auto load = std::make_unique<CLoad>();
  load->move.emplace(heldStart, heldEnd, newStart, newEnd);
  load->walkOver = !load->move->ReadsAny();
  if (!load->walkOver) {
    load->open = std::make_unique<CFukuroScope>(*m_obj, db, FUKURO_PERIODSCHEDULE);
    if (!load->open->IsOpen()) return false;
    if (m_obj->TipSearch(db, FUKURO_PERIODSCHEDULE, load->move->FirstFilter().c_str(), 1) != KIT_OK) return false;
  }
  load->from = from;
  load->to = to;
  load->heldStart = heldStart;
  load->heldEnd = heldEnd;
  KeepMonths(heldStart, heldEnd);
  m_windowStart = newStart;
  m_windowEnd = newEnd;
  m_viewStart = from;
  m_viewEnd = to;
  m_readPos = 0;
  m_windowWhole = false;  // until the months that come in are
  m_load = std::move(load);
  return true;
}

bool CPIMPeriodScheduleData::TakeMoveRecord(CULDAObj& obj, int32_t id) {
  if (!IsRecordKind(obj, TIPFLAG_PERIODSCHEDULE)) return true;
  std::unique_ptr<PeriodScheduleData> e = ReadWindowEntry(obj);
  if (!e) return true;
  const CMoveWalk::CMet met = m_load->move->Meet(id, *e);
  if (met.turn &&
      obj.TipSearch(m_db, FUKURO_PERIODSCHEDULE, m_load->move->TurnFilter().c_str(), 1) != KIT_OK) {
    m_load->turnFailed = true;
    return false;
  }
  if (met.take) {
    m_load->addedRuns.Joining(m_load->added, e);
    m_load->added.push_back(std::move(e));
  }
  return !met.over;
}

void CPIMPeriodScheduleData::EndMove(bool whole) {
  const std::unique_ptr<CLoad> load = std::move(m_load);
  load->addedRuns.Finish(load->added);
  MergeIn(load->added);
  m_windowWhole = whole;
  SetReadPosToView();
}

bool CPIMPeriodScheduleData::BeginRangeLoad(int32_t db, CPIMTime from, CPIMTime to) {
  m_load.reset();
  m_readFailed = false;
  m_windowWhole = false;
  m_viewStart = windowrange::DayStart(from);
  m_viewEnd = windowrange::DayEnd(to);
  m_db = db;
  m_readPos = 0;
  RemoveAllData();
  if (!m_obj) return false;
  auto load = std::make_unique<CLoad>();
  load->open = std::make_unique<CFukuroScope>(*m_obj, db, FUKURO_PERIODSCHEDULE);
  if (!load->open->IsOpen()) return false;
  if (m_obj->TipSearch(db, FUKURO_PERIODSCHEDULE, PeriodEndFilter(from).c_str(), 1) != KIT_OK) return false;
  load->from = from;
  load->to = to;
  load->range = true;
  m_load = std::move(load);
  return true;
}

int CPIMPeriodScheduleData::LoadOn(int budgetMs) {
  if (!m_load) return 0;
  CULDAObj& obj = *m_obj;
  if (!m_load->walkOver) {
    try {
      int32_t status = KIT_OK;
      const EWalkStep step = WalkSlice(obj, m_db, FUKURO_PERIODSCHEDULE, budgetMs, [&](int32_t id) {
        if (m_load->range) return TakeRangeRecord();
        return m_load->move ? TakeMoveRecord(obj, id) : TakeWindowRecord(obj, id, m_load->held);
      }, &status);
      if (step == EWalkStep::SliceOver) return 1;
      m_readFailed = status != KIT_OK || m_load->turnFailed;
    } catch (const std::bad_alloc&) {
      m_readFailed = true;
    }
  }
  if (m_load->move) {
    EndMove(!m_readFailed);
    return 0;
  }
  const bool range = m_load->range;
  m_load.reset();
  // A range's list keeps the order read, as DataInit gives it.
  if (range) return 0;
  SortWindow();
  m_windowWhole = !m_readFailed;
  SetReadPosToView();
  return 0;
}

void CPIMPeriodScheduleData::EndLoad() {
  if (!m_load) return;
  if (m_load->move) {
    // What the move read of the months that come in goes (the next move reads them again); the months held
    // stay whole.
    m_windowStart = m_load->heldStart;
    m_windowEnd = m_load->heldEnd;
    m_load.reset();
    m_windowWhole = true;
    SetReadPosToView();
    return;
  }
  const bool range = m_load->range;
  m_load.reset();
  if (!range) SortWindow();
}

class CPIMPeriodScheduleData::CMoveAside {
 public:
  explicit CMoveAside(CPIMPeriodScheduleData& list) : m_list(list) {
    if (!list.m_load || !list.m_load->move) return;
    m_due = true;
    m_from = list.m_load->from;
    m_to = list.m_load->to;
    list.EndLoad();
  }
  ~CMoveAside() {
    if (m_due && !m_list.BeginMove(m_list.m_db, m_from, m_to)) m_list.ReadWindow(m_list.m_db, m_from, m_to);
  }
  CMoveAside(const CMoveAside&) = delete;
  CMoveAside& operator=(const CMoveAside&) = delete;

 private:
  CPIMPeriodScheduleData& m_list;
  bool m_due = false;
  CPIMTime m_from, m_to;
};

bool CPIMPeriodScheduleData::RestartLoad() {
  if (!m_load) return false;
  const CPIMTime from = m_load->from, to = m_load->to;
  if (m_load->range) {
    if (!BeginRangeLoad(m_db, from, to)) DataInit(m_db, from, to);
  } else if (!BeginLoad(m_db, from, to)) {
    ReadWindow(m_db, from, to);
  }
  return true;
}

int CPIMPeriodScheduleData::ReadWindow(int32_t db, CPIMTime from, CPIMTime to) {
  m_load.reset();
  m_db = db;
  SetWindow(from, to);
  return ReadWholeWindow(db);
}

// Every period schedule ending in the window or later, in one read.
int CPIMPeriodScheduleData::ReadWholeWindow(int32_t db) {
  m_readFailed = true;  // until the read is through
  if (!m_obj) return 0;
  CWaitCursorScope wait;
  CFolderRead read(*m_obj, db, FUKURO_PERIODSCHEDULE);
  if (!read.IsOpen()) return 0;
  m_obj->TipSearch(db, FUKURO_PERIODSCHEDULE, PeriodEndFilter(m_windowStart).c_str(), 1);
  std::unordered_set<int32_t> held;
  try {
    while (int32_t id = read.Next(1))
      if (!TakeWindowRecord(*m_obj, id, held)) break;
  } catch (const std::bad_alloc&) {
    SortWindow();
    return 0;
  }
  m_readFailed = read.ReadStatus() != KIT_OK;
  read.End();
  SortWindow();
  m_windowWhole = !m_readFailed;
  SetReadPosToView();
  return 1;
}

void CPIMPeriodScheduleData::SetData(std::unique_ptr<PeriodScheduleData> e) {
  // The entries stay in (start, end) order, so the first one after e is found by halving; the reads hand
  // them out in start order, so most go at the end.
  auto at = std::upper_bound(m_entries.begin(), m_entries.end(), e, [](const auto& a, const auto& x) {
    return x->start > a->start || (x->start == a->start && x->end > a->end);
  });
  m_entries.insert(at, Held(std::move(e)));
}

void CPIMPeriodScheduleData::MergeIn(std::vector<std::unique_ptr<PeriodScheduleData>>& added) {
  orderedmerge::MergeIn(m_entries, added, [this](auto e) { return Held(std::move(e)); });
}

void CPIMPeriodScheduleData::ReadLinkData(const CSelectTips* links, CDWordArray& out) {
  if (links && links->GetSize() > 0) out = *links;
}

void CPIMPeriodScheduleData::SetReadPosToView() {
  m_readPos = 0;
  for (size_t i = 0; i < m_entries.size(); ++i) {
    if (Overlaps(*m_entries[i], m_viewStart, m_viewEnd)) {
      m_readPos = static_cast<int>(i);
      return;
    }
  }
}

int CPIMPeriodScheduleData::SearchData(int32_t id) const {
  for (size_t i = 0; i < m_entries.size(); ++i)
    if (m_entries[i]->tipID == id) return static_cast<int>(i);
  return -1;
}

int CPIMPeriodScheduleData::DataInit(int32_t db, CPIMTime date) {
  m_load.reset();
  const windowrange::CWindow w = windowrange::FifteenMonths(date);
  // A window of its own: its entries are put in order from its first (SetWindow).
  SetWindow(w.start, w.end);
  m_db = db;
  return ReadWholeWindow(db);
}

int CPIMPeriodScheduleData::DataInit(int32_t db, CPIMTime from, CPIMTime to) {
  m_load.reset();
  m_viewStart = windowrange::DayStart(from);
  m_viewEnd = windowrange::DayEnd(to);
  m_db = db;
  m_readPos = 0;
  RemoveAllData();
  m_windowWhole = false;
  m_readFailed = true;  // until the read is through
  if (!m_obj) return 0;
  CWaitCursorScope wait;
  CFolderRead read(*m_obj, db, FUKURO_PERIODSCHEDULE);
  if (!read.IsOpen()) return 0;
  if (m_obj->TipSearch(db, FUKURO_PERIODSCHEDULE, PeriodEndFilter(from).c_str(), 1) != KIT_OK) return 0;
  try {
    while (read.Next(1) != 0)
      if (!TakeRangeRecord()) break;
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (read.ReadStatus() != KIT_OK) return 0;
  m_readFailed = false;
  return 1;
}

bool CPIMPeriodScheduleData::TakeRangeRecord() {
  if (!IsRecordKind(*m_obj, TIPFLAG_PERIODSCHEDULE)) return true;
  auto e = std::make_unique<PeriodScheduleData>();
  if (!scheduleentry::ReadStart(*m_obj, *e)) return true;
  if (e->start > m_viewEnd) return false;
  scheduleentry::ReadEnd(*m_obj, *e);
  if (!Overlaps(*e, m_viewStart, m_viewEnd)) return true;
  scheduleentry::ReadMarks(*m_obj, *e);
  scheduleentry::ReadLinks(*m_obj, *e);
  std::string memo;
  m_obj->GetMemo(memo);
  e->memo = FirstLine(memo);
  m_entries.push_back(Held(std::move(e)));
  return true;
}

void CPIMPeriodScheduleData::SearchCondition(CPIMTime from, CPIMTime to) {
  if (!m_obj) return;
  if (m_load) {
    // The window being read is not whole yet: another one is read instead (a move keeps the months it held).
    if (windowrange::MonthStart(from) == m_windowStart && windowrange::MonthEnd(to) == m_windowEnd) {
      m_viewStart = from;
      m_viewEnd = to;
    } else if (!BeginMove(m_db, from, to)) {
      ReadWindow(m_db, from, to);
    }
    return;
  }
  const CPIMTime newStart = windowrange::MonthStart(from);
  const CPIMTime newEnd = windowrange::MonthEnd(to);
  if (newStart < m_windowStart || m_windowEnd < newEnd) {
    // Months come in: the move between events, at once.
    CWaitCursorScope wait;
    if (!BeginMove(m_db, from, to)) return;
    while (LoadOn(kAtOnceMs) == 1) {
    }
    return;
  }
  KeepMonths(newStart, newEnd);
  m_viewStart = from;
  m_viewEnd = to;
  m_windowStart = newStart;
  m_windowEnd = newEnd;
  SetReadPosToView();
}

void CPIMPeriodScheduleData::KeepMonths(CPIMTime heldStart, CPIMTime heldEnd) {
  if (m_windowStart < heldStart || heldEnd < m_windowEnd)
    std::erase_if(m_entries, [&](const auto& e) { return !Overlaps(*e, heldStart, heldEnd); });
}

int CPIMPeriodScheduleData::GetData(PeriodScheduleData** out) {
  for (size_t i = static_cast<size_t>(std::max(m_readPos, 0)); i < m_entries.size(); ++i) {
    if (Overlaps(*m_entries[i], m_viewStart, m_viewEnd)) {
      if (out) *out = m_entries[i].get();
      m_readPos = static_cast<int>(i) + 1;
      return 1;
    }
  }
  return 0;
}

int CPIMPeriodScheduleData::GetData(CPIMTime& start, int& startMode, CPIMTime& end, int& endMode, int& pending,
                                    std::string& memo, unsigned long& color, long& tipID, unsigned short& tipFlag,
                                    CDWordArray& linkTips, unsigned int& secret) {
  PeriodScheduleData* e = nullptr;
  const int found = GetData(&e);
  if (found)
    scheduleentry::CopyOut(*e, start, startMode, end, endMode, pending, memo, color, tipID, tipFlag, linkTips,
                           secret);
  return found;
}

bool CPIMPeriodScheduleData::ChangedRead(const CChkItem& item) {
  const int32_t status = m_obj->GetTip(item.m_dbId, item.m_folderId, item.m_tipId);
  if (status == KIT_OK) return true;
  // A changed record that cannot be read is not one that is gone: the entry held stays, and the window is read
  // whole by the next move.
  if (status != ENGERR_NOTIP) {
    m_windowWhole = false;
    m_changeReadFailed = true;
  }
  return false;
}

bool CPIMPeriodScheduleData::TakeChangeReadFailure() { return std::exchange(m_changeReadFailed, false); }

long CPIMPeriodScheduleData::Insert(const CTipIDList* list) {
  if (!m_obj || !list) return 0;
  const CMoveAside aside(*this);
  if (RestartLoad()) return 0;
  CWaitCursorScope wait;
  // A list of an import or an undo may name as many records as are held: merged in once, as a move does.
  std::vector<std::unique_ptr<PeriodScheduleData>> added;
  try {
    for (const CChkItem* item : *list) {
      if (!item || !ChangedRead(*item)) continue;
      if (!IsRecordKind(*m_obj, TIPFLAG_PERIODSCHEDULE)) continue;
      std::unique_ptr<PeriodScheduleData> e = ReadWindowEntry();
      if (!e || e->start >= m_windowEnd || !Overlaps(*e, m_windowStart, m_windowEnd)) continue;
      added.push_back(std::move(e));
    }
  } catch (const std::bad_alloc&) {
    MergeIn(added);
    return -1;
  }
  MergeIn(added);
  return 0;
}

long CPIMPeriodScheduleData::UpDate(const CTipIDList* list) {
  if (!m_obj || !list) return 0;
  const CMoveAside aside(*this);
  if (RestartLoad()) return 0;
  CWaitCursorScope wait;
  // The listed entries found in one pass over the window, not each sought
  // in the whole window.
  rowremoval::IdSet listed;
  for (const CChkItem* item : *list)
    if (item) listed.insert(static_cast<uint32_t>(item->m_tipId));
  const auto places = rowremoval::FirstPlaces(m_entries, listed, [](const auto& e) { return e->tipID; });
  // Each listed record as it is stored now: a new text in its place; new days put it where they fall (it
  // is taken out and merged in again), out of the window if they leave it, into it if they come into it.
  rowremoval::IdSet moved;
  std::vector<std::unique_ptr<PeriodScheduleData>> added;
  long result = 0;
  try {
    for (const CChkItem* item : *list) {
      if (!item || listed.erase(static_cast<uint32_t>(item->m_tipId)) == 0) continue;
      if (!ChangedRead(*item)) continue;
      if (!IsRecordKind(*m_obj, TIPFLAG_PERIODSCHEDULE)) continue;
      std::unique_ptr<PeriodScheduleData> e = ReadWindowEntry();
      if (!e) continue;
      const bool inWindow = Overlaps(*e, m_windowStart, m_windowEnd);
      const auto at = places.find(static_cast<uint32_t>(item->m_tipId));
      if (at != places.end()) {
        PeriodScheduleData& old = *m_entries[at->second];
        e->linkTips = old.linkTips;
        if (inWindow && e->start == old.start && e->end == old.end) {
          old = *e;
          continue;
        }
        moved.insert(at->first);
      }
      if (inWindow) added.push_back(std::move(e));
    }
  } catch (const std::bad_alloc&) {
    result = -1;
  }
  rowremoval::EraseIds(m_entries, moved, [](const auto& e) { return e->tipID; });
  MergeIn(added);
  return result;
}

long CPIMPeriodScheduleData::Delete(const CTipIDList* list) {
  if (!list) return 0;
  const CMoveAside aside(*this);
  if (RestartLoad()) return 0;
  // One pass over the window for the whole list: a delete of many records
  // found and erased each entry on its own, the window's size per record.
  rowremoval::IdSet gone;
  for (const CChkItem* item : *list)
    if (item) gone.insert(static_cast<uint32_t>(item->m_tipId));
  rowremoval::EraseIds(m_entries, gone, [](const auto& e) { return e->tipID; });
  return 0;
}

CPIMPeriodScheduleExData::~CPIMPeriodScheduleExData() { RemoveAllData(); }

int CPIMPeriodScheduleExData::ExDataInit(int32_t db, CPIMTime day) {
  m_holidaysDue = false;
  const int done = DataInit(db, day, day);
  if (done != 1) return done;
  return AddDayHolidays(db, day);
}

bool CPIMPeriodScheduleExData::ExBeginLoad(int32_t db, CPIMTime day) {
  m_holidaysDue = BeginRangeLoad(db, day, day);
  m_holidayDay = day;
  return m_holidaysDue;
}

int CPIMPeriodScheduleExData::ExLoadOn(int budgetMs) {
  if (LoadOn(budgetMs) == 1) return 1;
  // The day's holidays come once its period schedules are in; a load ended
  // or replaced meanwhile (another day, another read) brings none.
  if (m_holidaysDue) {
    m_holidaysDue = false;
    // A day whose period schedules could not all be read stays a failed read, whatever its holidays.
    const bool failed = m_readFailed;
    AddDayHolidays(m_db, m_holidayDay);
    m_readFailed = m_readFailed || failed;
  }
  return 0;
}

int CPIMPeriodScheduleExData::AddDayHolidays(int32_t db, CPIMTime day) {
  // Holidays that cannot be read are a day's read that failed, never a day without any.
  m_readFailed = true;
  CFolderRead read(*m_obj, db, FUKURO_ANNIVERSARY);
  if (!read.IsOpen()) return 0;
  try {
    while (read.Next(1) != 0) {
      // The holidays dated for one year (the equinox days) stand with the
      // yearly ones.
      if (!FallsOnDay(*m_obj, day)) continue;
      uint16_t kind = TIPFLAG_ANNIVERSARY;
      m_obj->GetTipFlag(&kind);
      auto e = std::make_unique<PeriodScheduleData>();
      if (!m_obj->GetMemo(e->memo)) break;
      e->start = day;
      e->end = day;
      e->startMode = 1;
      e->endMode = 1;
      e->pending = 0;
      e->color = 0;
      m_obj->GetTipID(&e->tipID);
      e->tipFlag = kind;
      // Holidays and anniversaries carry no secret mark: never secret.
      e->secret = 0;
      m_entries.push_back(Held(std::move(e)));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  if (read.ReadStatus() != KIT_OK) return 0;
  m_readFailed = false;
  return 1;
}
