#include "PIMPeriodScheduleData.h"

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
#include <new>
#include <unordered_set>

namespace {

constexpr size_t kWindowMemoMax = 256;

// Entries by their start alone, for a search among entries in (start, end) order.
struct CByStart {
  bool operator()(const std::unique_ptr<CScheduleEntry>& a, const CPIMTime& t) const { return a->start < t; }
  bool operator()(const CPIMTime& t, const std::unique_ptr<CScheduleEntry>& a) const { return t < a->start; }
};

// The text before the first carriage return.
std::string FirstLine(const std::string& memo) { return memo.substr(0, memo.find('\r')); }

}  // namespace

// The folder stays open from turn to turn, its filter set, so that each
// turn goes on where the last one stopped.
struct CPIMPeriodScheduleData::CLoad {
  std::unique_ptr<CFukuroScope> open;
  CPIMTime from, to;  // as asked
  bool range = false;  // a range's list (BeginRangeLoad), not a window
  std::unordered_set<int32_t> held;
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
  if (!m_entries.empty() && e->start != m_entries.back()->start) {
    if (e->start < m_entries.back()->start) {
      m_windowUnordered = true;
    } else if (!m_windowUnordered) {
      SortFrom(m_windowSorted);
    }
  }
  m_entries.push_back(std::move(e));
  return true;
}

void CPIMPeriodScheduleData::SortFrom(size_t first) {
  first = std::min(first, m_entries.size());
  std::stable_sort(m_entries.begin() + static_cast<std::ptrdiff_t>(first), m_entries.end(),
                   [](const auto& a, const auto& b) { return a->start < b->start || (a->start == b->start && a->end < b->end); });
  m_windowSorted = m_entries.size();
}

void CPIMPeriodScheduleData::SortWindow() {
  SortFrom(m_windowUnordered ? 0 : std::min(m_windowSorted, m_entries.size()));
  m_windowUnordered = false;
}

void CPIMPeriodScheduleData::SetWindow(CPIMTime from, CPIMTime to) {
  RemoveAllData();
  m_windowSorted = 0;
  m_windowUnordered = false;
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

bool CPIMPeriodScheduleData::BeginRangeLoad(int32_t db, CPIMTime from, CPIMTime to) {
  m_load.reset();
  m_readFailed = false;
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
  try {
    int32_t status = KIT_OK;
    const EWalkStep step = WalkSlice(obj, m_db, FUKURO_PERIODSCHEDULE, budgetMs, [&](int32_t id) {
      return m_load->range ? TakeRangeRecord() : TakeWindowRecord(obj, id, m_load->held);
    }, &status);
    if (step == EWalkStep::SliceOver) return 1;
    m_readFailed = status != KIT_OK;
  } catch (const std::bad_alloc&) {
    m_readFailed = true;
  }
  const bool range = m_load->range;
  m_load.reset();
  // A range's list keeps the order read, as DataInit gives it.
  if (range) return 0;
  SortWindow();
  SetReadPosToView();
  return 0;
}

void CPIMPeriodScheduleData::EndLoad() {
  if (!m_load) return;
  const bool range = m_load->range;
  m_load.reset();
  if (!range) SortWindow();
}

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
  SetReadPosToView();
  return 1;
}

void CPIMPeriodScheduleData::SetData(std::unique_ptr<PeriodScheduleData> e) {
  // The entries stay in (start, end) order, so the first one after e is found by halving; the reads hand
  // them out in start order, so most go at the end.
  auto at = std::upper_bound(m_entries.begin(), m_entries.end(), e, [](const auto& a, const auto& x) {
    return x->start > a->start || (x->start == a->start && x->end > a->end);
  });
  m_placeLooks += static_cast<size_t>(m_entries.end() - at) + 1;
  m_entries.insert(at, std::move(e));
}

void CPIMPeriodScheduleData::MergeIn(std::vector<std::unique_ptr<PeriodScheduleData>>& added) {
  orderedmerge::MergeIn(m_entries, added);
  m_placeLooks += m_entries.size();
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
  if (!m_obj) return 0;
  CWaitCursorScope wait;
  CFolderRead read(*m_obj, db, FUKURO_PERIODSCHEDULE);
  if (!read.IsOpen()) return 0;
  m_obj->TipSearch(db, FUKURO_PERIODSCHEDULE, PeriodEndFilter(from).c_str(), 1);
  try {
    while (read.Next(1) != 0)
      if (!TakeRangeRecord()) break;
  } catch (const std::bad_alloc&) {
    return 0;
  }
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
  m_entries.push_back(std::move(e));
  return true;
}

void CPIMPeriodScheduleData::SearchCondition(CPIMTime from, CPIMTime to) {
  if (!m_obj) return;
  if (m_load) {
    // The window being read is not whole yet: another one is read instead.
    if (windowrange::MonthStart(from) == m_windowStart && windowrange::MonthEnd(to) == m_windowEnd) {
      m_viewStart = from;
      m_viewEnd = to;
    } else if (!BeginLoad(m_db, from, to)) {
      ReadWindow(m_db, from, to);
    }
    return;
  }
  const CPIMTime newStart = windowrange::MonthStart(from);
  const CPIMTime newEnd = windowrange::MonthEnd(to);
  if (m_windowStart < newStart || m_windowEnd > newEnd)
    std::erase_if(m_entries, [&](const auto& e) { return !Overlaps(*e, newStart, newEnd); });
  if (newStart < m_windowStart || newEnd > m_windowEnd) {
    m_placeLooks = 0;
    CWaitCursorScope wait;
    CFolderRead read(*m_obj, m_db, FUKURO_PERIODSCHEDULE);
    if (!read.IsOpen()) return;
    m_obj->TipSearch(m_db, FUKURO_PERIODSCHEDULE, PeriodEndFilter(newStart).c_str(), 1);
    CPIMTime lastStart(1901, 1, 1, 0, 0, 0);
    bool jumped = false;
    // The walk meets again the entries held that start before the old window (read before the jump), on
    // its last day (the jump's filter goes by dates), and the one record that starts the jump: a set of the
    // first two alone, not of the whole window (which at a million was most of the move's cost), and the
    // last looked for among the entries of its start.
    const CPIMTime lastDay = windowrange::DayStart(m_windowEnd);
    std::unordered_set<int32_t> held;
    for (const auto& e : m_entries)
      if (e->start < m_windowStart || e->start >= lastDay) held.insert(e->tipID);
    const auto heldInWindow = [this](const PeriodScheduleData& e) {
      const auto [first, last] = std::equal_range(m_entries.begin(), m_entries.end(), e.start, CByStart());
      return std::any_of(first, last, [&](const auto& x) { return x->tipID == e.tipID; });
    };
    // The months that come in are gathered apart and merged in once: putting each in its place would move
    // every entry held behind it, the records read times the records held on a far move of the axis.
    std::vector<std::unique_ptr<PeriodScheduleData>> added;
    try {
      for (;;) {
        if (!jumped && lastStart >= m_windowStart) {
          // The records of the old window are held already: go on from here
          // with those starting on or after its end date.
          m_obj->TipSearch(m_db, FUKURO_PERIODSCHEDULE, PeriodBeginFilter(m_windowEnd).c_str(), 1);
          jumped = true;
        }
        const int32_t id = read.Next(1);
        if (id == 0) break;
        if (!IsRecordKind(*m_obj, TIPFLAG_PERIODSCHEDULE)) continue;
        std::unique_ptr<PeriodScheduleData> e = ReadWindowEntry();
        if (!e) continue;
        lastStart = e->start;
        if (e->start >= m_windowStart && e->start < lastDay && heldInWindow(*e)) continue;
        if (!held.insert(id).second) continue;
        if (e->start >= newEnd) break;
        if (Overlaps(*e, newStart, newEnd)) added.push_back(std::move(e));
      }
    } catch (const std::bad_alloc&) {
      MergeIn(added);
      return;
    }
    MergeIn(added);
  }
  m_viewStart = from;
  m_viewEnd = to;
  m_windowStart = newStart;
  m_windowEnd = newEnd;
  SetReadPosToView();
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

long CPIMPeriodScheduleData::Insert(const CTipIDList* list) {
  if (!m_obj || !list || RestartLoad()) return 0;
  m_placeLooks = 0;
  CWaitCursorScope wait;
  // A list of an import or an undo may name as many records as are held: merged in once, as a move does.
  std::vector<std::unique_ptr<PeriodScheduleData>> added;
  try {
    for (const CChkItem* item : *list) {
      if (!item || m_obj->GetTip(item->m_dbId, item->m_folderId, item->m_tipId) != KIT_OK) continue;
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
  if (!m_obj || !list || RestartLoad()) return 0;
  CWaitCursorScope wait;
  // The listed entries found in one pass over the window, not each sought
  // in the whole window.
  rowremoval::IdSet listed;
  for (const CChkItem* item : *list)
    if (item) listed.insert(static_cast<uint32_t>(item->m_tipId));
  const auto places = rowremoval::FirstPlaces(m_entries, listed, [](const auto& e) { return e->tipID; });
  m_updateLooks = m_entries.size();
  for (const CChkItem* item : *list) {
    if (!item) continue;
    const auto at = places.find(static_cast<uint32_t>(item->m_tipId));
    if (at == places.end()) continue;
    if (m_obj->GetTip(item->m_dbId, item->m_folderId, item->m_tipId) != KIT_OK) continue;
    if (!IsRecordKind(*m_obj, TIPFLAG_PERIODSCHEDULE)) continue;
    std::unique_ptr<PeriodScheduleData> e = ReadWindowEntry();
    if (!e || e->start >= m_windowEnd || !Overlaps(*e, m_windowStart, m_windowEnd)) continue;
    PeriodScheduleData& old = *m_entries[at->second];
    e->linkTips = old.linkTips;
    old = *e;
  }
  return 0;
}

long CPIMPeriodScheduleData::Delete(const CTipIDList* list) {
  if (!list || RestartLoad()) return 0;
  // One pass over the window for the whole list: a delete of many records
  // found and erased each entry on its own, the window's size per record.
  rowremoval::IdSet gone;
  for (const CChkItem* item : *list)
    if (item) gone.insert(static_cast<uint32_t>(item->m_tipId));
  m_removalLooks = m_entries.size();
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
    AddDayHolidays(m_db, m_holidayDay);
  }
  return 0;
}

int CPIMPeriodScheduleExData::AddDayHolidays(int32_t db, CPIMTime day) {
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
      m_entries.push_back(std::move(e));
    }
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}
