#pragma once
// A window's close that waits for the window's own boxes.
//
// A window shows each message box and dialog of its own inside a
// CModalBracket (Ostra.h), which runs the box's event loop. A change notice
// or a host event that closes the window can arrive inside that loop; closing
// then would take the frame, and the box with it, away under the box's own
// feet. The gate counts the window's open boxes; a close asked for while one
// is open is held and runs as the last box ends, after the box has returned
// (the window goes with the next pass of the loop that showed the box).
//
// States: no box and no close waiting; boxes open (a count); boxes open and
// a close waiting. A close asked for with no box open runs at once; a second
// close while one waits is dropped.
#include <functional>

class CBoxCloseGate {
 public:
  void BoxOpened() { ++m_open; }
  // One box ended; the last one runs the close that waited for it.
  void BoxEnded();
  bool BoxOpen() const { return m_open > 0; }
  bool CloseWaiting() const { return static_cast<bool>(m_waiting); }
  // Runs close now when no box is open, else when the last one ends.
  void Close(std::function<void()> close);

 private:
  int m_open = 0;
  std::function<void()> m_waiting;
};
