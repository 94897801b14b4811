#include "PIMPlanPage.h"

#include "CodePage.h"
#include "FolderReadFailure.h"
#include "Fukuro.h"
#include "KitStatus.h"
#include "PIMDetailPlanData.h"
#include "PIMPlanData.h"
#include "PIMPlanner.h"
#include "PlanPaneLink.h"
#include "PlanerData.h"
#include "PlanerRules.h"
#include "WindowRange.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

CPIMTime Lowest() { return CPIMTime(1901, 1, 1, 0, 0, 0); }
CPIMTime Highest() { return CPIMTime(2099, 12, 31, 0, 0, 0); }
constexpr const char* kNoRowArea = "プラン表示用領域作成ができません";
// What one turn of the milestones' walk may take: the window answers between turns.
constexpr int kMilestoneSliceMs = 15;
// What one turn of the plans' read may take.
constexpr int kReloadSliceMs = 25;
// What one turn of the rows' fill may take.
constexpr int kFillSliceMs = 25;
// The most items of a row that keeps what it shares with a new view (the rest refilled).
constexpr size_t kKeptAtOnce = 20000;

std::function<bool()>& ReloadGate() {
  static std::function<bool()> gate;
  return gate;
}

std::function<bool()>& MilestoneGate() {
  static std::function<bool()> gate;
  return gate;
}


// The plan and its milestones into row: false when the row could not take one.
bool AddPlan(CPIMPlanner* row, const CPIMPlanData::T_planData& plan) {
  bool whole = row->AddItem(
      {CPIMPlannerRow::kPlan, plan.start, plan.end, plan.memo, plan.color, plan.tipID, plan.planFolder});
  for (const auto& mile : plan.milestones)
    whole = row->AddItem({CPIMPlannerRow::kMilestone, mile->date, mile->date, mile->memo, mile->color, mile->tipID,
                          0}) && whole;
  return whole;
}

}  // namespace

void CPIMPlanPage::SetReloadGate(std::function<bool()> gate) { ReloadGate() = std::move(gate); }

void CPIMPlanPage::SetMilestoneGate(std::function<bool()> gate) { MilestoneGate() = std::move(gate); }

CPIMPlanPage::CPIMPlanPage(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link, int planView,
                           int32_t planFolder, int rowHeight, int secretMode, int windowMode, QWidget* parent)
    : CPlannerRowsPage(host, db, obj, link, parent), m_planView(planView), m_planFolder(planFolder) {
  setObjectName(QStringLiteral("PIMPlanPage"));
  m_rowHeight = rowHeight;
  m_barY = rowHeight / 2;
  m_secret = secretMode;
  m_windowMode = windowMode;
}

CPIMPlanPage::~CPIMPlanPage() {
  TrimRows(0);
  if (m_plans) m_plans->RemoveAllData();
  if (m_details) m_details->RemoveAllData();
}

bool CPIMPlanPage::Create() {
  m_milesTimer = new QTimer(this);
  m_milesTimer->setSingleShot(true);
  m_milesTimer->setInterval(0);
  connect(m_milesTimer, &QTimer::timeout, this, [this] { ReadMilestonesOn(); });
  m_fillTimer = new QTimer(this);
  m_fillTimer->setSingleShot(true);
  m_fillTimer->setInterval(0);
  connect(m_fillTimer, &QTimer::timeout, this, [this] {
    if (!FillOn(kFillSliceMs)) m_fillTimer->start();
  });
  m_plans = std::make_unique<CPIMPlanData>();
  if (!m_plans->Create(m_obj, this)) return false;
  m_details = std::make_unique<CPIMDetailPlanData>();
  if (!m_details->Create(m_db, m_obj)) return false;
  if (!CreateBalloon()) return false;
  LayoutRows(false);
  return true;
}

void CPIMPlanPage::SetRange(const PlannerScale& scale, int rowHeight) {
  m_scale = scale;
  m_rowHeight = rowHeight;
  m_barY = rowHeight / 2;
  LayoutRows(false);
  PlannerScale s = scale;
  s.viewMode = m_planView;
  for (CPIMPlanner* row : m_rows)
    if (row) {
      row->SetScale(s);
      row->update();
    }
}

void CPIMPlanPage::SetRows(int firstRow, int rowHeight) {
  m_rowHeight = rowHeight;
  m_barY = rowHeight / 2;
  if (firstRow != m_firstRow) {
    m_firstRow = firstRow;
    m_rowsWhole = false;  // the rows show other display rows
    LayoutRows(true);
  }
}

CPIMTime CPIMPlanPage::Centre() const {
  CPIMTime centre;
  centre.GetCenterDate(&m_scale.rangeStart, &m_scale.rangeEnd);
  return centre;
}

void CPIMPlanPage::Reload(int planView, int32_t planFolder, int32_t db) {
  if (!BeginReload(planView, planFolder, db)) return;
  // The frame's turns do not read this one: the page's own do.
  NextTurn();
}

bool CPIMPlanPage::BeginReload(int planView, int32_t planFolder, int32_t db) {
  m_planView = planView;
  m_planFolder = planFolder;
  m_db = db;
  ++m_turns;  // a read of the page's own under way ends
  m_rowsWhole = false;
  m_moved = false;
  if (m_windowMode == 2) return false;
  // The months the rows keep (a year each side of the view's centre), read in one load between events; their
  // milestones come by a walk between events too (a folder of a hundred thousand).
  const CPIMTime centre = Centre();
  m_dataFrom = centre.CalculateMonth(-12);
  m_dataTo = centre.CalculateMonth(12);
  m_details->DataInit(m_planFolder);
  const bool deferred = m_plans->DeferMilestones(m_db);
  if (deferred && m_plans->BeginLoad(m_db, m_dataFrom, m_dataTo)) return true;
  // Neither can go between events: the plans are read at once, their milestones from one read of their
  // folder where the walk cannot begin either.
  std::optional<CPIMPlanData::CBulkMilestones> miles;
  if (!deferred) miles.emplace(*m_plans);
  m_plans->DataInit(m_db, centre);
  FinishReload();
  return false;
}

bool CPIMPlanPage::ReloadOn() {
  if (!m_plans->Loading()) return true;
  if (ReloadGate() && !ReloadGate()()) return false;
  m_plans->LoadOn(kReloadSliceMs);
  // The rows are laid out on the next turn: a turn reads or lays out, never both.
  return false;
}

bool CPIMPlanPage::ReadingPlans() const { return m_plans && m_plans->Loading(); }

void CPIMPlanPage::StopReload() {
  ++m_turns;
  if (m_plans) m_plans->EndLoad();
}

void CPIMPlanPage::FinishReload() {
  m_layoutAllowed = true;
  PlansIn();
}

void CPIMPlanPage::PlansIn() {
  // After a move the rows wait for the milestones of the plans that came in, then keep what they hold of the
  // days both views share; a whole read shows its plans at once and their milestones when they come.
  if (!m_moved || !m_plans->MilestonesDue()) LayoutRows(true, true);
  UpdateBounds();
  if (m_plans->MilestonesDue()) m_milesTimer->start();
}

bool CPIMPlanPage::ReadPlansBetweenEvents() {
  ++m_turns;
  // What the rows keep of what they show is no more than the months the cache keeps.
  const windowrange::CMove move =
      windowrange::MoveTo({m_plans->GetWindowStart(), m_plans->GetWindowEnd()}, m_dataFrom, m_dataTo);
  m_rowsFrom = std::max(m_rowsFrom, move.held.start);
  m_rowsTo = std::min(m_rowsTo, move.held.end);
  if (m_rowsTo < m_rowsFrom) m_rowsWhole = false;
  if (!m_plans->BeginMove(m_db, m_dataFrom, m_dataTo)) return false;
  m_moved = m_plans->Moving();
  if (!m_moved) m_rowsWhole = false;  // a whole read: what it brings may differ anywhere
  NextTurn();
  return true;
}

void CPIMPlanPage::NextTurn() {
  QTimer::singleShot(0, this, [this, turns = m_turns] {
    if (turns != m_turns) return;
    if (m_plans->Loading()) {
      ReloadOn();
      NextTurn();
      return;
    }
    FinishReload();
  });
}

bool CPIMPlanPage::MilestonesDue() const { return m_plans && m_plans->MilestonesDue(); }

void CPIMPlanPage::ReadMilestonesOn() {
  if (!m_plans->MilestonesDue()) return;
  if (MilestoneGate() && !MilestoneGate()()) {
    m_milesTimer->start();
    return;
  }
  if (m_plans->ReadMilestonesOn(kMilestoneSliceMs) == 1) {
    m_milesTimer->start();
    return;
  }
  LayoutRows(true, true);
}

void CPIMPlanPage::SetPlanView(int planView, int32_t planFolder) {
  m_planView = planView;
  m_planFolder = planFolder;
  m_rowsWhole = false;
  UpdateBounds();
  LayoutRows(true);
}

void CPIMPlanPage::RecordsMoved(int32_t folder, const CSelectTips* ids) {
  if (m_windowMode == 2) return;
  m_rowsWhole = false;  // the rows take the change with all they hold
  if (ids) {
    CChangeCopy changes;
    for (uint32_t id : *ids) changes.Add(CChkItem(m_db, folder, static_cast<int32_t>(id)));
    if (folder == FUKURO_DETAILPLAN) {
      m_details->UpDate(changes.List());
    } else {
      m_plans->UpDate(changes.List());
      // A moved plan takes its detail plans along: the detail view reads them again.
      if (m_planView == 2) m_details->DataInit(m_planFolder);
    }
  } else {
    // Everything may have moved: the plans are read again between events.
    Reload(m_planView, m_planFolder, m_db);
    return;
  }
  UpdateBounds();
  LayoutRows(true);
}

void CPIMPlanPage::ApplyChanges(int kind, const CTipIDList* list) {
  m_rowsWhole = false;  // the rows take the change with all they hold
  CChangeCopy plans, details;
  if (list)
    for (const CChkItem* item : *list) {
      if (!item) continue;
      if (item->m_folderId == FUKURO_PLAN || item->m_folderId == FUKURO_MILESTONE) plans.Add(*item);
      if (item->m_folderId == FUKURO_DETAILPLAN) details.Add(*item);
    }
  auto apply = [kind](auto& cache, const CChangeCopy& part) {
    if (part.Empty()) return;
    if (kind == 1) cache.UpDate(part.List());
    if (kind == 2) cache.Insert(part.List());
    if (kind == 3) cache.Delete(part.List());
  };
  apply(*m_plans, plans);
  apply(*m_details, details);
  m_layoutAllowed = true;
  LayoutRows(true);
}

void CPIMPlanPage::SetSecretMode(int mode) {
  m_secret = mode;
  m_rowsWhole = false;
  LayoutRows(true);
}

void CPIMPlanPage::resizeEvent(QResizeEvent*) { LayoutRows(false); }

bool CPIMPlanPage::FindViewedPlan(int* secret, CPIMTime* start, CPIMTime* end, int32_t* id) {
  m_plans->SearchCondition(0, m_dataFrom, m_dataTo);
  if (m_plans->SearchData(m_planFolder) < 0) return false;
  CPIMPlanData::T_planData* plan = nullptr;
  if (!m_plans->GetData(&plan) || !plan) return false;
  *secret = plan->secret;
  *start = plan->start;
  *end = plan->end;
  *id = plan->tipID;
  return true;
}

int CPIMPlanPage::LayoutRows(bool reload) { return LayoutRows(reload, false); }

int CPIMPlanPage::LayoutRows(bool reload, bool betweenEvents) {
  // While the plans are read the rows keep what they show; they are laid out when the plans are in.
  if (!m_layoutAllowed || m_rowHeight <= 0 || !m_plans || m_plans->Loading()) {
    if (reload) m_rowsWhole = false;  // what they show is not what they were asked to show
    return 0;
  }
  // A layout made while rows are filled between events fills them again itself.
  if (!m_fill.rows.empty()) {
    m_fill.rows.clear();
    reload = true;
  }
  // Detail plans a read failed to hold whole, once told, are read again by the next move, F5 or notice.
  if (reload && m_planView == 2 && !m_details->Whole() && !m_details->FailureUntold())
    m_details->DataInit(m_planFolder);
  const int n = height() / m_rowHeight;
  TrimRows(n);
  m_rowsCount = std::min(m_rowsCount, static_cast<size_t>(std::max(n, 0)));
  if (m_scale.rangeStart < m_dataFrom || m_scale.rangeEnd > m_dataTo || m_dataFrom == m_dataTo) {
    const CPIMTime centre = Centre();
    m_dataFrom = centre.CalculateMonth(-12);
    m_dataTo = centre.CalculateMonth(12);
    reload = true;
  }
  // Months the plans held do not cover come in: at a million plans their read passes most of the plan
  // folder, so it goes between events (the rows keep what they show until it is in).
  if (n > 0 && (windowrange::MonthStart(m_dataFrom) < m_plans->GetWindowStart() ||
                windowrange::MonthEnd(m_dataTo) > m_plans->GetWindowEnd())) {
    if (ReadPlansBetweenEvents()) return n;
  }
  // A reload keeps what the rows hold of the days their view shares with the new one, when they hold every
  // plan of their view as the cache holds it (a move of the view read only the months that came in): the
  // plans of the other days are added, a crowded month kept costs nothing.
  CPlanFill next;
  next.kept = {std::max(windowrange::DayStart(m_dataFrom), windowrange::DayStart(m_rowsFrom)),
               std::min(windowrange::DayEnd(m_dataTo), windowrange::DayEnd(m_rowsTo))};
  next.keptRows = reload && m_rowsWhole && m_planView != 2 && !(next.kept.to < next.kept.from) ? m_rowsCount : 0;
  next.reload = reload;
  if (reload) m_rowsWhole = false;
  m_planHidden = false;
  PlannerScale scale = m_scale;
  scale.viewMode = m_planView;
  for (int i = 0; i < n; ++i) {
    const bool planRow = m_planView != 2 || i == 0;
    const int32_t folder = planRow ? FUKURO_PLAN : FUKURO_DETAILPLAN;
    const int display = m_planView == 2 && i == 0 ? 0 : m_firstRow + i;
    const QRect rect(0, i * m_rowHeight, width(), m_rowHeight);
    if (i < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(i)]) {
      CPIMPlanner* row = m_rows[static_cast<size_t>(i)];
      row->setGeometry(rect);
      row->SetRow(folder, m_barY, display);
      if (!reload) continue;
      row->SetDatabase(m_db);
    } else {
      CPIMPlanner* row = MakeRow(folder, m_barY, m_planView, rect, "PIMPlanLine", kNoRowArea);
      if (static_cast<int>(m_rows.size()) <= i) m_rows.resize(static_cast<size_t>(i) + 1, nullptr);
      m_rows[static_cast<size_t>(i)] = row;
      if (!row) {
        next.whole = false;
        continue;
      }
    }
    CPIMPlanner* row = m_rows[static_cast<size_t>(i)];
    row->SetRow(folder, m_barY, display);
    row->SetScale(scale);
    next.rows.push_back(i);
  }
  next.count = n;
  m_fill = std::move(next);
  if (m_fill.rows.empty()) {
    FillEnded();
  } else if (!betweenEvents || m_planView == 2) {
    FillOn(0);
  } else {
    m_fillTimer->start();
  }
  return n;
}

bool CPIMPlanPage::FillOn(int budgetMs) {
  QElapsedTimer clock;
  clock.start();
  size_t looked = 0;
  while (!m_fill.rows.empty()) {
    const int i = m_fill.rows.front();
    CPIMPlanner* row = i < static_cast<int>(m_rows.size()) ? m_rows[static_cast<size_t>(i)] : nullptr;
    if (!row) {
      m_fill.rows.erase(m_fill.rows.begin());
      m_fill.begun = false;
      continue;
    }
    if (m_planView == 2) {
      // The detail view: one plan's children, a handful.
      row->ClearItems();
      if (!FillRow(row, i, row->Row().DisplayRow())) m_fill.whole = false;
      row->update();
      m_fill.rows.erase(m_fill.rows.begin());
      continue;
    }
    const int display = row->Row().DisplayRow();
    if (!m_fill.begun) {
      m_fill.begun = true;
      m_fill.at = 0;
      m_fill.keptItems = 0;
      // A row keeps the days it shares with the new view at once and merges the others in at once: for a row
      // of many items both take longer than a turn, and the row is filled afresh, a slice a turn.
      m_fill.keeps = m_fill.reload && static_cast<size_t>(i) < m_fill.keptRows &&
                     row->Row().ItemCount() <= kKeptAtOnce &&
                     row->KeepItems(m_fill.kept.from.GetJulianDay(), m_fill.kept.to.GetJulianDay(), &m_fill.keptItems);
      if (!m_fill.keeps) row->ClearItems();
      row->SetBounds(m_lower.GetTime() ? m_lower : Lowest(), m_upper.GetTime() ? m_upper : Highest());
      m_plans->SearchCondition(display, m_dataFrom, m_dataTo);
      // Room for the row's plans and some milestones at once: a row of a hundred thousand items grown a
      // doubling at a time copied them all within one turn.
      if (!m_fill.keeps) row->Row().ReserveItems(m_plans->Row(display).size() * 3 / 2);
      if (budgetMs > 0) return false;  // the plans come from the next turn on
    }
    // The plans of the row's days, a slice a turn between events; the row shows those it has so far.
    while (const CPIMPlanData::T_planData* plan = m_plans->PlanInView(display, m_dataFrom, m_dataTo, &m_fill.at)) {
      // The row is painted when it is whole: each paint lays out every item it holds.
      if (budgetMs > 0 && ++looked % 256 == 0 && clock.elapsed() >= budgetMs) {
        --m_fill.at;  // this one again on the next turn
        return false;
      }
      if (plan->dispPos != display || (m_secret == 1 && plan->secret)) continue;
      // The row holds those of the days it kept.
      if (m_fill.keeps && m_fill.kept.from <= plan->end && plan->start <= m_fill.kept.to) continue;
      if (!AddPlan(row, *plan)) m_fill.whole = false;
    }
    if (m_fill.keeps && !row->MergeItemsFrom(m_fill.keptItems)) m_fill.whole = false;
    row->update();
    m_fill.rows.erase(m_fill.rows.begin());
    m_fill.begun = false;
    // The next row begins on the next turn.
    if (budgetMs > 0 && !m_fill.rows.empty()) return false;
  }
  FillEnded();
  return true;
}


void CPIMPlanPage::FillEnded() {
  if (m_fill.reload) {
    // Every plan of the view with its milestones, unless a row could not hold one or milestones are to come.
    m_rowsWhole = m_fill.whole && m_planView != 2 && !m_plans->MilestonesDue();
    m_rowsFrom = m_dataFrom;
    m_rowsTo = m_dataTo;
    m_rowsCount = static_cast<size_t>(std::max(m_fill.count, 0));
  }
  m_fill = CPlanFill();
  // A read of the plans or their milestones that failed: the rows show what it read, which may be nothing, and
  // the user hears why, once for the read (the rows are laid out first, so that the box's own turns find them
  // whole).
  const bool detailsFailed = m_details->TakeReadFailure();
  if (m_plans->TakeReadFailure() || detailsFailed) ShowFolderReadFailure(m_host, this);
}

bool CPIMPlanPage::FillRow(CPIMPlanner* row, int pageRow, int display) {
  bool whole = true;
  if (pageRow == 0) {
    m_plans->SearchCondition(0, m_dataFrom, m_dataTo);
    if (m_plans->SearchData(m_planFolder) < 0) return whole;
    CPIMPlanData::T_planData* plan = nullptr;
    if (!m_plans->GetData(&plan) || !plan) return whole;
    if (m_secret == 1 && plan->secret) {
      m_planHidden = true;
      return whole;
    }
    return AddPlan(row, *plan);
  }
  if (m_planHidden) {
    row->SetBounds(Highest(), Lowest());
    return whole;
  }
  row->SetBounds(m_lower.GetTime() ? m_lower : Lowest(), m_upper.GetTime() ? m_upper : Highest());
  m_details->SearchCondition(display - 1, m_dataFrom, m_dataTo);
  CPIMDetailPlanData::T_detailPlanData* detail = nullptr;
  while (m_details->GetData(&detail) && detail) {
    if (detail->dispPos != display - 1) continue;
    whole = row->AddItem({CPIMPlannerRow::kDetail, detail->start, detail->end, detail->memo, detail->color,
                          detail->tipID, 0}) && whole;
  }
  return whole;
}

void CPIMPlanPage::UpdateBounds() {
  if (m_planView != 2) {
    m_lower = Lowest();
    m_upper = Highest();
    return;
  }
  int secret = 0;
  CPIMTime start, end;
  int32_t id = 0;
  if (FindViewedPlan(&secret, &start, &end, &id)) {
    m_lower = start;
    m_upper = end;
    return;
  }
  // The plan lies outside the months held: whether it is still there is asked of its own folder, which holds
  // it and its children. Reading every plan of 1901 to 2099 into the rows for it took the whole plan folder
  // (a hundred thousand plans) and threw away the months the rows keep.
  int32_t plan = 0;
  if (planer::FindPlanOfFolder(*m_obj, m_db, m_planFolder, &plan) == KIT_OK) return;
  m_lower = Highest();
  m_upper = Lowest();
}

bool CPIMPlanPage::DragStep() { return CPlannerRowsPage::DragStep(); }

void CPIMPlanPage::DragStarted(CPIMPlanner* row, bool horizontal, bool vertical, int kind) {
  for (CPIMPlanner* r : m_rows)
    if (r) r->SetBounds(m_lower, m_upper);
  if (m_planView == 2 && kind != CPIMPlannerRow::kMilestone && !m_rows.empty() && m_rows[0])
    m_rows[0]->SetBounds(Lowest(), Highest());
  CPlannerRowsPage::DragStarted(row, horizontal, vertical, kind);
}

void CPIMPlanPage::NewRecordRequested(CPIMPlanner*, const CPIMTime& start, const CPIMTime& end, int32_t folder,
                                      int targetRowPlusOne) {
  if (!m_link) return;
  if (folder == FUKURO_DETAILPLAN) {
    int secret = 0;
    CPIMTime ps, pe;
    int32_t id = 0;
    if (!FindViewedPlan(&secret, &ps, &pe, &id)) return;
    const planer::CPlanRequest r = planer::DetailPlanRequest(start, end, ps, pe, id, targetRowPlusOne);
    m_link->NewRecord(m_planFolder, r.start, r.end, r.parent, 1);
    return;
  }
  if (folder == FUKURO_PLAN) {
    m_link->NewRecord(FUKURO_PLAN, start, end, 0, 1);
    return;
  }
  m_link->NewRecord(folder, start, end, 0, 0);
}

QString CPIMPlanPage::BalloonDate(const CPIMTime& end) const { return FromCp932(end.Format("%PIMDAYOFWEEK")); }
