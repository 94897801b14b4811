/*
 * Hosts the picture pane: caption, month strip, ruler and document page, held together by one date
 * axis. Mouse, wheel, key and timer events go to the gesture object, which works on that axis; the
 * axis reports a new range to OnRange, which passes it to the page and the title. AfterGesture
 * then brings the timer, the cursor and the painting in line with the gesture's state. CreatePane
 * has to run first, since OnRange and MakeCurrent do nothing until it sets m_initialised.
 */
#include "ViewMDIFrame.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "DrawTextFlags.h"
#include "HostDate.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "PIMDColor.h"
#include "PIMDocMonth.h"
#include "PIMFont.h"
#include "PIMSmoothMoveGrip.h"
#include "PicturePaneOwner.h"
#include "PlanerRules.h"
#include "PlanningTitles.h"
#include "PlanningCursors.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

namespace {


// Falls back to Qt's default font when there is no application object or it has no font n.
QFont AppFont(int n) {
  if (CQuenbyApp* app = GetPartsApp()) {
    if (CFont* font = app->GetAppFont(n)) return font->Font();
  }
  return QFont();
}

// Settles on Sunday (1) when there is no application or its setting lies outside 1 to 7, so the
// week arithmetic gets a valid weekday.
int FirstWeekday() {
  CQuenbyApp* app = GetPartsApp();
  const int day = app ? app->GetStartDayOfWeek() : 1;
  return day >= 1 && day <= 7 ? day : 1;
}

// The application's current date wins over the clock. When it has none, the clock's day is stored
// there, so that the next call finds it.
CPIMTime Today() {
  CPIMTime today;
  CQuenbyApp* app = GetPartsApp();
  if (app && app->GetCurrentDate(&today)) return CPIMDateAxis::DateOnly(today);
  today = CPIMDateAxis::DateOnly(CPIMTime::GetTickCount());
  if (app) app->SetCurrentDate(today);
  return today;
}

// Every button but right and middle, side buttons included, counts as the left one.
CPIMAxisGesture::Button ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return CPIMAxisGesture::kRight;
    case Qt::MiddleButton: return CPIMAxisGesture::kMiddle;
    default: return CPIMAxisGesture::kLeft;
  }
}

// Packs the held buttons into one mask, which needs the gesture's button values to be separate
// bits.
int Held(Qt::MouseButtons b) {
  return (b & Qt::LeftButton ? CPIMAxisGesture::kLeft : 0) | (b & Qt::RightButton ? CPIMAxisGesture::kRight : 0) |
         (b & Qt::MiddleButton ? CPIMAxisGesture::kMiddle : 0);
}

const char* const kMonthNames[12] = {"１月", "２月", "３月", "４月", "５月", "６月",
                                     "７月", "８月", "９月", "１０月", "１１月", "１２月"};

}  // namespace

// Wires the axis and the gesture to the pane but reads no settings; those, the page and the other
// children come with CreatePane.
CViewMDIFrame::CViewMDIFrame(IPicturePaneOwner& owner, QWidget* parent)
    : QWidget(parent), m_owner(owner), m_gesture(m_axis, CPIMAxisGesture::kPicturePane) {
  setObjectName("PIMViewFrame");
  setFocusPolicy(Qt::ClickFocus);
  // Moves over the pane itself arrive only while a button is held.
  setMouseTracking(false);
  m_timer = new QTimer(this);
  m_timer->setInterval(100);
  connect(m_timer, &QTimer::timeout, this, [this] {
    // A tick carries no mouse event, so the pointer's place is taken from the screen and mapped
    // into the pane.
    const QPoint at = mapFromGlobal(QCursor::pos());
    m_gesture.Tick(at.x(), at.y());
    AfterGesture();
  });
  // This may fire while CreatePane is still setting up the axis; OnRange ignores it until then.
  m_axis.SetRangeCallback([this](const CPIMDateAxis&) { OnRange(); });
  m_gesture.onViewMoved = [this] { m_owner.PictureAxisMoved(m_axis.Record()); };
  m_gesture.onDaySelected = [this](const CPIMTime& day) {
    DayChosen(day);
    if (m_page) m_page->Refresh();
  };
  m_gesture.onScrolling = [this](bool on) {
    if (m_page) m_page->SetScrolling(on);
  };
  m_gesture.onRefresh = [this] {
    if (m_page) m_page->Refresh();
    update();
  };
}

CViewMDIFrame::~CViewMDIFrame() = default;

// The area below the caption strip, with height 0 when the pane is shorter than the caption.
QRect CViewMDIFrame::Client() const {
  return QRect(0, kCaptionHeight, width(), std::max(height() - kCaptionHeight, 0));
}

// The order matters: the axis is restored and given its ruler width before the page is built from
// its record, and m_initialised is set only once the children exist. Returns false, with the pane
// still uninitialised, when the page cannot be created.
bool CViewMDIFrame::CreatePane(CULDAObj* obj, int windowMode) {
  m_obj = obj;
  m_windowMode = windowMode;
  m_host = m_owner.PaneHost();
  m_db = m_host ? m_host->GetDatabaseId() : 0;
  // A database id of 0 means the host gave none; the object's default is asked for instead.
  if (m_db == 0 && m_obj) m_obj->GetDefaultDBID(&m_db);
  const CPIMTime today = Today();
  m_firstWeekday = FirstWeekday();
  int32_t icon = 3;
  if (m_obj) m_obj->EstFileReadLong(m_db, kPlanningSection, "iconMode", 3, &icon);
  m_iconMode = icon >= 1 && icon <= 4 ? icon : 3;  // a damaged value takes the default
  if (m_obj) {
    m_axis.Restore(*m_obj, m_db, today);
  } else {
    m_axis.SetCurrentDate(today);
  }
  m_axis.SetCurrentDate(today);
  DoLayout();
  // A base width still 0 after the restore means there is no scale to keep, so it is reset.
  // Otherwise the restored start is held and the range worked out for the ruler width DoLayout has
  // just set.
  if (m_axis.BaseWidth() == 0) {
    m_axis.ResetDateScale();
  } else {
    m_axis.AnchorAtRangeStart();
    m_axis.UpdateRange();
  }
  m_gesture.Notified();

  m_page = new CPIMDocMonth(m_db, m_obj, m_axis.Record(), m_host, m_iconMode, m_windowMode, this);
  if (!m_page->Create()) return false;
  m_page->redateNotice = [this](int32_t folder, const CSelectTips& ids) { m_owner.DocumentsRedated(folder, ids); };
  m_page->onDayChosen = [this](const CPIMTime& day) { DayChosen(day); };
  m_page->onActivated = [this] { m_owner.PicturePaneActivated(); };
  m_page->onItemPress = [this] {
    // The page's left press: a document drag may follow, with auto-scroll.
    m_gesture.ItemDragStart(true, false, 0);
  };
  m_grip = new CPIMSmoothMoveGrip(this);
  m_grip->setObjectName("PIMVIEWSmoothMove");
  // Two pairs of back and forward buttons. Even indexes step back and odd ones forward, and
  // PlaceChildren relies on the same order.
  const char* arrows[4] = {"◀", "▶", "◀", "▶"};
  for (int i = 0; i < 4; ++i) {
    m_spins[i] = new QToolButton(this);
    m_spins[i]->setText(QString::fromUtf8(arrows[i]));
    m_spins[i]->setAutoRepeat(true);
    // Taking the focus would send the pane a focusOutEvent and so a FocusLost to the gesture.
    m_spins[i]->setFocusPolicy(Qt::NoFocus);
    const int direction = i % 2 == 0 ? -1 : 1;
    connect(m_spins[i], &QToolButton::clicked, this, [this, direction] { Spin(direction); });
  }
  m_spins[0]->setObjectName("leftBack");
  m_spins[1]->setObjectName("leftForward");
  m_spins[2]->setObjectName("rightBack");
  m_spins[3]->setObjectName("rightForward");
  PlaceChildren();
  // From here on range changes reach the page. The direct call hands over the present range, as
  // earlier callbacks were ignored.
  m_initialised = true;
  OnRange();
  // The documents are read on the loop's first turn: the window is shown before.
  if (m_windowMode != 1) {
    m_loadDue = true;
    LoadWhenFree();
  }
  UpdateTitle();
  return true;
}

// Puts the load off by one turn of the event loop, and again for as long as another pane is
// loading, so that the two do not load at once. A Reload in between clears m_loadDue, and the
// queued call then does nothing. With this as the timer's context, the call is dropped if the pane
// is destroyed first.
void CViewMDIFrame::LoadWhenFree() {
  QTimer::singleShot(0, this, [this] {
    if (!m_loadDue) return;
    if (m_owner.OtherPaneLoading()) {
      LoadWhenFree();
      return;
    }
    m_loadDue = false;
    Reload();
  });
}

// True from the moment a load is put off, not only while the page walks.
bool CViewMDIFrame::Loading() const { return m_loadDue || (m_page && m_page->Walking()); }

bool CViewMDIFrame::DocumentsDue() const { return m_loadDue || (m_page && m_page->DaysDue()); }

// Works out rectangles only; PlaceChildren moves the widgets. The right edges given to the gesture
// are exclusive: a pointer area with left 40 and width 500 gives 540, where QRect::right() would
// give 539.
void CViewMDIFrame::DoLayout() {
  m_layout = LayoutPicturePane(Client());
  m_axis.SetRulerWidth(m_layout.ruler.width());
  CPIMAxisGesture::Geometry g;
  g.clientLeft = 0;
  g.clientRight = width();
  g.pageLeft = m_layout.pointer.left();
  g.pageRight = m_layout.pointer.left() + m_layout.pointer.width();
  m_gesture.SetGeometry(g);
}

// Shares each spin area between its two buttons; of an odd width the right one takes the extra
// pixel, so 33 splits into 16 and 17. The null checks let a resize come before the children exist.
void CViewMDIFrame::PlaceChildren() {
  if (m_page) m_page->setGeometry(m_layout.page);
  if (m_grip) m_grip->setGeometry(m_layout.monthStrip);
  const QRect spins[2] = {m_layout.leftSpin, m_layout.rightSpin};
  for (int i = 0; i < 4 && m_spins[i]; ++i) {
    const QRect& r = spins[i / 2];
    const int half = r.width() / 2;
    m_spins[i]->setGeometry(i % 2 == 0 ? QRect(r.left(), r.top(), half, r.height())
                                       : QRect(r.left() + half, r.top(), r.width() - half, r.height()));
  }
}

void CViewMDIFrame::resizeEvent(QResizeEvent*) {
  const CPicturePaneLayout before = m_layout;
  DoLayout();
  PlaceChildren();
  // The range is worked out again only when the page or the ruler really changed, with its start
  // held.
  if (m_initialised && (before.page != m_layout.page || before.ruler != m_layout.ruler)) {
    m_axis.AnchorAtRangeStart();
    m_axis.UpdateRange();
    if (m_page && m_windowMode != 1) m_page->Refresh();
  }
  if (m_initialised && !m_moving) m_owner.PicturePaneResized(height());
  update();
}

// Scale, cell width, offset and both ends go to the page together, so that its columns match those
// painted here on the ruler and background.
void CViewMDIFrame::OnRange() {
  if (!m_initialised) return;
  if (m_page) {
    m_page->SetDateRange(m_axis.DateScale(), m_axis.BaseWidth(), m_axis.StartOffset(), m_axis.RangeStart(),
                         m_axis.RangeEnd());
  }
  UpdateTitle();
  update();
}

QString CViewMDIFrame::Title() const { return m_title; }

void CViewMDIFrame::UpdateTitle() {
  const QString title = RangeTitle(QString::fromUtf8(kTitlePrefix), m_axis.DateScale(), m_axis.RangeStart(),
                                   m_axis.RangeEnd(), m_firstWeekday);
  // Many ranges read the same, such as two within one month on the month scale; the owner hears
  // only of a changed text.
  if (title == m_title) return;
  m_title = title;
  setWindowTitle(title);
  m_owner.PictureTitleChanged(title);
}

// Sets the day on the axis and the page without announcing it as chosen, so a date that comes from
// outside is not sent back. DayChosen adds those notices.
void CViewMDIFrame::MakeCurrent(const CPIMTime& date, bool centre) {
  if (!m_initialised) return;
  const CPIMTime day = CPIMDateAxis::DateOnly(date);
  m_axis.SetCurrentDate(day);
  if (m_page) m_page->SetDate(day);
  if (centre) {
    m_axis.AnchorDate(day, true);
  } else {
    update();
  }
}

// For a day picked in this pane. The application's date is stored first, so that the owner and the
// host already find the new day there when they are told. The view is not centred on it.
void CViewMDIFrame::DayChosen(const CPIMTime& day) {
  if (CQuenbyApp* app = GetPartsApp()) app->SetCurrentDate(CPIMDateAxis::DateOnly(day));
  MakeCurrent(day, false);
  m_owner.PictureDayChosen(CPIMDateAxis::DateOnly(day));
  if (m_host) m_host->SelectDate(day.GetYear(), day.GetMonth(), day.GetDay());
  if (m_page) m_page->DrawMonths(false);
}

// ---- operations of the main frame

void CViewMDIFrame::GoToDate(int year, int month, int day, int mode) {
  const std::optional<CPIMTime> asked = HostEventDay(year, month, day);
  // A date that HostEventDay turns down leaves the pane as it is.
  if (!asked) return;
  // Mode 101 marks the day without moving the view; every other mode centres it.
  MakeCurrent(*asked, mode != 101);
  if (m_page) m_page->Refresh();
  update();
}

void CViewMDIFrame::ShowDateRange(int y1, int m1, int d1, int y2, int m2, int d2) {
  // A range that starts before 1901, ends after 2099 or names a day that does not exist is dropped
  // without a message, as is one FitRange refuses.
  if (y1 < 1901 || y2 > 2099 || !CPIMTime::CheckDate(y1, m1, d1) || !CPIMTime::CheckDate(y2, m2, d2)) return;
  if (!m_axis.FitRange(CPIMDateAxis::Date(y1, m1, d1), CPIMDateAxis::Date(y2, m2, d2))) return;
  if (m_page) m_page->Refresh();
  update();
}

// The weekday is kept as a copy, so a changed setting has to be read again; the title's week
// numbers and the background's week edges both count from it.
void CViewMDIFrame::OnStartDayChange() {
  m_firstWeekday = FirstWeekday();
  UpdateTitle();
  update();
}

// PaintRuler asks for the holidays each time it paints, so a repaint is enough.
void CViewMDIFrame::OnHolidayChange() { update(); }

void CViewMDIFrame::OnRecordsChanged(int kind, const CTipIDList* list) {
  if (m_page && m_windowMode != 1) m_page->OnRecordsChanged(kind, list);
  m_axis.UpdateRange();
  update();
}

void CViewMDIFrame::OnRedated(int32_t folder, const CSelectTips* ids) {
  if (m_page) m_page->OnRedated(folder, ids);
  update();
}

// In window mode 1 this takes over the current date but loads no documents.
void CViewMDIFrame::Reload() {
  m_loadDue = false;
  m_axis.SetCurrentDate(Today());
  if (m_windowMode == 1 || !m_page) return;
  m_firstWeekday = FirstWeekday();
  m_page->SetDatabase(m_db);
  m_page->LoadDocuments(m_axis.CurrentDate());
  update();
}

void CViewMDIFrame::JumpYear(bool back) {
  m_axis.JumpYear(back);
  if (m_page) m_page->Refresh();
  update();
}

void CViewMDIFrame::SetWindowMode(int mode) {
  m_windowMode = mode;
  if (m_page) m_page->SetWindowMode(mode);
}

// The layout goes first, so that the axis takes the record over with the present ruler width.
void CViewMDIFrame::SyncDateScale(const CPIMAxisRecord& record) {
  DoLayout();
  m_axis.SyncDateScale(record);
  m_gesture.Notified();
  if (m_page) m_page->Refresh();
  update();
}

void CViewMDIFrame::ResetDateScale() {
  m_axis.ResetDateScale();
  update();
}

// The new mode is kept before the owner is told, so an owner that answers by calling this again
// with the same mode returns at once.
void CViewMDIFrame::SetIconMode(int mode) {
  if (mode < 1 || mode > 4 || mode == m_iconMode) return;
  m_iconMode = mode;
  m_owner.PictureIconModeChanged(mode);
  if (m_page) m_page->SetIconMode(mode);
  update();
}

// The axis is stored only in window mode 2, the icon mode in every mode.
void CViewMDIFrame::SaveSettings() {
  if (!m_obj) return;
  if (m_windowMode == 2) m_axis.Store(*m_obj, m_db);
  m_obj->EstFileWriteLong(m_db, kPlanningSection, "iconMode", m_iconMode);
}

// ---- input

CPIMAxisGesture::Area CViewMDIFrame::AreaAt(const QPoint& at) const {
  // The first match wins: a point lying in both the ruler and the pointer area counts as ruler.
  if (m_layout.monthStrip.contains(at)) return CPIMAxisGesture::kGrip;
  if (m_layout.ruler.contains(at)) return CPIMAxisGesture::kRuler;
  if (m_layout.pointer.contains(at)) return CPIMAxisGesture::kPointer;
  return CPIMAxisGesture::kOutside;
}

// The gesture has no timer, cursor or window of its own, so what it asks for is read back and
// carried out here after an event. Cursor 0 means that none is wanted.
void CViewMDIFrame::AfterGesture() {
  if (m_gesture.TimerOn() && !m_timer->isActive()) m_timer->start();
  if (!m_gesture.TimerOn() && m_timer->isActive()) m_timer->stop();
  const int cursor = m_gesture.Cursor();
  if (cursor == 0) {
    unsetCursor();
  } else {
    setCursor(PlanningCursor(cursor));
  }
  // Comparing with the value last seen gives one repaint however often it changed during the
  // event, and none if it stayed the same.
  if (m_gesture.Redraws() != m_redraws) {
    m_redraws = m_gesture.Redraws();
    if (m_page) m_page->DrawMonths(m_gesture.Mode() != 0);
    update();
  }
}

void CViewMDIFrame::Spin(int direction) {
  m_gesture.Spin(direction);
  if (m_page) m_page->Refresh();
  AfterGesture();
  update();
}

void CViewMDIFrame::mousePressEvent(QMouseEvent* event) {
  // The owner learns of the activation before the press can select a day.
  m_owner.PicturePaneActivated();
  const QPoint at = event->position().toPoint();
  m_gesture.Press(ButtonOf(event->button()), at.x(), at.y(), AreaAt(at), Held(event->buttons()),
                  event->modifiers() & Qt::ControlModifier);
  AfterGesture();
}

void CViewMDIFrame::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  // On a release Qt no longer counts the released button among buttons(), so it is passed
  // separately.
  m_gesture.Release(ButtonOf(event->button()), at.x(), at.y(), AreaAt(at), Held(event->buttons()));
  AfterGesture();
}

void CViewMDIFrame::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  m_gesture.Move(at.x(), at.y(), Held(event->buttons()));
  AfterGesture();
}

void CViewMDIFrame::wheelEvent(QWheelEvent* event) {
  // Only with exactly Ctrl held: a zoom step; nothing else turns the axis.
  if (event->modifiers() != Qt::ControlModifier || event->angleDelta().y() == 0) return;
  m_gesture.Wheel(event->angleDelta().y(), true);
  AfterGesture();
}

void CViewMDIFrame::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control) {
    // A key event brings no mouse position, so the centre of the client stands in for it.
    const QPoint centre = Client().center();
    m_gesture.CtrlDown(centre.x(), m_layout.pointer.contains(centre));
  } else {
    m_gesture.OtherKeyDown();
  }
  AfterGesture();
}

void CViewMDIFrame::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Control) m_gesture.CtrlUp();
  AfterGesture();
}

// Once the focus is gone the release of Ctrl goes elsewhere, so keyReleaseEvent cannot be relied
// on to end what Ctrl began.
void CViewMDIFrame::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  m_gesture.FocusLost();
  AfterGesture();
}

// ---- painting

void CViewMDIFrame::paintEvent(QPaintEvent*) {
  if (m_windowMode == 1) return;
  const QSize size = this->size();
  // The pane is drawn whole into a pixmap and copied in one go, which avoids flicker. The pixmap
  // is kept until the size changes.
  if (m_buffer.size() != size) m_buffer = QPixmap(size);
  // An empty pane gives a null pixmap, on which a painter cannot start.
  if (m_buffer.isNull()) return;
  {
    // The block ends this painter before the pixmap is drawn onto the widget.
    QPainter buffer(&m_buffer);
    PaintBuffer(buffer);
  }
  QPainter painter(this);
  painter.drawPixmap(0, 0, m_buffer);
}

// Works from back to front: face, caption, cell lines, ruler and month texts, then the fixed title
// boxes and the pane's edges. The gesture's red line comes last, so nothing covers it.
void CViewMDIFrame::PaintBuffer(QPainter& painter) {
  const QColor face = ToQColor(CPIMDC::FaceColor());
  painter.fillRect(rect(), face);
  // The caption strip stands in for the pane's title bar.
  painter.fillRect(QRect(0, 0, width(), kCaptionHeight), palette().color(QPalette::Highlight));
  painter.setPen(palette().color(QPalette::HighlightedText));
  painter.setFont(AppFont(1));
  painter.drawText(QRect(4, 0, width() - 8, kCaptionHeight), Qt::AlignVCenter | Qt::AlignLeft, m_title);
  PaintBackground(painter);
  PaintRuler(painter);
  PaintMonthStrip(painter);
  CPIMDC dc(&painter);
  dc.DrawTitleRect(m_layout.leftCorner, std::string(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, 1);
  // The two characters stand one above the other by their line break, which DT_SINGLELINE would
  // ignore.
  dc.DrawTitleRect(m_layout.labels, Utf8ToCp932("画\n像"), DT_CENTER | DT_VCENTER, 1);
  dc.DrawTitleRect(m_layout.rightCorner, std::string(), DT_CENTER, 1);
  dc.DrawTitleRect(m_layout.rightMargin, std::string(), DT_CENTER, 1);
  const QColor light = ToQColor(CPIMDC::LightColor()), dark = ToQColor(CPIMDC::ShadowColor());
  const int top = m_layout.ruler.top(), bottom = m_layout.page.bottom();
  // Left out when the range starts on the current date, whose sunken cell has a dark left side.
  if (m_axis.RangeStart() != m_axis.CurrentDate()) {
    painter.setPen(light);
    painter.drawLine(m_layout.pointer.left(), top, m_layout.pointer.left(), bottom);
  }
  painter.setPen(dark);
  painter.drawLine(m_layout.pointer.right(), top, m_layout.pointer.right(), bottom);
  const int mode = m_gesture.Mode();
  if (mode == 1 || mode == 4) {
    painter.setPen(QColor(255, 0, 0));
    // AnchorX counts from the left of the pointer area, not of the pane.
    const int x = m_layout.pointer.left() + m_axis.AnchorX();
    painter.drawLine(x, top, x, bottom);
  }
}

// Cell i starts at the page's left plus the axis's offset plus i times the base width: with 40, 5
// and 20, cell 3 starts at x 105. The lines run from the ruler's top to the page's bottom, so both
// share the same columns.
void CViewMDIFrame::PaintBackground(QPainter& painter) {
  const QColor light = ToQColor(CPIMDC::LightColor()), dark = ToQColor(CPIMDC::ShadowColor());
  const QRect& page = m_layout.page;
  const int top = m_layout.ruler.top(), bottom = page.bottom();
  const int base = m_axis.BaseWidth();
  if (base <= 0) return;
  painter.save();
  painter.setClipRect(m_layout.pointer);
  const int left = page.left() + m_axis.StartOffset();
  if (m_axis.DayCells()) {
    const bool week = m_axis.DateScale() == CPIMDateAxis::kWeek;
    int i = 0;
    for (CPIMTime d = m_axis.RangeStart(); d <= m_axis.RangeEnd(); d = d.CalculateDate(1), ++i) {
      const int x = left + i * base;
      const bool weekStart = d.GetDayOfWeek() == m_firstWeekday;
      // On the week scale a day that opens neither a week nor a month gets a single grey line. On
      // the day scale each day takes the last branch, with its solid pair of lines.
      if (week && !weekStart && d.GetDay() != 1) {
        painter.setPen(QColor(128, 128, 128));
        painter.drawLine(x, top, x, bottom);
      } else if (week && d.GetDay() != 1) {
        // Week edges dotted (one pixel in two), month edges solid.
        QPen dotted(light);
        dotted.setDashPattern({1, 1});
        painter.setPen(dotted);
        painter.drawLine(x, top, x, bottom);
        dotted.setColor(dark);
        painter.setPen(dotted);
        painter.drawLine(x - 1, top, x - 1, bottom);
      } else {
        painter.setPen(light);
        painter.drawLine(x, top, x, bottom);
        painter.setPen(dark);
        painter.drawLine(x - 1, top, x - 1, bottom);
      }
      if (d == m_axis.CurrentDate()) {
        // Today's cell sunken.
        painter.setPen(dark);
        painter.drawLine(x, top, x, bottom);
        painter.drawLine(x, top, x + base - 1, top);
        painter.setPen(light);
        painter.drawLine(x + base - 1, top, x + base - 1, bottom);
        painter.drawLine(x, bottom - 1, x + base - 1, bottom - 1);
      }
    }
  } else {
    // On the month scales each month takes one cell of the same width, whether it has 28 days or
    // 31.
    int i = 0;
    for (CPIMTime m = m_axis.RangeStart(); m <= m_axis.RangeEnd(); m = m.CalculateMonth(1), ++i) {
      const int x = left + i * base;
      painter.setPen(light);
      painter.drawLine(x, top, x, bottom);
      painter.setPen(dark);
      painter.drawLine(x + base - 1, top, x + base - 1, bottom);
    }
  }
  // Ends the clip to the pointer area before the edges of the ruler and the page are drawn.
  painter.restore();
  painter.setPen(light);
  painter.drawLine(m_layout.ruler.left(), m_layout.ruler.top(), m_layout.ruler.right(), m_layout.ruler.top());
  painter.drawLine(page.left(), page.top(), page.right(), page.top());
  painter.setPen(dark);
  painter.drawLine(m_layout.ruler.left(), m_layout.ruler.bottom(), m_layout.ruler.right(), m_layout.ruler.bottom());
  painter.drawLine(page.left(), page.bottom(), page.right(), page.bottom());
}

// Paints nothing on the month scales, which have no day cells. The day scale adds the weekday in
// brackets to the day's number.
void CViewMDIFrame::PaintRuler(QPainter& painter) {
  if (!m_axis.DayCells() || m_axis.BaseWidth() <= 0) return;
  const int base = m_axis.BaseWidth();
  const bool gesture = m_gesture.Mode() != 0;
  const QColor holiday = GetPartsApp() ? ToQColor(GetPartsApp()->GetHolidayColor()) : QColor(255, 0, 0);
  painter.save();
  painter.setClipRect(m_layout.ruler);
  painter.setFont(AppFont(1));
  int i = 0;
  int month = -1;
  uint32_t holidays = 0;
  for (CPIMTime d = m_axis.RangeStart(); d <= m_axis.RangeEnd(); d = d.CalculateDate(1), ++i) {
    if (d.GetMonth() != month) {
      month = d.GetMonth();
      // Fetched once for each month met. During a gesture the lookup is left out to spare it on
      // each repaint, and all days are black until the next paint after it.
      holidays = (gesture || !m_obj) ? 0 : GetHolidayOfMonthBit(m_db, m_obj, d.GetYear(), d.GetMonth());
    }
    // Two pixels stay free on each side, so a base of 20 leaves 16 for the text; the width never
    // falls below 1.
    const QRect cell(m_layout.ruler.left() + m_axis.StartOffset() + i * base + 2, m_layout.ruler.top(),
                     std::max(base - 4, 1), m_layout.ruler.height());
    const QString text =
        m_axis.DateScale() == CPIMDateAxis::kDay
            ? QString::asprintf("%d(", d.GetDay()) + QString::fromStdString(Cp932ToUtf8(d.Format("%PIMDAYOFWEEK"))) + ")"
            : QString::number(d.GetDay());
    // Bit 0 stands for the 1st, so the 3rd tests bit 2, value 4.
    painter.setPen(holidays & (1u << (d.GetDay() - 1)) ? holiday : QColor(Qt::black));
    painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, text);
  }
  painter.restore();
}

void CViewMDIFrame::PaintMonthStrip(QPainter& painter) {
  const QRect& strip = m_layout.monthStrip;
  const int base = m_axis.BaseWidth();
  if (base <= 0) return;
  painter.save();
  painter.setClipRect(strip);
  CPIMDC dc(&painter);
  int x = strip.left() + m_axis.StartOffset();
  CQuenbyApp* app = GetPartsApp();
  // Stepping from the 1st keeps a last month that the range only just enters: from 20 January, a
  // step of one month would pass a range end of 5 February and miss it.
  for (CPIMTime m = CPIMDateAxis::FirstOfMonth(m_axis.RangeStart()); m <= m_axis.RangeEnd(); m = m.CalculateMonth(1)) {
    int cellWidth = base;
    if (m_axis.DayCells()) {
      // The cell covers only the month's days within the range: from the 20th of a month of 31
      // days that is 12 days, 360 pixels at a base of 30.
      const CPIMTime from = std::max(m, m_axis.RangeStart());
      const int days = CPIMTime::GetDaysInMonth(m.GetYear(), m.GetMonth());
      CPIMTime to = CPIMDateAxis::Date(m.GetYear(), m.GetMonth(), days);
      if (m_axis.RangeEnd() < to) to = m_axis.RangeEnd();
      cellWidth = static_cast<int>(to.GetJulianDay() - from.GetJulianDay() + 1) * base;
    }
    const QRect cell(x, strip.top(), cellWidth, strip.height());
    const QRect visible = cell.intersected(strip);
    const COLORREF colour = app ? app->GetMonthColor(m.GetMonth()) : CPIMDC::FaceColor();
    // The part inside the strip decides, not the whole cell: with 32 pixels or fewer showing, the
    // name is left out and only the colour is painted.
    dc.DrawTitleRect(colour, cell, visible.width() > 32 ? Utf8ToCp932(kMonthNames[m.GetMonth() - 1]) : std::string(),
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, 1);
    x += cellWidth;
  }
  painter.restore();
}
