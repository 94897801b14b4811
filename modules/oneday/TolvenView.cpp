/*
 * Builds the one-day window, keeps its panes on one shown day and carries out its commands. Init
 * comes first and ends in CreateChildren, which sets m_layoutReady once the panes and buttons
 * exist; the relays test that flag before they touch a pane. A new day, a change notice or a
 * refresh goes to the period strip, the entry list, the time bar, the remarks and the actions, and
 * the bar draws on the list's day data. While a record-reading command runs, a relay that asks
 * PanesHeld only leaves a mark, and one refresh makes up for it at the command's end. CloseWindow
 * stores the two modes and ends the window.
 */
#include "TolvenView.h"

#include "ChooseDatabase.h"
#include "WindowConvert.h"

#include "AdviseMessages.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMButton.h"
#include "PIMActWindow.h"
#include "PIMBikouWindow.h"
#include "PIMDailyWindow.h"
#include "PIMDayScheduleData.h"
#include "PIMList.h"
#include "PIMPeriodWindow.h"
#include "PIMTimeBarWindow.h"
#include "QuenbyApp.h"
#include "RecordSend.h"
#include "TolvenCommands.h"
#include "TolvenPictures.h"
#include "TolvenSendData.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowScreenPrint.h"
#include "WindowStyles.h"
#include "DaySendTable.h"
#include "WindowKind.h"
#include "WindowsInTurn.h"
#include "WorkSteps.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QWheelEvent>

#include <utility>

namespace {

// Date change, time-mode change, secret-mode change, query close, user
// interface state and refresh.
constexpr int32_t kNotifyMask = 0xA145;
constexpr UINT kHostControlId = 101;
constexpr int kPeriodId = 105;
constexpr int kTimeBarId = 110;
constexpr int kEntriesId = 112;
constexpr int kRemarksId = 117;
constexpr int kActionsId = 119;
// RebindTimeBar sets these hours again at each rebind, so a range changed on the bar in any other
// way lasts only until the next new day, notice or refresh.
constexpr int kFirstHour = 8;
constexpr int kLastHour = 20;

// Where a database failure happened, for the error box's context number.
enum ETolvenPlace : int {
  Place_Settings = 5101001,
  Place_Notices = 5101002,
  Place_Open = 5101003,
  Place_Send = 5102001,
};

// Qt keeps override cursors on a stack, so brackets may nest as long as each push has its pop. The
// destructor gives that on an early return too, such as MoveDay's when there is no day to go to.
struct CWaitCursor {
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Opens the database for the length of a relay, so that the panes' reads
// run against an opened database.
class COpenBracket {
 public:
  COpenBracket(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) { m_obj.Open(m_db); }
  ~COpenBracket() { m_obj.Close(m_db); }
  // A copy would close the database a second time when it is destroyed, while the first bracket
  // still counts on it being open.
  COpenBracket(const COpenBracket&) = delete;
  COpenBracket& operator=(const COpenBracket&) = delete;

 private:
  CULDAObj& m_obj;
  int32_t m_db;
};

// QRect takes a width and a height, not the right and bottom edges. A negative size becomes 0: a
// Width() of -10 gives an empty rectangle at the same corner.
QRect ToQRect(const STolvenRect& r) { return QRect(r.left, r.top, std::max(r.Width(), 0), std::max(r.Height(), 0)); }

// Both writes to m_shown, in Init and in ShowDate, go through here, so the shown day never carries
// a time of day: 14:30 on the 15th is kept as 0:00 on the 15th.
CPIMTime MidnightOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

// Ties a button's id to its picture. The position in kButtons is shared: m_buttons, the places in
// ApplyLayout and the regions for the mouse use the same index, so a new order has to be made in
// all of them together.
struct CButtonFace {
  int id;
  ETolvenPicture picture;
};
// In the order of the view's button array.
constexpr CButtonFace kButtons[4] = {{DayButton_Switch, ETolvenPicture::Switch},
                                     {DayButton_Today, ETolvenPicture::Today},
                                     {DayButton_Previous, ETolvenPicture::Previous},
                                     {DayButton_Next, ETolvenPicture::Next}};

}  // namespace

CTolvenView::CTolvenView(CCommandFrame* frame)
    : CDatabaseWindowView(frame, {.title = "１日スケジュール", .dashedTitle = true, .windowKind = WindowKind_OneDay}) {
  // Without tracking, Qt sends mouse moves only while a mouse button is held down, and
  // mouseMoveEvent would not see the pointer pass over the view.
  setMouseTracking(true);
}

CTolvenView::~CTolvenView() {
  // The panes and the time bar cancel their subscriptions on the database
  // object as they go, so they go before it does.
  qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
  // The registration works on the raw pointer that Init gave it with SetObj, so it has to end
  // here, while the database object still lives.
  m_advise.Release();
}

// Only StartView can make this return false; a failed registration or a missing pane is reported
// and the window opens all the same. The modes and the shown day are settled before
// CreateChildren, which lays out by the view mode and hands the day to the time bar.
bool CTolvenView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, Utf8ToCp932("１日スケジュールが起動できません。"))) return false;
  m_obj->GetDBName(m_db, m_dbName);

  m_advise.SetObj(m_obj.get());
  // The schedule box holds the one-day and the period schedules alike, so their two separate
  // folders are not registered.
  for (int32_t folder : {FUKURO_DAYREMARK, FUKURO_ACTION, FUKURO_SCHEDULE, FUKURO_ANNIVERSARY})
    m_advise.Add(m_db, folder, 0);
  const int32_t advised = m_advise.Register();
  if (advised != KIT_OK) {
    // The window still works; it only misses other windows' changes.
    m_advise.Release();
    ShowDbError(785, Place_Notices, advised);
  }

  m_secretMode = m_ostra->GetSecretMode(m_db);
  int32_t value = 0;
  // A setting that cannot be read falls back to a fixed mode: 1 shows both right-hand panes, and 0
  // is the small display.
  m_viewMode = m_obj->Get1DayView(m_db, &value) ? value : 1;
  m_displayMode = m_obj->Get1DayMode(m_db, &value) ? value : 0;

  CQuenbyApp* app = GetPartsApp();
  CPIMTime current;
  // An answer of 0 is taken as no date being set. Today is then also stored in the application,
  // because the panes about to be made take their day from there and not from m_shown.
  if (app->GetCurrentDate(&current) == 0) {
    current = MidnightOf(CPIMTime::GetTickCount());
    app->SetCurrentDate(current);
  }
  m_shown = MidnightOf(current);

  // The size is set ahead of CreateChildren, which lays out by width() and height(). The resize
  // event this causes moves nothing, since m_layoutReady is still false.
  resize(m_frame->MinimumFrameSize());
  if (!CreateChildren()) {
    // The window shows what it could make; the person learns why it is bare.
    VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932("１日スケジュールの表示部品を作成できませんでした。"));
  }
  ShowTitle();
  return true;
}

bool CTolvenView::CreateChildren() {
  m_layout = TolvenLayout({0, 0, width(), height()}, m_viewMode, m_layout);
  for (int i = 0; i < 4; ++i) {
    auto* button = new CPIMButton(this);
    const int id = kButtons[i].id;
    button->SetDlgCtrlID(id);
    button->setObjectName(QStringLiteral("button%1").arg(id));
    const QSize face(33, 24);
    button->LoadBitmaps(MakeTolvenPicture(kButtons[i].picture, face, false),
                        MakeTolvenPicture(kButtons[i].picture, face, true));
    // A click leaves the keyboard focus in the pane that had it.
    button->setFocusPolicy(Qt::NoFocus);
    // The id is captured by value, as the loop's variable is gone when a click comes. With the
    // view as context, Qt drops the connection when the view is destroyed.
    connect(button, &QAbstractButton::clicked, this, [this, id] {
      if (id == DayButton_Switch) {
        SetViewMode(TolvenNextViewMode(m_viewMode));
        return;
      }
      if (m_balloon) m_balloon->ShowBalloon("", QPoint());
      // Whatever is neither Today nor Previous moves to the next day. That holds because Switch
      // has returned above and kButtons has just these four ids.
      MoveDay(id == DayButton_Today ? TolvenMove_Today : id == DayButton_Previous ? TolvenMove_Previous : TolvenMove_Next);
    });
    m_buttons[i] = button;
  }

  // The panes read the day they are made for: the application's current
  // date, which Init made the shown day. Each is the view's child from the
  // start, so one that cannot be made still goes with the view.
  COpenBracket open(*m_obj, m_db);
  m_period = new CPIMPeriodWindow(m_db, m_obj.get(), m_secretMode, m_ostra, this);
  m_period->setParent(this);
  // Each early return here leaves the later panes and the balloon null. Code that can run without
  // a live layout, such as the wheel, the balloon calls and SetDisplayMode, therefore tests the
  // pointer itself.
  if (!m_period->Create(ToQRect(m_layout.period), this, kPeriodId)) return false;
  m_period->setObjectName(QStringLiteral("periodStrip"));
  m_entries = new CPIMDailyWindow(m_db, m_obj.get(), m_secretMode, m_ostra, this);
  m_entries->setParent(this);
  if (!m_entries->Create(ToQRect(m_layout.entries), this, kEntriesId)) return false;
  m_entries->setObjectName(QStringLiteral("entryList"));
  m_remarks = new CPIMBikouWindow(m_db, m_obj.get(), m_ostra, this);
  m_remarks->setParent(this);
  if (!m_remarks->Create(ToQRect(m_layout.remarks), this, kRemarksId)) return false;
  m_remarks->setObjectName(QStringLiteral("remarksPane"));
  m_remarks->SetDisplayMode(m_displayMode);
  m_actions = new CPIMActWindow(m_db, m_obj.get(), m_ostra, this);
  m_actions->setParent(this);
  if (!m_actions->Create(ToQRect(m_layout.actions), this, kActionsId)) return false;
  m_actions->setObjectName(QStringLiteral("actionPane"));

  m_timeBar = new CPIMTimeBarWindow(m_db, m_obj.get(), m_secretMode, kFirstHour, kLastHour);
  m_timeBar->setParent(this);
  if (!m_timeBar->Create(this, ToQRect(m_layout.timeBar), kTimeBarId,
                         WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP))
    return false;
  // The bar is made after the entry list because it starts from the list's day data.
  m_timeBar->InitData(m_shown, m_entries->GetDayData());

  // Set only now, because ApplyLayout uses the panes and buttons without null tests once the flag
  // is true. The call after it is still needed although each pane was created in its place: it
  // hides the pane that the stored view mode leaves without height.
  m_layoutReady = true;
  ApplyLayout();
  m_balloon = std::make_unique<CPIMBalloon>();
  m_balloon->Create(this, GetPartsApp()->GetAppFont(1));
  m_balloon->SetOffset(QPoint(-8, 16), 6);
  return true;
}

// Finds the button by its position in kButtons. Null for an id that is not in the table, and for
// one of the four as long as CreateChildren has not made it.
CPIMButton* CTolvenView::Button(int id) const {
  for (int i = 0; i < 4; ++i)
    if (kButtons[i].id == id) return m_buttons[i];
  return nullptr;
}

// ---- layout and title

void CTolvenView::ApplyLayout() {
  // The layout is computed even while the panes are not ready, so m_layout follows the mode; only
  // moving the widgets waits. The layout before goes in as the last argument, so the result must
  // be stored back for the next call.
  m_layout = TolvenLayout({0, 0, width(), height()}, m_viewMode, m_layout);
  if (!m_layoutReady) return;
  m_period->setGeometry(ToQRect(m_layout.period));
  m_timeBar->setGeometry(ToQRect(m_layout.timeBar));
  m_entries->setGeometry(ToQRect(m_layout.entries));
  // A pane of no height is the one the view mode hides.
  m_remarks->setGeometry(ToQRect(m_layout.remarks));
  m_remarks->setVisible(m_layout.remarks.Height() > 0);
  m_actions->setGeometry(ToQRect(m_layout.actions));
  m_actions->setVisible(m_layout.actions.Height() > 0);
  const STolvenRect* places[4] = {&m_layout.switchButton, &m_layout.todayButton, &m_layout.previousButton,
                                  &m_layout.nextButton};
  for (int i = 0; i < 4; ++i) m_buttons[i]->setGeometry(ToQRect(*places[i]));
}

void CTolvenView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_layoutReady) ApplyLayout();
}

void CTolvenView::SetTitle() {
  m_obj->GetDBName(m_db, m_dbName);
  ShowTitle();
}

void CTolvenView::ShowTitle() {
  // The title is put together in CP932, as m_dbName is kept in it, and converted as a whole for
  // Qt.
  m_frame->setWindowTitle(FromCp932(TolvenTitle(m_shown, m_dbName)));
  PaintTitleBar();
}

// ---- the shown day

void CTolvenView::MoveDay(int move) {
  CWaitCursor wait;
  if (m_balloon) m_balloon->ShowBalloon("", QPoint());
  const auto day = TolvenMoveDay(move, m_shown, CPIMTime::GetTickCount());
  // Without a day to go to, the shown day, the host and the application's date stay as they are.
  if (!day) return;
  if (*day != m_shown) {
    ShowDate(*day, true);
    GetPartsApp()->SetCurrentDate(*day);
  } else {
    m_ostra->SelectDate(day->GetYear(), day->GetMonth(), day->GetDay());
  }
}

// The day and the title change at once even when the panes are held; the refresh at the hold's end
// then reads m_shown, so the panes catch up with the latest day. tellHost is false for a date that
// came from the host, which would otherwise get its own notice back.
void CTolvenView::ShowDate(const CPIMTime& day, bool tellHost) {
  m_shown = MidnightOf(day);
  if (tellHost) m_ostra->SelectDate(m_shown.GetYear(), m_shown.GetMonth(), m_shown.GetDay());
  ShowTitle();
  if (m_layoutReady && !PanesHeld()) {
    COpenBracket open(*m_obj, m_db);
    m_period->ChangeDate(m_shown);
    m_entries->ChangeDate(m_shown);
    RebindTimeBar();
    m_remarks->ChangeDate(m_shown);
    m_actions->ChangeDate(m_shown);
  }
  update();
}

void CTolvenView::OnDateChange(int32_t year, int32_t month, int32_t day, int32_t) {
  // The numbers travel as 16-bit values.
  const auto asked = TolvenHostDate(static_cast<int16_t>(year), static_cast<int16_t>(month),
                                    static_cast<int16_t>(day), m_shown);
  // The casts keep the low 16 bits: 2024 stays 2024, while 65535 becomes -1. A date that
  // TolvenHostDate turns down changes nothing.
  if (asked) ShowDate(*asked, false);
}

// ---- view and display modes

void CTolvenView::SetViewMode(int mode) {
  // 1 shows remarks and actions, 2 the remarks, 3 the actions. The mode lives only here until
  // CloseWindow stores it, and CommandState reads it for the menu, so the commands are updated
  // after the change.
  m_viewMode = mode;
  ApplyLayout();
  update();
  m_frame->UpdateCommands();
}

// The menu gives 100 for medium, 0 for small and 1 for the list. The pane can be missing when its
// creation failed; the mode is still kept and stored on closing.
void CTolvenView::SetDisplayMode(int mode) {
  m_displayMode = mode;
  if (m_remarks) m_remarks->SetDisplayMode(mode);
  m_frame->UpdateCommands();
}

// ---- notices and host events

void CTolvenView::RebindTimeBar() {
  m_timeBar->SetTimeRange(kFirstHour, kLastHour);
  // Call this only after the entry list has taken over the new day or changes. Earlier, the bar
  // would be given the day data from before them.
  m_timeBar->InitData(m_shown, m_entries->GetDayData());
}

void CTolvenView::OnAdviseData(int32_t kind, const CTipIDList& list) {
  if (m_closed) return;
  // One notice can name a record more than once; the panes get it a single time. The pointers lead
  // into the caller's list, so they are used within this call and not kept.
  const std::vector<const CChkItem*> unique = TolvenUniqueChanges(&list);
  CTipIDList once;
  for (const CChkItem* item : unique) once.Add(const_cast<CChkItem*>(item));
  // While the panes are held the list itself is dropped and only the need to read is noted.
  // Nothing is lost by that, as the later refresh reads the whole day and not single records.
  if (!m_layoutReady || PanesHeld()) return;
  COpenBracket open(*m_obj, m_db);
  m_period->ApplyChanges(kind, &once);
  m_entries->ApplyChanges(kind, &once);
  RebindTimeBar();
  m_remarks->ApplyChanges(kind, &once);
  m_actions->ApplyChanges(kind, &once);
}

void CTolvenView::OnTimeModeChange() {
  if (!m_layoutReady) return;
  // The list is rearranged first, because the bar is handed its day data on the next line.
  m_entries->Rearrange();
  m_timeBar->ChangeMode(m_secretMode, m_entries->GetDayData());
}

void CTolvenView::OnSecretModeChange() {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  if (!m_layoutReady || PanesHeld()) return;
  COpenBracket open(*m_obj, m_db);
  m_period->SetSecretMode(m_secretMode);
  m_entries->SetSecretMode(m_secretMode);
  m_timeBar->ChangeMode(m_secretMode, m_entries->GetDayData());
  m_remarks->SetDisplayMode(-1);  // it asks the host for the mode itself
  m_actions->SetSecretMode(m_secretMode);
}

void CTolvenView::OnRefresh() { Refresh(false); }

void CTolvenView::Refresh(bool tellHost) {
  // The host is told even when the panes are held. Their own reading is then made up by
  // ReleasePanes, which passes false, so the other windows are not asked twice.
  if (tellHost) m_ostra->Notify(0x4000);
  if (m_layoutReady && !PanesHeld()) {
    COpenBracket open(*m_obj, m_db);
    m_period->Refresh(m_db, m_shown);
    m_entries->Refresh(m_db, m_shown);
    m_timeBar->SetULDADBID(m_db, m_shown);
    RebindTimeBar();
    m_remarks->Refresh(m_db, m_shown);
    m_actions->Refresh(m_db, m_shown);
  }
  update();
}

bool CTolvenView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return CDatabaseWindowView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  // wParam holds the address of the picked range and lParam the folder for the new record. Without
  // an address nothing is asked, but the message still counts as handled, with the result 0.
  if (message == MsgId[2]) {
    const auto* pick = reinterpret_cast<const TIMEBARPICK*>(m->wParam());
    if (pick) AskNewRecord(static_cast<int32_t>(m->lParam()), pick->start, pick->end);
    m->setResult(0);
    return true;
  }
  // lParam holds the address of the button that asks for its balloon; only its control id is used,
  // to choose the text.
  if (message == MsgId[20]) {
    const auto* button = reinterpret_cast<const CPIMButton*>(m->lParam());
    if (button) ShowBalloonFor(button->GetDlgCtrlID());
    m->setResult(0);
    return true;
  }
  // The change notices, the database's name and colour.
  return CDatabaseWindowView::event(e);
}

// ---- balloons and the wheel

void CTolvenView::RebuildButtonRegions() {
  // Built anew from the buttons' present geometry, since ApplyLayout moves them with each resize
  // and view mode. A button that was not made has no region.
  m_buttonRegions.clear();
  for (int i = 0; i < 4; ++i)
    if (m_buttons[i]) m_buttonRegions.emplace_back(m_buttons[i]->geometry(), kButtons[i].id);
}

void CTolvenView::mouseMoveEvent(QMouseEvent* e) {
  bool onButton = false;
  // The pointer is tested against the regions of the last rebuild, and the rebuild below prepares
  // them for the next move. Before the first rebuild the list is empty and no point counts as
  // being on a button.
  for (const auto& [r, id] : m_buttonRegions) onButton = onButton || r.contains(e->position().toPoint());
  if (!onButton && m_balloon) m_balloon->ShowBalloon("", QPoint());
  RebuildButtonRegions();
  QWidget::mouseMoveEvent(e);
}

void CTolvenView::ShowBalloonFor(int buttonId) {
  RebuildButtonRegions();
  if (m_buttonRegions.empty() || !m_balloon) return;
  // The cursor's position is in screen coordinates and the balloon's place in the view's. The text
  // stands 20 pixels below the pointer: (100, 50) in the view gives (100, 70).
  const QPoint at = mapFromGlobal(QCursor::pos());
  m_balloon->ShowBalloon(TolvenButtonBalloon(buttonId), QPoint(at.x(), at.y() + 20));
}

void CTolvenView::wheelEvent(QWheelEvent* e) {
  // The bar scrolls only when the pointer is within its rectangle. angleDelta is in eighths of a
  // degree, so a usual wheel notch hands over 120 or -120.
  if (m_timeBar && ToQRect(m_layout.timeBar).contains(e->position().toPoint())) m_timeBar->wheelScroll(e->angleDelta().y());
  QWidget::wheelEvent(e);
}

// ---- the panes' requests

void CTolvenView::AskNewRecord(int32_t folder, const CPIMTime* start, const CPIMTime* end) {
  const STolvenNewRecord r = TolvenNewRecord(folder, start, end, m_shown);
  // Kind 0 means the rules have no window for this folder, and the host's dates stay untouched.
  // Otherwise the dates, and the times when setTimes asks for them, go to the host ahead of the
  // request, so they are in place when the window opens.
  if (r.windowKind == 0) return;
  m_ostra->SetStartDate(r.startDate);
  m_ostra->SetEndDate(r.endDate);
  if (r.setTimes) {
    m_ostra->SetStartTime(r.startTime);
    m_ostra->SetEndTime(r.endTime);
  }
  m_ostra->AskNewRecordWindow(m_db, r.windowKind);
}

void CTolvenView::OpenRecords(const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
  // Kinds and ids belong together by position, so the shorter list sets the count: three kinds and
  // two ids open two records.
  const int n = std::min(static_cast<int>(kinds.size()), ids.GetSize());
  OpenWindowsInTurn(*m_ostra, this, n, [&](int i) {
    const auto id = static_cast<int32_t>(ids.GetAt(i));
    const int32_t windowKind = WindowKindOfGroup(kinds[static_cast<size_t>(i)]);
    // True goes on with the next record, so one without a window is passed over and does not end
    // the run. Only the host's answers Stop and NotOpened, tested below, end it.
    if (windowKind == 0) return true;
    if (windowKind == WindowKind_DocumentList) {
      // Only a plain name inside the database's document folder opens.
      const std::string path = CDocTipTreat(m_obj.get(), m_db, this).DocTipOpen(id);
      if (path.empty()) return true;
      m_ostra->SetDocumentPath(path.c_str());
    }
    // The host gets the address of this local list, which is valid only until AskOpenWindow
    // returns.
    const CSelectTips one{static_cast<uint32_t>(id)};
    const int32_t answer = m_ostra->AskOpenWindow(m_db, windowKind, reinterpret_cast<intptr_t>(&one));
    return answer != kHostOpenStop && answer != kHostOpenNotOpened;
  });
}

void CTolvenView::RecordsChanged(int32_t folder, const CSelectTips& ids) {
  // All items are made before their addresses are taken in the second loop; a vector that still
  // grew could move them and leave the list pointing at freed memory.
  std::vector<CChkItem> items;
  items.reserve(static_cast<size_t>(ids.GetSize()));
  for (uint32_t id : ids) items.emplace_back(m_db, folder, static_cast<int32_t>(id));
  CTipIDList list;
  for (CChkItem& item : items) list.Add(&item);
  if (!m_layoutReady) return;
  COpenBracket open(*m_obj, m_db);
  // Action items appear only in the action pane. Records of other folders go to the strip and the
  // entry list, and the bar is rebound after the list; the remarks pane takes no part.
  if (folder == FUKURO_ACTION) {
    m_actions->ApplyChanges(ADVISE_CHANGED, &list);
  } else {
    m_period->ApplyChanges(ADVISE_CHANGED, &list);
    m_entries->ApplyChanges(ADVISE_CHANGED, &list);
    RebindTimeBar();
  }
}

void CTolvenView::PaneNewRecord(int32_t folder, const CPIMTime& start, const CPIMTime* end) {
  AskNewRecord(folder, &start, end);
}

void CTolvenView::PaneOpenRecords(const std::vector<uint16_t>& kinds, const CSelectTips& ids) {
  OpenRecords(kinds, ids);
}

void CTolvenView::PaneRecordsChanged(int32_t folder, const CSelectTips& ids) { RecordsChanged(folder, ids); }

// ---- closing

void CTolvenView::CloseWindow() {
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .tellHost =
                                   [this] {
                                     // The display mode is written only when the view mode could
                                     // be stored, and one message covers a failure of either.
                                     const bool stored =
                                         m_obj->Set1DayView(m_db, m_viewMode) && m_obj->Set1DayMode(m_db, m_displayMode);
                                     if (!stored && m_ostra) {
                                       // The window closes all the same; the person learns the
                                       // layout was not kept.
                                       CModalBracket bracket(*m_ostra, this);
                                       VAVARaraze(this).TmpErrorMessageBox(
                                           Utf8ToCp932("１日スケジュールの表示設定を保存できませんでした。"));
                                     }
                                     if (m_ostra) m_ostra->CloseWindow(m_frame, false);
                                   },
                               .registration = &m_advise});
}

// ---- errors

void CTolvenView::ShowDbError(int message, int location, int32_t status) {
  // The box runs inside the host's modal bracket when there is a host; without one the error is
  // still shown.
  if (m_ostra) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).UldaErrMsgDisp(status, message, location);
  } else {
    VAVARaraze(this).UldaErrMsgDisp(status, message, location);
  }
}

// ---- commands

bool CTolvenView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  // An item the tables leave alone keeps the state it shows.
  const auto keep = [&] {
    // A command without a menu action comes out disabled and unchecked.
    const QAction* action = m_frame->MenuAction(id);
    *enabled = action && action->isEnabled();
    *checked = action && action->isChecked();
    return true;
  };
  if (const int code = TolvenSendCode(id)) {
    const SDaySendEnabling e = DaySendEnabling(ReadDaySendSettings(*GetPartsApp()));
    // The low digit of the send code tells what is sent: 1 the one-day schedules, 2 the period
    // schedules, anything else both. A code of 0x21 gives 1 and so follows the one-day setting;
    // the high digit, the period, has no part in the state.
    const int what = code & 0xF;
    const EDaySendItem state = what == 1 ? e.oneDay : what == 2 ? e.period : e.both;
    if (state == EDaySendItem::Unchanged) return keep();
    *enabled = state == EDaySendItem::Enabled;
    return true;
  }
  const STolvenViewMenu menu = TolvenViewMenu(m_viewMode, m_displayMode);
  switch (id) {
    case DayCmd_ViewBoth: case DayCmd_ViewRemarks: case DayCmd_ViewActions:
      // Modes the rules do not know, for instance from a stored setting, leave the menu items as
      // they stand.
      if (!menu.valid) return keep();
      *enabled = true;
      *checked = id == menu.checkedView;
      return true;
    case DayCmd_DisplayMedium: case DayCmd_DisplaySmall: case DayCmd_DisplayList:
      if (!menu.valid) return keep();
      *enabled = menu.displayEnabled;
      *checked = id == menu.checkedDisplay;
      return true;
    case DayCmd_OpenRemarks: case DayCmd_RemoveRemarks:
      *enabled = RemarksSelected();
      return true;
    case DayCmd_OtherDatabase: case DayCmd_Import: case DayCmd_Export: case DayCmd_PrintScreen:
    case DayCmd_PrintDay: case DayCmd_PrintWeek: case DayCmd_PrintMonth: case DayCmd_Search:
    case DayCmd_PreviousDay: case DayCmd_NextDay: case DayCmd_Today: case DayCmd_Refresh: case DayCmd_Exit:
      *enabled = true;
      return true;
    default:
      // Help has no viewer on this platform.
      *enabled = false;
      return true;
  }
}

void CTolvenView::OnCommand(UINT id) {
  // Without a strip there is nothing to hold, and the command runs directly.
  if (TolvenCommandReadsRecords(id) && m_period) {
    // The strip's read is set aside while the command reads through the
    // same database object (PIMPeriodWindow.h), and the other panes read
    // nothing meanwhile (m_panesHeld). The command may end with the window
    // closed (a close that waited for its box): the strip has gone with it,
    // or is going.
    QPointer<CTolvenView> self(this);
    QPointer<CPIMPeriodWindow> strip = m_period;
    strip->HoldReads();
    m_panesHeld = true;
    RunCommand(id);
    // The view is tested before its member, which cannot be read once the view is deleted. For a
    // closed window the hold stays on, so relays that ask PanesHeld start no new read.
    if (!self || m_closed) return;
    // The panes read what was kept first, the strip's read among it, which its own release then begins.
    ReleasePanes();
    if (strip) strip->ReleaseReads();
    return;
  }
  RunCommand(id);
}

// Asking has an effect: while the hold is on, it notes that a read is due. Call it only where a
// read would follow; the callers test m_layoutReady first, so that no read is noted for panes that
// are not ready.
bool CTolvenView::PanesHeld() {
  if (!m_panesHeld) return false;
  m_panesDue = true;
  return true;
}

void CTolvenView::ReleasePanes() {
  // The hold ends before the refresh, which would otherwise find the panes held and only note
  // itself again. However many requests came meanwhile, they make one read: two notices and a new
  // day give a single Refresh.
  m_panesHeld = false;
  // What came meanwhile (a change notice, a day, a refresh) is in the database: the shown day is read again.
  if (std::exchange(m_panesDue, false)) Refresh(false);
}

void CTolvenView::RunCommand(UINT id) {
  if (const int code = TolvenSendCode(id)) {
    Send(code);
    return;
  }
  switch (id) {
    case DayCmd_OtherDatabase: OpenOtherDatabase(); break;
    case DayCmd_Import: Import(); break;
    case DayCmd_Export: Export(); break;
    case DayCmd_PrintScreen: PrintScreen(); break;
    case DayCmd_PrintDay: Print(1); break;
    case DayCmd_PrintWeek: Print(2); break;
    case DayCmd_PrintMonth: Print(3); break;
    case DayCmd_Search: Search(); break;
    case DayCmd_OpenRemarks:
      // The selection is looked up again when the command runs, as it can have changed since the
      // menu's state was set. The test also covers a missing remarks pane, which the call would
      // dereference.
      if (RemarksSelected()) m_remarks->OpenSelected();
      break;
    case DayCmd_RemoveRemarks:
      if (RemarksSelected()) m_remarks->RemoveSelected();
      break;
    case DayCmd_PreviousDay: MoveDay(TolvenMove_Previous); break;
    case DayCmd_NextDay: MoveDay(TolvenMove_Next); break;
    case DayCmd_Today: MoveDay(TolvenMove_Today); break;
    case DayCmd_ViewBoth: SetViewMode(1); break;
    case DayCmd_ViewRemarks: SetViewMode(2); break;
    case DayCmd_ViewActions: SetViewMode(3); break;
    case DayCmd_DisplayMedium: SetDisplayMode(100); break;
    case DayCmd_DisplaySmall: SetDisplayMode(0); break;
    case DayCmd_DisplayList: SetDisplayMode(1); break;
    case DayCmd_Refresh: Refresh(); break;
    case DayCmd_Exit: CloseWindow(); break;
    default: break;
  }
}

void CTolvenView::Print(int which) {
  CPIMTime day = m_shown;
  GetPartsApp()->GetCurrentDate(&day);
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  CModalBracket bracket(*m_ostra, this);
  // Week and month are also given the one day as both ends; which alone decides the kind of print.
  if (which == 1) print.PrintScheduleDay(day, day);
  if (which == 2) print.PrintScheduleWeek(day, day);
  if (which == 3) print.PrintScheduleMonth(day, day);
}

void CTolvenView::PrintScreen() { PrintWindowScreen(*m_ostra, this, "ﾒｲﾝｳｨﾝﾄﾞｳ", m_frame); }

void CTolvenView::Send(int sendCode) {
  CSelectTips ids;
  int32_t status = KIT_OK;
  // A close that comes while the box lets events through waits for the
  // bracket's end; the window may be gone then.
  QPointer<CTolvenView> self(this);
  {
    // A day late in a crowded month passes most of its periods first: the
    // wait box comes after a moment, and its 中止 sends nothing.
    CModalBracket bracket(*m_ostra, this);
    // These locals go in reverse order: the wait box first, then the cursor, the bracket last. A
    // close that waited for the bracket thus acts when the box and the cursor are gone.
    CWaitCursor wait;
    CWorkSteps steps(this, QStringLiteral("送信するデータを集めています。"));
    status = CollectTolvenSend(*m_obj, m_db, sendCode, m_shown, GetPartsApp()->GetStartDayOfWeek(),
                               m_ostra->GetSecretMode(m_db), ids, [&steps] { return steps.GoOn(); });
  }
  // The view is tested before its member, for it may have been deleted. A cancel was the person's
  // own choice and gets no message.
  if (!self || m_closed || status == KITERR_CANCELLED) return;
  if (status != KIT_OK) {
    // A send that could not see every record sends nothing.
    ShowDbError(785, Place_Send, status);
    return;
  }
  // ids can be empty here: a range that no record meets also ends in KIT_OK.
  SendRecordsToOrganizer(*m_ostra, this, m_db, ids, 1);
}

bool CTolvenView::RemarksSelected() const {
  // A hidden pane counts as having no selection, even if its list still holds one. With view mode
  // 3, only the actions, the two remark commands are therefore disabled.
  if (!m_remarks || !m_remarks->isVisible() || !m_remarks->List()) return false;
  CSelectTips selected;
  m_remarks->List()->GetSelectItems(&selected);
  return !selected.IsEmpty();
}

int32_t CTolvenView::ScheduleAndActionCount() {
  // Both start at 0, so a size that is not filled in adds nothing to the sum.
  int32_t schedules = 0, actions = 0;
  m_obj->GetFukuroSize(m_db, FUKURO_SCHEDULE, &schedules);
  m_obj->GetFukuroSize(m_db, FUKURO_ACTION, &actions);
  return schedules + actions;
}

void CTolvenView::Import() {
  const int32_t before = ScheduleAndActionCount();
  ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_OneDay);
  // A different count shows that records came in: 5 schedules and 3 actions make 8, and two more
  // give 10. If the panes are held during the import, this refresh only tells the host, and the
  // panes read when the hold ends.
  if (ScheduleAndActionCount() != before) Refresh();
}

void CTolvenView::Export() {
  // No selection is handed over: the export offers everything it may.
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, nullptr, WindowKind_OneDay, 2);
}

void CTolvenView::OpenOtherDatabase() {
  // A list that cannot be read is said by the choice.
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_obj, this, WindowKind_OneDay, m_db);
  // 0 means that no database was chosen. A choice opens a further one-day window, and this one
  // stays on its own database.
  if (chosen != 0) m_ostra->AskOpenWindow(chosen, WindowKind_OneDay, 0);
}

void CTolvenView::Search() {
  // Schedules and action items.
  m_ostra->SetSearchKinds(6);
  m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
}
