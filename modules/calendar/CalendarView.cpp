/*
 * Runs the calendar window: six month boxes, four step buttons, the mouse picking of days and the
 * menu commands. Everything shown follows from m_first, the first month; whatever changes it then
 * calls SetMonths and UpdateTitle so that boxes and title agree. A press arrives as a message from
 * a box, after which the view grabs the mouse, follows the drag itself and reports the picked day
 * or range to the organizer on release. Change notices and settings only cause the boxes to be
 * redrawn, while a host's date may move the months.
 */
#include "CalendarView.h"
#include "ChooseDatabase.h"

#include "WindowConvert.h"

#include "AdviseMessages.h"
#include "CalendarCommands.h"
#include "CalendarData.h"
#include "CalendarMonthCtrl.h"
#include "CalendarRules.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DateInputDialog.h"
#include "DragPick.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MsgId.h"
#include "NavPictures.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMButton.h"
#include "QuenbyApp.h"
#include "RecordSend.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int32_t kNotifyMask = 0x2119;
constexpr UINT kHostControlId = 103;

// The buttons, left edges measured from the strip's right edge.
struct CNavButton {
  UINT id;
  int fromRight;
  NavPicture picture;
};
// Creation and layout both walk this table. Neighbours stand 16 pixels apart but are 17 wide, so
// their borders overlap by one pixel; the wider gaps leave room for the labels that paintEvent
// draws.
constexpr CNavButton kNavButtons[] = {
    {CalCmd_Forward3Months, 16, NavPicture::Forward},
    {CalCmd_Back3Months, 32, NavPicture::Back},
    {CalCmd_Forward1Year, 81, NavPicture::FastForward},
    {CalCmd_Back1Year, 97, NavPicture::FastBack},
};

// The texts are UTF-8 and serve twice, as the button's own text and, converted to code page 932,
// as its balloon.
const char* BalloonText(UINT id) {
  switch (id) {
    case CalCmd_Back3Months:
      return "３ヶ月戻る";
    case CalCmd_Forward3Months:
      return "３ヶ月進む";
    case CalCmd_Back1Year:
      return "１年戻る";
    case CalCmd_Forward1Year:
      return "１年進む";
    default:
      return "";
  }
}

}  // namespace

CCalendarView::CCalendarView(CCommandFrame* frame)
    : CDatabaseWindowView(frame, {.title = "カレンダー", .dashedTitle = true, .windowKind = WindowKind_Calendar}) {}

// The registration scope hands the notices back as the view goes.
CCalendarView::~CCalendarView() = default;

bool CCalendarView::Init() {
  // Nothing else is made when the start fails: the boxes and the notices below both need m_db and
  // m_obj.
  if (!StartView(kHostControlId, kNotifyMask, Utf8ToCp932("カレンダーが起動できません。"))) return false;

  m_balloon = std::make_unique<CPIMBalloon>();
  m_balloon->Create(this, GetPartsApp()->GetAppFont(1));
  m_balloon->SetOffset(QPoint(0, 36), 6);

  resize(150, 175);
  CreateNavButtons();
  m_first = CalendarRules::FirstMonthFor(CPIMTime::GetTickCount());
  for (int k = 0; k < 6; ++k) {
    m_months[k] = new CCalendarMonthCtrl(this);
    m_months[k]->setObjectName(QStringLiteral("month%1").arg(k + 1));
    m_months[k]->InitCalendar(m_db, m_obj.get());
  }
  SetMonths();
  Layout();
  UpdateTitle();
  // The application's setting is one higher than the number the box takes, here and in
  // ApplyStartDayOfWeek.
  for (CCalendarMonthCtrl* box : m_months) box->SetStartDayOfWeek(GetPartsApp()->GetStartDayOfWeek() - 1);

  // Registration comes last because a notice redraws all six boxes without a null check, so they
  // must exist by then.
  m_notices.SetObj(m_obj.get());
  m_notices.Add(m_db, FUKURO_ANNIVERSARY, 0);
  m_notices.Add(m_db, FUKURO_CALENDAREXTRA, 0);
  m_notices.Register();
  return true;
}

void CCalendarView::CreateNavButtons() {
  for (const CNavButton& b : kNavButtons) {
    // The view owns the button as its Qt parent; m_buttons serves to find it again by command id.
    auto* button = new CPIMButton(this);
    button->SetDlgCtrlID(static_cast<int>(b.id));
    button->setObjectName(QStringLiteral("nav%1").arg(b.id));
    button->setText(QString::fromUtf8(BalloonText(b.id)));
    // A picture that cannot be made leaves the button with its text.
    const QPixmap up = MakeNavPicture(b.picture, false), down = MakeNavPicture(b.picture, true);
    if (!up.isNull()) button->LoadBitmaps(up, down);
    button->resize(17, 17);
    const UINT id = b.id;
    // A click takes the same way as the menu item with this id, so button and menu cannot drift
    // apart.
    connect(button, &QAbstractButton::clicked, this, [this, id] { OnCommand(id); });
    m_buttons.emplace_back(b.id, button);
  }
}

CPIMButton* CCalendarView::Button(UINT id) const {
  for (const auto& [bid, button] : m_buttons)
    if (bid == id) return button;
  return nullptr;
}

// The null checks let a resize come before the buttons and boxes exist. The months run down the
// left column and then the right: k = 4 is column 1, row 1. The balloon areas are copies of the
// button positions and must be rebuilt after them.
void CCalendarView::Layout() {
  const QRect strip = CalendarRules::ButtonStrip(size());
  const int right = strip.left() + strip.width();
  for (const CNavButton& b : kNavButtons)
    if (CPIMButton* button = Button(b.id)) button->setGeometry(right - b.fromRight, strip.top(), 17, 17);
  const QRect area = CalendarRules::MonthArea(size());
  for (int k = 0; k < 6; ++k)
    if (m_months[k]) m_months[k]->setGeometry(CalendarRules::GetMonthRect(area, k / 3, k % 3));
  RebuildBalloonTips();
}

void CCalendarView::resizeEvent(QResizeEvent*) { Layout(); }

void CCalendarView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  const QRect strip = CalendarRules::ButtonStrip(size());
  const int right = strip.left() + strip.width();
  QFont font(QStringLiteral("IPAGothic"));
  font.setPixelSize(12);
  p.setFont(font);
  p.setPen(palette().color(QPalette::ButtonText));
  p.drawText(QRect(right - 62, strip.top(), 30, strip.height()), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("3ヶ月"));
  p.drawText(QRect(right - 119, strip.top(), 25, strip.height()), Qt::AlignLeft | Qt::AlignTop,
             QStringLiteral("1年"));
  // This inverts the view's own surface only; the boxes are child widgets and invert themselves
  // through SetFlashed.
  if (m_flashing) {
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.fillRect(rect(), Qt::white);
  }
}

// ---- the months

void CCalendarView::SetMonths() {
  for (int k = 0; k < 6; ++k) {
    if (!m_months[k]) continue;
    m_months[k]->SetCurrentMonth(CalendarRules::AddMonths(m_first, k));
    // The box is drawn at once, not queued, so a drag that shifts the months inverts days on boxes
    // already showing their new month.
    m_months[k]->repaint();
  }
}

// Returns 1 only when the months really moved. A drag relies on this: after a 0 the boxes still
// carry their old highlight, and inverting the anchor again would spoil it.
int CCalendarView::ShiftMonths(int n) {
  const CalendarRules::CShift shift = CalendarRules::ShiftMonths(m_first, n);
  if (shift.flash) FlashRefusal();
  if (shift.months == 0) return 0;
  m_first = CalendarRules::AddMonths(m_first, shift.months);
  SetMonths();
  UpdateTitle();
  return 1;
}

// A refusal during a running flash is ignored, so it neither lengthens nor cuts short the first
// one.
void CCalendarView::FlashRefusal() {
  // Shown for half a second by a timer, never by sleeping: every module
  // shares this thread, and the alarms must not stall.
  if (m_flashing) return;
  m_flashing = true;
  update();
  for (CCalendarMonthCtrl* box : m_months) box->SetFlashed(true);
  QPointer<CCalendarView> self(this);
  // With the view as the timer's context Qt drops the call once the view is destroyed; the
  // QPointer checks the same thing again.
  QTimer::singleShot(500, this, [self] {
    if (!self) return;
    self->m_flashing = false;
    self->update();
    for (CCalendarMonthCtrl* box : self->m_months) box->SetFlashed(false);
  });
}

// With April 1998 first, 1 September 1998 leaves the months alone, but 15 September makes July the
// first month.
void CCalendarView::GoToDate(const CPIMTime& day) {
  if (CalendarRules::IsShownForGoTo(m_first, day)) return;
  m_first = CalendarRules::FirstMonthFor(day);
  SetMonths();
  UpdateTitle();
}

void CCalendarView::ApplyStartDayOfWeek() {
  for (CCalendarMonthCtrl* box : m_months) box->SetStartDayOfWeek(GetPartsApp()->GetStartDayOfWeek() - 1);
  RedrawMonths();
}

void CCalendarView::RedrawMonths() {
  for (CCalendarMonthCtrl* box : m_months) box->repaint();
}

std::string CCalendarView::TitleText() const { return m_frame->windowTitle().toStdString(); }

void CCalendarView::UpdateTitle() {
  std::string name;
  // A name that cannot be read counts as empty, so the title still shows the months. The name
  // arrives in code page 932 and the title is built in UTF-8.
  if (!m_obj->GetDBName(m_db, name)) name.clear();
  m_frame->setWindowTitle(QString::fromStdString(CalendarRules::Title(m_first, Cp932ToUtf8(name))));
  PaintTitleBar();
}

// ---- balloons

void CCalendarView::RebuildBalloonTips() {
  m_tips.clear();
  for (UINT id : {CalCmd_Back3Months, CalCmd_Forward3Months, CalCmd_Back1Year, CalCmd_Forward1Year})
    if (CPIMButton* b = Button(id)) m_tips.emplace_back(b->geometry(), id);
}

void CCalendarView::OnBalloonRequest() {
  // The pointer's place is read now, when the request is handled, and not taken from the message.
  const QPoint at = mapFromGlobal(QCursor::pos());
  for (const auto& [r, id] : m_tips)
    if (r.contains(at)) m_balloon->ShowBalloon(Utf8ToCp932(BalloonText(id)), at, 0);
}

// ---- messages and host events

bool CCalendarView::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) RebuildBalloonTips();
  // The type must be tested before the cast below; other events, including the two that refreshed
  // the balloon areas, go on to the base class.
  if (e->type() != CWinMessageEvent::eventType()) return CDatabaseWindowView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == MsgId[0]) {
    // The sender passes the box as a QObject address and the point by address, in the box's own
    // coordinates. Neither pointer is kept after this call.
    auto* box = dynamic_cast<CCalendarMonthCtrl*>(reinterpret_cast<QObject*>(m->wParam()));
    const auto* at = reinterpret_cast<const QPoint*>(m->lParam());
    if (box && at) OnMonthPress(box, *at);
    m->setResult(0);
    return true;
  }
  if (message == MsgId[20]) {
    OnBalloonRequest();
    return true;
  }
  // The change notices, the database's name and colour.
  return CDatabaseWindowView::event(e);
}

// An anniversary or a marked day of the database changed: the months draw
// again.
void CCalendarView::OnAdviseData(int32_t, const CTipIDList&) { RedrawMonths(); }

void CCalendarView::OnStartDayChange() { ApplyStartDayOfWeek(); }
void CCalendarView::OnHolidayChange() { RedrawMonths(); }

void CCalendarView::OnDateChange(int32_t year, int32_t month, int32_t day, int32_t) {
  // The numbers travel as 16-bit values. A date that does not exist or lies
  // outside the years the calendar shows is ignored, as the one-day view
  // does: going there would leave the bounds the buttons keep.
  const int y = static_cast<int16_t>(year), m = static_cast<int16_t>(month), d = static_cast<int16_t>(day);
  if (!CalendarRules::IsUsableDate(y, m, d)) return;
  // The time is midnight because IsShownForGoTo compares with midnight values: a later hour on day
  // 1 of the sixth month would count as not shown.
  GoToDate(CPIMTime(y, m, d, 0, 0, 0));
}

void CCalendarView::Close() {
  CloseModuleWindow(m_closed, {.frame = m_frame, .host = m_ostra, .registration = &m_notices});
}

// ---- picking (see DragPick.h)

int CCalendarView::BoxOfDay(const CPIMTime& day) const {
  // Drag shifts can carry the anchor's month off the screen. The result is then -1, which callers
  // must test before they index m_months.
  for (int k = 0; k < 6; ++k) {
    const CPIMTime month = CalendarRules::AddMonths(m_first, k);
    if (day.GetYear() == month.GetYear() && day.GetMonth() == month.GetMonth()) return k;
  }
  return -1;
}

void CCalendarView::OnMonthPress(CCalendarMonthCtrl* box, const QPoint& at) {
  m_frame->update();
  // The press landed in a child box; the grab brings the moves and the release that follow to this
  // view, until OnRelease lets go.
  grabMouse();
  m_caption = -1;
  int k = 0;
  while (k < 6 && m_months[k] != box) ++k;
  if (k == 6) return;
  int cell = 0;
  CPIMTime day;
  // A hit on a day starts a drag with a range of that one day. A caption press starts no drag, it
  // only remembers the box, and it leaves an earlier anchor in place for DragPick::Release to see.
  if (box->GetPosOfRect(at, &cell, &day) == 1) {
    m_hasAnchor = true;
    m_anchor = m_end = day;
    const QRect v(mapToGlobal(QPoint(0, 0)), size());
    m_leftThreshold = v.left();
    m_rightThreshold = v.right();
    box->InvertDayToDay(day, day);
    m_dragging = true;
  } else if (box->HitCaption(at)) {
    m_caption = k;
    box->InvertCaption();
  }
}

void CCalendarView::mouseMoveEvent(QMouseEvent* e) {
  if (!m_dragging) {
    QWidget::mouseMoveEvent(e);
    return;
  }
  OnDragMove(e->globalPosition().toPoint());
}

// Works in global coordinates with three cases: beyond the right edge or the left edge the months
// shift by a quarter and the range grows with them, and inside the view the range ends at the day
// under the pointer.
void CCalendarView::OnDragMove(const QPoint& p) {
  const QRect v(mapToGlobal(QPoint(0, 0)), size());
  if (p.x() > v.right()) {
    if (!DragPick::CanGoRight(m_anchor, m_end)) return;
    const CPIMTime t = DragPick::RightTarget(m_anchor, m_end);
    // Each shift needs the pointer farther out than before. With the edge at 1000, a move to 1010
    // shifts once, and the next shift needs at least 1011.
    if (p.x() <= m_rightThreshold) return;
    // The threshold moves before the shift is tried, so a refused shift is not repeated, nor its
    // flash, until the pointer goes farther still.
    m_rightThreshold = p.x();
    if (ShiftMonths(3) != 1) return;
    // The new boxes start clear: only the anchor is inverted again.
    const int k = BoxOfDay(m_anchor);
    if (k >= 0) m_months[k]->InvertDayToDay(m_anchor, m_anchor);
    // The highlight is rebuilt from the anchor alone, so the old end must not count in the runs
    // computed next.
    m_end = m_anchor;
    UpdateDragHighlight(t);
    m_end = t;
    return;
  }
  // The mirror image of the case above: the threshold falls as the pointer goes farther left.
  if (p.x() < v.left()) {
    if (!DragPick::CanGoLeft(m_anchor, m_end)) return;
    const CPIMTime t = DragPick::LeftTarget(m_anchor, m_end);
    if (p.x() >= m_leftThreshold) return;
    m_leftThreshold = p.x();
    if (ShiftMonths(-3) != 1) return;
    const int k = BoxOfDay(m_anchor);
    if (k >= 0) m_months[k]->InvertDayToDay(m_anchor, m_anchor);
    m_end = m_anchor;
    UpdateDragHighlight(t);
    m_end = t;
    return;
  }
  if (p.x() == v.left() || p.x() == v.right()) return;
  for (CCalendarMonthCtrl* box : m_months) {
    const QRect r(box->mapToGlobal(QPoint(0, 0)), box->size());
    if (!r.contains(p)) continue;
    int cell = 0;
    CPIMTime day;
    // Over a caption or weekday header no day is hit, and the range stays as it was.
    if (box->GetPosOfRect(box->mapFromGlobal(p), &cell, &day) != 1) return;
    const CPIMTime t = DragPick::ClampHit(m_anchor, day);
    // Back over a day both thresholds return to the edges, so the next step outside shifts again
    // at its first pixel.
    m_leftThreshold = v.left();
    m_rightThreshold = v.right();
    UpdateDragHighlight(t);
    m_end = t;
    return;
  }
}

// The runs are worked out from the old m_end and the new one, so callers must set m_end after this
// call, not before.
void CCalendarView::UpdateDragHighlight(const CPIMTime& to) {
  for (const DragPick::CRun& run : DragPick::HighlightRuns(m_first, m_anchor, m_end, to))
    m_months[run.box]->InvertDayToDay(run.from, run.to);
}

void CCalendarView::mouseReleaseEvent(QMouseEvent* e) {
  // Only the left button ends a pick; releasing another leaves the drag and the grab as they are.
  if (e->button() == Qt::LeftButton) OnRelease();
  QWidget::mouseReleaseEvent(e);
}

// The caption's month and the report are worked out first, while m_caption and the range still
// hold. Then the highlight, the drag and the grab are ended before the organizer is told, so a
// date it sends back meets no half-finished pick. A report that is neither a day nor a range tells
// it nothing.
void CCalendarView::OnRelease() {
  const bool caption = m_caption >= 0;
  const CPIMTime captionMonth = caption ? CalendarRules::AddMonths(m_first, m_caption) : CPIMTime();
  if (caption) m_months[m_caption]->InvertCaption();
  const DragPick::CReport report = DragPick::Release(m_hasAnchor, m_anchor, m_end, caption, captionMonth);
  if (m_dragging) {
    for (CCalendarMonthCtrl* box : m_months) box->ClearHighlight();
    m_dragging = false;
  }
  m_caption = -1;
  releaseMouse();
  if (report.kind == DragPick::CReport::Day) {
    m_ostra->SelectDate(report.day.GetYear(), report.day.GetMonth(), report.day.GetDay());
    GetPartsApp()->SetCurrentDate(report.day);
  } else if (report.kind == DragPick::CReport::Range) {
    // Both ends must be set before SelectDateRange, which takes no dates itself.
    m_ostra->SetStartDate(report.start);
    m_ostra->SetEndDate(report.end);
    m_ostra->SelectDateRange();
  }
}

// ---- commands

bool CCalendarView::CommandState(UINT id, bool* enabled, bool* checked) {
  // Either pointer may be null. A false result means that the command has no handler, and enabled
  // then keeps the caller's value although checked is already cleared.
  if (checked) *checked = false;
  bool on = true;
  switch (id) {
    case CalCmd_Back3Months:
    case CalCmd_Forward3Months:
    case CalCmd_Back1Year:
    case CalCmd_Forward1Year:
    case CalCmd_DateEntry:
    case CalCmd_OtherDatabase:
    case CalCmd_Import:
    case CalCmd_Export:
    case CalCmd_HolidaySettings:
    case CalCmd_WeeklyHolidays:
    case CalCmd_Anniversaries:
    case CalCmd_StartDay:
    case CalCmd_Search:
    case CalCmd_Close:
      break;
    case CalCmd_SendMonthDay:
    case CalCmd_SendMonthWeekDay:
    case CalCmd_SendAll: {
      // The line settings are read at each query, so a change shows the next time the menu or a
      // button asks.
      const CQuenbyApp* app = GetPartsApp();
      const CalendarRules::CLine line{app->GetLineInfo(), app->GetTarget(), app->GetLineType()};
      on = id == CalCmd_SendAll ? CalendarRules::CanSendAll(line) : CalendarRules::CanSendDated(line) == 1;
      break;
    }
    default:
      // Help has no viewer here; refresh and Esc have no handler: grey.
      return false;
  }
  if (enabled) *enabled = on;
  return true;
}

void CCalendarView::OnCommand(UINT id) {
  switch (id) {
    case CalCmd_Back3Months:
      ShiftMonths(-3);
      break;
    case CalCmd_Forward3Months:
      ShiftMonths(3);
      break;
    case CalCmd_Back1Year:
      ShiftMonths(-12);
      break;
    case CalCmd_Forward1Year:
      ShiftMonths(12);
      break;
    case CalCmd_DateEntry:
      DateEntry();
      break;
    case CalCmd_OtherDatabase:
      OtherDatabase();
      break;
    case CalCmd_Import:
      Import();
      break;
    case CalCmd_Export:
      Export();
      break;
    case CalCmd_HolidaySettings:
    case CalCmd_WeeklyHolidays:
    case CalCmd_Anniversaries:
      m_ostra->ShowCalendarSettings(0x10001);
      break;
    case CalCmd_StartDay:
      m_ostra->ShowCalendarSettings(0);
      break;
    case CalCmd_SendAll:
      Send(2);
      break;
    case CalCmd_SendMonthDay:
      Send(1);
      break;
    case CalCmd_SendMonthWeekDay:
      Send(0);
      break;
    case CalCmd_Search:
      Search();
      break;
    case CalCmd_Close:
      Close();
      break;
    default:
      break;
  }
}

void CCalendarView::DateEntry() {
  CDateInputDialog dialog(nullptr);
  int answer = 0;
  {
    // The bracket ends with this block, before the answer is used, so it no longer holds when the
    // months move and the organizer is told.
    CModalBracket bracket(*m_ostra, this);
    answer = dialog.exec();
  }
  if (answer != QDialog::Accepted) return;
  CPIMTime day = CPIMTime::GetTickCount();
  if (!CPIMTime::SetDataString(dialog.DateText().c_str(), &day)) return;
  day = CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay(), 0, 0, 0);
  // GoToDate tests once more by its own rule, so day 1 of the sixth month leaves the months in
  // place. The organizer gets the date whether or not they moved.
  if (!CalendarRules::IsShownForEntry(m_first, day)) GoToDate(day);
  m_ostra->SelectDate(day.GetYear(), day.GetMonth(), day.GetDay());
  GetPartsApp()->SetCurrentDate(day);
}

void CCalendarView::OtherDatabase() {
  // A cancel does nothing.
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_obj, this, WindowKind_Calendar, m_db);
  // The chosen database opens through the organizer; this window keeps its own m_db.
  if (chosen != 0) m_ostra->AskOpenWindow(chosen, WindowKind_Calendar, 0);
}

void CCalendarView::Import() {
  CCalendarData data(*m_obj, m_db);
  // Both counts must be taken before the import, as they are the only sign used here that
  // something was added or removed.
  const int32_t anniversaries = data.FolderSize(FUKURO_ANNIVERSARY);
  const int32_t extras = data.FolderSize(FUKURO_CALENDAREXTRA);
  ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_Calendar);
  if (data.FolderSize(FUKURO_ANNIVERSARY) != anniversaries || data.FolderSize(FUKURO_CALENDAREXTRA) != extras)
    ApplyStartDayOfWeek();
}

void CCalendarView::Export() {
  // No selection: the export covers all of what the calendar shows.
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, nullptr, WindowKind_Calendar, 2);
}

// The mode selects the records and also travels as the location in an error message. An empty
// result ends without a message.
void CCalendarView::Send(int mode) {
  CCalendarData data(*m_obj, m_db);
  CSelectTips ids;
  int32_t status = 0;
  CCalendarData::Result result = CCalendarData::Empty;
  {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    result = data.CollectAnniversaries(mode, m_ostra->GetSecretMode(m_db), ids, &status);
    // The cursor is restored before any message box can open, or the wait cursor would stay over
    // it.
    QApplication::restoreOverrideCursor();
  }
  if (result == CCalendarData::Failed) {
    // Half a folder is never sent as if it were all of it.
    ShowError(785, mode, status);
    return;
  }
  if (result == CCalendarData::Empty) return;
  SendRecordsToOrganizer(*m_ostra, this, m_db, ids, 1);
}

void CCalendarView::Search() {
  // The kinds are set first because the request to open the window does not carry them.
  m_ostra->SetSearchKinds(0);
  m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
}

void CCalendarView::ShowError(int message, int location, int32_t status) {
  CModalBracket bracket(*m_ostra, this);
  // Mind the order: the status goes first here, while this method takes the message first.
  VAVARaraze(this).UldaErrMsgDisp(status, message, location);
}
