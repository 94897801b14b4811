#include "PIMPlanData.h"

#include "EngineStatus.h"
#include "FolderRead.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "Fukuro.h"
#include "OrderedMerge.h"
#include "PeriodFilter.h"
#include "PlanFolderRead.h"
#include "RowRemoval.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowRange.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace {

// What a move made inside a call may take a turn of its walk.
constexpr int kMoveAtOnceSliceMs = 1000;
// What a plan's own folder costs to read, against one record of the milestone folder walked.
constexpr size_t kFolderReadsPerMilestone = 4;

// A milestone's date, text and colour from the record in the buffer.
void ReadMilestoneFields(CULDAObj& obj, CPIMPlanData::T_mileData& m) {
  obj.GetLimitDay(m.date);
  obj.GetMemo(m.memo);
  obj.GetColor(&m.color);
}

}  // namespace

struct CPIMPlanData::CMilestoneWalk {
  CULDAObj obj;
  std::unique_ptr<CFukuroScope> open;  // after obj: closed before its engine ends
  int32_t db = 0;
  MileIndex index;
  // The plan folders whose milestones it gathers and gives; every plan's when null.
  std::unique_ptr<std::unordered_set<int32_t>> only;
  // For a few plans among many milestones: their own folders are read, one after the other (where one cannot
  // be, the milestone folder is walked after all), not the whole milestone folder.
  std::vector<int32_t> ownFolders;
  size_t nextFolder = 0;
  // Once the folder is read, the plans held get theirs a slice at a time: where the hand-out has come to,
  // and the rows' change it began at (a change of the rows begins it again).
  bool handing = false;
  bool failed = false;
  size_t row = 0, at = 0;
  uint64_t rowsChange = 0;
};

// The plan folder stays open in the load's own database object from turn to
// turn, its filter set, so that each turn goes on where the last one stopped
// and no other read of the window moves it.
struct CPIMPlanData::CLoad {
  CULDAObj obj;
  std::unique_ptr<CFukuroScope> open;  // after obj: closed before its engine ends
  int32_t db = 0;
  CPIMTime from, to;  // as asked
  CReadMonths months;
  // The filters walked one after the other from the folder's start: a whole window's one (every plan ending
  // in its months or later), or a move's stretches (the plans ending before the months held, those ending
  // after them).
  std::vector<std::string> filters;
  size_t filter = 0;
  bool move = false;
  bool atOnce = false;  // made inside a call (SearchCondition): no walk of milestones begins for it
  bool failed = false;  // a read of the walk failed: the window is not whole
  Gathered added;
  // Once read: the plans put in order a slice at a time (MergeOn), into the rows held (a move) or into rows of
  // their own that take the held ones' place at the end (a whole load).
  // A move's: the plan folders of the plans taken, gathered as they are read, for the walk of their milestones.
  std::unique_ptr<std::unordered_set<int32_t>> folders = std::make_unique<std::unordered_set<int32_t>>();
  using Merge = orderedmerge::CSlicedMergeIn<Entry, std::unique_ptr<T_planData>>;
  bool merging = false;
  Rows staged;
  std::array<std::unique_ptr<Merge>, kRows> merges;
};

CPIMPlanData::CPIMPlanData() = default;

CPIMPlanData::~CPIMPlanData() {
  m_load.reset();
  RemoveAllData();
}

int CPIMPlanData::Create(CULDAObj* obj, QObject* owner) {
  if (!obj) return 0;
  m_obj = obj;
  m_owner = owner;
  return 1;
}

void CPIMPlanData::RemoveAllData() {
  ++m_rowsChange;
  for (auto& row : m_rows) row.clear();
  m_windowWhole = false;
  m_milesPartial = false;  // no plan is held
}

void CPIMPlanData::PlansReadFailed() {
  m_windowWhole = false;
  m_readFailed = true;
}

void CPIMPlanData::MilestonesReadFailed() {
  m_milesPartial = true;
  m_readFailed = true;
}

bool CPIMPlanData::TakeReadFailure() { return std::exchange(m_readFailed, false); }

bool CPIMPlanData::ChangedRead(const CChkItem& item) {
  const int32_t status = m_obj->GetTip(item.m_dbId, item.m_folderId, item.m_tipId);
  if (status == KIT_OK) return true;
  // A changed plan or milestone that cannot be read is not one that is gone: what is held of it stays, told,
  // and the window is read whole by the next move.
  if (status != ENGERR_NOTIP) PlansReadFailed();
  return false;
}

int32_t CPIMPlanData::MileSotneRead(int32_t planFolder, std::vector<std::unique_ptr<T_mileData>>& out) {
  if (!m_obj) return KITERR_NOTOPENED;
  CFolderRead read(*m_obj, m_db, FUKURO_MILESTONE);
  if (!read.IsOpen()) return read.OpenStatus() != KIT_OK ? read.OpenStatus() : KITERR_NOTOPENED;
  try {
    while (int32_t id = read.Next(1)) {
      ++m_milestonesRead;
      int32_t parent = 0;
      if (!IsRecordKind(*m_obj, TIPFLAG_MILESTONE) || !m_obj->GetParentPlanFukuro(&parent) || parent != planFolder) {
        continue;
      }
      auto m = std::make_unique<T_mileData>();
      ReadMilestoneFields(*m_obj, *m);
      m->tipID = id;
      out.push_back(std::move(m));
    }
  } catch (const std::bad_alloc&) {
    // The milestones read so far stay.
    return KITERR_MEMORY;
  }
  return read.ReadStatus();
}

int32_t CPIMPlanData::ReadMilestonesOf(CULDAObj& obj, int32_t db, int32_t planFolder,
                                       std::vector<std::unique_ptr<T_mileData>>& out, size_t* read) {
  try {
    return ReadPlanFolder(obj, db, planFolder, TIPFLAG_MILESTONE, [&](int32_t id) {
      auto m = std::make_unique<T_mileData>();
      ReadMilestoneFields(obj, *m);
      m->tipID = id;
      out.push_back(std::move(m));
      return true;
    }, read);
  } catch (const std::bad_alloc&) {
    // The milestones read so far stay.
    return KITERR_MEMORY;
  }
}

int32_t CPIMPlanData::ReadAllMilestones(MileIndex& into) {
  if (!m_obj) return KITERR_NOTOPENED;
  CFolderRead read(*m_obj, m_db, FUKURO_MILESTONE);
  if (!read.IsOpen()) return read.OpenStatus() != KIT_OK ? read.OpenStatus() : KITERR_NOTOPENED;
  try {
    while (int32_t id = read.Next(1)) {
      ++m_milestonesRead;
      int32_t parent = 0;
      if (!IsRecordKind(*m_obj, TIPFLAG_MILESTONE) || !m_obj->GetParentPlanFukuro(&parent)) continue;
      auto m = std::make_unique<T_mileData>();
      ReadMilestoneFields(*m_obj, *m);
      m->tipID = id;
      into[parent].push_back(std::move(m));
    }
  } catch (const std::bad_alloc&) {
    // The milestones read so far stay.
    return KITERR_MEMORY;
  }
  return read.ReadStatus();
}

void CPIMPlanData::ReadPlanFields(CULDAObj& obj, T_planData& p) {
  int mode = 0;
  obj.GetColor(&p.color);
  obj.GetStartTime(p.start, &mode);
  obj.GetEndTime(p.end, &mode);
  obj.GetMemo(p.memo);
  obj.GetDisplayPosition(&p.dispPos);
  obj.GetParentPlanFukuro(&p.planFolder);
  obj.GetSecret(&p.secret);
  obj.GetTipID(&p.tipID);
}

const CPIMPlanData::T_planData* CPIMPlanData::TakePlan(CULDAObj& obj, int32_t id, const CReadMonths& months,
                                                        Gathered& rows, HeldSets* held, bool bare) {
  if (!IsRecordKind(obj, TIPFLAG_PLAN)) return nullptr;
  CPIMTime first, last;
  int mode = 0, row = 0;
  obj.GetStartTime(first, &mode);
  if (first >= months.end) return nullptr;  // the plan folder is not kept in start order
  obj.GetEndTime(last, &mode);
  obj.GetDisplayPosition(&row);
  if (row < 0 || row > 9 || !(months.start <= last && first <= months.end)) return nullptr;
  if (months.keeps && months.heldStart <= last && first <= months.heldEnd) return nullptr;
  if (held && !(*held)[static_cast<size_t>(row)].insert(id).second) return nullptr;
  auto p = std::make_unique<T_planData>();
  ReadPlanFields(obj, *p);
  // Its milestones now, unless a walk brings them, or the load's end (bare).
  if (!bare && !WalkGivesAll()) FillMilestones(*p);
  rows[static_cast<size_t>(row)].push_back(std::move(p));
  return rows[static_cast<size_t>(row)].back().get();
}

std::unique_ptr<CPIMPlanData::T_planData> CPIMPlanData::ReadPlan() {
  auto p = std::make_unique<T_planData>();
  ReadPlanFields(*p);
  if (p->dispPos > 9) return p;  // not listed: its milestones are not wanted
  if (WalkGivesAll()) return p;  // they come when the walk ends
  FillMilestones(*p);
  return p;
}

bool CPIMPlanData::FillMilestones(T_planData& p) {
  int32_t status = KIT_OK;
  if (!m_bulkMiles) {
    status = MileSotneRead(p.planFolder, p.milestones);
  } else {
    if (!m_bulkMilesRead || m_bulkMilesDb != m_db) {
      m_bulkMiles->clear();
      m_bulkMilesStatus = ReadAllMilestones(*m_bulkMiles);
      m_bulkMilesRead = true;
      m_bulkMilesDb = m_db;
    }
    // A read that failed serves what it read: each plan it serves holds only a part.
    status = m_bulkMilesStatus;
    try {
      if (auto it = m_bulkMiles->find(p.planFolder); it != m_bulkMiles->end())
        for (const auto& m : it->second) p.milestones.push_back(std::make_unique<T_mileData>(*m));
    } catch (const std::bad_alloc&) {
      status = KITERR_MEMORY;
    }
  }
  if (status == KIT_OK) return true;
  MilestonesReadFailed();
  return false;
}

void CPIMPlanData::RefillMilestones(T_planData& p) {
  T_planData fresh;
  fresh.planFolder = p.planFolder;
  if (FillMilestones(fresh)) p.milestones = std::move(fresh.milestones);
}

bool CPIMPlanData::DeferMilestones(int32_t db) {
  m_milesBetweenEvents = true;
  if (WalkGivesAll() && m_milesWalk->db == db) return true;
  RetireWalk();
  m_db = db;
  return BeginMilestoneWalk();
}

bool CPIMPlanData::BeginMilestoneWalk(std::unique_ptr<std::unordered_set<int32_t>> only) {
  if (!m_obj || m_db == 0) return false;
  auto walk = std::make_unique<CMilestoneWalk>();
  if (!walk->obj.Init(nullptr)) return false;
  walk->open = std::make_unique<CFukuroScope>(walk->obj, m_db, FUKURO_MILESTONE);
  if (!walk->open->IsOpen()) return false;
  walk->db = m_db;
  // A plan's folder lists it and its children (PlanFolderRead.h): a few plans' folders are read where the
  // milestone folder holds many more records than they.
  int32_t milestones = 0;
  if (only && walk->obj.GetFukuroSize(m_db, FUKURO_MILESTONE, &milestones) == KIT_OK &&
      only->size() * kFolderReadsPerMilestone < static_cast<size_t>(milestones))
    walk->ownFolders.assign(only->begin(), only->end());
  walk->only = std::move(only);
  m_milesWalk = std::move(walk);
  return true;
}

bool CPIMPlanData::WalkGivesAll() const { return m_milesWalk && !m_milesWalk->only; }

void CPIMPlanData::RestartMilestoneWalk() {
  if (!m_milesWalk) return;
  std::unique_ptr<std::unordered_set<int32_t>> only = std::move(m_milesWalk->only);
  RetireWalk();
  if (BeginMilestoneWalk(std::move(only))) return;
  // The folder cannot be walked again: the plans read their milestones as they did before the walk, from
  // one read of the folder for all of them.
  CBulkMilestones miles(*this);
  for (auto& r : m_rows)
    for (auto& p : r) RefillMilestones(*p);
}

int CPIMPlanData::ReadMilestonesOn(int budgetMs) {
  if (!m_milesWalk) return 0;
  // A move's plans are in the rows once their merge is over: the hand-out waits for them.
  if (m_load && m_load->merging && m_load->move) return 1;
  QElapsedTimer clock;
  clock.start();
  CMilestoneWalk& walk = *m_milesWalk;
  CULDAObj& obj = walk.obj;
  try {
    while (!walk.handing && walk.nextFolder < walk.ownFolders.size()) {
      const int32_t folder = walk.ownFolders[walk.nextFolder];
      std::vector<std::unique_ptr<T_mileData>> miles;
      size_t read = 0;
      const int32_t status = ReadMilestonesOf(obj, m_db, folder, miles, &read);
      m_milestonesRead += read;
      if (status != KIT_OK) {
        // Not read (a plan without its folder): the milestone folder gives them all after all.
        walk.ownFolders.clear();
        walk.nextFolder = 0;
        walk.index.clear();
        break;
      }
      if (!miles.empty()) walk.index[folder] = std::move(miles);
      if (++walk.nextFolder == walk.ownFolders.size()) walk.handing = true;
      if (clock.elapsed() >= budgetMs) return 1;
    }
    while (!walk.handing) {
      obj.SetTipID(0);
      int32_t id = 0;
      if (obj.ReadTip(m_db, FUKURO_MILESTONE, 1) != KIT_OK) {
        walk.failed = true;
        break;
      }
      if (!obj.GetTipID(&id) || id == 0) break;
      int32_t parent = 0;
      if (IsRecordKind(obj, TIPFLAG_MILESTONE) && obj.GetParentPlanFukuro(&parent) &&
          (!walk.only || walk.only->count(parent) != 0)) {
        auto m = std::make_unique<T_mileData>();
        ReadMilestoneFields(obj, *m);
        m->tipID = id;
        walk.index[parent].push_back(std::move(m));
      }
      if (clock.elapsed() >= budgetMs) return 1;
    }
  } catch (const std::bad_alloc&) {
    walk.failed = true;
  }
  if (!walk.handing || walk.rowsChange != m_rowsChange) {
    walk.handing = true;
    walk.row = walk.at = 0;
    walk.rowsChange = m_rowsChange;
  }
  try {
    // Every plan held gets its own (of those it gathers for), in the folder's order; after a walk that failed,
    // only a plan that holds none gets the part it gathered, and one that holds some keeps them. A slice at a
    // time: a million plans took a second.
    for (; walk.row < m_rows.size(); ++walk.row, walk.at = 0) {
      auto& r = m_rows[walk.row];
      for (; walk.at < r.size(); ++walk.at) {
        if (walk.at % 1024 == 1023 && clock.elapsed() >= budgetMs) return 1;
        T_planData& p = *r[walk.at];
        if (walk.only && walk.only->count(p.planFolder) == 0) continue;
        if (walk.failed && !p.milestones.empty()) continue;
        p.milestones.clear();
        if (auto it = walk.index.find(p.planFolder); it != walk.index.end())
          for (const auto& m : it->second) p.milestones.push_back(std::make_unique<T_mileData>(*m));
      }
    }
  } catch (const std::bad_alloc&) {
    // The milestones given so far stay.
    walk.failed = true;
  }
  if (walk.failed)
    MilestonesReadFailed();
  else if (!walk.only)
    m_milesPartial = false;  // every plan held has all its own now
  RetireWalk();
  return 0;
}

void CPIMPlanData::SetData(int row, std::unique_ptr<T_planData> plan) {
  if (row < 0 || row >= kRows) return;
  ++m_rowsChange;
  auto& r = m_rows[static_cast<size_t>(row)];
  // The row is in (start, end) order: the first plan after this one is found by halving.
  auto at = std::upper_bound(r.begin(), r.end(), plan, [](const auto& x, const auto& p) {
    return p->start > x->start || (p->start == x->start && p->end > x->end);
  });
  r.insert(at, Held(std::move(plan)));
}

void CPIMPlanData::MergeIn(Gathered& added) {
  ++m_rowsChange;
  for (size_t row = 0; row < added.size(); ++row) {
    if (added[row].empty()) continue;
    orderedmerge::MergeIn(m_rows[row], added[row], [this](auto p) { return Held(std::move(p)); });
  }
}

CPIMPlanData::HeldSets CPIMPlanData::HeldIds() {
  HeldSets held;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    for (const auto& p : m_rows[row]) held[row].insert(p->tipID);
  }
  return held;
}

int CPIMPlanData::SearchData(int row, int32_t id) const {
  if (row < 0 || row >= kRows) return -1;
  const auto& r = m_rows[static_cast<size_t>(row)];
  for (size_t i = 0; i < r.size(); ++i)
    if (r[i]->tipID == id) return static_cast<int>(i);
  return -1;
}

int CPIMPlanData::SearchData(int32_t planFolder) {
  for (int row = 0; row < kRows; ++row) {
    const auto& r = m_rows[static_cast<size_t>(row)];
    for (size_t i = 0; i < r.size(); ++i) {
      if (r[i]->planFolder == planFolder) {
        m_curRow = row;
        m_readPos = static_cast<int>(i);
        return m_readPos;
      }
    }
  }
  return -1;
}

int CPIMPlanData::DataInit(int32_t db, CPIMTime date) {
  m_load.reset();
  RemoveAllData();
  const windowrange::CWindow w = windowrange::FifteenMonths(date);
  m_windowStart = w.start;
  m_windowEnd = w.end;
  m_db = db;
  if (m_milesWalk && m_milesWalk->db != db) RestartMilestoneWalk();
  if (!m_obj) return 0;
  CWaitCursorScope wait;
  CBulkMilestones miles(*this);
  CFolderRead read(*m_obj, db, FUKURO_PLAN);
  if (!read.IsOpen()) {
    PlansReadFailed();
    return 0;
  }
  m_obj->TipSearch(db, FUKURO_PLAN, PeriodEndFilter(m_windowStart).c_str(), 1);
  // The plans read are gathered by row and merged in once, and what a row holds is known by a set: an
  // import may put every plan in one row, and a scan of the row for each plan read made its first read
  // take the plans squared.
  Gathered added;
  HeldSets held;
  const CReadMonths months{m_windowStart, m_windowEnd, false, {}, {}};
  try {
    while (int32_t id = read.Next(1)) TakePlan(*m_obj, id, months, added, &held, false);
  } catch (const std::bad_alloc&) {
    MergeIn(added);
    PlansReadFailed();
    return 0;
  }
  MergeIn(added);
  m_windowWhole = read.ReadStatus() == KIT_OK;
  if (!m_windowWhole) PlansReadFailed();
  read.End();
  m_viewStart = m_windowStart;
  m_viewEnd = m_windowEnd;
  m_curRow = kNoRow;
  m_readPos = m_curPlan = m_milePos = 0;
  return 1;
}

void CPIMPlanData::SearchCondition(int row, CPIMTime from, CPIMTime to) {
  if (row >= kRows || row < 0 || !m_obj) return;
  if (m_load) {
    // The window being read is not in yet: the rows held are viewed as they are.
    m_viewStart = from;
    m_viewEnd = to;
    m_curRow = row;
    SetReadPosToView();
    m_curPlan = m_milePos = 0;
    return;
  }
  const CPIMTime newStart = windowrange::MonthStart(from);
  const CPIMTime newEnd = windowrange::MonthEnd(to);
  if (newStart < m_windowStart || newEnd > m_windowEnd) {
    // Months come in: a move made at once, its plans' milestones from one read of their folder.
    CWaitCursorScope wait;
    CBulkMilestones miles(*this);
    if (BeginMove(m_db, from, to)) {
      m_load->atOnce = true;
      while (LoadOn(kMoveAtOnceSliceMs) == 1) {
      }
    } else if (!ReadWideningAtOnce(newStart, newEnd)) {
      return;
    }
  } else {
    KeepMonths(newStart, newEnd);
  }
  m_viewStart = from;
  m_viewEnd = to;
  m_windowStart = newStart;
  m_windowEnd = newEnd;
  m_curRow = row;
  SetReadPosToView();
  m_curPlan = m_milePos = 0;
}

bool CPIMPlanData::ReadWideningAtOnce(const CPIMTime& newStart, const CPIMTime& newEnd) {
  KeepMonths(newStart, newEnd);
  CFolderRead read(*m_obj, m_db, FUKURO_PLAN);
  if (!read.IsOpen()) {
    PlansReadFailed();
    return false;
  }
  m_obj->TipSearch(m_db, FUKURO_PLAN, PeriodEndFilter(newStart).c_str(), 1);
  // As in DataInit: gathered by row, merged in once, what is held known by a set.
  Gathered added;
  HeldSets held = HeldIds();
  const CReadMonths months{newStart, newEnd, false, {}, {}};
  try {
    while (int32_t id = read.Next(1)) TakePlan(*m_obj, id, months, added, &held, false);
  } catch (const std::bad_alloc&) {
    MergeIn(added);
    PlansReadFailed();
    return false;
  }
  MergeIn(added);
  m_windowWhole = read.ReadStatus() == KIT_OK;
  if (!m_windowWhole) PlansReadFailed();
  return true;
}

void CPIMPlanData::KeepMonths(const CPIMTime& heldStart, const CPIMTime& heldEnd) {
  if (!(m_windowStart < heldStart || heldEnd < m_windowEnd)) return;
  // A row runs by start: those starting after the months held leave, those starting within them stay, and
  // only those starting before them are looked at (do they end within them?). Those that leave go between
  // events: a million plans took a third of a second to look at and let go.
  ++m_rowsChange;
  const auto byStart = [](const Entry& p, const CPIMTime& t) { return p->start < t; };
  for (auto& r : m_rows) {
    const auto lo = std::lower_bound(r.begin(), r.end(), heldStart, byStart);
    const auto hi = std::upper_bound(lo, r.end(), heldEnd, [](const CPIMTime& t, const Entry& p) { return t < p->start; });
    std::vector<Entry> staying, leaving;
    staying.reserve(static_cast<size_t>(hi - r.begin()));
    for (auto it = r.begin(); it != lo; ++it) (heldStart <= (*it)->end ? staying : leaving).push_back(std::move(*it));
    for (auto it = lo; it != hi; ++it) staying.push_back(std::move(*it));
    for (auto it = hi; it != r.end(); ++it) leaving.push_back(std::move(*it));
    r = std::move(staying);
    Bury(std::move(leaving));
  }
}

void CPIMPlanData::Bury(std::vector<Entry> plans) {
  if (plans.empty()) return;
  if (!m_owner) return;  // let go at once
  if (m_graves.empty() && m_deadMiles.empty() && m_deadFolders.empty())
    QTimer::singleShot(0, m_owner, [this] { FreeBuried(); });
  m_graves.push_back(std::move(plans));
}

void CPIMPlanData::RetireWalk() {
  if (!m_milesWalk) return;
  // Its milestones and the plan folders it gathered for go between events (half a million of each took a
  // sixth of a second to let go).
  if (m_owner) {
    const bool idle = m_graves.empty() && m_deadMiles.empty() && m_deadFolders.empty();
    if (!m_milesWalk->index.empty()) m_deadMiles.push_back(std::move(m_milesWalk->index));
    if (m_milesWalk->only && !m_milesWalk->only->empty()) m_deadFolders.push_back(std::move(*m_milesWalk->only));
    if (idle && !(m_deadMiles.empty() && m_deadFolders.empty()))
      QTimer::singleShot(0, m_owner, [this] { FreeBuried(); });
  }
  m_milesWalk.reset();
}

void CPIMPlanData::FreeBuried() {
  // A slice at a time between events.
  constexpr size_t kFreedAtOnce = 20000;
  size_t budget = kFreedAtOnce;
  while (budget > 0 && !m_graves.empty()) {
    std::vector<Entry>& plans = m_graves.back();
    const size_t n = std::min(budget, plans.size());
    plans.erase(plans.end() - static_cast<std::ptrdiff_t>(n), plans.end());
    budget -= n;
    if (plans.empty()) m_graves.pop_back();
  }
  while (budget > 0 && !m_deadMiles.empty()) {
    MileIndex& miles = m_deadMiles.back();
    for (auto it = miles.begin(); budget > 0 && it != miles.end(); --budget) it = miles.erase(it);
    if (miles.empty()) m_deadMiles.pop_back();
  }
  while (budget > 0 && !m_deadFolders.empty()) {
    std::unordered_set<int32_t>& folders = m_deadFolders.back();
    for (auto it = folders.begin(); budget > 0 && it != folders.end(); --budget) it = folders.erase(it);
    if (folders.empty()) m_deadFolders.pop_back();
  }
  if (!m_graves.empty() || !m_deadMiles.empty() || !m_deadFolders.empty())
    QTimer::singleShot(0, m_owner, [this] { FreeBuried(); });
}

bool CPIMPlanData::BeginLoad(int32_t db, CPIMTime from, CPIMTime to) {
  m_load.reset();
  if (!m_obj) return false;
  auto load = std::make_unique<CLoad>();
  if (!load->obj.Init(nullptr)) return false;
  load->open = std::make_unique<CFukuroScope>(load->obj, db, FUKURO_PLAN);
  if (!load->open->IsOpen()) return false;
  load->months = {windowrange::MonthStart(from), windowrange::MonthEnd(to), false, {}, {}};
  load->filters.push_back(PeriodEndFilter(load->months.start));
  if (load->obj.TipSearch(db, FUKURO_PLAN, load->filters.front().c_str(), 1) != KIT_OK) return false;
  load->db = db;
  load->from = from;
  load->to = to;
  if (m_milesWalk && m_milesWalk->db != db) {
    m_db = db;
    RestartMilestoneWalk();
  }
  // The rows show what they hold until the load is in, but no move keeps them.
  m_windowWhole = false;
  m_load = std::move(load);
  return true;
}

bool CPIMPlanData::BeginMove(int32_t db, CPIMTime from, CPIMTime to) {
  // A move under way keeps the months it held whole; a whole load under way is dropped.
  EndLoad();
  const windowrange::CMove move = windowrange::MoveTo({m_windowStart, m_windowEnd}, from, to);
  if (!WindowWhole() || db != m_db || move.HeldNone()) return BeginLoad(db, from, to);
  if (!m_obj) return false;
  const CPIMTime newStart = move.months.start, newEnd = move.months.end;
  const CPIMTime heldStart = move.held.start, heldEnd = move.held.end;
  auto load = std::make_unique<CLoad>();
  load->move = true;
  load->db = db;
  load->from = from;
  load->to = to;
  load->months = {newStart, newEnd, true, heldStart, heldEnd};
  // A plan of the months that come in meets none of those held: it ends before them, or starts after them
  // (and so ends after them). Both stretches are bounded by the plans' ends, which the records' index holds.
  if (newStart < heldStart) load->filters.push_back(PeriodEndDaysFilter(newStart, heldStart.CalculateDate(-1)));
  if (heldEnd < newEnd) load->filters.push_back(PeriodEndFilter(heldEnd.CalculateDate(1)));
  if (!load->filters.empty()) {
    if (!load->obj.Init(nullptr)) return false;
    load->open = std::make_unique<CFukuroScope>(load->obj, db, FUKURO_PLAN);
    if (!load->open->IsOpen()) return false;
    // The stretches are read from the index up to tens of thousands of plans: the plans are kept in the order
    // they were written, and a year's among a million, found by walking the folder, cost the million.
    if (load->obj.TipSearchFromIndex(db, FUKURO_PLAN, load->filters.front().c_str()) != KIT_OK) return false;
  }
  KeepMonths(heldStart, heldEnd);
  // Until the months that come in are, the window is the months held.
  m_windowStart = heldStart;
  m_windowEnd = heldEnd;
  m_load = std::move(load);
  return true;
}

bool CPIMPlanData::Moving() const { return m_load && m_load->move; }

int CPIMPlanData::LoadOn(int budgetMs) {
  if (!m_load) return 0;
  CLoad& load = *m_load;
  if (load.merging) return MergeOn(budgetMs);
  try {
    if (load.filter < load.filters.size()) {
      int32_t status = KIT_OK;
      const EWalkStep step = WalkSlice(load.obj, load.db, FUKURO_PLAN, budgetMs, [&](int32_t id) {
        // The engine hands a walk no record twice, and a load's stretches part by the plans' ends: no set of
        // what is taken is needed (a million of them took a second to let go).
        const T_planData* taken = TakePlan(load.obj, id, load.months, load.added, nullptr, true);
        if (taken && load.move) load.folders->insert(taken->planFolder);
        return true;
      }, &status);
      if (step == EWalkStep::SliceOver) return 1;
      // A read that failed ends the load with what it read, as DataInit's does. A move's next stretch is
      // walked from the folder's start on the next turn.
      if (status != KIT_OK) {
        load.failed = true;
      } else if (++load.filter < load.filters.size()) {
        const char* next = load.filters[load.filter].c_str();
        const int32_t searched = load.move ? load.obj.TipSearchFromIndex(load.db, FUKURO_PLAN, next)
                                           : load.obj.TipSearch(load.db, FUKURO_PLAN, next, 1);
        if (searched == KIT_OK &&
            load.obj.FukuroSeek(load.db, FUKURO_PLAN, 0, 0, nullptr) == KIT_OK)
          return 1;
        load.failed = true;
      }
    }
  } catch (const std::bad_alloc&) {
    // The plans read so far are the rows, as after DataInit's.
    load.failed = true;
  }
  // Read: the plans go into order on the next turns (a turn reads or merges). A move's plans get their
  // milestones first: a walk for them begins (or they read them at once).
  if (load.move) MilestonesForMoved(load.added, load.atOnce, std::move(load.folders));
  for (size_t row = 0; row < load.added.size(); ++row) {
    if (load.added[row].empty()) continue;
    std::vector<Entry>& into = load.move ? m_rows[row] : load.staged[row];
    load.merges[row] = std::make_unique<CLoad::Merge>(into, load.added[row]);
  }
  load.merging = true;
  return 1;
}

int CPIMPlanData::MergeOn(int budgetMs) {
  CLoad& load = *m_load;
  QElapsedTimer clock;
  clock.start();
  // Some thousands of plans a step: a step is well within a turn.
  constexpr size_t kPlansAStep = 8192;
  for (const auto& merge : load.merges) {
    if (!merge) continue;
    while (!merge->Step(kPlansAStep))
      if (clock.elapsed() >= budgetMs) return 1;
  }
  // Every row is ready: they take their places, a row a turn (a pass of moves each; a move's rows are those
  // held, the plans of the months that came in joining them).
  bool finished = false;
  for (auto& merge : load.merges) {
    if (!merge) continue;
    if (finished && clock.elapsed() >= budgetMs) return 1;
    ++m_rowsChange;
    merge->Finish([this](auto p) { return Held(std::move(p)); });
    merge.reset();
    finished = true;
  }
  const std::unique_ptr<CLoad> ended = std::move(m_load);
  if (ended->move)
    EndedMove(*ended);
  else
    EndedLoad(*ended);
  return 0;
}

void CPIMPlanData::TakeWindowOf(const CLoad& load) {
  m_windowWhole = !load.failed;
  if (load.failed) PlansReadFailed();
  m_db = load.db;
  m_windowStart = load.months.start;
  m_windowEnd = load.months.end;
  m_viewStart = load.from;
  m_viewEnd = load.to;
  m_curRow = kNoRow;
  m_readPos = m_curPlan = m_milePos = 0;
}

void CPIMPlanData::EndedLoad(CLoad& load) {
  // The plans held before go between events; the plans read are the rows.
  for (size_t row = 0; row < m_rows.size(); ++row) {
    Bury(std::move(m_rows[row]));
    m_rows[row] = std::move(load.staged[row]);
  }
  m_windowWhole = false;
  m_milesPartial = false;  // no plan is held but those read
  TakeWindowOf(load);
  // A walk under way for every plan gives each held its milestones when it ends; else one begins for them,
  // for a client that walks them.
  if (WalkGivesAll()) return;
  if (!load.atOnce && m_milesBetweenEvents) {
    RetireWalk();
    if (BeginMilestoneWalk()) return;
  }
  CBulkMilestones miles(*this);
  for (auto& r : m_rows)
    for (auto& p : r)
      if (p->dispPos <= 9) FillMilestones(*p);
}

void CPIMPlanData::EndedMove(CLoad& load) { TakeWindowOf(load); }

void CPIMPlanData::MilestonesForMoved(const Gathered& added, bool atOnce,
                                      std::unique_ptr<std::unordered_set<int32_t>> folders) {
  if (WalkGivesAll()) return;  // it gives every plan its milestones when it ends
  if (folders->empty()) return;
  const bool earlier = m_milesWalk != nullptr;
  if (!atOnce && m_milesBetweenEvents) {
    // A walk under way for the plans of an earlier move begins again, for theirs and these.
    if (earlier) folders->insert(m_milesWalk->only->begin(), m_milesWalk->only->end());
    RetireWalk();
    if (BeginMilestoneWalk(std::move(folders))) return;
  }
  // At once: these plans' from one read of the folder (and those of an earlier move's walk that could not
  // begin again).
  CBulkMilestones miles(*this);
  if (earlier && !m_milesWalk)
    for (auto& r : m_rows)
      for (auto& p : r) RefillMilestones(*p);
  for (const auto& r : added)
    for (const auto& p : r) FillMilestones(*p);
}

void CPIMPlanData::EndLoad() { m_load.reset(); }

void CPIMPlanData::RestartLoad() {
  if (!m_load) return;
  const int32_t db = m_load->db;
  const CPIMTime from = m_load->from, to = m_load->to;
  BeginLoad(db, from, to);  // where it cannot begin, the rows keep what they hold
}

class CPIMPlanData::CMoveAside {
 public:
  explicit CMoveAside(CPIMPlanData& data) : m_data(data) {
    if (!data.Moving()) return;
    m_due = true;
    m_db = data.m_load->db;
    m_from = data.m_load->from;
    m_to = data.m_load->to;
    data.EndLoad();
  }
  // Where the move cannot begin again, the rows keep the months held.
  ~CMoveAside() {
    if (m_due) m_data.BeginMove(m_db, m_from, m_to);
  }
  CMoveAside(const CMoveAside&) = delete;
  CMoveAside& operator=(const CMoveAside&) = delete;

 private:
  CPIMPlanData& m_data;
  bool m_due = false;
  int32_t m_db = 0;
  CPIMTime m_from, m_to;
};

void CPIMPlanData::SetReadPosToView() {
  m_readPos = 0;
  if (m_curRow >= kRows) return;
  const auto& r = m_rows[static_cast<size_t>(m_curRow)];
  for (size_t i = 0; i < r.size(); ++i) {
    if (Overlaps(*r[i], m_viewStart, m_viewEnd)) {
      m_readPos = static_cast<int>(i);
      return;
    }
  }
}

int CPIMPlanData::GetData(T_planData** out) {
  if (m_curRow < 0 || m_curRow >= kRows) return 0;
  const auto& r = m_rows[static_cast<size_t>(m_curRow)];
  for (size_t i = static_cast<size_t>(std::max(m_readPos, 0)); i < r.size(); ++i) {
    if (Overlaps(*r[i], m_viewStart, m_viewEnd)) {
      if (out) *out = r[i].get();
      m_curPlan = static_cast<int>(i);
      m_milePos = 0;
      m_readPos = static_cast<int>(i) + 1;
      return 1;
    }
  }
  return 0;
}

const CPIMPlanData::T_planData* CPIMPlanData::PlanInView(int row, const CPIMTime& from, const CPIMTime& to,
                                                          size_t* at) const {
  if (row < 0 || row >= kRows) return nullptr;
  const auto& r = m_rows[static_cast<size_t>(row)];
  while (*at < r.size()) {
    const T_planData* p = r[(*at)++].get();
    if (Overlaps(*p, from, to)) return p;
  }
  return nullptr;
}

int CPIMPlanData::GetMilstonData(T_mileData** out) {
  if (m_curRow < 0 || m_curRow >= kRows) return 0;
  const auto& r = m_rows[static_cast<size_t>(m_curRow)];
  if (m_curPlan < 0 || m_curPlan >= static_cast<int>(r.size())) return 0;
  const auto& miles = r[static_cast<size_t>(m_curPlan)]->milestones;
  if (m_milePos < 0 || m_milePos >= static_cast<int>(miles.size())) return 0;
  if (out) *out = miles[static_cast<size_t>(m_milePos)].get();
  ++m_milePos;
  return 1;
}

// What a change list looks up among the plans held, found in one pass over
// them when it is made: the listed plans' places (the first in row order),
// the plans by their folders (when milestones are listed), and each owner's
// milestones by id, gathered the first time that owner is asked about.
// Places stay good while no row changes size; plans and milestones are held
// by pointer and do not move.
class CPIMPlanData::CChangeIndex {
 public:
  CChangeIndex(CPIMPlanData& data, const CTipIDList& list) : m_data(data) {
    rowremoval::IdSet plans;
    bool milestones = false;
    for (const CChkItem* item : list) {
      if (!item) continue;
      if (item->m_folderId == FUKURO_PLAN)
        plans.insert(static_cast<uint32_t>(item->m_tipId));
      else
        milestones = true;
    }
    for (int row = 0; row < kRows; ++row) {
      auto& r = data.m_rows[static_cast<size_t>(row)];
      for (size_t at = 0; at < r.size(); ++at) {
        if (plans.count(static_cast<uint32_t>(r[at]->tipID)) != 0) m_plans.emplace(r[at]->tipID, Place{row, at});
        if (milestones) m_byFolder.emplace(r[at]->planFolder, r[at].get());
      }
    }
  }

  Entry* PlanSlot(int32_t id) {
    const auto it = m_plans.find(id);
    if (it == m_plans.end()) return nullptr;
    return &m_data.m_rows[static_cast<size_t>(it->second.row)][it->second.at];
  }
  int PlanRow(int32_t id) const {
    const auto it = m_plans.find(id);
    return it == m_plans.end() ? -1 : it->second.row;
  }

  // The held plan whose folder holds the milestone in the buffer; null when
  // none is held.
  T_planData* OwnerOfBuffered() {
    int32_t parent = 0;
    if (!m_data.m_obj->GetParentPlanFukuro(&parent)) return nullptr;
    const auto it = m_byFolder.find(parent);
    return it == m_byFolder.end() ? nullptr : it->second;
  }
  // The milestones id among owner's.
  const std::vector<T_mileData*>& Milestones(const T_planData& owner, int32_t id) {
    static const std::vector<T_mileData*> kNone;
    const auto& held = MilestonesOf(owner);
    const auto it = held.find(id);
    return it == held.end() ? kNone : it->second;
  }
  // True when owner holds no milestone id, which from now on it does.
  bool TakesNewMilestone(const T_planData& owner, int32_t id) { return MilestonesOf(owner).try_emplace(id).second; }

 private:
  struct Place {
    int row;
    size_t at;
  };
  using MileIds = std::unordered_map<int32_t, std::vector<T_mileData*>>;
  MileIds& MilestonesOf(const T_planData& owner) {
    auto [it, made] = m_miles.try_emplace(&owner);
    if (made) {
      for (const auto& m : owner.milestones) it->second[m->tipID].push_back(m.get());
    }
    return it->second;
  }

  CPIMPlanData& m_data;
  std::unordered_map<int32_t, Place> m_plans;
  std::unordered_map<int32_t, T_planData*> m_byFolder;
  std::unordered_map<const T_planData*, MileIds> m_miles;
};

long CPIMPlanData::Insert(const CTipIDList* list) {
  if (!m_obj || !list) return 0;
  const CMoveAside aside(*this);
  RestartMilestoneWalk();
  RestartLoad();
  // One read of the milestone folder serves every plan read here, the owners
  // of listed milestones are found through an index made once, and the
  // plans read go into their rows in one merge a row: a read of the folder
  // for each plan, a search of every row for each milestone and an insert of
  // each plan on its own made a list of many records cost the list times
  // what is held.
  CBulkMilestones miles(*this);
  CChangeIndex index(*this, *list);
  Gathered added;
  for (const CChkItem* item : *list) {
    if (!item || !ChangedRead(*item)) continue;
    if (item->m_folderId != FUKURO_PLAN) {
      // A plan read here brings its milestones from the folder itself.
      T_planData* owner = index.OwnerOfBuffered();
      if (!owner || !index.TakesNewMilestone(*owner, item->m_tipId)) continue;
      try {
        auto m = std::make_unique<T_mileData>();
        ReadMilestoneFields(*m_obj, *m);
        m->tipID = item->m_tipId;
        owner->milestones.push_back(std::move(m));
      } catch (const std::bad_alloc&) {
        MergeIn(added);
        return 0;
      }
      continue;
    }
    // A plan whose days meet the window, as a read would take it (during a move, the months held: the move
    // reads the others).
    CPIMTime start, end;
    int mode = 0;
    m_obj->GetStartTime(start, &mode);
    if (start >= m_windowEnd || !m_obj->GetEndTime(end, &mode) || end < m_windowStart) continue;
    try {
      std::unique_ptr<T_planData> p = ReadPlan();
      if (p->dispPos < 0 || p->dispPos > 9) continue;
      added[static_cast<size_t>(p->dispPos)].push_back(std::move(p));
    } catch (const std::bad_alloc&) {
      MergeIn(added);
      return -1;
    }
  }
  MergeIn(added);
  return 0;
}

void CPIMPlanData::RewritePlan(T_planData& to, const T_planData& from) {
  to.start = from.start;
  to.end = from.end;
  to.memo = from.memo;
  to.color = from.color;
  to.dispPos = from.dispPos;
  to.tipID = from.tipID;
  to.planFolder = from.planFolder;
  to.secret = from.secret;
}

long CPIMPlanData::UpDate(const CTipIDList* list) {
  if (!m_obj || !list) return 0;
  const CMoveAside aside(*this);
  RestartMilestoneWalk();
  RestartLoad();
  // As Insert: the listed plans and the owners of listed milestones found through an index made once. Each
  // listed plan as it is stored now: new fields in its place; new days or a new row take it out of its row in
  // one pass and merge it in again where they fall, once a row; days that leave the window take it out, days
  // that come into it bring in a plan not held. The milestones of a plan that changes rows or comes in come
  // from one read of their folder.
  CBulkMilestones miles(*this);
  CChangeIndex index(*this, *list);
  Gathered added;
  rowremoval::IdSet seen;
  bool movedOut = false;
  long result = 0;
  try {
    for (const CChkItem* item : *list) {
      if (!item || !ChangedRead(*item)) continue;
      if (item->m_folderId != FUKURO_PLAN) {
        if (T_planData* owner = index.OwnerOfBuffered())
          for (T_mileData* m : index.Milestones(*owner, item->m_tipId)) ReadMilestoneFields(*m_obj, *m);
        continue;
      }
      if (!seen.insert(static_cast<uint32_t>(item->m_tipId)).second) continue;  // listed twice
      T_planData fresh;
      ReadPlanFields(fresh);
      const bool inWindow = fresh.start < m_windowEnd && Overlaps(fresh, m_windowStart, m_windowEnd);
      Entry* slot = index.PlanSlot(item->m_tipId);
      if (!slot || !*slot) {
        // Not held: it comes in when its days meet the window, as a read would take it.
        if (!inWindow || fresh.dispPos < 0 || fresh.dispPos > 9 || !IsRecordKind(*m_obj, TIPFLAG_PLAN)) continue;
        auto p = std::make_unique<T_planData>();
        RewritePlan(*p, fresh);
        FillMilestones(*p);
        added[static_cast<size_t>(fresh.dispPos)].push_back(std::move(p));
        continue;
      }
      const int row = index.PlanRow(item->m_tipId);
      m_curRow = row;
      const int newRow = fresh.dispPos;
      if (newRow > 9) continue;  // a row no window has: it stays where it was, as it always did
      if (newRow == row && inWindow && fresh.start == (*slot)->start && fresh.end == (*slot)->end) {
        RewritePlan(**slot, fresh);
        continue;
      }
      // Out of its place; a plan with no row left goes, as it always did, and so does one that left the window.
      std::unique_ptr<T_planData> moved = slot->Take();
      movedOut = true;
      if (newRow < 0 || !inWindow) continue;
      if (newRow != row) RefillMilestones(*moved);
      RewritePlan(*moved, fresh);
      added[static_cast<size_t>(newRow)].push_back(std::move(moved));
    }
  } catch (const std::bad_alloc&) {
    result = -1;
  }
  if (movedOut)
    for (auto& r : m_rows) std::erase_if(r, [](const Entry& p) { return !p; });
  MergeIn(added);
  return result;
}

long CPIMPlanData::Delete(const CTipIDList* list) {
  if (!list) return 0;
  const CMoveAside aside(*this);
  RestartMilestoneWalk();
  RestartLoad();
  // The plans and the milestones listed, each looked up in one pass over
  // what is held: a delete of many records found and erased each on its
  // own, the window's plans (or all their milestones) per record.
  rowremoval::IdSet plans, miles;
  std::unordered_map<uint32_t, size_t> planOrder;  // where each plan stands in the list
  for (const CChkItem* item : *list) {
    if (!item) continue;
    const auto id = static_cast<uint32_t>(item->m_tipId);
    if (item->m_folderId == FUKURO_PLAN) {
      plans.insert(id);
      planOrder[id] = planOrder.size();
    } else {
      miles.insert(id);
    }
  }
  // The row chosen is that of the last listed plan held, as when the list
  // was taken one record at a time.
  size_t lastListed = 0;
  bool found = false;
  for (int row = 0; row < kRows; ++row) {
    auto& r = m_rows[static_cast<size_t>(row)];
    if (!miles.empty())
      for (auto& p : r) {
        rowremoval::EraseIds(p->milestones, miles, [](const auto& m) { return m->tipID; });
      }
    if (plans.empty()) continue;
    for (const auto& p : r) {
      const auto at = planOrder.find(static_cast<uint32_t>(p->tipID));
      if (at == planOrder.end() || (found && at->second < lastListed)) continue;
      lastListed = at->second;
      found = true;
      m_curRow = row;
    }
    rowremoval::EraseIds(r, plans, [](const auto& p) { return p->tipID; });
  }
  return 0;
}
