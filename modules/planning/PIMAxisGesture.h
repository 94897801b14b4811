#pragma once
// CPIMAxisGesture: the mouse, wheel and key gestures that move and zoom a
// pane's date axis, as a state machine without a window. The pane feeds it
// presses, releases, moves, wheel turns, keys, focus loss, the start of an
// item drag and the 100 ms ticks (with the cursor position); the machine
// works the axis and says what the pane must do: hold the mouse or not,
// which cursor to show, whether the tick timer runs, how often to redraw,
// and, once at the end of a gesture, that the view moved (only when the
// anchor x or the range start changed since the last report).
//
// Drag modes: 0 none, 1 right-button zoom, 2 grip drag, 3 item drag, 4 key
// (Ctrl) zoom, 5 middle-button pan. Every gesture ends back in mode 0.
//
// The plan pane and the picture pane differ (the profile): the plan pane
// zooms while Ctrl is held, scrolls its plan rows with the wheel, pans and
// auto-scrolls over rows vertically too, and shows nine pan cursors; the
// picture pane zooms with Ctrl and the middle button, pans only sideways
// with three cursors, and puts its page into scrolling mode for the length
// of a gesture, refreshing it once at the end.
#include "PIMTime.h"

#include <functional>

class CPIMDateAxis;

class CPIMAxisGesture {
 public:
  enum Profile { kPlanPane, kPicturePane };
  enum Area { kOutside, kPointer, kGrip, kRuler };  // the ruler lies in the pointer area
  enum Button { kLeft = 1, kRight = 2, kMiddle = 4 };
  // Cursor numbers; 0 is the pane's own cursor.
  static constexpr int kZoomCursor = 132;
  static constexpr int kPanCursor = 144;

  struct Geometry {
    int clientLeft = 0, clientRight = 0;  // the frame's client area
    int pageLeft = 0, pageRight = 0;      // the pages (the pointer area) horizontally
    int rowsTop = 0, rowsBottom = 0;      // the plan rows vertically (plan pane)
  };

  CPIMAxisGesture(CPIMDateAxis& axis, Profile profile);
  void SetGeometry(const Geometry& geometry) { m_geometry = geometry; }
  // The plan rows: the first shown and the largest first row.
  void SetRows(int firstRow, int lastFirstRow) {
    m_firstRow = firstRow;
    m_lastFirstRow = lastFirstRow;
  }
  // The report is measured from here (the pane's own sends, the spin buttons).
  void Notified();

  // ---- what the pane is told
  std::function<void()> onViewMoved;
  std::function<void(const CPIMTime&)> onDaySelected;
  // The dragging page follows an axis step (item drag); true when it changed.
  std::function<bool(int kind)> onItemDragStep;
  std::function<void(bool on)> onScrolling;  // picture pane
  std::function<void()> onRefresh;           // picture pane, once per gesture

  // ---- input (x, y in the frame's client coordinates; held: Button bits)
  void Press(Button button, int x, int y, Area area, int held, bool ctrl = false);
  void Release(Button button, int x, int y, Area area, int held);
  void Move(int x, int y, int held);
  void Wheel(int delta, bool ctrlOnly);
  void CtrlDown(int centreX, bool centreInPointer);
  void OtherKeyDown();
  void CtrlUp();
  void FocusLost();
  void ItemDragStart(bool horizontal, bool vertical, int kind);
  // The page gave up its item drag (Escape, focus lost): as a key would.
  void ItemDragCancel();
  void Tick(int x, int y);
  // A spin button click: one cell back (-1) or forward (1), aligned to a
  // whole cell; always reported.
  void Spin(int direction);

  // ---- state
  int Mode() const { return m_mode; }
  bool Captured() const { return m_captured; }
  int Cursor() const { return m_cursor; }
  bool TimerOn() const { return m_timer; }
  int Redraws() const { return m_redraws; }
  int FirstRow() const { return m_firstRow; }
  int Speed() const { return m_speed; }

 private:
  void StartTimer();
  void StopTimer();
  void EndGesture(bool report);
  void Report();
  void Glide(int dx);  // the axis content moves dx pixels
  void ZoomAnchor(int x);
  void Rows(int delta);
  CPIMTime DateAt(int x) const;
  bool InClient(int x) const { return x >= m_geometry.clientLeft && x < m_geometry.clientRight; }
  bool InPages(int x) const { return x > m_geometry.pageLeft && x < m_geometry.pageRight; }

  CPIMDateAxis& m_axis;
  Profile m_profile;
  Geometry m_geometry;
  int m_mode = 0;
  bool m_captured = false;
  int m_cursor = 0;
  bool m_timer = false;
  bool m_scrolling = false;
  int m_redraws = 0;
  int m_lastX = 0;
  int m_speed = 0;
  int m_panX = 0, m_panY = 0;
  bool m_panAnchor = false;
  bool m_hasPressed = false;
  CPIMTime m_pressed;
  bool m_dragHorizontal = false, m_dragVertical = false;
  int m_dragKind = 0;
  int m_firstRow = 0, m_lastFirstRow = 0;
  int m_notifiedX = 0;
  CPIMTime m_notifiedStart;
};
