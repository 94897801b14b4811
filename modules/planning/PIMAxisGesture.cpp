/*
 * Turns mouse, wheel and key input into shifts and zooms of a date axis. Press, CtrlDown and
 * ItemDragStart pick a drag mode; Move then works the axis while the cursor is inside, and Tick
 * goes on once it is outside, or, with the middle button, by the distance from the press.
 * EndGesture returns to rest, and Report tells the pane when the view differs from the one last
 * notified. The axis is held by reference and must outlive the machine, and SetGeometry must give
 * the present layout before input arrives.
 */
#include "PIMAxisGesture.h"

#include "PIMDateAxis.h"

#include <cstdlib>

CPIMAxisGesture::CPIMAxisGesture(CPIMDateAxis& axis, Profile profile) : m_axis(axis), m_profile(profile) {
  Notified();
}

void CPIMAxisGesture::Notified() {
  m_notifiedX = m_axis.AnchorX();
  m_notifiedStart = m_axis.RangeStart();
}

CPIMTime CPIMAxisGesture::DateAt(int x) const { return m_axis.XToDate(x - m_geometry.pageLeft); }

// Scrolling mode goes on once, however often the timer starts within a gesture; StopTimer leaves
// it on, and only Report takes it off.
void CPIMAxisGesture::StartTimer() {
  m_timer = true;
  if (m_profile == kPicturePane && !m_scrolling) {
    m_scrolling = true;
    if (onScrolling) onScrolling(true);
  }
}

void CPIMAxisGesture::StopTimer() { m_timer = false; }

// The picture pane leaves scrolling mode and refreshes even when the view has not moved; the test
// below holds back only onViewMoved.
void CPIMAxisGesture::Report() {
  if (m_profile == kPicturePane && m_scrolling) {
    m_scrolling = false;
    if (onScrolling) onScrolling(false);
    if (onRefresh) onRefresh();
  }
  if (m_axis.AnchorX() == m_notifiedX && m_axis.RangeStart() == m_notifiedStart) return;
  Notified();
  if (onViewMoved) onViewMoved();
}

void CPIMAxisGesture::EndGesture(bool report) {
  m_mode = 0;
  m_captured = false;
  m_cursor = 0;
  m_axis.SetKeepAnchor(false);
  StopTimer();
  ++m_redraws;
  // Reporting comes last, so the callbacks find mode 0 and the mouse let go.
  if (report) Report();
}

// Works from the range start, so dx shifts the whole view: with 40 px days and the start at -10,
// dx 30 puts that day at 20, and the day before becomes the start, at -20.
void CPIMAxisGesture::Glide(int dx) {
  m_axis.AnchorAtRangeStart();
  m_axis.SetAnchorX(m_axis.AnchorX() + dx);
  m_axis.UpdateRange();
  m_axis.AnchorAtRangeStart();  // the next step starts from the new left edge
}

// The date under x keeps its cell's left edge where it is while the zoom runs.
void CPIMAxisGesture::ZoomAnchor(int x) {
  // Set before AnchorDate, whose UpdateRange would otherwise replace the anchor at the calendar's
  // bounds.
  m_axis.SetKeepAnchor(true);
  m_axis.AnchorDate(DateAt(x), false);
  // An anchor in a cell cut by the left edge can have a negative x; bringing it to 0 shifts the
  // view.
  if (m_axis.AnchorX() < 0) {
    m_axis.SetAnchorX(0);
    m_axis.UpdateRange();
  }
}

void CPIMAxisGesture::Rows(int delta) {
  const int row = m_firstRow + delta;
  if (row < 0 || row > m_lastFirstRow) return;
  m_firstRow = row;
  ++m_redraws;
}

void CPIMAxisGesture::Press(Button button, int x, int y, Area area, int held, bool ctrl) {
  (void)held;
  switch (button) {
    case kLeft:
      m_hasPressed = false;
      // ItemDragStart has set mode 3 without a timer; this press starts it.
      if (m_mode == 3) {
        StartTimer();
        return;
      }
      if (m_mode != 0) return;
      if (area == kGrip) {
        StartTimer();
        m_mode = 2;
        m_lastX = x;
      } else if (area == kRuler && m_axis.DayCells()) {
        m_pressed = DateAt(x);
        m_hasPressed = true;
      }
      return;
    case kRight:
      if (m_mode != 0) return;
      if (area == kPointer || area == kRuler) {
        StartTimer();
        m_lastX = x;
        m_mode = 1;
        ZoomAnchor(x);
        m_captured = true;
        m_cursor = kZoomCursor;
        ++m_redraws;
      } else if (area == kGrip) {
        StartTimer();
        m_mode = 2;
        m_lastX = x;
      }
      return;
    case kMiddle:
      if (m_profile == kPicturePane && ctrl) {
        m_mode = 4;
        StartTimer();
        if (area == kPointer || area == kRuler) {
          m_panX = x;
          m_panY = y;
          m_panAnchor = true;
          ZoomAnchor(x);
          m_captured = true;
          m_cursor = kZoomCursor;
        }
        return;
      }
      if (m_profile == kPlanPane && m_mode != 0) return;
      StartTimer();
      m_panX = x;
      m_panY = y;
      m_panAnchor = true;
      m_lastX = x;
      m_mode = 5;
      m_captured = true;
      m_cursor = kPanCursor;
      return;
  }
}

void CPIMAxisGesture::Release(Button button, int x, int, Area area, int held) {
  switch (button) {
    case kLeft:
      if (m_axis.DayCells() && area == kRuler && m_hasPressed) {
        // The press noted only a date and set no mode; the day is selected when the release falls
        // on the same one.
        const CPIMTime date = DateAt(x);
        if (date == m_pressed && onDaySelected) onDaySelected(date);
      }
      m_hasPressed = false;
      // Either button can hold a grip drag, which ends when neither is left, so held must not
      // include the one just released.
      if (m_mode == 2 && !(held & (kLeft | kRight))) {
        EndGesture(false);
      } else if (m_mode == 3) {
        m_dragHorizontal = m_dragVertical = false;
        EndGesture(false);
      }
      Report();
      return;
    case kRight:
      if (m_mode == 1) {
        EndGesture(false);
      } else if (m_mode == 2 && !(held & (kLeft | kRight))) {
        EndGesture(false);
      }
      StopTimer();
      Report();
      return;
    case kMiddle:
      if (m_mode == 4) {
        StopTimer();  // the zoom itself ends with Ctrl
        m_panAnchor = false;
        return;
      }
      if (m_mode == 5) {
        m_panAnchor = false;
        EndGesture(true);
      }
      return;
  }
}

void CPIMAxisGesture::Move(int x, int, int held) {
  const int d = x - m_lastX;
  switch (m_mode) {
    case 1:
      if (!(held & kRight)) {
        EndGesture(false);
        return;
      }
      // m_lastX stays when the step is too small, so slow motion adds up: two moves of 1 px make
      // one zoom step.
      if (std::abs(d) >= 2 && InClient(x)) {
        m_speed = d;
        m_axis.ZoomStep(d);
        m_lastX = x;
        ++m_redraws;
      }
      return;
    case 2:
      if (!(held & (kLeft | kRight))) {
        EndGesture(false);
        return;
      }
      if (std::abs(d) >= 3 && InClient(x)) {
        m_speed = d;
        m_lastX = x;
        Glide(d);
        ++m_redraws;
      }
      return;
    case 3:
      if (!(held & kLeft)) return;
      if (std::abs(d) >= 3 && InPages(x)) {
        m_speed = d;
        m_lastX = x;
      }
      if (onItemDragStep && onItemDragStep(m_dragKind)) ++m_redraws;
      return;
    default:
      return;
  }
}

void CPIMAxisGesture::Wheel(int delta, bool ctrlOnly) {
  if (ctrlOnly) {
    if (m_mode != 0 && m_mode != 4) return;
    // Turning up narrows the cells and shows more dates: a day cell of 80 px goes to 74.
    m_axis.ZoomStep(delta > 0 ? -10 : 10);
    ++m_redraws;
    return;
  }
  if (m_profile == kPlanPane) Rows(delta > 0 ? -1 : 1);
}

void CPIMAxisGesture::CtrlDown(int centreX, bool centreInPointer) {
  if (m_mode == 4 || !centreInPointer) return;
  if (m_profile == kPlanPane) StopTimer();
  m_lastX = centreX;
  m_mode = 4;
  ZoomAnchor(centreX);
  m_captured = true;
  m_cursor = kZoomCursor;
  ++m_redraws;
}

void CPIMAxisGesture::OtherKeyDown() { ItemDragCancel(); }

void CPIMAxisGesture::ItemDragCancel() {
  if (m_mode != 3) return;
  m_dragHorizontal = m_dragVertical = false;
  EndGesture(true);
}

void CPIMAxisGesture::CtrlUp() {
  if (m_mode == 4) EndGesture(true);
}

void CPIMAxisGesture::FocusLost() {
  if (m_mode == 4) EndGesture(false);
}

void CPIMAxisGesture::ItemDragStart(bool horizontal, bool vertical, int kind) {
  m_mode = 3;
  m_dragHorizontal = horizontal;
  m_dragVertical = vertical && m_profile == kPlanPane;
  m_dragKind = kind;
}

void CPIMAxisGesture::Tick(int x, int y) {
  if (!m_timer) return;
  // Near an edge the motion runs toward that edge, whatever the last step was.
  if (x < m_geometry.clientLeft + 32) m_speed = -std::abs(m_speed);
  if (x > m_geometry.clientRight - 32) m_speed = std::abs(m_speed);
  const bool outside = x < m_geometry.clientLeft || x >= m_geometry.clientRight;
  switch (m_mode) {
    case 1:
      if (outside) {
        m_axis.ZoomStep(m_speed);
        m_lastX = x;
        ++m_redraws;
      }
      return;
    case 2:
      if (outside) {
        Glide(m_speed);
        m_lastX = x;
        ++m_redraws;
      }
      return;
    case 3:
      if (m_dragHorizontal && (x > m_geometry.pageRight || x < m_geometry.pageLeft)) {
        // The sign is the reverse of the grip drag's: past the right edge the speed is positive
        // and the content moves left, bringing later dates under the item.
        Glide(-m_speed);
        if (onItemDragStep) onItemDragStep(m_dragKind);
        m_lastX = x;
        ++m_redraws;
      }
      if (m_dragVertical) {
        if (y < m_geometry.rowsTop) Rows(-1);
        if (y > m_geometry.rowsBottom) Rows(1);
      }
      return;
    case 4:
      // The distance from the press is the step, so the zoom goes on while the cursor rests; up to
      // 20 px either way is neutral.
      if (m_panAnchor && std::abs(x - m_panX) > 20) {
        m_axis.ZoomStep(x - m_panX);
        ++m_redraws;
      }
      return;
    case 5: {
      const int h = x < m_panX - 20 ? -1 : x > m_panX + 20 ? 1 : 0;
      int v = 0;
      if (m_profile == kPlanPane) {
        v = y < m_panY - 20 ? -1 : y > m_panY + 20 ? 1 : 0;
        if (v != 0) Rows(v);
      }
      // Neutral, then right, left, up, up-left, up-right, down, down-left, down-right.
      static const int kCursors[3][3] = {{149, 148, 147}, {146, 144, 145}, {152, 151, 150}};
      m_cursor = kCursors[v + 1][h + 1];
      // Farther means faster: 50 px right of the press moves the content 50 px left on each tick.
      if (h != 0) Glide(m_panX - x);
      m_lastX = x;
      ++m_redraws;
      return;
    }
    default:
      return;
  }
}

void CPIMAxisGesture::Spin(int direction) {
  if (direction == 0) return;
  auto step = [&](int n) {
    if (m_axis.DayCells()) {
      m_axis.MoveAnchorDays(n);
    } else {
      m_axis.MoveAnchorMonths(n);
    }
  };
  // A cell cut by the left edge becomes whole: with 40 px days and 10 May at -10, back gives 9 May
  // at 0 and forward 11 May at 0.
  m_axis.AnchorAtRangeStart();
  if (direction < 0) {
    step(-1);
    if (m_axis.StartOffset() != 0) m_axis.SnapToCell();
  } else {
    if (m_axis.StartOffset() != 0) m_axis.SnapToCell();
    step(1);
  }
  // The new view is noted before the direct call, so a later Report does not send it again.
  Notified();
  ++m_redraws;
  if (onViewMoved) onViewMoved();
}
