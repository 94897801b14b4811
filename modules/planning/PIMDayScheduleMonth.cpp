/*
 * Shows the one-day schedules of a date range as month panels side by side and lets an entry be
 * dragged to another day. Reload reads the cache and makes the panels; SetDateRange then moves the
 * range, but until a Reload has read it stops after storing the range and style. Rebuild matches
 * panels to months, Fill copies a month from the cache into a panel, and DrawMonths places them;
 * m_panels and m_months pair by index. A press copies the entry's id, text and date into the page,
 * which holds the mouse until EndPress.
 */
#include "PIMDayScheduleMonth.h"

#include "CodePage.h"
#include "FolderReadFailure.h"
#include "Fukuro.h"
#include "PIMDayScheduleMonthData.h"
#include "PIMFont.h"
#include "PIMScheduleMover.h"
#include "PageMouse.h"
#include "PlanPaneLink.h"
#include "PlanerRules.h"
#include "QuenbyApp.h"
#include "WindowRange.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// The key is year * 100 + month: 202403 gives 1 March 2024.
CPIMTime FirstOf(int key) { return CPIMTime(key / 100, key % 100, 1, 0, 0, 0); }
}  // namespace

CPIMDayScheduleMonth::CPIMDayScheduleMonth(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link,
                                           QWidget* parent)
    : CPIMCalendarPage(parent), m_host(host), m_db(db), m_obj(obj), m_link(link) {
  setObjectName(QStringLiteral("PIMDaySchedulePage"));
  SetHeaderHeight(11);
  setFocusPolicy(Qt::ClickFocus);
}

CPIMDayScheduleMonth::~CPIMDayScheduleMonth() {
  if (m_cache) m_cache->RemoveAllData();
}

bool CPIMDayScheduleMonth::Create() {
  if (!m_balloon.Create(this, nullptr, 255)) return false;
  m_balloon.SetOffset(QPoint(0, 0), 6);
  m_cache = std::make_unique<CPIMDayScheduleMonthData>();
  if (!m_cache->Create(m_obj)) return false;
  m_bar = MakeBarBitmap();
  SetGridWidth(m_base);
  RecalcLayout();
  return true;
}

CPIMTime CPIMDayScheduleMonth::Centre() const {
  CPIMTime c;
  c.GetCenterDate(&m_start, &m_end);
  return c;
}

namespace {
std::function<void()>& ReadHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void CPIMDayScheduleMonth::SetReadHook(std::function<void()> hook) { ReadHook() = std::move(hook); }

// Window mode 2 keeps the new settings but leaves before the read and before m_loaded is set.
// Otherwise the panels are deleted before Rebuild, which would keep those of months still in view
// with their old contents and database. The failure box comes last, when the panels already show
// what was read.
int CPIMDayScheduleMonth::Reload(int secretMode, const CPIMTime& currentDate, int32_t db) {
  m_secret = secretMode;
  SetDate(currentDate);
  m_db = db;
  if (m_windowMode == 2) return 1;
  if (ReadHook()) ReadHook()();
  // A read that fails shows what it read and says so; the cache reads its window again on the next move.
  const int done = m_cache->DataInit(m_db, Centre());
  m_loaded = true;
  DestroyPanels();
  Rebuild();
  if (m_cache->TakeReadFailure()) ShowFolderReadFailure(m_host, this);
  return done;
}

int CPIMDayScheduleMonth::SetDateRange(int dateScale, int baseWidth, int startOffset, const CPIMTime& start,
                                       const CPIMTime& end) {
  m_scale = dateScale;
  m_base = baseWidth;
  m_offset = startOffset;
  m_start = start;
  m_end = end;
  SetPageStyle(dateScale);
  SetGridWidth(baseWidth);
  if (!m_loaded) return 0;
  if (ReadHook()) ReadHook()();
  const int done = m_cache->DataAdd(start, end);
  if (dateScale == 0x20001) RecalcLayout();
  Rebuild();
  // A schedule held while the axis runs on: its balloon names the day it
  // would now land on, which has moved under the pointer.
  if (m_picked) ShowPressBalloon(mapFromGlobal(QCursor::pos()));
  if (m_cache->TakeReadFailure()) ShowFolderReadFailure(m_host, this);
  return done;
}

void CPIMDayScheduleMonth::resizeEvent(QResizeEvent*) {
  RecalcLayout();
  DrawMonths();
}

// Fills the whole month even when the panel begins at a later day, because Rebuild moves a kept
// panel's first day without filling it again. Days for which the cache does not answer 1 get no
// item. It adds without clearing, so a panel must be emptied beforehand.
void CPIMDayScheduleMonth::Fill(CPIMDayList* panel, int month) {
  const CPIMTime first = FirstOf(month);
  const int days = CPIMTime::GetDaysInMonth(first.GetYear(), first.GetMonth());
  for (int d = 1; d <= days; ++d) {
    std::vector<std::string> texts;
    std::vector<uint32_t> keys, secrets;
    long morning = 0, afternoon = 0;
    CDWordArray ids;
    if (m_cache->GetData(CPIMTime(first.GetYear(), first.GetMonth(), d, 0, 0, 0), texts, keys, morning, afternoon, ids,
                         secrets) != 1)
      continue;
    std::vector<uint32_t> list(ids.begin(), ids.end());
    panel->AddScheduleDay(d, static_cast<int>(morning), static_cast<int>(afternoon), texts, keys, list, secrets);
  }
}

void CPIMDayScheduleMonth::Refill() {
  for (size_t i = 0; i < m_panels.size(); ++i) {
    m_panels[i]->ClearDayItems();
    Fill(m_panels[i], m_months[i]);
    m_panels[i]->update();
  }
}

void CPIMDayScheduleMonth::DestroyPanels() {
  for (CPIMDayList* p : m_panels) delete p;
  m_panels.clear();
  m_months.clear();
}

// Lists the months of the range, keeps panels whose month stays, finds panels for the others
// (leaving ones first, then spares, then new ones) and puts the rest away. An empty start, or an
// end before it, gives no months, and the panels shown so far become spares.
int CPIMDayScheduleMonth::Rebuild() {
  std::vector<int> months;
  if (m_start.GetTime() != 0 && !(m_end < m_start)) {
    months.push_back(MonthKey(m_start));
    // From 20 January to 3 March this gives three keys: 1 February and 1 March are not after the
    // end, 1 April is.
    for (CPIMTime m = FirstOf(MonthKey(m_start)).CalculateMonth(1); !(m > m_end); m = m.CalculateMonth(1))
      months.push_back(MonthKey(m));
  }
  std::vector<CPIMDayList*> panels(months.size(), nullptr);
  std::vector<bool> fresh(months.size(), true);
  std::vector<CPIMDayList*> leaving;
  for (size_t i = 0; i < m_panels.size(); ++i) {
    const auto it = std::find(months.begin(), months.end(), m_months[i]);
    if (it != months.end()) {
      const size_t k = static_cast<size_t>(it - months.begin());
      panels[k] = m_panels[i];
      fresh[k] = false;
    } else {
      // Emptied here because Fill would add to the old month's items.
      m_panels[i]->ClearDayItems();
      leaving.push_back(m_panels[i]);
    }
  }
  for (size_t k = 0; k < months.size(); ++k) {
    if (panels[k]) continue;
    if (!leaving.empty()) {
      panels[k] = leaving.front();
      leaving.erase(leaving.begin());
    } else if (!m_spares.empty()) {
      CPIMDayList* p = m_spares.back();
      m_spares.pop_back();
      p->ClearDayItems();
      // SetSecretMode and SetDrawMode tell just the panels in m_panels, so a spare may still hold
      // outdated modes and an outdated database.
      p->SetSecretMode(m_secret);
      p->SetPlanDrawMode(m_drawMode);
      p->SetDatabase(m_db, m_obj);
      p->show();
      panels[k] = p;
    } else {
      auto* p = new CPIMDayList(m_host, m_secret, this, this);
      p->setObjectName(QStringLiteral("CPIMDayScheduleMonth"));
      p->SetPlanDrawMode(m_drawMode);
      p->SetDatabase(m_db, m_obj);
      p->show();
      panels[k] = p;
    }
  }
  for (CPIMDayList* p : leaving) {
    p->hide();
    m_spares.push_back(p);
  }
  for (size_t k = 0; k < months.size(); ++k) {
    // Kept panels get this too, since the scale, the column width or the first day may have
    // changed.
    panels[k]->SetMonth(m_scale, m_base, k == 0 ? m_start : FirstOf(months[k]));
    if (fresh[k]) Fill(panels[k], months[k]);
  }
  m_panels = std::move(panels);
  m_months = std::move(months);
  DrawMonths();
  return 1;
}

void CPIMDayScheduleMonth::DrawMonths() {
  int x = m_offset;
  for (size_t k = 0; k < m_panels.size(); ++k) {
    int width = m_base;
    if (DayCells()) {
      const CPIMTime first = k == 0 ? windowrange::DayStart(m_start) : FirstOf(m_months[k]);
      const int last = CPIMTime::GetDaysInMonth(first.GetYear(), first.GetMonth());
      const bool endsHere = MonthKey(m_end) == m_months[k];
      const int to = endsHere ? m_end.GetDay() : last;
      // Both ends count: for 20 January to 3 March with 10 pixels a day, the first panel gets (31
      // - 20 + 1) * 10 = 120 and the last 3 * 10 = 30.
      width = (to - first.GetDay() + 1) * m_base;
    }
    m_panels[k]->setGeometry(x, 0, std::max(0, width), height());
    m_panels[k]->SetToday(Date());
    m_panels[k]->update();
    x += width;
  }
}

// Without folder and ids the cache reads its window afresh. With ids DataInitforChangeData is
// tried first, and where it answers 0 the same ids go through UpDate as a change list. The range
// is unchanged, so the panels are refilled in place.
void CPIMDayScheduleMonth::OnRedated(int32_t folder, const CSelectTips* ids) {
  if (m_windowMode == 2 || !m_loaded) return;
  if (folder == 0 && !ids) {
    m_cache->DataInit(m_db, Centre());
  } else if (ids && m_cache->DataInitforChangeData(ids, Centre()) == 0) {
    CChangeCopy changes;
    for (uint32_t id : *ids) changes.Add(CChkItem(m_db, folder, static_cast<int32_t>(id)));
    m_cache->UpDate(changes.List());
  }
  Refill();
  // A day's re-read that failed keeps what the day held; the next move reads the months whole again.
  if (m_cache->TakeReadFailure()) ShowFolderReadFailure(m_host, this);
}

void CPIMDayScheduleMonth::OnRecordsChanged(int kind, const CTipIDList* list) {
  if (!m_loaded) return;
  if (kind == 1) m_cache->UpDate(list);
  if (kind == 2) m_cache->Insert(list);
  if (kind == 3) m_cache->Delete(list);
  DestroyPanels();
  Rebuild();
  if (m_cache->TakeReadFailure()) ShowFolderReadFailure(m_host, this);
}

void CPIMDayScheduleMonth::SetSecretMode(int mode) {
  m_secret = mode;
  for (CPIMDayList* p : m_panels) {
    p->SetSecretMode(mode);
    p->update();
  }
}

void CPIMDayScheduleMonth::SetDrawMode(int mode) {
  m_drawMode = mode;
  if (m_cache) m_cache->SetPlanMode(mode);
  for (CPIMDayList* p : m_panels) {
    p->SetPlanDrawMode(mode);
    p->update();
  }
  if (mode != 102) {
    RecalcLayout();
    if (m_link) m_link->PageChanged();
  }
}

// The right edge is exclusive, so a pixel where two panels meet belongs to the right one, and a
// panel of width 0 is not found.
CPIMDayList* CPIMDayScheduleMonth::PanelAt(int x) const {
  for (CPIMDayList* p : m_panels)
    if (x >= p->x() && x < p->x() + p->width()) return p;
  return nullptr;
}

// ---- pressing and dragging an entry

void CPIMDayScheduleMonth::PanelPressed(CPIMDayList* panel, const QPoint& at) {
  if (m_link) m_link->ItemDragStarted(true, false, 0);
  m_picked = false;
  m_pressedText.clear();
  m_pressedId = 0;
  m_clickPending = false;
  // In the month scales, or with no entry under the pointer, the press ends here. m_pressedId
  // stays 0, which is how PanelDayPicked and ReleaseAt know that no entry is held.
  if (!DayCells() || !panel || panel->SelectedId() == 0) return;
  setFocus();
  // The page holds the pointer until the release: the panel pressed may be
  // handed to another month, or put away, while the axis scrolls under it.
  grabMouse();
  m_pressedId = panel->SelectedId();
  m_pressedText = panel->SelectedText();
  m_pressedDate = panel->SelectedDate();
  const QPoint click = panel->mapToParent(panel->ClickPosition());
  // Where the balloon sits relative to the pointer: a click position of (140, 26) on the page and
  // a press at (150, 20) give (-10, 9).
  m_balloonOffset = QPoint(click.x() - at.x(), click.y() - at.y() + 3);
  m_picked = true;
  m_clickPending = true;
  ShowPressBalloon(at);
  // The pane runs its timer from this press on, so that a schedule held at
  // the pages' edge scrolls the axis.
  const QMouseEvent press =
      MakePageMouse(QEvent::MouseButtonPress, QPointF(at), QPointF(mapToGlobal(at)), Qt::LeftButton, Qt::LeftButton, {});
  ForwardMouseToParent(this, press);
}

void CPIMDayScheduleMonth::ShowPressBalloon(const QPoint& pointer) {
  if (m_pressedText.isEmpty()) {
    m_balloon.ShowBalloon(std::string(), QPoint(0, 0));
    return;
  }
  // Clamped to the page, so a pointer dragged past its edge still names the day at that edge: at
  // width 600, x = 650 counts as 599.
  const int x = std::clamp(pointer.x(), 0, std::max(0, width() - 1));
  CPIMDayList* panel = PanelAt(x);
  if (!panel) return;
  const CPIMTime day = panel->ColumnDate(x - panel->x());
  // Once the pointer has been over another day the gesture is a drag, and coming back to the first
  // day does not make it a click again.
  if (!(day == m_pressedDate)) m_clickPending = false;
  const QString text = QStringLiteral("%1(%2)  ").arg(day.GetDay(), 2).arg(FromCp932(day.Format("%PIMDAYOFWEEK"))) +
                       m_pressedText;
  const int y = std::clamp(pointer.y() + m_balloonOffset.y(), pointer.y() + 4, height());
  const int wanted = x + m_balloonOffset.x();
  const int estimate = QFontMetrics(m_balloon.font()).horizontalAdvance(text) + 4;
  m_balloon.ShowBalloon(ToCp932(text), QPoint(planer::BalloonXOnPage(wanted, estimate, width()), y));
  // The balloon knows its own frame: placed again when it came out wider.
  if (m_balloon.isVisible() && m_balloon.width() > estimate)
    m_balloon.ShowBalloon(ToCp932(text), QPoint(planer::BalloonXOnPage(wanted, m_balloon.width(), width()), y));
}

void CPIMDayScheduleMonth::mouseMoveEvent(QMouseEvent* event) {
  if (m_picked && DayCells() && (event->buttons() & Qt::LeftButton)) ShowPressBalloon(event->position().toPoint());
  ForwardMouseToParent(this, *event);
}

void CPIMDayScheduleMonth::PanelReleased(CPIMDayList*, const QPoint& at) {
  // A press on empty ground takes no mouse grab, so its release arrives through the panel;
  // ReleaseAt then finds no id, and the pane still gets the event.
  ReleaseAt(at);
  const QMouseEvent release =
      MakePageMouse(QEvent::MouseButtonRelease, QPointF(at), QPointF(mapToGlobal(at)), Qt::LeftButton, Qt::NoButton, {});
  ForwardMouseToParent(this, release);
}

void CPIMDayScheduleMonth::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) ReleaseAt(event->position().toPoint());
  ForwardMouseToParent(this, *event);
}

// Another day re-dates the schedule, the pressed day is picked if the pointer did not stray from
// it, and a release over no panel does neither.
void CPIMDayScheduleMonth::ReleaseAt(const QPoint& at) {
  if (m_pressedId == 0) return;
  const int x = std::clamp(at.x(), 0, std::max(0, width() - 1));
  if (DayCells() && m_picked) {
    CPIMDayList* panel = PanelAt(x);
    if (panel) {
      const CPIMTime day = panel->ColumnDate(x - panel->x());
      if (!(day == m_pressedDate)) {
        // EndPress clears the id, so it is copied. Ending the press first gives the mouse back and
        // empties the balloon before the re-date starts.
        const int32_t id = m_pressedId;
        EndPress();
        CPIMScheduleMover(m_host, m_db, m_obj, m_notice).SetDates(id, day, CPIMTime());
        return;
      }
      if (m_clickPending && m_link) m_link->DayPicked(day);
    }
  }
  EndPress();
}

// Undoes what PanelPressed set up, above all the mouse grab, which would otherwise keep sending
// mouse events to this page.
void CPIMDayScheduleMonth::EndPress() {
  releaseMouse();
  m_pressedId = 0;
  m_pressedText.clear();
  m_picked = false;
  m_clickPending = false;
  m_balloon.ShowBalloon(std::string(), QPoint(0, 0));
}

void CPIMDayScheduleMonth::PanelDayPicked(const CPIMTime& day) {
  // A press on an entry picks its day at the release (above); a press on
  // empty ground picks it here.
  if (m_pressedId == 0 && m_link) m_link->DayPicked(day);
}

// A double click whose first press was refused was told already; its entry
// may have left the panel under it meanwhile, so it asks for nothing.
void CPIMDayScheduleMonth::PanelOpen(int32_t id) {
  if (m_link && !m_pressRefused) m_link->OpenRecord(7, CSelectTips{static_cast<uint32_t>(id)});
}

void CPIMDayScheduleMonth::PanelNew(const CPIMTime& day) {
  if (m_link && !m_pressRefused) m_link->NewRecord(FUKURO_DAYSCHEDULE, day, CPIMTime(), 0, 0);
}

void CPIMDayScheduleMonth::PanelWheel(QWheelEvent* event) { wheelEvent(event); }

// The position is mapped to the parent's coordinates, since the event carries one relative to the
// widget that got it, which may be a panel. The global position is passed on unchanged.
void CPIMDayScheduleMonth::wheelEvent(QWheelEvent* event) {
  if (parentWidget()) {
    QWheelEvent mapped(parentWidget()->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                       event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                       event->inverted());
    QCoreApplication::sendEvent(parentWidget(), &mapped);
  }
}

void CPIMDayScheduleMonth::keyPressEvent(QKeyEvent* event) {
  // The key still goes to the parent, which runs its own part of the drag.
  if (event->key() == Qt::Key_Escape && m_picked) EndPress();
  if (parentWidget()) QCoreApplication::sendEvent(parentWidget(), event);
}

void CPIMDayScheduleMonth::focusOutEvent(QFocusEvent* event) {
  // There is no key event to pass on here, so the link is told instead.
  if (m_picked) {
    EndPress();
    // As Escape would: the pane ends the drag it runs for this press.
    if (m_link) m_link->ItemDragCancelled();
  }
  CPIMCalendarPage::focusOutEvent(event);
}

void CPIMDayScheduleMonth::keyReleaseEvent(QKeyEvent* event) {
  if (parentWidget()) QCoreApplication::sendEvent(parentWidget(), event);
}
