/*
 * Paints one planner row and turns pointer and key input into changes of dates or rows. A move
 * with no button held finds what lies under the pointer and shows the balloon; a left press starts
 * a drag only while that balloon is up. During the drag the row object keeps the pointer, dates
 * and hover mode, the page hears each step through Forward, and the target row comes back through
 * GetDragResult. The release tracks once more, tells the page, writes through the movers in Commit
 * and only then resets the row. Painting asks CPlannerShown which items, marks and names to draw.
 */
#include "PIMPlanner.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "Ostra.h"
#include "PIMBalloon.h"
#include "PIMFont.h"
#include "PIMPlanMover.h"
#include "PIMPlannerPage.h"
#include "PlannerShown.h"
#include "PIMScheduleMover.h"
#include "PageMouse.h"
#include "PanelFont.h"
#include "PlanerRules.h"
#include "PlanningTexts.h"
#include "QuenbyApp.h"
#include "RecordsToOpen.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <new>
#include <optional>

CPIMPlanner::CPIMPlanner(COstra* host, int32_t db, CULDAObj* obj, int32_t folder, int barY, int viewMode,
                         CPIMBalloon* balloon, QWidget* parent)
    : QWidget(parent), m_host(host), m_db(db), m_obj(obj), m_balloon(balloon) {
  // Without tracking, moves with no button held would not arrive, so no balloon would show and no
  // drag could begin.
  setMouseTracking(true);
  setFocusPolicy(Qt::ClickFocus);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  PlannerScale scale;
  scale.viewMode = viewMode;
  m_row.SetScale(scale, rect());
  m_row.SetRow(folder, barY, 0);
  if (m_balloon) m_balloon->SetOffset(QPoint(0, 0), 6);
}

// A refusal by the row and a failed allocation end the same way: the warning, then false.
bool CPIMPlanner::AddItem(const PlannerItemInput& input) {
  try {
    if (m_row.AddItem(input)) return true;
  } catch (const std::bad_alloc&) {
  }
  SayNoMemory();
  return false;
}

// On failure *kept is not written, since the exception leaves before the assignment; callers must
// not use it after false.
bool CPIMPlanner::KeepItems(int64_t firstDay, int64_t lastDay, size_t* kept) {
  try {
    *kept = m_row.KeepItems(firstDay, lastDay);
    return true;
  } catch (const std::bad_alloc&) {
  }
  // This is the row's own ClearItems, not the window's: the window's would also clear
  // m_saidNoMemory, and the box could then open a second time for the same items.
  m_row.ClearItems();
  SayNoMemory();
  return false;
}

bool CPIMPlanner::MergeItemsFrom(size_t kept) {
  try {
    m_row.MergeItemsFrom(kept);
    return true;
  } catch (const std::bad_alloc&) {
  }
  m_row.ClearItems();
  SayNoMemory();
  return false;
}

void CPIMPlanner::SayNoMemory() {
  // Once for the items the row is given: the page goes on with the next record, which fails the same way.
  if (m_saidNoMemory) return;
  // Set before the box opens, so that a further failure while the box is up does not open another.
  m_saidNoMemory = true;
  if (m_host) m_host->ChangeUIState(0);
  VAVARaraze(this).TmpWarnMessageBox(Utf8ToCp932(planningtext::kPlannerNoMemory));
  if (m_host) m_host->ChangeUIState(1);
}

void CPIMPlanner::SayNoMemoryLater() {
  // A box cannot open inside a paint: it waits for the loop's next turn.
  if (m_saidNoMemory) return;
  // Several paints may each queue a call before the first one runs; SayNoMemory tests the flag
  // again, so one box results. With this as context, Qt drops the call if the row is destroyed
  // first.
  QTimer::singleShot(0, this, [this] { SayNoMemory(); });
}

// With a painter the row is drawn before the call returns, without the background fill that
// paintEvent does. Without one, only a repaint is queued. The answer is 1 either way.
int CPIMPlanner::Draw(QPainter* painter, const QRect& area, int drawIndex) {
  m_drawIndex = drawIndex;
  m_printing = painter != nullptr;
  if (painter) {
    Paint(*painter, area);
    m_printing = false;
  } else {
    update(area);
  }
  return 1;
}

void CPIMPlanner::resizeEvent(QResizeEvent*) {
  // The scale stays as it is, but the row works out its x positions from the client rectangle and
  // has to be given the new one.
  m_row.SetScale(m_row.Scale(), rect());
}

void CPIMPlanner::paintEvent(QPaintEvent*) {
  if (m_printing) return;
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
  Paint(p, rect());
}

// Draws in layers: bars and milestones, then the marks, then the names, and the drag feedback over
// all. The painter may be the caller's, so its state is saved and restored.
void CPIMPlanner::Paint(QPainter& p, const QRect& area) {
  p.save();
  const QFont font = PanelFont();
  p.setFont(font);
  p.setPen(Qt::black);
  const QFontMetrics metrics(font);
  // What the row shows here, from its items' days: the items on top somewhere, the marks where they lie on
  // top, one name a place. Without memory for it the row shows nothing and says so once.
  std::optional<CPlannerShown> shown;
  try {
    shown.emplace(m_row, area, [this, &metrics](const std::string& name) { return NameWidth(metrics, name); });
  } catch (const std::bad_alloc&) {
    SayNoMemoryLater();
  }
  const QRect client = m_row.Client();
  const PlannerScale& scale = m_row.Scale();
  const bool dayCells = (scale.dateScale & 0x10000) != 0;
  const int y = m_row.BarY();
  auto clipped = [&](const QRect& r) { return r.intersected(client); };
  // The end circles are filled with the background colour and drawn before the bar, which then
  // runs over them. One whose centre lies outside the area is left out whole, while the bar is
  // clipped to the client rectangle.
  auto circle = [&](int x, COLORREF colour) {
    if (!area.contains(x, y)) return;
    p.setPen(QPen(ToQColor(colour), 2));
    p.setBrush(palette().color(QPalette::Button));
    p.drawEllipse(WinRect(x - 3 + 1, y - 3 + 1, x + 3 - 1, y + 3 - 1));
  };
  const int centred = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip;
  if (shown) {
    for (const int32_t index : shown->Items()) {
      const PlannerItem it = m_row.Item(static_cast<size_t>(index));
      const CPIMTime s = CPIMPlannerRow::Day(it.start), e = CPIMPlannerRow::Day(it.end);
      const int x1 = m_row.XOfDate(s), x2 = m_row.XOfDate(e);
      switch (it.kind) {
        case CPIMPlannerRow::kPlan:
        case CPIMPlannerRow::kDetail:
        case CPIMPlannerRow::kPeriod: {
          circle(x1, it.colour);
          circle(x2, it.colour);
          // A detail plan's bar ends one pixel higher than that of a plan or period, which makes
          // it thinner.
          const int bottom = it.kind == CPIMPlannerRow::kDetail ? y + 1 : y + 2;
          p.fillRect(clipped(WinRect(x1 - 1, y - 1, x2 + 1, bottom)), ToQColor(it.colour));
          // Day numbers at the bar ends and milestone boxes do not appear together: 0x20001 lacks
          // the bit 0x10000 that dayCells tests.
          if (scale.dateScale == 0x20001 && it.kind != CPIMPlannerRow::kPeriod) {
            p.setPen(Qt::black);
            if (area.contains(x1, y)) p.drawText(WinRect(x1 - 20, y - 15, x1 + 20, y - 3), centred, QString::number(s.GetDay()));
            if (area.contains(x2, y)) p.drawText(WinRect(x2 - 20, y - 15, x2 + 20, y - 3), centred, QString::number(e.GetDay()));
          }
          break;
        }
        case CPIMPlannerRow::kMilestone:
          if (dayCells && area.contains(x1, y)) {
            p.fillRect(WinRect(x1 - 5, y - 3, x1 + 5, y + 3), ToQColor(it.colour));
            p.setPen(Qt::black);
            if (shown->MilestoneNamed(index))
              p.drawText(WinRect(x1 - 30, y + 3, x1 + 30, y + 14), centred, FromCp932(it.name));
          }
          break;
        default:
          break;
      }
    }
    for (const PlannerMark& mark : shown->Marks())
      p.fillRect(QRect(mark.left, y, mark.right - mark.left + 1, 1), ToQColor(mark.colour));
    p.setPen(Qt::black);
    for (const CPlannerShown::CName& name : shown->Names())
      p.drawText(WinRect(name.mid - 30, y - 15, name.mid + 30, y - 3), centred,
                 FromCp932(m_row.ItemName(static_cast<size_t>(name.item))));
  }
  // The feedback lasts for one paint and is then emptied, so SetFeedback has to be called again
  // for each repaint that should show it. The outline is drawn one pixel smaller because a
  // one-pixel pen in Qt reaches past the rectangle's right and bottom edges.
  if (!m_oneShot.isEmpty()) {
    p.fillRect(m_oneShot, ToQColor(m_oneShotColour));
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_oneShot.adjusted(0, 0, -1, -1));
    m_oneShot = QRect();
  }
  p.restore();
}

int CPIMPlanner::NameWidth(const QFontMetrics& metrics, const std::string& name) {
  // The same names come back on every repaint and scroll step: each is measured once (the widths kept are
  // let go when they grow past what a few screens of names hold).
  if (const auto it = m_nameWidths.find(name); it != m_nameWidths.end()) return it->second;
  if (m_nameWidths.size() >= 4096) m_nameWidths.clear();
  const int width = metrics.horizontalAdvance(FromCp932(name));
  m_nameWidths.emplace(name, width);
  return width;
}

void CPIMPlanner::UpdateHover(int x, int y) {
  const int xd = m_row.UpdateHover(x, y);
  if (!m_balloon) return;
  if (m_row.HoverMode() == CPIMPlannerRow::kNone) {
    m_balloon->ShowBalloon(std::string(), QPoint(x, y));
    m_balloonVisible = false;
    m_lastText.clear();
    return;
  }
  const QString text = m_row.HoverText();
  const int w = QFontMetrics(PanelFont()).horizontalAdvance(text);
  // The balloon is centred on the x the row returned, with 4 pixels added to the text width, then
  // pushed back inside the row. In a row 200 wide, with text 46 wide and xd 190, bx is first 165;
  // 165 + 50 passes 200, so it becomes 150.
  int bx = xd - (w + 4) / 2;
  if (bx + w + 4 > width()) {
    bx = width() - w - 4;
  } else if (bx < 0) {
    bx = 0;
  }
  const bool period = m_row.Folder() == FUKURO_PERIODSCHEDULE;
  // The balloon belongs to the page: the row's point is taken there (the
  // page's stacking of rows is what the draw index stood for).
  const QPoint local(bx, m_row.BarY() - (period ? 12 : 6));
  QWidget* owner = m_balloon->GetOwner();
  // mapTo is only valid towards an ancestor, so with any other owner, or none, the point stays in
  // the row's own coordinates.
  const QPoint at = owner && owner != this && owner->isAncestorOf(this) ? mapTo(owner, local) : local;
  // The balloon shows from the second move inside one day cell on, and
  // hides as soon as the pointer reaches another cell.
  if (text != m_lastText) {
    m_balloon->ShowBalloon(std::string(), at);
    m_lastText = text;
  }
  if (bx == m_lastBalloonX) {
    m_balloon->ShowBalloon(Utf8ToCp932(text.toStdString()), at);
  } else {
    m_balloon->ShowBalloon(std::string(), at);
    m_lastBalloonX = bx;
  }
  // LeftPress reads this flag to decide whether a press can start a drag, so it follows what the
  // balloon really does, not what was asked of it.
  m_balloonVisible = m_balloon->isVisible();
}

void CPIMPlanner::HideBalloon(const QPoint& at) {
  if (m_balloon) m_balloon->ShowBalloon(std::string(), at);
  m_balloonVisible = false;
}

bool CPIMPlanner::GetDragResult(CPIMTime* start, CPIMTime* end, QRect* rect, COLORREF* colour, int targetRow) {
  // Tracks at the pointer stored by the last mouse event, so that event's SetLastPointer must have
  // come first.
  const bool changed = m_row.Track(m_row.LastX(), m_row.LastY(), 1);
  const int mode = m_row.HoverMode();
  if (mode == CPIMPlannerRow::kEdge || mode == CPIMPlannerRow::kNewRange) {
    *start = m_row.MouseDate();
    *end = CPIMTime();
  } else {
    *start = m_row.NewStart();
    *end = m_row.NewEnd();
  }
  *rect = m_row.Feedback();
  *colour = m_row.FeedbackColour();
  // Kept for Commit, which compares it with the row at the press and writes the record to it.
  m_targetRow = targetRow;
  return changed;
}

void CPIMPlanner::SetFeedback(const QRect& rect, COLORREF colour) {
  m_oneShot = rect;
  m_oneShotColour = colour;
}

// The page gets a copy of the event with its point in the page's coordinates; with no page set,
// nothing happens.
void CPIMPlanner::Forward(QMouseEvent* event) {
  if (!m_page) return;
  QWidget* page = parentWidget();
  const QPointF at = page ? QPointF(mapTo(page, event->position().toPoint())) : event->position();
  const QMouseEvent mapped = MakePageMouse(*event, at);
  m_page->RowMouse(this, mapped);
}

void CPIMPlanner::mouseMoveEvent(QMouseEvent* event) {
  // While the mouse is captured, points outside the row arrive too. x is held to the row's width
  // (340 in a row 300 wide counts as 300); y is left free, as it may lead to another row.
  const int x = std::clamp(event->position().toPoint().x(), 0, width());
  m_row.SetLastPointer(x, event->position().toPoint().y());
  if (!(event->buttons() & (Qt::LeftButton | Qt::RightButton))) {
    UpdateHover(x, event->position().toPoint().y());
    return;
  }
  if (m_row.HoverMode() != CPIMPlannerRow::kNone && m_row.HoverMode() != CPIMPlannerRow::kCancelled) {
    // Commit asks for this state before it requests a new record, so a press and release without a
    // move creates none.
    m_row.SetMovedState(1);
    Forward(event);
  }
}

void CPIMPlanner::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    LeftPress(event);
    return;
  }
  // A right press drops the hover, but not while the left button is down, where it would end the
  // drag under way.
  if (event->button() == Qt::RightButton && !(event->buttons() & Qt::LeftButton) && m_balloonVisible) {
    HideBalloon(event->position().toPoint());
    m_row.Reset(true);
  }
  Forward(event);
}

void CPIMPlanner::LeftPress(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  m_pressRefused = false;
  if (!m_balloonVisible) {
    m_row.Reset(true);
    Forward(event);
    return;
  }
  const int mode = m_row.HoverMode();
  // The modes are compared by their order: one numbered above kMilestoneMove is not draggable, and
  // the press just goes to the page.
  if (mode > CPIMPlannerRow::kMilestoneMove) {
    m_row.Reset(true);
    Forward(event);
    return;
  }
  m_targetRow = m_row.DisplayRow();
  // The capture keeps the drag's moves and release coming when the pointer leaves the row. The
  // focus brings Shift and Escape here and lets focusOutEvent notice that the drag was
  // interrupted.
  grabMouse();
  setFocus();
  const PlannerItem hover = m_row.HoverItem();
  // BeginPress gets the item's own start and end days, except when an edge of an item with a
  // folder word is taken: GetChildExtent may then change both first.
  CPIMTime latest = CPIMPlannerRow::Day(hover.start), earliest = CPIMPlannerRow::Day(hover.end);
  if (mode == CPIMPlannerRow::kEdge && hover.folderWord != 0) {
    CPIMPlanMover(m_host, m_db, m_obj, m_notice).GetChildExtent(hover.folderWord, &latest, &earliest);
  }
  const CPlannerPress press =
      m_row.BeginPress(at.x(), at.y(), (event->modifiers() & Qt::ShiftModifier) != 0, latest, earliest);
  if (m_page) m_page->DragStarted(this, press.horizontal, press.vertical, press.kind);
  if (press.refused) {
    // The mouse stays captured until the release, which then does nothing.
    if (m_page) m_page->EscapePressed(this);
    return;
  }
  // A new range has no record behind it yet, so there is nothing to look up.
  if (mode != CPIMPlannerRow::kNewRange) {
    // The record may have gone since the balloon showed it.
    const int32_t status = m_obj->GetTip(m_db, hover.folderWord, hover.id);
    if (status != 0) {
      if (m_host) m_host->ChangeUIState(0);
      VAVARaraze(this).UldaErrMsgDisp(status, 771, 2);
      if (m_host) m_host->ChangeUIState(1);
      // One another program removed leaves the strip as on a delete made here.
      AnnounceIfGone(*m_obj, m_db, 0, hover.id, status);
      // Qt delivers the second press of a double click as a double-click event, not as a press, so
      // LeftPress does not clear the flag before mouseDoubleClickEvent reads it.
      m_pressRefused = true;
      m_row.Reset(true);
      // Comes after Reset, which clears the hover. In this mode mouseMoveEvent forwards no drag
      // moves although the button is still down.
      m_row.SetHoverMode(CPIMPlannerRow::kCancelled);
      releaseMouse();
      return;
    }
  }
  Forward(event);
}

void CPIMPlanner::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    LeftRelease(event);
    return;
  }
  Forward(event);
}

void CPIMPlanner::LeftRelease(QMouseEvent* event) {
  // A press that began no drag, or a drag already cancelled, ends here with nothing written.
  if (!m_row.Tracking()) {
    releaseMouse();
    m_row.Reset(true);
    return;
  }
  const QPoint at = event->position().toPoint();
  m_row.SetLastPointer(std::clamp(at.x(), 0, width()), at.y());
  m_row.Track(m_row.LastX(), m_row.LastY(), 2);
  // The page hears of the release before Commit, so a target row it hands in through GetDragResult
  // on this event still counts. Reset must wait until after Commit, which reads the hover item,
  // mode and dates.
  Forward(event);
  releaseMouse();
  Commit();
  m_row.Reset(true);
  update();
}

// Writes according to the hover mode; kCancelled matches no branch, so nothing is written for it.
// A new range is only requested from the page, while the other modes go through the movers, and
// only when the row says something changed.
void CPIMPlanner::Commit() {
  const int mode = m_row.HoverMode();
  const PlannerItem hover = m_row.HoverItem();
  if (mode == CPIMPlannerRow::kNewRange) {
    // A range whose two ends are the same day is no range, and no record is requested.
    if (m_row.MovedState() != 1 || m_row.NewStart() == m_row.NewEnd()) return;
    if (m_row.Anchor() < m_row.Lower() || m_row.Anchor() > m_row.Upper()) {
      m_row.SetHoverMode(CPIMPlannerRow::kCancelled);
      return;
    }
    if (!m_page) return;
    const bool period = m_row.Folder() == FUKURO_PERIODSCHEDULE;
    // The target row goes out plus one (row 0 as 1), which leaves 0 for period rows, where no row
    // applies.
    m_page->NewRecordRequested(this, m_row.NewStart(), m_row.NewEnd(), m_row.Folder(), period ? 0 : m_targetRow + 1);
    return;
  }
  if (!m_row.Changed(m_targetRow)) return;
  CPIMPlanMover plans(m_host, m_db, m_obj, m_notice);
  CPIMScheduleMover schedules(m_host, m_db, m_obj, m_notice);
  const CPIMTime hs = CPIMPlannerRow::Day(hover.start), he = CPIMPlannerRow::Day(hover.end);
  if (mode == CPIMPlannerRow::kMove) {
    // A span held by Shift wins over the current one when it is not zero.
    CPIMTimeSpan span = m_row.FrozenSpan().GetTotalSeconds() != 0 ? m_row.FrozenSpan() : m_row.Span();
    const long days = static_cast<long>(span.GetDays());
    if (hover.kind == CPIMPlannerRow::kPeriod) {
      // The span's sign is turned here, while plans.Move takes the span as it is. Both ends shift
      // by the same whole number of days, so the length stays.
      schedules.SetDates(hover.id, hs.CalculateDate(-days), he.CalculateDate(-days));
    } else {
      int target = m_targetRow;
      // The detail view's row 0 shows the plan itself, so a detail plan dropped on page row 3 has
      // display row 2.
      if (hover.kind == CPIMPlannerRow::kDetail) --target;
      // In view mode 2 a drag that began in row 0 passes -1, as milestones do, in place of a
      // display row.
      if (m_row.Scale().viewMode == 2 && m_row.RowAtPress() == 0) target = -1;
      plans.Move(hover.id, span, m_row.Folder(), target);
    }
  } else if (mode == CPIMPlannerRow::kMilestoneMove) {
    plans.Move(hover.id, m_row.Span(), FUKURO_MILESTONE, -1);
  } else if (mode == CPIMPlannerRow::kEdge) {
    if (hover.kind == CPIMPlannerRow::kPeriod) {
      schedules.SetDates(hover.id, m_row.NewStart(), m_row.NewEnd());
    } else {
      plans.SetDates(hover.id, m_row.NewStart(), m_row.NewEnd(), m_row.Folder());
    }
  }
}

void CPIMPlanner::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    Forward(event);
    return;
  }
  if (m_pressRefused) {
    // The gesture's first press found its record unreadable and said so: its
    // second click neither opens it again nor asks for a new record where
    // its bar may already have gone.
    m_row.Reset(true);
    return;
  }
  const int x = event->position().toPoint().x();
  // Set for the time of the page's call below: should moves arrive meanwhile with the button down,
  // they are not forwarded as a drag.
  m_row.SetHoverMode(CPIMPlannerRow::kCancelled);
  const int hit = m_row.ChooseHit(x);
  if (hit < 0) {
    CPIMTime d = CPIMPlannerRow::Day(m_row.DateAtX(x));
    // Outside the bounds the page picks its own default range.
    if (d < m_row.Lower() || d > m_row.Upper()) d = CPIMTime(1901, 12, 31, 0, 0, 0);
    m_targetRow = m_row.DisplayRow();
    if (m_page) m_page->NewRecordRequested(this, d, d, m_row.Folder(), m_row.Folder() == FUKURO_PERIODSCHEDULE ? 0 : m_targetRow + 1);
  } else {
    const PlannerItem it = m_row.Item(static_cast<size_t>(hit));
    const int kind = it.kind == CPIMPlannerRow::kPlan ? 17 : it.kind == CPIMPlannerRow::kMilestone ? 19
                     : it.kind == CPIMPlannerRow::kDetail ? 20 : 7;
    if (m_page) m_page->OpenRequested(this, kind, CSelectTips{static_cast<uint32_t>(it.id)});
  }
  m_row.Reset(true);
}

void CPIMPlanner::wheelEvent(QWheelEvent* event) {
  if (m_page) m_page->RowWheel(this, *event);
}

void CPIMPlanner::keyPressEvent(QKeyEvent* event) {
  // Auto-repeat is ignored, so holding Shift freezes the motion once; the page is told only when
  // the row answers that the freeze took effect.
  if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
    if (m_row.FreezeHorizontal(true) && m_page) m_page->DragStarted(this, false, m_row.VerticalAllowed(), m_row.HoverItem().kind);
    return;
  }
  if (event->key() == Qt::Key_Escape && m_row.HoverMode() != CPIMPlannerRow::kNone) {
    Cancel();
    return;
  }
  QWidget::keyPressEvent(event);
}

void CPIMPlanner::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Shift && !event->isAutoRepeat()) {
    if (m_row.FreezeHorizontal(false) && m_page) m_page->DragStarted(this, true, m_row.VerticalAllowed(), m_row.HoverItem().kind);
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void CPIMPlanner::Cancel() {
  m_row.Reset(true);
  // Must follow Reset, which would clear it. Should a release still arrive, Commit finds no mode
  // to write for.
  m_row.SetHoverMode(CPIMPlannerRow::kCancelled);
  releaseMouse();
  HideBalloon(QPoint());
  if (m_page) m_page->EscapePressed(this);
  update();
}

void CPIMPlanner::focusOutEvent(QFocusEvent* event) {
  // Without this, a drag interrupted by another window would keep the mouse captured and could
  // still be written later.
  if (m_row.Tracking()) Cancel();
  QWidget::focusOutEvent(event);
}
