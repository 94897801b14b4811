/*
 * Runs the long-term planning pane: one date axis drives a plan page, a period page and a day
 * page, and the frame around them is painted into a buffer. Input handlers pass events to
 * m_gesture and finish in AfterGesture, which runs the timer, scrolls the rows or repaints.
 * Changes of the axis reach the pages through OnRange. Records are loaded in stages by Reload and
 * NextStage over several turns of the event loop, a generation number telling current turns from
 * outdated ones. CreatePane has to succeed before the operations that use the pages.
 */
#include "PlanMDIFrame.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "Fukuro.h"
#include "HostDate.h"
#include "KitStatus.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "PIMDColor.h"
#include "PIMDayScheduleMonth.h"
#include "PIMFont.h"
#include "PIMPeriodSchedulePage.h"
#include "PIMPlanPage.h"
#include "PIMSmoothMoveGrip.h"
#include "PlanPrintSelectDialog.h"
#include "PlanerRules.h"
#include "PlanningCursors.h"
#include "PlanningTitles.h"
#include "QuenbyApp.h"
#include "RecordsToOpenBox.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowRange.h"

#include <QApplication>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <optional>
#include <utility>

namespace {


QFont AppFont(int n) {
  CQuenbyApp* app = GetPartsApp();
  if (app)
    if (CFont* font = app->GetAppFont(n)) return font->Font();
  return QFont();
}

QColor Face() { return QPalette().color(QPalette::Button); }
QColor Light() { return QPalette().color(QPalette::Light); }
QColor Shadow() { return QPalette().color(QPalette::Dark); }

const char* const kMonthNames[12] = {"１月", "２月", "３月", "４月", "５月", "６月",
                                      "７月", "８月", "９月", "１０月", "１１月", "１２月"};

}  // namespace

CPlanMDIFrame::CPlanMDIFrame(CULDAObj* obj, COstra* host, int32_t db, int windowMode, IPlanFrameOwner* owner,
                             QWidget* parent)
    : QWidget(parent),
      m_obj(obj),
      m_host(host),
      m_db(db),
      m_windowMode(windowMode),
      m_owner(owner),
      m_gesture(m_axis, CPIMAxisGesture::kPlanPane) {
  setObjectName(QStringLiteral("PIMPlanFrame"));
  setFocusPolicy(Qt::StrongFocus);
  // Moves without a button held must arrive too, since the gesture chooses the cursor from them.
  setMouseTracking(true);
  setMinimumHeight(kCaption + 16 + 16 + 32);
}

CPlanMDIFrame::~CPlanMDIFrame() = default;

// The application's current date wins over the clock. When none is set, the clock's day is stored
// there, so later calls get the same day even after midnight.
CPIMTime CPlanMDIFrame::Today() const {
  CQuenbyApp* app = GetPartsApp();
  CPIMTime today;
  if (app && app->GetCurrentDate(&today)) return windowrange::DayStart(today);
  today = windowrange::DayStart(CPIMTime::GetTickCount());
  if (app) app->SetCurrentDate(today);
  return today;
}

void CPlanMDIFrame::ReadSettings() {
  m_axis.Restore(*m_obj, m_db, Today());
  CQuenbyApp* app = GetPartsApp();
  m_firstWeekday = app ? app->GetStartDayOfWeek() : 1;
  m_secretMode = m_host ? m_host->GetSecretMode(m_db) : 0;
  m_timeMode = app ? app->GetTimeMode() : 1;
  int32_t folder = 0, view = -1, mode = kDefaultDrawMode;
  m_obj->EstFileReadLong(m_db, kPlanningSection, "fukuroID", 0, &folder);
  m_obj->EstFileReadLong(m_db, kPlanningSection, "modePlanView", -1, &view);
  m_obj->EstFileReadLong(m_db, kPlanningSection, "planDrawMode", kDefaultDrawMode, &mode);
  m_planFolder = folder;
  // The single-folder view needs both a folder and a stored view other than 1. Folder 0 with view
  // 2 falls back to view 1 and its 10 rows, as does a missing view, read as -1.
  if (folder != 0 && view != 1 && view != -1) {
    m_planView = 2;
    m_rowCount = 11;
  } else {
    m_planView = 1;
    m_rowCount = 10;
  }
  // A damaged value takes the default, without a word.
  m_drawMode = mode == 101 || mode == 102 || mode == 103 ? mode : kDefaultDrawMode;
  // SaveSettings tests this, so a pane closed before its settings were read does not write its
  // initial values over the stored ones.
  m_settingsRead = true;
}

// The order matters: the layout gives the ruler width the axis needs and the row height the plan
// page is built with, and the pages need the axis's range. m_created is set last, so resizes
// during the building, or after a failed one, do nothing.
bool CPlanMDIFrame::CreatePane() {
  ReadSettings();
  m_caption = new QLabel(this);
  m_caption->setObjectName(QStringLiteral("caption"));
  m_caption->setAutoFillBackground(true);
  m_caption->setContentsMargins(4, 0, 4, 0);
  QPalette captionPalette = m_caption->palette();
  captionPalette.setColor(QPalette::Window, captionPalette.color(QPalette::Highlight));
  captionPalette.setColor(QPalette::WindowText, captionPalette.color(QPalette::HighlightedText));
  m_caption->setPalette(captionPalette);
  m_leftSpin = new QToolButton(this);
  m_leftSpin->setArrowType(Qt::LeftArrow);
  m_leftSpin->setObjectName(QStringLiteral("leftSpin"));
  m_rightSpin = new QToolButton(this);
  m_rightSpin->setArrowType(Qt::RightArrow);
  m_rightSpin->setObjectName(QStringLiteral("rightSpin"));
  for (QToolButton* spin : {m_leftSpin, m_rightSpin}) spin->setFocusPolicy(Qt::NoFocus);
  connect(m_leftSpin, &QToolButton::clicked, this, [this] {
    // The redraw count is taken before the gesture acts; AfterGesture compares it with the count
    // afterwards to see whether a repaint was asked for.
    const int before = m_gesture.Redraws();
    m_gesture.Spin(-1);
    AfterGesture(before);
  });
  connect(m_rightSpin, &QToolButton::clicked, this, [this] {
    const int before = m_gesture.Redraws();
    m_gesture.Spin(1);
    AfterGesture(before);
  });
  m_scroll = new QScrollBar(Qt::Vertical, this);
  m_scroll->setObjectName(QStringLiteral("planRows"));
  m_scroll->setFocusPolicy(Qt::NoFocus);
  connect(m_scroll, &QScrollBar::valueChanged, this, [this](int value) {
    // Skips values that already match the row shown, so only a real scroll goes on.
    if (value != m_firstRow) SetFirstRow(value);
  });
  m_grip = new CPIMSmoothMoveGrip(this);
  m_grip->setObjectName(QStringLiteral("PIMPLANSmoothMove"));
  m_timer = new QTimer(this);
  m_timer->setInterval(100);
  connect(m_timer, &QTimer::timeout, this, [this] {
    const int before = m_gesture.Redraws();
    // The pointer is read afresh because no mouse event arrives while it rests, and the axis may
    // still have to move.
    const QPoint at = mapFromGlobal(QCursor::pos());
    m_gesture.Tick(at.x(), at.y());
    AfterGesture(before);
  });

  DoLayout();
  m_axis.SetRulerWidth(m_layout.ruler.width());
  // An axis restored without a usable cell width gets the reset scale; the ruler width has to be
  // known by then.
  if (m_axis.BaseWidth() <= 0) m_axis.ResetDateScale();

  PlannerScale scale{m_axis.DateScale(), m_axis.BaseWidth(), m_axis.StartOffset(), m_axis.RangeStart(),
                     m_axis.RangeEnd(), m_planView};
  m_planPage = new CPIMPlanPage(m_host, m_db, m_obj, this, m_planView, m_planFolder, m_layout.rowHeight, m_secretMode,
                                m_windowMode, this);
  m_dayPage = new CPIMDayScheduleMonth(m_host, m_db, m_obj, this, this);
  m_periodPage = new CPIMPeriodSchedulePage(m_host, m_db, m_obj, this, m_secretMode, m_windowMode, this);
  const CPIMMoveNotice notice = [this](int32_t folder, const CSelectTips& ids) { RecordsMoved(folder, &ids); };
  m_planPage->SetMoveNotice(notice);
  m_periodPage->SetMoveNotice(notice);
  m_dayPage->SetMoveNotice(notice);
  m_planPage->setGeometry(m_layout.planPage);
  m_periodPage->setGeometry(m_layout.periodPage);
  m_dayPage->setGeometry(m_layout.dayPage);
  m_planPage->SetRange(scale, m_layout.rowHeight);
  if (!m_planPage->Create() || !m_dayPage->Create() || !m_periodPage->Create(scale)) return false;
  m_dayPage->SetDateRange(m_axis.DateScale(), m_axis.BaseWidth(), m_axis.StartOffset(), m_axis.RangeStart(),
                          m_axis.RangeEnd());
  m_periodPage->SetRange(scale);
  // A press anywhere in the pane makes it the active one, in the rows and
  // panels the pages make later too.
  for (QObject* child : children()) WatchPresses(child);

  // OnRange tests only m_planPage but uses all three pages, so the callback is set once all of
  // them exist.
  m_axis.SetRangeCallback([this](const CPIMDateAxis&) { OnRange(); });
  m_gesture.onViewMoved = [this] {
    if (m_owner) m_owner->PlanScaleChanged(m_axis.Record());
  };
  m_gesture.onDaySelected = [this](const CPIMTime& day) { DayPicked(day); };
  m_gesture.onItemDragStep = [this](int kind) {
    // Kind 0 is the day page's press: it follows the pointer by itself.
    if (kind == 0) return false;
    if (kind == CPIMPlannerRow::kPeriod) return m_periodPage->DragStep();
    return m_planPage->DragStep();
  };
  m_dayPage->SetDrawMode(m_drawMode);
  PlaceChildren();
  Reload();
  m_created = true;
  return true;
}

// ---- layout

void CPlanMDIFrame::DoLayout() {
  const QRect client(0, kCaption, width(), std::max(0, height() - kCaption));
  m_layout = planer::LayoutPlanPane(client, m_drawMode, m_planView, m_rowCount, m_firstRow);
  m_firstRow = m_layout.firstRow;
  CPIMAxisGesture::Geometry g;
  g.clientLeft = 0;
  g.clientRight = width();
  g.pageLeft = m_layout.pageLeft;
  g.pageRight = m_layout.pageRight;
  g.rowsTop = m_layout.planPage.top();
  g.rowsBottom = m_layout.planPage.bottom();
  m_gesture.SetGeometry(g);
  m_gesture.SetRows(m_firstRow, m_layout.lastFirstRow);
}

// Draw mode 103 hides the plans and their scroll bar, 102 hides the period and day pages, and
// other modes show all three. Without a caption CreatePane has not run yet and there is nothing to
// place.
void CPlanMDIFrame::PlaceChildren() {
  if (!m_caption) return;
  m_caption->setGeometry(0, 0, width(), kCaption);
  m_leftSpin->setGeometry(m_layout.leftSpin);
  m_rightSpin->setGeometry(m_layout.rightSpin);
  m_grip->setGeometry(m_layout.grip);
  m_scroll->setGeometry(m_layout.scrollBar);
  m_scroll->setVisible(m_layout.scrollBar.height() > 0 && m_drawMode != 103);
  if (m_planPage) {
    m_planPage->setGeometry(m_layout.planPage);
    m_planPage->setVisible(m_drawMode != 103 && m_layout.planPage.height() > 0);
    m_periodPage->setGeometry(m_layout.periodPage);
    m_periodPage->setVisible(m_drawMode != 102);
    m_dayPage->setGeometry(m_layout.dayPage);
    m_dayPage->setVisible(m_drawMode != 102);
  }
  UpdateScrollBar();
}

void CPlanMDIFrame::UpdateScrollBar() {
  if (!m_scroll) return;
  // Without the block, setRange and setValue would emit valueChanged and lead back into
  // SetFirstRow, which calls this method.
  const QSignalBlocker block(m_scroll);
  m_scroll->setRange(0, m_layout.lastFirstRow);
  m_scroll->setPageStep(std::max(1, m_layout.visibleRows));
  m_scroll->setValue(m_firstRow);
}

void CPlanMDIFrame::resizeEvent(QResizeEvent*) {
  if (!m_created) return;
  // The anchor is taken while the axis still has its old ruler width; the range is worked out
  // again only after the new width is set.
  m_axis.AnchorAtRangeStart();
  DoLayout();
  m_axis.SetRulerWidth(m_layout.ruler.width());
  PlaceChildren();
  m_axis.UpdateRange();
  Redraw();
}

// Hands the axis's range to all three pages in one go, so their columns stay in line. The buffer
// is not repainted here; that is the work of Redraw.
void CPlanMDIFrame::OnRange() {
  if (!m_planPage) return;
  const PlannerScale scale{m_axis.DateScale(), m_axis.BaseWidth(), m_axis.StartOffset(), m_axis.RangeStart(),
                           m_axis.RangeEnd(), m_planView};
  m_planPage->SetRange(scale, m_layout.rowHeight);
  m_periodPage->SetRange(scale);
  m_dayPage->SetDateRange(m_axis.DateScale(), m_axis.BaseWidth(), m_axis.StartOffset(), m_axis.RangeStart(),
                          m_axis.RangeEnd());
  UpdateTitle();
  update();
}

// A row outside the range is clamped: with a last first row of 4, a request for 9 shows 4. The
// gesture is told as well, because AfterGesture would otherwise find the two rows different and
// scroll back.
void CPlanMDIFrame::SetFirstRow(int row) {
  m_firstRow = std::clamp(row, 0, m_layout.lastFirstRow);
  m_gesture.SetRows(m_firstRow, m_layout.lastFirstRow);
  m_planPage->SetRows(m_firstRow, m_layout.rowHeight);
  UpdateScrollBar();
  Redraw();
}

// ---- operations of the main frame

void CPlanMDIFrame::ResetDateScale() {
  m_axis.SetRulerWidth(m_layout.ruler.width());
  m_axis.ResetDateScale();
  Redraw();
}

void CPlanMDIFrame::SetWindowMode(int mode) {
  // Stored even before the pages exist, since CreatePane passes it to their constructors.
  m_windowMode = mode;
  if (!m_planPage) return;
  m_planPage->SetWindowMode(mode);
  m_periodPage->SetWindowMode(mode);
  m_dayPage->SetWindowMode(mode);
}

void CPlanMDIFrame::Reload() {
  // While reads are held the wish is only noted, and ReleaseReads makes the reload later. Several
  // requests in that time become one.
  if (m_held) {
    m_reloadDue = true;
    return;
  }
  const CPIMTime today = Today();
  m_axis.SetCurrentDate(today);
  m_dayPage->SetCurrentDate(today);
  CQuenbyApp* app = GetPartsApp();
  m_firstWeekday = app ? app->GetStartDayOfWeek() : 1;
  m_secretMode = m_host ? m_host->GetSecretMode(m_db) : 0;
  // The plans, the day lists and the period strip (each a read of a folder of its own) come one after the
  // other on the next turns of the event loop, a read of a large folder spread over several: the pane shows
  // its frame at once and answers input in between. The first turn only lets input in, so that the making
  // of the window and a read never fall into one turn. A reload made meanwhile takes over.
  const int generation = ++m_loadGeneration;
  m_stage = EStage::Shown;
  NextStage(generation, today);
  Redraw();
}

// Does one stage per turn and books the next turn itself until Done. A turn booked under
// generation 4 does nothing once a new Reload has made it 5, so two loads never run side by side.
// The timer is tied to this object, so a turn still waiting when the pane is destroyed is dropped.
void CPlanMDIFrame::NextStage(int generation, const CPIMTime& today) {
  QTimer::singleShot(0, this, [this, generation, today] {
    if (generation != m_loadGeneration || m_stage == EStage::Done) return;
    switch (m_stage) {
      case EStage::Shown: m_stage = EStage::Plans; break;
      case EStage::Plans:
        // A false result means there are no slices to wait for, and the row stage is passed over.
        m_stage = m_planPage->BeginReload(m_planView, m_planFolder, m_db) ? EStage::PlanRows : EStage::Days;
        break;
      case EStage::PlanRows:
        // The plans are read a slice a turn; the rows are laid out on the turn after the last.
        if (m_planPage->ReadingPlans()) {
          m_planPage->ReloadOn();
          break;
        }
        m_planPage->FinishReload();
        m_stage = EStage::Days;
        break;
      case EStage::Days:
        // The day lists are read whole in this turn, while the period strip is only begun and goes
        // on in later turns until ReloadOn returns true.
        m_dayPage->Reload(m_secretMode, today, m_db);
        m_periodPage->BeginReload(m_secretMode, m_db);
        m_stage = EStage::Periods;
        break;
      case EStage::Periods:
        if (m_periodPage->ReloadOn()) m_stage = EStage::Done;
        break;
      case EStage::Done: break;
    }
    Redraw();
    if (m_stage != EStage::Done) NextStage(generation, today);
  });
}

// Raising the generation makes the turn already booked return without acting. The pages are told
// separately, as they keep reads of their own.
void CPlanMDIFrame::StopLoading() {
  ++m_loadGeneration;
  m_stage = EStage::Done;
  if (m_planPage) m_planPage->StopReload();
  if (m_periodPage) m_periodPage->StopReload();
}

// From here to ReleaseReads, Reload and OnRecordsChanged only set m_reloadDue. A load cut short
// sets it too, so nothing half read is left standing.
void CPlanMDIFrame::HoldReads() {
  m_held = true;
  if (m_stage != EStage::Done) {
    // A reload's turns under way end; it is made again afterwards.
    ++m_loadGeneration;
    m_stage = EStage::Done;
    m_reloadDue = true;
  }
  if (m_periodPage) m_periodPage->HoldReads();
}

void CPlanMDIFrame::ReleaseReads() {
  m_held = false;
  // The flag is cleared while it is tested, and m_held is already false; otherwise Reload would
  // only note the wish again instead of starting.
  if (std::exchange(m_reloadDue, false)) {
    // Every page is read again, the strip among them on the reload's turns.
    if (m_periodPage) {
      // The strip's interrupted read is dropped before its hold ends, because the full reload
      // reads it anew.
      m_periodPage->StopReload();
      m_periodPage->ReleaseReads();
    }
    Reload();
    return;
  }
  if (m_periodPage) m_periodPage->ReleaseReads();
}

// Done covers only this frame's stages; the pages can still have milestones, slices, filling or
// strip reads of their own to finish.
bool CPlanMDIFrame::Loading() const {
  return m_stage != EStage::Done ||
         (m_planPage && (m_planPage->MilestonesDue() || m_planPage->ReadingPlans() || m_planPage->Filling())) ||
         (m_periodPage && m_periodPage->Reading());
}

// The main frame jumps both panes itself: no report to the other pane.
void CPlanMDIFrame::JumpYear(bool back) {
  m_axis.JumpYear(back);
  m_gesture.Notified();
  Redraw();
}

// A day that HostEventDay does not accept changes nothing. Mode 101 marks the day without moving
// the axis, while other modes also bring it into place. Unlike SetCurrentDate, this leaves the
// application's current date alone.
void CPlanMDIFrame::GoToDate(int year, int month, int day, int mode) {
  const std::optional<CPIMTime> asked = HostEventDay(year, month, day);
  if (!asked) return;
  const CPIMTime d = *asked;
  m_axis.SetCurrentDate(d);
  m_dayPage->SetCurrentDate(d);
  if (mode != 101) m_axis.AnchorDate(d, true);
  Redraw();
}

void CPlanMDIFrame::ShowDateRange(int y1, int m1, int d1, int y2, int m2, int d2) {
  const CPIMTime a(y1, m1, d1, 0, 0, 0), b(y2, m2, d2, 0, 0, 0);
  // Both dates are midnights, so 31 December 2099 itself is still accepted as an end.
  if (a < CPIMTime(1901, 1, 1, 0, 0, 0) || b > CPIMTime(2099, 12, 31, 23, 59, 59)) return;
  if (m_axis.FitRange(a, b)) Redraw();
}

void CPlanMDIFrame::OnStartDayChange() {
  CQuenbyApp* app = GetPartsApp();
  m_firstWeekday = app ? app->GetStartDayOfWeek() : 1;
  Redraw();
}

void CPlanMDIFrame::OnSecretModeChange() {
  m_secretMode = m_host ? m_host->GetSecretMode(m_db) : 0;
  m_planPage->SetSecretMode(m_secretMode);
  m_periodPage->SetSecretMode(m_secretMode);
  m_dayPage->SetSecretMode(m_secretMode);
  Redraw();
}

// Sorts the changed records into one list per page and calls only the pages that got something.
// The route is a set of bits tested one by one, so a record can go to more than one page. While
// reads are held, a full reload later replaces this work.
void CPlanMDIFrame::OnRecordsChanged(int kind, const CTipIDList* list) {
  if (!list || !m_planPage) return;
  if (m_held) {
    m_reloadDue = true;
    return;
  }
  CChangeCopy plans, periods, days;
  for (const CChkItem* item : *list) {
    if (!item) continue;
    int flag = -1;
    const bool plan = item->m_folderId >= FUKURO_PLAN && item->m_folderId <= FUKURO_MILESTONE;
    // The flag is looked up only for records outside the plan folders and for kinds other than 3;
    // otherwise, or when the read fails, it stays -1. The lookup loads the record into the shared
    // m_obj, replacing what it held.
    if (!plan && kind != 3 && m_obj->GetTip(m_db, FUKURO_SCHEDULE, item->m_tipId) == KIT_OK) {
      uint16_t f = 0;
      if (m_obj->GetTipFlag(&f)) flag = f;
    }
    const int route = planer::ChangeRoute(kind, item->m_folderId, flag);
    if (route & planer::kPlanList) plans.Add(*item);
    if (route & planer::kPeriodList) periods.Add(*item);
    if (route & planer::kDayList) days.Add(*item);
  }
  if (!plans.Empty()) m_planPage->ApplyChanges(kind, plans.List());
  if (!days.Empty()) m_dayPage->OnRecordsChanged(kind, days.List());
  if (!periods.Empty()) m_periodPage->ApplyChanges(kind, periods.List());
  m_axis.UpdateRange();
  Redraw();
}

void CPlanMDIFrame::SyncDateScale(const CPIMAxisRecord& record) {
  m_axis.SyncDateScale(record);
  // Marks the move as already reported, so that following the other pane does not send the same
  // move back to it.
  m_gesture.Notified();
  Redraw();
}

// The day is cut to midnight and also stored in the application, where Today finds it at the next
// reload.
void CPlanMDIFrame::SetCurrentDate(const CPIMTime& day) {
  const CPIMTime d = windowrange::DayStart(day);
  if (CQuenbyApp* app = GetPartsApp()) app->SetCurrentDate(d);
  m_axis.SetCurrentDate(d);
  m_dayPage->SetCurrentDate(d);
  Redraw();
}

void CPlanMDIFrame::SetDrawMode(int mode) {
  // Only the low 16 bits count as the mode. The scroll position goes back to 0 before the layout,
  // because the new mode may show a different number of rows.
  m_drawMode = mode & 0xFFFF;
  m_firstRow = 0;
  DoLayout();
  m_planPage->SetRows(0, m_layout.rowHeight);
  PlaceChildren();
  m_dayPage->SetDrawMode(m_drawMode);
  OnRange();
  Redraw();
  if (m_owner) m_owner->PlanCommandsChanged();
}

// View 1 is set at once. Any other view first asks for a folder, which needs m_host, and the
// present view stays unless the dialog returns 1.
void CPlanMDIFrame::ChoosePlanView(int view) {
  if (view == 1) {
    SetPlanView(1, 0);
    return;
  }
  int32_t id = 0;
  CPlanPrintSelectDialog dialog(window());
  int result = 0;
  {
    // The inner block ends the bracket as soon as the dialog closes, before SetPlanView begins to
    // read.
    CModalBracket bracket(*m_host, this);
    result = dialog.Select(m_db, m_obj, this, 2, &id, 1, m_secretMode);
  }
  if (result == 1) SetPlanView(2, dialog.ChosenFolder());
}

// View 1 has no folder and 10 rows; other views have 11 rows and the folder given. Layout and rows
// are settled before the read, so the records are placed in the new arrangement. This read runs
// directly, not through the stages of Reload.
void CPlanMDIFrame::SetPlanView(int view, int32_t folder) {
  m_planView = view;
  m_planFolder = view == 1 ? 0 : folder;
  m_rowCount = view == 1 ? 10 : 11;
  m_firstRow = 0;
  DoLayout();
  m_planPage->SetRows(0, m_layout.rowHeight);
  m_planPage->SetPlanView(view, m_planFolder);
  PlaceChildren();
  m_planPage->Reload(view, m_planFolder, m_db);
  OnRange();
  Redraw();
  if (m_owner) m_owner->PlanCommandsChanged();
}

void CPlanMDIFrame::SaveSettings() {
  if (!m_settingsRead) return;
  // In window mode 2 the stored axis is left as it was; the view, folder and draw mode are still
  // written.
  if (m_windowMode != 2) m_axis.Store(*m_obj, m_db);
  m_obj->EstFileWriteLong(m_db, kPlanningSection, "modePlanView", m_planView);
  m_obj->EstFileWriteLong(m_db, kPlanningSection, "fukuroID", m_planFolder);
  m_obj->EstFileWriteLong(m_db, kPlanningSection, "planDrawMode", m_drawMode);
}

// ---- requests of the pages

bool CPlanMDIFrame::NewRecord(int32_t folder, const CPIMTime& start, const CPIMTime& end, int32_t parent,
                              int createFlag) {
  if (!m_host) return false;
  const planer::CNewRecordProps p = planer::NewRecordProps(folder, start, end, parent, createFlag);
  m_host->SetStartDate(static_cast<int32_t>(p.startDate));
  m_host->SetEndDate(static_cast<int32_t>(p.endDate));
  if (p.times) {
    m_host->SetStartTime(0);
    m_host->SetEndTime(0);
  }
  if (p.createFlag) m_host->SetCreateFlag(static_cast<int16_t>(p.createValue));
  if (p.parent) m_host->SetParentRecord(p.parentId);
  return m_host->AskNewRecordWindow(m_db, p.kind) != 2;
}

bool CPlanMDIFrame::OpenRecord(int kind, const CSelectTips& ids) {
  if (!m_host) return false;
  // A record another program removed is told here and leaves the pages; no
  // window is asked for it (one would start empty, or the host would say in
  // a second box that none could be opened).
  const CSelectTips stored = RecordsToOpenOrTell(*m_host, this, *m_obj, m_db, 0, ids, 771, 2);
  if (stored.IsEmpty()) return false;
  // Cleared so that dates and times set by an earlier NewRecord do not reach a window that opens
  // an existing record.
  m_host->SetStartDate(0);
  m_host->SetEndDate(0);
  m_host->SetStartTime(0);
  m_host->SetEndTime(0);
  // The host gets the address of a local list, which is valid only until this call returns.
  return m_host->AskOpenWindow(m_db, kind, reinterpret_cast<intptr_t>(&stored)) != 2;
}

// The pane changes its own day first, then tells the owner and last the host, so both find the new
// day already current here.
void CPlanMDIFrame::DayPicked(const CPIMTime& day) {
  SetCurrentDate(day);
  if (m_owner) m_owner->PlanDatePicked(windowrange::DayStart(day));
  if (m_host) m_host->SelectDate(day.GetYear(), day.GetMonth(), day.GetDay());
}

// With an owner the notice only goes up; without one the pages get it straight away.
void CPlanMDIFrame::RecordsMoved(int32_t folder, const CSelectTips* ids) {
  if (m_owner) {
    m_owner->PlanRecordsMoved(folder, ids);
  } else {
    RecordsMovedToPages(folder, ids);
  }
}

// MovedRoute decides which pages are concerned. A null or empty list counts as having no ids, and
// folder 0 always passes a null list on.
void CPlanMDIFrame::RecordsMovedToPages(int32_t folder, const CSelectTips* ids) {
  const int route = planer::MovedRoute(folder, ids && ids->GetSize() > 0, m_planView, m_planFolder);
  if (route & planer::kPlanPage) m_planPage->RecordsMoved(folder, folder == 0 ? nullptr : ids);
  if (route & planer::kDayPage) m_dayPage->OnRedated(folder, folder == 0 ? nullptr : ids);
  if (route & planer::kPeriodPage) m_periodPage->RecordsMoved(folder, folder == 0 ? nullptr : ids);
  if (route & planer::kRedraw) Redraw();
}

void CPlanMDIFrame::ItemDragStarted(bool horizontal, bool vertical, int kind) {
  // Every press in a page starts here: the pane becomes the active one.
  if (m_owner) m_owner->PlanPaneActivated();
  const int before = m_gesture.Redraws();
  m_gesture.ItemDragStart(horizontal, vertical, kind);
  AfterGesture(before);
}

void CPlanMDIFrame::ItemDragCancelled() {
  const int before = m_gesture.Redraws();
  m_gesture.ItemDragCancel();
  AfterGesture(before);
}

// ---- gestures

CPIMAxisGesture::Area CPlanMDIFrame::AreaAt(const QPoint& at) const {
  if (m_layout.grip.contains(at)) return CPIMAxisGesture::kGrip;
  if (m_layout.ruler.contains(at)) return CPIMAxisGesture::kRuler;
  if (m_layout.pointer.contains(at)) return CPIMAxisGesture::kPointer;
  return CPIMAxisGesture::kOutside;
}

int CPlanMDIFrame::HeldButtons(Qt::MouseButtons buttons) const {
  int held = 0;
  if (buttons & Qt::LeftButton) held |= CPIMAxisGesture::kLeft;
  if (buttons & Qt::RightButton) held |= CPIMAxisGesture::kRight;
  if (buttons & Qt::MiddleButton) held |= CPIMAxisGesture::kMiddle;
  return held;
}

bool CPlanMDIFrame::AxisTicking() const { return m_timer && m_timer->isActive(); }

// Brings timer, cursor and rows in line with the gesture after each input. A count that went from
// 7 to 8 leads to one repaint, an unchanged one to none. SetFirstRow repaints by itself, hence the
// early return.
void CPlanMDIFrame::AfterGesture(int redrawsBefore) {
  if (m_gesture.TimerOn() && !m_timer->isActive()) m_timer->start();
  if (!m_gesture.TimerOn() && m_timer->isActive()) m_timer->stop();
  setCursor(m_gesture.Cursor() ? PlanningCursor(m_gesture.Cursor()) : QCursor(Qt::ArrowCursor));
  if (m_gesture.FirstRow() != m_firstRow) {
    SetFirstRow(m_gesture.FirstRow());
    return;
  }
  if (m_gesture.Redraws() != redrawsBefore) Redraw();
}

// Buttons other than right and middle, extra side buttons included, count as the left one.
static CPIMAxisGesture::Button ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return CPIMAxisGesture::kRight;
  if (b == Qt::MiddleButton) return CPIMAxisGesture::kMiddle;
  return CPIMAxisGesture::kLeft;
}

void CPlanMDIFrame::mousePressEvent(QMouseEvent* event) {
  if (m_owner) m_owner->PlanPaneActivated();
  const QPoint at = event->position().toPoint();
  const int before = m_gesture.Redraws();
  m_gesture.Press(ButtonOf(event->button()), at.x(), at.y(), AreaAt(at), HeldButtons(event->buttons()),
                  (event->modifiers() & Qt::ControlModifier) != 0);
  AfterGesture(before);
}

void CPlanMDIFrame::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int before = m_gesture.Redraws();
  m_gesture.Release(ButtonOf(event->button()), at.x(), at.y(), AreaAt(at), HeldButtons(event->buttons()));
  AfterGesture(before);
}

void CPlanMDIFrame::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const int before = m_gesture.Redraws();
  m_gesture.Move(at.x(), at.y(), HeldButtons(event->buttons()));
  AfterGesture(before);
}

void CPlanMDIFrame::wheelEvent(QWheelEvent* event) {
  const int before = m_gesture.Redraws();
  // The modifiers must be exactly Ctrl: Ctrl with Shift counts as a plain wheel turn, whereas a
  // mouse press accepts Ctrl in any combination.
  m_gesture.Wheel(event->angleDelta().y(), event->modifiers() == Qt::ControlModifier);
  AfterGesture(before);
}

void CPlanMDIFrame::keyPressEvent(QKeyEvent* event) {
  const int before = m_gesture.Redraws();
  if (event->key() == Qt::Key_Control) {
    // A held key repeats its press; only the first one may start the Ctrl gesture.
    if (!event->isAutoRepeat()) {
      const QPoint at = mapFromGlobal(QCursor::pos());
      m_gesture.CtrlDown(at.x(), m_layout.pointer.contains(at));
    }
  } else {
    m_gesture.OtherKeyDown();
  }
  AfterGesture(before);
}

void CPlanMDIFrame::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Control || event->isAutoRepeat()) return;
  const int before = m_gesture.Redraws();
  m_gesture.CtrlUp();
  AfterGesture(before);
}

void CPlanMDIFrame::focusInEvent(QFocusEvent*) {
  if (m_owner) m_owner->PlanPaneActivated();
}

void CPlanMDIFrame::focusOutEvent(QFocusEvent*) {
  const int before = m_gesture.Redraws();
  // Once the focus is gone, the release of a held key may go to another window, so the gesture is
  // told here.
  m_gesture.FocusLost();
  AfterGesture(before);
}

// Covers the whole tree below a widget and passes over objects that are not widgets, such as the
// timer. Installing the same filter twice does no harm, as Qt keeps it once.
void CPlanMDIFrame::WatchPresses(QObject* object) {
  if (!object->isWidgetType()) return;
  object->installEventFilter(this);
  for (QObject* child : object->children()) WatchPresses(child);
}

bool CPlanMDIFrame::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && m_owner) {
    m_owner->PlanPaneActivated();
  } else if (type == QEvent::ChildAdded) {
    // A child just added may still be under construction. Its own later children are caught too,
    // because the filter now sits on it.
    WatchPresses(static_cast<QChildEvent*>(event)->child());
  }
  return QWidget::eventFilter(watched, event);
}

// ---- painting

void CPlanMDIFrame::UpdateTitle() {
  m_title = RangeTitle(QStringLiteral("長期の予定表示"), m_axis.DateScale(), m_axis.RangeStart(), m_axis.RangeEnd(),
                       m_firstWeekday);
  setWindowTitle(m_title);
  if (m_caption) m_caption->setText(m_title);
}

// Rebuilds title, buffer and month drawing in full; paintEvent then only copies the buffer. Before
// the pages exist it does nothing.
void CPlanMDIFrame::Redraw() {
  if (!m_planPage) return;
  UpdateTitle();
  PaintBuffer();
  m_dayPage->DrawMonths();
  update();
}

void CPlanMDIFrame::PaintBuffer() {
  const QSize size(std::max(1, width()), std::max(1, height()));
  // The pixmap is made anew only for a new size, and is at least 1 x 1 so that a painter can open
  // on it.
  if (m_buffer.size() != size) m_buffer = QPixmap(size);
  m_buffer.fill(Face());
  QPainter p(&m_buffer);
  p.setFont(AppFont(1));
  PaintGrid(p);
  PaintLabels(p);
}

void CPlanMDIFrame::PaintGrid(QPainter& p) {
  const planer::CPlanPaneLayout& l = m_layout;
  const int top = l.ruler.top();
  // QRect's bottom is the last row inside, so one is added to get the edge below it.
  const int bottom = l.pointer.bottom() + 1;
  auto hline = [&](int y, const QColor& c) {
    p.setPen(c);
    p.drawLine(l.pageLeft, y, l.pageRight - 1, y);
  };
  hline(l.planPage.top(), Light());
  hline(top, Light());
  hline(l.periodPage.top(), Light());
  hline(l.dayPage.top(), Light());
  for (int y = l.planPage.top() + l.rowHeight / 2; y < l.planPage.bottom() && m_drawMode != 103; y += l.rowHeight)
    hline(y, Light());
  hline(l.planPage.bottom(), Shadow());
  hline(l.ruler.bottom(), Shadow());
  hline(l.periodPage.bottom(), Shadow());
  hline(l.dayPage.bottom(), Shadow());

  p.save();
  p.setClipRect(QRect(QPoint(l.pageLeft, 0), QPoint(l.pageRight - 1, bottom)));
  const int base = m_axis.BaseWidth();
  const CPIMTime start = windowrange::DayStart(m_axis.RangeStart()), end = windowrange::DayStart(m_axis.RangeEnd());
  if (base > 0 && m_axis.DayCells()) {
    const bool week = m_axis.DateScale() == CPIMDateAxis::kWeek;
    int year = 0, month = 0;
    uint32_t holidays = 0;
    int k = 0;
    // Day k starts at page left + offset + k x width: with 40, -5 and 20, day 3 stands at 95. The
    // clip cuts cells that reach past the page, and 800 bounds the loop.
    for (CPIMTime d = start; !(d > end) && k < 800; d = d.CalculateDate(1), ++k) {
      const int x = l.pageLeft + m_axis.StartOffset() + k * base;
      const bool weekStart = d.GetDayOfWeek() == m_firstWeekday;
      if (!week) {
        p.setPen(Light());
        p.drawLine(x, top, x, bottom - 1);
        p.setPen(Shadow());
        p.drawLine(x + base - 1, top, x + base - 1, bottom - 1);
      } else if (d.GetDay() == 1) {
        // A month starts: solid edges over the whole band.
        p.setPen(Light());
        p.drawLine(x, top, x, bottom - 1);
        p.setPen(Shadow());
        p.drawLine(x - 1, top, x - 1, bottom - 1);
      } else if (weekStart) {
        // A week starts: dotted edges, one pixel on, one off.
        p.setPen(QPen(Light(), 1, Qt::DotLine));
        p.drawLine(x, top + 1, x, bottom - 2);
        p.setPen(QPen(Shadow(), 1, Qt::DotLine));
        p.drawLine(x - 1, top + 1, x - 1, bottom - 2);
      } else {
        p.setPen(QColor(128, 128, 128));
        p.drawLine(x, l.dayPage.top(), x, l.dayPage.bottom());
      }
      // The holiday bits are fetched once per month, not per day; year 0 forces the first fetch.
      // Bit 0 is the 1st, so the 15th tests bit 14.
      if (d.GetYear() != year || d.GetMonth() != month) {
        year = d.GetYear();
        month = d.GetMonth();
        holidays = GetHolidayOfMonthBit(m_db, m_obj, year, month);
      }
      const bool holiday = (holidays >> (d.GetDay() - 1)) & 1u;
      // Holidays take their colour only in gesture mode 0 and with an application object;
      // otherwise the figures are black.
      const QColor colour =
          m_gesture.Mode() == 0 && holiday && GetPartsApp() ? ToQColor(GetPartsApp()->GetHolidayColor()) : Qt::black;
      p.setPen(colour);
      const QString label = week ? QString::number(d.GetDay())
                                 : QStringLiteral("%1(%2)").arg(d.GetDay()).arg(FromCp932(d.Format("%PIMDAYOFWEEK")));
      p.drawText(QRect(x + 2, l.ruler.top() + 2, base - 4, l.ruler.height() - 4), Qt::AlignCenter | Qt::TextSingleLine,
                 label);
      // The current day looks pressed in: dark on the left and top, light on the right and bottom,
      // over the lines drawn before.
      if (d == m_axis.CurrentDate()) {
        p.setPen(Shadow());
        p.drawLine(x, top, x, bottom - 1);
        p.drawLine(x, top, x + base - 1, top);
        p.setPen(Light());
        p.drawLine(x + base - 1, top, x + base - 1, bottom - 1);
        p.drawLine(x, bottom - 2, x + base - 1, bottom - 2);
      }
    }
  } else if (base > 0) {
    int k = 0;
    // The walk begins at the first of the month, so each step is one whole month and one cell of
    // equal width.
    for (CPIMTime m = CPIMDateAxis::FirstOfMonth(start); !(m > end) && k < 400; m = m.CalculateMonth(1), ++k) {
      const int x = l.pageLeft + m_axis.StartOffset() + k * base;
      p.setPen(Light());
      p.drawLine(x, top, x, bottom - 1);
      p.setPen(Shadow());
      p.drawLine(x + base - 1, top, x + base - 1, bottom - 1);
    }
  }
  p.restore();

  // The month bar in the grip's place: one coloured cell per month shown.
  p.save();
  p.setClipRect(l.grip);
  CPIMDC dc(&p);
  if (base > 0) {
    int x = l.pageLeft + m_axis.StartOffset();
    CPIMTime m = start;
    for (int k = 0; !(m > end) && k < 400; ++k) {
      int w = base;
      // With day cells a month is as wide as its days in range. From 20 January to 10 March at 10
      // pixels a day, January gets 120 and March 100. Without them every month is one cell.
      if (m_axis.DayCells()) {
        const CPIMTime last(m.GetYear(), m.GetMonth(), CPIMTime::GetDaysInMonth(m.GetYear(), m.GetMonth()), 0, 0, 0);
        const CPIMTime to = last > end ? end : last;
        w = (to.GetDay() - m.GetDay() + 1) * base;
      }
      const QRect cell = QRect(x, l.grip.top(), w, l.grip.height()).intersected(l.grip);
      const COLORREF colour = GetPartsApp() ? GetPartsApp()->GetMonthColor(m.GetMonth()) : RGB(192, 192, 192);
      // The width tested is the visible part, so a month cut at the edge to under 33 pixels keeps
      // its colour but loses its name.
      if (!cell.isEmpty())
        dc.DrawTitleRect(colour, cell, cell.width() < 33 ? std::string() : Utf8ToCp932(kMonthNames[m.GetMonth() - 1]),
                         DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, 1);
      x += w;
      // Going through the first of the month makes the next cell start on day 1; only the first
      // cell can begin in mid-month.
      m = CPIMDateAxis::FirstOfMonth(m).CalculateMonth(1);
    }
  }
  p.restore();
}

void CPlanMDIFrame::PaintLabels(QPainter& p) {
  const planer::CPlanPaneLayout& l = m_layout;
  CPIMDC dc(&p);
  const UINT format = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX;
  dc.DrawTitleRect(l.corner, std::string(), format, 1);
  dc.DrawTitleRect(l.rulerRight, std::string(), format, 1);
  dc.DrawTitleRect(l.lowerRight, std::string(), format, 1);
  p.save();
  p.setFont(AppFont(4));
  // The labels stand letter under letter: centred, several lines.
  if (l.planLabels.height() > 0)
    dc.DrawTitleRect(l.planLabels, Utf8ToCp932(m_planView == 2 ? "詳\n細\nプ\nラ\nン" : "プ\nラ\nン"), DT_CENTER, 1);
  if (l.lowerLabels.height() > 0) dc.DrawTitleRect(l.lowerLabels, Utf8ToCp932("ス\nケ\nジ\nュ\n丨\nル"), DT_CENTER, 1);
  p.restore();
  if (m_drawMode == 103 || l.rowHeight <= 0) return;
  p.save();
  p.setFont(AppFont(5));
  p.setPen(Qt::black);
  const int rows = l.planLabels.height() / l.rowHeight;
  for (int k = 1; k <= rows; ++k) {
    // In view 2 the top row has no number and counting starts below it: with first row 3, the
    // second row shows 4, while in view 1 it shows 5.
    if (m_planView == 2 && k == 1) continue;
    const int number = m_planView == 2 ? k - 1 + m_firstRow : k + m_firstRow;
    const int y = l.planLabels.top() + (k - 1) * l.rowHeight;
    // The number sits in the upper half of its row, above the line PaintGrid draws through the
    // middle.
    p.drawText(QRect(l.planLabels.right() - 12, y, 10, l.rowHeight / 2), Qt::AlignHCenter | Qt::AlignBottom,
               QStringLiteral("%1").arg(number, 2));
  }
  p.restore();
}

void CPlanMDIFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Until the first Redraw there is no buffer, and the pane shows its plain face colour.
  if (m_buffer.isNull()) {
    p.fillRect(rect(), Face());
    return;
  }
  p.drawPixmap(0, 0, m_buffer);
  // The red anchor line goes straight onto the widget, not into the buffer, so it vanishes with
  // the next repaint once the mode has ended.
  if (m_gesture.Mode() == 1 || m_gesture.Mode() == 4) {
    p.setPen(QColor(255, 0, 0));
    const int x = m_layout.pageLeft + m_axis.AnchorX();
    p.drawLine(x, m_layout.pointer.top(), x, m_layout.pointer.bottom());
  }
}
