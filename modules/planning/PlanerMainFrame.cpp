/*
 * Runs the planning window: a plan pane above a picture pane in a splitter, both reading through
 * the frame's one database object. Init builds everything in a fixed order, and after it control
 * comes in as menu commands, host notices and calls from the panes, which the frame passes to the
 * other pane where the two must agree. The numbers in m_layout decide where the split stands; the
 * splitter is set from them and reports back just the moves made by hand. Closing, from the window
 * or the menu, goes through CloseFrame.
 */
#include "PlanerMainFrame.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "ChooseDatabase.h"
#include "CodePage.h"
#include "DatabaseTitle.h"
#include "DaySendTable.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMToolBar.h"
#include "PIMDC.h"
#include "PIMPrintScreen.h"
#include "PlanPrintSelectDialog.h"
#include "PlanerCommands.h"
#include "PlanerData.h"
#include "PlanerMenus.h"
#include "PlanerRules.h"
#include "QuenbyApp.h"
#include "RecordSend.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "ViewMDIFrame.h"
#include "WindowClosing.h"
#include "WindowConvert.h"
#include "WindowMessages.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMenuBar>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int32_t kNotifyMask = 0xA17D;
constexpr const char* kMainSection = "MainFrame";

// Qt keeps override cursors on a stack and a restore takes off the top one, so each set needs
// exactly one restore; the destructor gives it on every way out of a block.
struct CWaitCursor {
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// The day that new records, prints and sends start from: the application's current date, or today
// by the clock when it has none. Today is then stored in the application, so that later callers
// find the same day. The time of day is cut off in both cases.
CPIMTime CurrentDay() {
  CQuenbyApp* app = GetPartsApp();
  CPIMTime day;
  if (!app || !app->GetCurrentDate(&day)) {
    const CPIMTime now = CPIMTime::GetTickCount();
    day = CPIMTime(now.GetYear(), now.GetMonth(), now.GetDay(), 0, 0, 0);
    if (app) app->SetCurrentDate(day);
  }
  return CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
}

}  // namespace

CMainFrame::CMainFrame() : CCommandFrame(QSize(300, 200)), m_obj(std::make_unique<CULDAObj>()) {
  setWindowTitle(QStringLiteral("時系列"));
  SetDefaultFrameSize(QSize(600, 300));
  // Qt must not delete the frame by itself on a close, since closing runs through CloseFrame and
  // its own order of steps.
  setAttribute(Qt::WA_DeleteOnClose, false);
}

// The registration scope hands the notices back as the frame goes.
CMainFrame::~CMainFrame() {
  // The panes are deleted after the database object (they are children, it a member): a read of theirs that
  // spans turns, holding a folder of it open, ends first.
  if (m_plan) m_plan->StopLoading();
}

int CMainFrame::CaptionHeight() const { return CPlanMDIFrame::kCaption; }

// Builds the window once. False leaves it half built, and NewPlanerFrame then deletes it, so
// nothing here undoes the earlier steps.
bool CMainFrame::Init() {
  if (!m_obj->Init(this)) return false;
  m_central = new QWidget(this);
  setCentralWidget(m_central);
  m_ostra = new COstra;
  if (!m_ostra->CreateForWindow(m_central, 101, WindowKind_Planning, this, kNotifyMask, &m_db)) return false;
  m_ostra->SetEventSink(this);
  // The host call above is given m_db and may leave it at 0; the default database then takes its
  // place. The notices, settings, title and panes below all use m_db, so it has to be settled
  // here.
  if (m_db == 0) m_obj->GetDefaultDBID(&m_db);

  for (int32_t folder : {FUKURO_PLAN, FUKURO_DETAILPLAN, FUKURO_MILESTONE, FUKURO_SCHEDULE, FUKURO_ANNIVERSARY,
                         FUKURO_CALENDAREXTRA, FUKURO_DOCUMENT})
    m_advise.Add(m_db, folder, 0);
  m_advise.SetObj(m_obj.get());
  m_advise.Register();

  // -1 stands for never stored: Start answers such a mode with mode 1 and the first-layout reset,
  // and passes over such a ratio.
  int32_t mode = -1, ratio = -1, iconMode = 3;
  m_obj->EstFileReadLong(m_db, kMainSection, "windowMode", -1, &mode);
  m_obj->EstFileReadLong(m_db, kMainSection, "MainFrameHeightRatio", -1, &ratio);
  m_obj->EstFileReadLong(m_db, "PlanningFrame", "iconMode", 3, &iconMode);
  // A stored icon mode outside 1..4, such as 7, becomes 3.
  m_iconMode = iconMode >= 1 && iconMode <= 4 ? iconMode : 3;
  SetTitle();

  LoadMenuBars(PlanMenuBar(), PictureMenuBar());
  LoadToolBar(PlanerToolBar());
  for (UINT id : {PlanerCmd_ModePlans, PlanerCmd_ModePictures, PlanerCmd_ModeBoth, PlanerCmd_PlanCalendar})
    if (QToolButton* button = ToolBar()->GetButton(id))
      if (QAction* action = button->defaultAction()) action->setIcon(PlanerToolIcon(id));
  DockToolBarLeft();
  AddAccelerator(QKeySequence(Qt::Key_F5), PlanerCmd_PlanRefresh);
  AddAccelerator(QKeySequence(Qt::Key_F1), PlanerCmd_HelpKey);
  SetCommandHandler([this](UINT id) { OnCommand(id); });

  // The frame gets its place before the panes are made, because their first sizes are taken from
  // its width and height below.
  m_ostra->PlaceFrame(this, DefaultFrameSize(), MinimumFrameSize());

  auto* box = new QVBoxLayout(m_central);
  box->setContentsMargins(0, 0, 0, 0);
  m_splitter = new QSplitter(Qt::Vertical, m_central);
  m_splitter->setObjectName(QStringLiteral("panes"));
  m_splitter->setChildrenCollapsible(false);
  box->addWidget(m_splitter);
  // The panes need a mode before m_layout.Start has run, so the same rule is applied here:
  // anything but 1, 2 or 3 becomes 1.
  const int startMode = mode == 1 || mode == 2 || mode == 3 ? mode : 1;
  m_plan = new CPlanMDIFrame(m_obj.get(), m_ostra, m_db, startMode, this, m_splitter);
  m_picture = new CViewMDIFrame(*this, m_splitter);
  m_picture->setObjectName(QStringLiteral("PIMViewFrame"));
  m_splitter->addWidget(m_plan);
  m_splitter->addWidget(m_picture);
  // The menu bar takes its part of the height. The floor of 100 gives each pane at least 50 to be
  // created with, even in a very small frame.
  const int area = std::max(100, height() - menuBar()->sizeHint().height());
  m_plan->resize(width(), area / 2);
  m_picture->resize(width(), area / 2);
  if (!m_picture->CreatePane(m_obj.get(), startMode)) return false;
  if (!m_plan->CreatePane()) return false;
  m_splitter->installEventFilter(this);
  connect(m_splitter, &QSplitter::splitterMoved, this, [this](int pos, int) {
    // A move that comes while ApplyLayout is at work is not the user's; taking it would write the
    // clamped pixel position back over the kept split.
    if (!m_applying) m_layout.MoveSplit(pos);
  });

  // Start turns the stored ratio into a position by the tiled heights, so Tile goes first: an area
  // of 400 and a ratio of 25 put the split at 100.
  m_layout.Tile(area / 2, area);
  m_layout.Start(mode, ratio);
  // The plan pane starts as the active one unless the picture pane stands alone. Menu bar 0
  // belongs to the plan pane and 1 to the picture pane, in the order LoadMenuBars was given them.
  m_planActive = m_layout.Mode() != 2;
  ShowMenuBar(m_planActive ? 0 : 1);
  m_plan->SetWindowMode(m_layout.Mode());
  m_picture->SetWindowMode(m_layout.Mode());
  ApplyLayout();
  // The state callback comes last, since it asks the layout and both panes for their present
  // modes.
  SetCommandState([this](UINT id, bool* enabled, bool* checked) { return CommandState(id, enabled, checked); });
  return true;
}

void CMainFrame::SetTitle() {
  std::string name;
  CPIMDC::DrawTitlebarDb(this, *m_obj, m_db);
  // A name that cannot be read leaves the earlier title standing.
  if (m_obj->GetDBName(m_db, name)) setWindowTitle(DatabaseWindowTitle(QStringLiteral("時系列表示"), FromCp932(name)));
}

// ---- layout

void CMainFrame::ApplyLayout() {
  if (!m_splitter) return;
  // The flag covers the whole change: showing or hiding a pane and setting sizes can bring resize
  // events back here, and PaneAreaResized and the splitter's move handler both stand aside while
  // it is set.
  m_applying = true;
  const int mode = m_layout.Mode();
  m_picture->SetMainFrameMoving(true);
  m_plan->setVisible(mode != 2);
  m_picture->setVisible(mode != 1);
  m_picture->SetSolePane(mode == 2 ? 1 : 2);
  if (mode == 3) {
    // The handle's own height belongs to neither pane. With a splitter of 405, a handle of 5 and a
    // split of 120, the panes get 120 and 280; the clamp leaves at least one pixel for each when
    // there is room.
    const int total = std::max(1, m_splitter->height() - m_splitter->handleWidth());
    const int split = std::clamp(m_layout.Split(), 1, std::max(1, total - 1));
    m_splitter->setSizes({split, total - split});
  }
  m_picture->SetMainFrameMoving(false);
  m_applying = false;
}

// Runs on each resize of the splitter and after a mode change. The layout works out the new spans
// first, the panes are told their height next, and the widgets are moved last.
void CMainFrame::PaneAreaResized() {
  if (!m_splitter || m_applying) return;
  const int height = m_layout.Resize(m_splitter->height(), CaptionHeight());
  m_plan->SetPaneHeight(height);
  m_picture->SetPaneHeight(height);
  ApplyLayout();
  // True once, after the first resize of a window that had no stored mode. The date scales are
  // reset here because the panes have their heights by now.
  if (m_layout.TakeFirstLayout()) {
    m_plan->ResetDateScale();
    m_picture->ResetDateScale();
  }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* e) {
  // The event is only watched: the base class still decides whether it goes on to the splitter.
  if (watched == m_splitter && e->type() == QEvent::Resize) PaneAreaResized();
  return CCommandFrame::eventFilter(watched, e);
}

void CMainFrame::changeEvent(QEvent* e) {
  if (e->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(e);
    // windowState is already the new state and oldState the one before. From the minimize on, the
    // layout refuses resizes, so the small sizes of a minimized window cannot spoil the split; the
    // restore lifts that and brings the saved spans back.
    if (windowState() & Qt::WindowMinimized) {
      m_layout.Minimized();
    } else if (change->oldState() & Qt::WindowMinimized) {
      m_layout.Restored();
    }
  }
  CCommandFrame::changeEvent(e);
}

// Makes one pane the active one: its menu bar is shown and the command states are asked again.
// This does not show or hide a pane, which is the work of SwitchMode.
void CMainFrame::ActivatePlan(bool plan) {
  m_planActive = plan;
  ShowMenuBar(plan ? 0 : 1);
  UpdateCommands();
}

void CMainFrame::PlanPaneActivated() {
  // The test keeps a repeated activation of the same pane from changing the menu bar and the
  // command states each time.
  if (!m_planActive) ActivatePlan(true);
}

// Shows the panes of another mode. The panes hear of the mode before the database is opened, so a
// failed open has to tell them the old one again; m_layout changes only once the open has
// succeeded.
void CMainFrame::SwitchMode(int mode) {
  const int from = m_layout.Mode();
  if (mode == from || mode < 1 || mode > 3) return;
  // A mode with one pane makes that pane active; mode 3 keeps whichever was active before.
  ActivatePlan(mode == 1 ? true : mode == 2 ? false : m_planActive);
  m_plan->SetWindowMode(mode);
  m_picture->SetWindowMode(mode);
  // The pane coming back missed its notices: it reads again, inside one open
  // of the database (a failed open leaves the mode as it was).
  const bool reloadPlan = from == 2;
  const bool reloadPicture = from == 1;
  const int32_t status = m_obj->Open(m_db);
  if (status != KIT_OK) {
    m_plan->SetWindowMode(from);
    m_picture->SetWindowMode(from);
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).UldaErrMsgDisp(status, 758, 0);
    return;
  }
  m_layout.Switch(mode);
  ApplyLayout();
  // The layout has a new mode but spans from the last resize, so they are worked out again for the
  // present height and both panes are told it.
  PaneAreaResized();
  // Shown first, then read: a pane reads for the size it is shown at.
  if (reloadPlan) m_plan->Reload();
  if (reloadPicture) m_picture->Reload();
  // Matches the Open above. Any new way out between the two has to close the database as well.
  m_obj->Close(m_db);
  UpdateCommands();
}

// ---- notices and events

bool CMainFrame::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    const int message = static_cast<int>(m->message());
    if (message == WM_ON_ADVISEDATA) {
      const auto kind = static_cast<int32_t>(m->wParam());
      CAdviseDataGuard guard(*m_obj, kind);
      OnAdviseData(kind, reinterpret_cast<const CTipIDList*>(m->lParam()));
      return true;
    }
    if (message == WM_ON_ADVISEDBNAME || message == WM_ON_ADVISEDBCOLOR) {
      SetTitle();
      return true;
    }
  }
  if (e->type() == QEvent::WindowActivate && m_ostra) {
    m_ostra->Activated();
    SetTitle();
  }
  return CCommandFrame::event(e);
}

// Sorts a notice by pane. A pane that listens either reads everything again or takes the named
// records, not both. Holidays go to both panes in any mode, since each draws dates.
void CMainFrame::OnAdviseData(int32_t kind, const CTipIDList* list) {
  planer::CNoticeSplit split;
  planer::SplitNotices(list, &split);
  // A pane that does not listen in the present mode loses the notice for good; SwitchMode makes up
  // for it by reading the pane again when it returns.
  const bool planListens = !split.plan.Empty() && planer::PlanPaneListens(m_layout.Mode());
  const bool pictureListens = !split.documents.Empty() && planer::PicturePaneListens(m_layout.Mode());
  // Records the notice does not name may be gone: the pane reads them all.
  ReloadPanes(planListens && split.planWhole, pictureListens && split.documentsWhole);
  if (planListens && !split.planWhole) m_plan->OnRecordsChanged(kind, split.plan.List());
  if (pictureListens && !split.documentsWhole) m_picture->OnRecordsChanged(kind, split.documents.List());
  if (split.holidays) {
    m_plan->OnHolidayChange();
    m_picture->OnHolidayChange();
  }
}

QWidget* CMainFrame::PicturePlace() const { return m_picture; }

// The picture pane takes over the axis of the plan pane, and PictureAxisMoved does the same the
// other way, so that both show the same dates.
void CMainFrame::PlanScaleChanged(const CPIMAxisRecord& record) { m_picture->SyncDateScale(record); }

void CMainFrame::PlanDatePicked(const CPIMTime& day) {
  m_picture->GoToDate(day.GetYear(), day.GetMonth(), day.GetDay(), 101);
}

// Passes a change of dates to the pane that has to follow it. MovedRelay chooses by the folder and
// the mode and may name neither pane, in which case nothing happens. DocumentsRedated comes
// through here too.
void CMainFrame::PlanRecordsMoved(int32_t folder, const CSelectTips* ids) {
  const planer::EPane pane = planer::MovedRelay(folder, m_layout.Mode());
  if (pane == planer::kPlanPane) m_plan->RecordsMovedToPages(folder, ids);
  if (pane == planer::kPicturePane) m_picture->OnRedated(folder, ids);
}

void CMainFrame::PicturePaneActivated() {
  if (m_planActive) ActivatePlan(false);
}

void CMainFrame::PictureAxisMoved(const CPIMAxisRecord& axis) { m_plan->SyncDateScale(axis); }

void CMainFrame::PictureDayChosen(const CPIMTime& day) { m_plan->SetCurrentDate(day); }

void CMainFrame::DocumentsRedated(int32_t folder, const CSelectTips& ids) { PlanRecordsMoved(folder, &ids); }

// The picture pane reports its icon mode here, so that the check mark in the menus moves along
// with it.
void CMainFrame::PictureIconModeChanged(int mode) {
  m_iconMode = mode;
  UpdateCommands();
}

void CMainFrame::OnTimeModeChange() {
  CQuenbyApp* app = GetPartsApp();
  // Without an application object the time mode is taken as 1.
  m_plan->SetTimeMode(app ? app->GetTimeMode() : 1);
  m_plan->Redraw();
}

void CMainFrame::OnStartDayChange() {
  m_plan->OnStartDayChange();
  m_picture->OnStartDayChange();
}

void CMainFrame::OnHolidayChange() {
  m_plan->OnHolidayChange();
  m_picture->OnHolidayChange();
}

void CMainFrame::OnDateChange(int32_t year, int32_t month, int32_t day, int32_t mode) {
  m_plan->GoToDate(year, month, day, mode);
  m_picture->GoToDate(year, month, day, mode);
}

void CMainFrame::OnDateRangeChange(int32_t y1, int32_t m1, int32_t d1, int32_t y2, int32_t m2, int32_t d2) {
  m_plan->ShowDateRange(y1, m1, d1, y2, m2, d2);
  m_picture->ShowDateRange(y1, m1, d1, y2, m2, d2);
}

void CMainFrame::OnSecretModeChange() { m_plan->OnSecretModeChange(); }

void CMainFrame::OnUIChangeState(int32_t state) {
  if (state == 0) setEnabled(false);
  if (state == 1) setEnabled(true);
}

// ---- closing

void CMainFrame::closeEvent(QCloseEvent* e) {
  // Qt's own close is refused, as it would hide the window before the settings are written.
  // CloseFrame, which the close commands use too, does the whole work.
  e->ignore();
  CloseFrame();
}

void CMainFrame::CloseFrame() {
  // The frame is the window: its layout and its panes' settings are kept
  // before the host hears of the close, with the frame's size.
  CloseModuleWindow(m_closed, {.frame = this,
                               .host = m_ostra,
                               .tellHost =
                                   [this] {
                                     // Init reads these two values back by the same section and
                                     // names. Ratio may be -1 here, which Start later passes over.
                                     m_obj->EstFileWriteLong(m_db, kMainSection, "windowMode", m_layout.Mode());
                                     m_obj->EstFileWriteLong(m_db, kMainSection, "MainFrameHeightRatio",
                                                             m_layout.Ratio());
                                     if (m_plan) m_plan->SaveSettings();
                                     if (m_picture) m_picture->SaveSettings();
                                     if (m_ostra) m_ostra->CloseWindow(this, true);
                                   },
                               .registration = &m_advise});
}

// ---- commands

int CMainFrame::PictureIconMode() const { return m_picture ? m_picture->IconMode() : m_iconMode; }

// Answers how a command looks now, and true when the id is one this window knows. Each command
// starts enabled and unchecked, so the cases below set just what differs.
bool CMainFrame::CommandState(UINT id, bool* enabled, bool* checked) {
  *enabled = true;
  *checked = false;
  const int mode = m_layout.Mode();
  switch (id) {
    case PlanerCmd_ModePlans: *checked = mode == 1; return true;
    case PlanerCmd_ModePictures: *checked = mode == 2; return true;
    case PlanerCmd_ModeBoth:
    case PlanerCmd_PicBoth: *checked = mode == 3; return true;
    case PlanerCmd_PlansAndSchedules: *checked = m_plan && m_plan->DrawMode() == 101; return true;
    case PlanerCmd_PlansOnly: *checked = m_plan && m_plan->DrawMode() == 102; return true;
    case PlanerCmd_SchedulesOnly: *checked = m_plan && m_plan->DrawMode() == 103; return true;
    case PlanerCmd_AllPlansView:
    // With schedules alone on show (103) there is no plan view to choose, so both choices are
    // greyed.
    case PlanerCmd_DetailPlansView: *enabled = !m_plan || m_plan->DrawMode() != 103; return true;
    case PlanerCmd_IconLarge: *checked = PictureIconMode() == 4; return true;
    case PlanerCmd_IconMedium: *checked = PictureIconMode() == 3; return true;
    case PlanerCmd_IconSmall: *checked = PictureIconMode() == 2; return true;
    case PlanerCmd_IconList: *checked = PictureIconMode() == 1; return true;
    case PlanerCmd_PlanToolBar:
    case PlanerCmd_PicToolBar: *checked = m_toolBarShown; return true;
    // The suite's help file is not part of this system: no viewer to show it.
    case PlanerCmd_Help:
    case PlanerCmd_PicHelp:
    case PlanerCmd_HelpKey: *enabled = false; return true;
    default: break;
  }
  // SendKindOf gives 0 for a command that is no send, which then falls to the range test at the
  // end.
  const int kind = SendKindOf(id);
  if (kind != 0) {
    CQuenbyApp* app = GetPartsApp();
    if (!app) {
      *enabled = false;
      return true;
    }
    const SDaySendSettings settings = ReadDaySendSettings(*app);
    if (kind == 256) {
      // All plans go only to a target that takes them whole.
      *enabled = settings.lineInfo == 1 && settings.target == 3;
      // With lineInfo 1, targets 3, 5 and above are enabled while 4 stays grey; any other lineInfo
      // greys the command.
      if (settings.lineInfo == 1 && settings.target > 4) *enabled = true;
      return true;
    }
    const SDaySendEnabling e = DaySendEnabling(settings);
    // The low four bits choose the state: kind 0x23 gives 3, the state for one-day and period
    // records together.
    const EDaySendItem state = (kind & 0xF) == 1 ? e.oneDay : (kind & 0xF) == 2 ? e.period : e.both;
    *enabled = state != EDaySendItem::Greyed;
    return true;
  }
  // An id in this range without a case above is a known command that stays enabled; any other id
  // is left to the caller.
  return id >= 32771 && id <= 32883;
}

// The placement is cleared and a refusal (2) answered with box 2003 by the wrapper.
void CMainFrame::Ask(int method, int kind) {
  if (method == HostMethod_OpenWindow) m_ostra->AskOpenWindow(m_db, kind, 0);
  if (method == HostMethod_OpenListWindow) m_ostra->AskOpenListWindow(m_db, kind, 0);
}

void CMainFrame::OnCommand(UINT id) {
  if (PlanerCommandReadsRecords(id) && m_plan) {
    // The period strip's read, which holds a folder of the window's database object open with its search
    // set from turn to turn, is set aside while the command reads through the same object, and begun again
    // after it. The command may end with the window closed (a close that waited for its box): the pane has
    // gone with it, or is going.
    QPointer<CPlanMDIFrame> pane = m_plan;
    pane->HoldReads();
    RunCommand(id);
    // The pane pointer is tested first: it turns null when the pane is deleted, and as the frame
    // may then be gone too, m_closed must not be read.
    if (pane && !m_closed) pane->ReleaseReads();
    return;
  }
  RunCommand(id);
}

// Carries out one command. The two menu bars have ids of their own for the same action, and these
// share a case. An id without a case is tried as a send kind at the end.
void CMainFrame::RunCommand(UINT id) {
  switch (id) {
    case PlanerCmd_PlanOtherDatabase:
    case PlanerCmd_PicOtherDatabase: OtherDatabase(); return;
    case PlanerCmd_NewPlan: NewPlan(); return;
    case PlanerCmd_NewDetailPlan: NewUnderPlan(20); return;
    case PlanerCmd_NewMilestone: NewUnderPlan(19); return;
    case PlanerCmd_NewDaySchedule: NewSchedule(false); return;
    case PlanerCmd_NewPeriodSchedule: NewSchedule(true); return;
    case PlanerCmd_PlanImport:
    case PlanerCmd_PicImport: Import(); return;
    case PlanerCmd_PlanExport:
    case PlanerCmd_PicExport: Export(); return;
    case PlanerCmd_PlanScreenPrint:
    case PlanerCmd_PicScreenPrint: CPIMPrintScreen().PrintScreen(Utf8ToCp932("ﾒｲﾝｳｨﾝﾄﾞｳ").c_str(), this); return;
    case PlanerCmd_PrintPlans: Print(4); return;
    case PlanerCmd_PrintDetailPlan: Print(5); return;
    case PlanerCmd_PrintDay: Print(1); return;
    case PlanerCmd_PrintWeek: Print(2); return;
    case PlanerCmd_PrintMonth: Print(3); return;
    case PlanerCmd_PlanClose:
    case PlanerCmd_PicClose: CloseFrame(); return;
    case PlanerCmd_PlanSearch:
    case PlanerCmd_PicSearch:
      // Plans and schedules: bits 1 and 2 of the search kinds.
      m_ostra->SetSearchKinds(3);
      Ask(HostMethod_OpenWindow, 23);
      return;
    case PlanerCmd_PlanToolBar:
    case PlanerCmd_PicToolBar: ToggleToolBar(); return;
    case PlanerCmd_PlanCalendar:
    case PlanerCmd_PicCalendar: Ask(HostMethod_OpenWindow, 4); return;
    case PlanerCmd_ModePlans: SwitchMode(1); return;
    case PlanerCmd_ModePictures: SwitchMode(2); return;
    case PlanerCmd_ModeBoth:
    case PlanerCmd_PicBoth: SwitchMode(3); return;
    case PlanerCmd_PlanSecondWindow:
    case PlanerCmd_PicSecondWindow: Ask(HostMethod_OpenWindow, 2); return;
    case PlanerCmd_PlanList: Ask(HostMethod_OpenListWindow, 18); return;
    case PlanerCmd_ScheduleList: Ask(HostMethod_OpenListWindow, 8); return;
    case PlanerCmd_DocumentList: Ask(HostMethod_OpenListWindow, 21); return;
    case PlanerCmd_PlansAndSchedules: m_plan->SetDrawMode(101); return;
    case PlanerCmd_PlansOnly: m_plan->SetDrawMode(102); return;
    case PlanerCmd_SchedulesOnly: m_plan->SetDrawMode(103); return;
    case PlanerCmd_AllPlansView: m_plan->ChoosePlanView(1); return;
    case PlanerCmd_DetailPlansView: m_plan->ChoosePlanView(2); return;
    case PlanerCmd_PlanYearBack:
    case PlanerCmd_PicYearBack:
      m_plan->JumpYear(true);
      m_picture->JumpYear(true);
      return;
    case PlanerCmd_PlanYearAhead:
    case PlanerCmd_PicYearAhead:
      m_plan->JumpYear(false);
      m_picture->JumpYear(false);
      return;
    case PlanerCmd_IconLarge: m_picture->SetIconMode(4); return;
    case PlanerCmd_IconMedium: m_picture->SetIconMode(3); return;
    case PlanerCmd_IconSmall: m_picture->SetIconMode(2); return;
    case PlanerCmd_IconList: m_picture->SetIconMode(1); return;
    case PlanerCmd_PlanRefresh:
    case PlanerCmd_PicRefresh: Refresh(); return;
    default: break;
  }
  const int kind = SendKindOf(id);
  if (kind) Send(kind);
}

// The chosen database gets a window of its own and this one stays on m_db. 0 means that nothing
// was chosen.
void CMainFrame::OtherDatabase() {
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_obj, this, WindowKind_Planning, m_db);
  if (chosen == 0) return;
  m_ostra->AskOpenWindow(chosen, WindowKind_Planning, 0);
}

void CMainFrame::NewPlan() {
  const long today = CurrentDay().PIMTimeToLong();
  // The dates and the create flag are left with the host object first, and the request for the
  // window comes after them; a value set later would miss that window.
  m_ostra->SetStartDate(static_cast<int32_t>(today));
  m_ostra->SetEndDate(static_cast<int32_t>(today));
  m_ostra->SetCreateFlag(1);
  m_ostra->AskNewRecordWindow(m_db, 17);
}

// Makes a detail plan (20) or a milestone (19) under a plan the user picks. The new record is
// offered the plan's own dates and gets the plan as its parent.
void CMainFrame::NewUnderPlan(int kind) {
  int32_t id = 0;
  int result = 2;
  {
    // The block takes down the dialog and ends the bracket before the host is asked for another
    // window.
    CModalBracket bracket(*m_ostra, this);
    CPlanPrintSelectDialog dialog(this);
    result = dialog.Select(m_db, m_obj.get(), this, 2, &id, CPlanPrintSelectDialog::kCreate, m_ostra->GetSecretMode(m_db));
  }
  if (result != 1) return;
  long start = 0, end = 0;
  // The plan is read once more by its id. If it has gone since the dialog, or a date cannot be
  // read, no window is asked for.
  if (!planer::PlanDates(*m_obj, m_db, id, &start, &end)) return;
  m_ostra->SetStartDate(static_cast<int32_t>(start));
  m_ostra->SetEndDate(static_cast<int32_t>(end));
  m_ostra->SetCreateFlag(1);
  m_ostra->SetParentRecord(id);
  m_ostra->AskNewRecordWindow(m_db, kind);
}

void CMainFrame::NewSchedule(bool period) {
  const long today = CurrentDay().PIMTimeToLong();
  m_ostra->SetStartDate(static_cast<int32_t>(today));
  // A one-day schedule is asked for with end date 0, a period one with today as both start and
  // end.
  m_ostra->SetEndDate(period ? static_cast<int32_t>(today) : 0);
  m_ostra->SetStartTime(0);
  m_ostra->SetEndTime(0);
  m_ostra->AskNewRecordWindow(m_db, 7);
}

void CMainFrame::Import() {
  int32_t before = 0;
  // The number of schedules before and after tells whether the panes must be read again: 120 and
  // then 123 refreshes, 120 twice does not. If the first count cannot be read, the import is not
  // started.
  if (m_obj->GetFukuroSize(m_db, FUKURO_SCHEDULE, &before) != KIT_OK) return;
  ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_Planning);
  int32_t after = 0;
  if (m_obj->GetFukuroSize(m_db, FUKURO_SCHEDULE, &after) == KIT_OK && after != before) Refresh();
}

void CMainFrame::Export() {
  // The plan has no selection to hand over: the wizard offers its whole list.
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, nullptr, WindowKind_Planning, 2);
}

// Kinds 1 to 4 print the current day, week, month or the plans at once. Kind 5 first asks for one
// plan and prints its details over that plan's own dates.
void CMainFrame::Print(int kind) {
  const int secret = m_ostra->GetSecretMode(m_db);
  CKRVSPrint print(this, m_obj.get(), m_db, secret);
  CModalBracket bracket(*m_ostra, this);
  CWaitCursor wait;
  if (kind >= 1 && kind <= 4) {
    const CPIMTime day = CurrentDay();
    if (kind == 1) print.PrintScheduleDay(day, day);
    if (kind == 2) print.PrintScheduleWeek(day, day);
    if (kind == 3) print.PrintScheduleMonth(day, day);
    if (kind == 4) print.PrintPlan(day, day);
    return;
  }
  int32_t id = 0;
  CPlanPrintSelectDialog dialog(this);
  // The dialog must not stand under the wait cursor, so it is taken off here and set again
  // afterwards. Without the second step the destructor of wait would restore a cursor that is no
  // longer on the stack.
  QApplication::restoreOverrideCursor();
  const int chosen = dialog.Select(m_db, m_obj.get(), this, 2, &id, CPlanPrintSelectDialog::kPrint, secret);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  if (chosen != 1) return;
  CPIMTime start, end;
  {
    // The braces limit how long the plan folder is held: it is needed for the two dates and no
    // longer when printing begins.
    CFukuroScope open(*m_obj, m_db, FUKURO_PLAN);
    if (!open.IsOpen()) {
      // The number shown joins the folder's offset with the status: a status of 12 is passed as
      // 3650012.
      VAVARaraze(this).ErrorMessageBoxDec(785, 0, open.Status() + 3650000);
      return;
    }
    int mode = 0;
    // The order matters: GetTip makes the plan the current record, and the two date getters then
    // answer for it.
    if (m_obj->GetTip(m_db, FUKURO_PLAN, id) != KIT_OK || !m_obj->GetStartTime(start, &mode) ||
        !m_obj->GetEndTime(end, &mode)) {
      // The folder is closed before the message waits for the user, not when the block ends.
      open.Close();
      VAVARaraze(this).ErrorMessageBoxDec(785, 0, 3650000);
      return;
    }
  }
  const CSelectTips plans{static_cast<uint32_t>(id)};
  print.PrintDetailPlan(&plans, CPIMTime(start.GetYear(), start.GetMonth(), start.GetDay(), 0, 0, 0),
                        CPIMTime(end.GetYear(), end.GetMonth(), end.GetDay(), 0, 0, 0));
}

// Gathers the records of a send kind and hands their ids to the organizer. The gathering can take
// long and lets events through, so everything about the window has to be checked again after it.
void CMainFrame::Send(int sendKind) {
  CQuenbyApp* app = GetPartsApp();
  const int secret = m_ostra->GetSecretMode(m_db);
  // A close that comes while the box lets events through waits for the
  // bracket's end; the window may be gone then.
  QPointer<CMainFrame> self(this);
  planer::CSendResult r;
  {
    // The folders are walked whole (a million one-day schedules before a late day): the wait box comes after
    // a moment, and its 中止 sends nothing.
    CModalBracket bracket(*m_ostra, this);
    CWorkSteps steps(this, QStringLiteral("送信するデータを集めています。"));
    // Without an application object the week is taken to start on day 1. The wait box is asked at
    // each record, and its answer ends the walk.
    r = planer::GatherSendRecords(*m_obj, m_db, sendKind, secret, CurrentDay(), app ? app->GetStartDayOfWeek() : 1,
                                  [&steps] { return steps.GoOn(); });
  }
  // self comes first in the test, since m_closed belongs to a window that may no longer exist.
  if (!self || m_closed || r.stopped) return;
  if (r.error != 0) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).ErrorMessageBoxDec(785, 0, r.error + r.offset);
  }
  SendRecordsToOrganizer(*m_ostra, this, m_db, r.ids, 1);
}

void CMainFrame::ToggleToolBar() {
  // The flag is turned first because CommandState reads it for the check mark when UpdateCommands
  // asks.
  m_toolBarShown = !m_toolBarShown;
  ShowToolBar(m_toolBarShown);
  UpdateCommands();
}

void CMainFrame::Refresh() {
  m_ostra->Notify(0x4000);
  CDocTipTreat(m_obj.get(), m_db, this).InitalDocTips(nullptr, nullptr);
  // The panes are read last, after the document records have been dealt with, and only where they
  // are shown: the plan pane in modes 1 and 3, the picture pane in 2 and 3.
  ReloadPanes(m_layout.Mode() != 2, m_layout.Mode() != 1);
}

// Reads the named panes again inside one open of the database. If the open fails, the user is told
// and the panes keep what they show. With no pane named, the database is not touched.
void CMainFrame::ReloadPanes(bool plan, bool picture) {
  if (!plan && !picture) return;
  const int32_t status = m_obj->Open(m_db);
  if (status != KIT_OK) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).UldaErrMsgDisp(status, 758, 0);
    return;
  }
  if (plan) m_plan->Reload();
  if (picture) m_picture->Reload();
  m_obj->Close(m_db);
}

// The caller gets a finished frame or null. A frame whose Init failed is deleted here, along with
// whatever it had built.
CCommandFrame* NewPlanerFrame() {
  auto* frame = new CMainFrame;
  if (!frame->Init()) {
    delete frame;
    return nullptr;
  }
  return frame;
}
