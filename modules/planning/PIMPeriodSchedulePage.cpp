#include "PIMPeriodSchedulePage.h"

#include "CodePage.h"
#include "FolderReadFailure.h"
#include "Fukuro.h"
#include "PIMPeriodScheduleData.h"
#include "PIMPlanner.h"
#include "PlanPaneLink.h"
#include "PlanerRules.h"
#include "WindowRange.h"

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {
constexpr const char* kNoRowArea = "期間スケジュール表示用領域作成ができません";
// What one turn of the reload may read for: the window answers between turns.
constexpr int kReloadSliceMs = 25;

std::function<bool()>& ReloadGate() {
  static std::function<bool()> gate;
  return gate;
}
}  // namespace

void CPIMPeriodSchedulePage::SetReloadGate(std::function<bool()> gate) { ReloadGate() = std::move(gate); }

CPIMPeriodSchedulePage::CPIMPeriodSchedulePage(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link,
                                               int secretMode, int windowMode, QWidget* parent)
    : CPlannerRowsPage(host, db, obj, link, parent) {
  setObjectName(QStringLiteral("PIMPeriodSchedulePage"));
  m_rowHeight = kRowHeight;
  m_barY = kBarY;
  m_secret = secretMode;
  m_windowMode = windowMode;
}

CPIMPeriodSchedulePage::~CPIMPeriodSchedulePage() {
  TrimRows(0);
  if (m_cache) m_cache->RemoveAllData();
}

CPIMTime CPIMPeriodSchedulePage::Centre() const {
  CPIMTime c;
  c.GetCenterDate(&m_scale.rangeStart, &m_scale.rangeEnd);
  return c;
}

bool CPIMPeriodSchedulePage::Create(const PlannerScale& scale) {
  m_scale = scale;
  m_cache = std::make_unique<CPIMPeriodScheduleData>();
  if (!m_cache->Create(m_obj)) return false;
  return CreateBalloon();
}

void CPIMPeriodSchedulePage::SetRange(const PlannerScale& scale) {
  m_scale = scale;
  LayoutRows(false);
  PlannerScale s = scale;
  s.viewMode = 0;
  for (CPIMPlanner* row : m_rows)
    if (row) {
      row->SetScale(s);
      row->update();
    }
}

void CPIMPeriodSchedulePage::BeginReload(int secretMode, int32_t db) {
  m_secret = secretMode;
  m_db = db;
  if (m_windowMode == 2) return;
  // The months the rows keep (a year each side of the view's centre) in one read: a folder of a hundred
  // thousand is walked on the loop's turns.
  const CPIMTime centre = Centre();
  m_dataFrom = centre.CalculateMonth(-12);
  m_dataTo = centre.CalculateMonth(12);
  ++m_turns;  // the frame's turns read it
  m_rowsWhole = false;
  if (m_held) {
    m_readDue = true;
    m_wholeDue = true;
    return;
  }
  if (m_cache->BeginLoad(m_db, m_dataFrom, m_dataTo)) return;
  m_cache->ReadWindow(m_db, m_dataFrom, m_dataTo);
  ReadEnded(false);
}

bool CPIMPeriodSchedulePage::ReloadOn() {
  if (m_windowMode == 2) return true;
  if (!m_cache->Loading()) return FillOn(kReloadSliceMs);
  if (ReloadGate() && !ReloadGate()()) return false;
  if (m_cache->LoadOn(kReloadSliceMs) == 1) return false;
  // The rows are filled from the next turn on: a turn reads or fills, never both.
  ReadEnded(true);
  return false;
}

bool CPIMPeriodSchedulePage::Reading() const {
  return m_readDue || !m_filling.empty() || (m_cache && m_cache->Loading());
}

void CPIMPeriodSchedulePage::HoldReads() {
  m_held = true;
  if (!m_cache || !m_cache->Loading()) return;
  ++m_turns;
  m_cache->EndLoad();
  m_readDue = true;
}

void CPIMPeriodSchedulePage::ReleaseReads() {
  m_held = false;
  if (std::exchange(m_readDue, false) && !ReadWindowBetweenEvents(std::exchange(m_wholeDue, false))) ReadEnded(false);
}

bool CPIMPeriodSchedulePage::ReadWindowBetweenEvents(bool whole) {
  ++m_turns;
  if (whole) m_rowsWhole = false;
  if (m_held) {
    m_readDue = true;
    m_wholeDue = m_wholeDue || whole;
    return true;
  }
  // A move reads only the months the cache does not hold (a read set aside by a command kept those it held);
  // a window it does not hold whole it reads whole.
  if (!(whole ? m_cache->BeginLoad(m_db, m_dataFrom, m_dataTo) : m_cache->BeginMove(m_db, m_dataFrom, m_dataTo))) {
    m_cache->ReadWindow(m_db, m_dataFrom, m_dataTo);
    return false;
  }
  NextTurn();
  return true;
}

void CPIMPeriodSchedulePage::NextTurn() {
  QTimer::singleShot(0, this, [this, turns = m_turns] {
    if (turns != m_turns) return;
    if (!ReloadOn()) NextTurn();
  });
}

void CPIMPeriodSchedulePage::ReadEnded(bool betweenEvents) {
  m_layoutAllowed = true;
  LayoutRows(true, betweenEvents);
  // The rows show what was read, which may be nothing: the user hears why, once for the read (the rows
  // are laid out first, so that the box's own turns find the strip whole).
  if (m_cache->ReadFailed()) ShowFolderReadFailure(m_host, this);
}

void CPIMPeriodSchedulePage::StopReload() {
  ++m_turns;
  if (!m_filling.empty()) m_rowsWhole = false;
  m_readDue = false;
  m_wholeDue = false;
  if (m_cache) m_cache->EndLoad();
  m_filling.clear();
}

void CPIMPeriodSchedulePage::RecordsMoved(int32_t folder, const CSelectTips* ids) {
  if (m_windowMode == 2) return;
  m_rowsWhole = false;
  if (ids) {
    CChangeCopy changes;
    for (uint32_t id : *ids) changes.Add(CChkItem(m_db, folder, static_cast<int32_t>(id)));
    m_cache->UpDate(changes.List());
    LayoutRows(true);
    if (m_cache->TakeChangeReadFailure()) ShowFolderReadFailure(m_host, this);
    return;
  }
  // Everything may have moved: the months the rows keep are read again between events (a crowded month takes
  // seconds to walk), the rows keeping what they show until they are in.
  const CPIMTime centre = Centre();
  m_dataFrom = centre.CalculateMonth(-12);
  m_dataTo = centre.CalculateMonth(12);
  if (!ReadWindowBetweenEvents(true)) ReadEnded(false);
}

void CPIMPeriodSchedulePage::ApplyChanges(int kind, const CTipIDList* list) {
  m_rowsWhole = false;  // the rows take the change with all they hold
  if (kind == 1) m_cache->UpDate(list);
  if (kind == 2) m_cache->Insert(list);
  if (kind == 3) m_cache->Delete(list);
  m_layoutAllowed = true;
  LayoutRows(true);
  // A changed period that could not be read keeps what the rows held of it; the next move reads it whole.
  if (m_cache->TakeChangeReadFailure()) ShowFolderReadFailure(m_host, this);
}

void CPIMPeriodSchedulePage::SetSecretMode(int mode) {
  m_secret = mode;
  m_rowsWhole = false;
  LayoutRows(true);
}

void CPIMPeriodSchedulePage::resizeEvent(QResizeEvent*) { LayoutRows(false); }

int CPIMPeriodSchedulePage::LayoutRows(bool reload) { return LayoutRows(reload, false); }

int CPIMPeriodSchedulePage::LayoutRows(bool reload, bool betweenEvents) {
  // While the window is read the rows keep what they show; they are filled when it is in.
  if (!m_layoutAllowed || m_cache->Loading()) return 0;
  // A layout made while rows are filled between events fills them again itself.
  if (!m_filling.empty()) {
    m_filling.clear();
    reload = true;
  }
  const int n = height() / kRowHeight;
  TrimRows(n);
  if (m_scale.rangeStart < m_dataFrom || m_scale.rangeEnd > m_dataTo || m_dataFrom == m_dataTo) {
    const CPIMTime centre = Centre();
    m_dataFrom = centre.CalculateMonth(-12);
    m_dataTo = centre.CalculateMonth(12);
    reload = true;
    // Months the cache does not hold come in: a crowded one takes seconds to walk, so they are read between
    // events (the rows keep what they show until they are in, then fill on the next turns); the months the
    // cache holds stay as they are, unread.
    if (windowrange::MonthStart(m_dataFrom) < m_cache->GetWindowStart() ||
        windowrange::MonthEnd(m_dataTo) > m_cache->GetWindowEnd()) {
      if (ReadWindowBetweenEvents(false)) return n;
    }
  }
  PlannerScale scale = m_scale;
  scale.viewMode = 0;
  // A reload keeps what the first row holds of the days its view shares with the new one, when it holds
  // every schedule of its view as the cache holds it (a move of the view read only the months that came in):
  // the schedules of the other days are added, a crowded month kept costs nothing.
  CFill next;
  next.from = m_dataFrom;
  next.to = m_dataTo;
  next.keptFrom = std::max(windowrange::DayStart(m_dataFrom), windowrange::DayStart(m_rowsFrom));
  next.keptTo = std::min(windowrange::DayEnd(m_dataTo), windowrange::DayEnd(m_rowsTo));
  next.keeps = reload && m_rowsWhole && !(next.keptTo < next.keptFrom) && !m_rows.empty() && m_rows.front();
  if (reload) m_rowsWhole = false;
  std::vector<CPIMPlanner*> fill;
  for (int i = 0; i < n; ++i) {
    const QRect rect(0, kRowHeight * i, width(), kRowHeight);
    if (i < static_cast<int>(m_rows.size()) && m_rows[static_cast<size_t>(i)]) {
      CPIMPlanner* row = m_rows[static_cast<size_t>(i)];
      row->setGeometry(rect);
      if (!reload) continue;
      if (i > 0 || !next.keeps) row->ClearItems();
      row->SetDatabase(m_db);
    } else {
      CPIMPlanner* row = MakeRow(FUKURO_PERIODSCHEDULE, kBarY, 0, rect, "PIMScheduleLine", kNoRowArea);
      if (static_cast<int>(m_rows.size()) <= i) m_rows.resize(static_cast<size_t>(i) + 1, nullptr);
      m_rows[static_cast<size_t>(i)] = row;
      if (!row) continue;
    }
    CPIMPlanner* row = m_rows[static_cast<size_t>(i)];
    row->SetScale(scale);
    fill.push_back(row);
  }
  if (fill.empty()) return n;
  m_cache->SearchCondition(m_dataFrom, m_dataTo);
  if (next.keeps && !fill.front()->KeepItems(next.keptFrom.GetJulianDay(), next.keptTo.GetJulianDay(), &next.kept)) {
    next.keeps = false;
    next.failed = true;
  }
  const auto held = static_cast<size_t>(m_cache->GetSize());
  fill.front()->Row().ReserveItems(held - std::min(next.kept, held));
  m_fill = next;
  m_filling = std::move(fill);
  if (!betweenEvents) FillOn(0);
  return n;
}

bool CPIMPeriodSchedulePage::FillOn(int budgetMs) {
  if (m_filling.empty()) return true;
  // Every row of the strip shows the same schedules: the first one is filled and the others share its items
  // once it is whole.
  CPIMPlanner* row = m_filling.front();
  QElapsedTimer clock;
  clock.start();
  CPIMPeriodScheduleData::PeriodScheduleData* e = nullptr;
  for (int added = 1; m_cache->GetData(&e) && e; ++added) {
    if (m_secret == 1 && e->secret) continue;
    // The row holds those of the days it kept.
    if (m_fill.keeps && m_fill.keptFrom <= e->end && e->start <= m_fill.keptTo) continue;
    std::string memo = e->memo;
    const size_t cut = memo.find_first_of("\r\n");
    if (cut != std::string::npos) memo.resize(cut);
    if (!row->AddItem({CPIMPlannerRow::kPeriod, e->start, e->end, std::move(memo), static_cast<COLORREF>(e->color),
                       e->tipID, 0}))
      m_fill.failed = true;
    if (budgetMs > 0 && added % 256 == 0 && clock.elapsed() >= budgetMs) {
      row->update();
      return false;
    }
  }
  if (m_fill.keeps && !row->MergeItemsFrom(m_fill.kept)) m_fill.failed = true;
  row->Row().FitItems();
  row->update();
  for (size_t i = 1; i < m_filling.size(); ++i) {
    m_filling[i]->Row().ShareItems(row->Row());
    m_filling[i]->update();
  }
  m_filling.clear();
  // Every schedule of the view, unless a row could not hold one.
  m_rowsWhole = !m_fill.failed;
  m_rowsFrom = m_fill.from;
  m_rowsTo = m_fill.to;
  return true;
}

bool CPIMPeriodSchedulePage::DragStep() {
  const bool changed = CPlannerRowsPage::DragStep();
  m_target = 0;
  return changed;
}

void CPIMPeriodSchedulePage::NewRecordRequested(CPIMPlanner*, const CPIMTime& start, const CPIMTime& end, int32_t,
                                                int) {
  if (m_link) m_link->NewRecord(FUKURO_PERIODSCHEDULE, start, end, 0, 0);
}

// This strip names the end's month in the parentheses, as it always has.
QString CPIMPeriodSchedulePage::BalloonDate(const CPIMTime& end) const { return FromCp932(end.Format("%PIMMONTH")); }
