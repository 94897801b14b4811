#pragma once
// The one way a module window closes.
//
// Every window closes with the same steps, in this order:
//   1. stop reading: the list's reader ends before anything it reads from
//      goes (a reader left running would fill rows of a window on its way out);
//   2. tell the host: by default COstra::CloseWindow (its place, then
//      WindowClosed); a window that keeps its place its own way, or saves
//      its settings first, gives its own step;
//   3. release the change-notice registrations (no notice may reach a
//      window the host already counts as closed);
//   4. hide the frame, and delete it with the next pass of the event loop
//      (the close may have come from inside one of the frame's own handlers).
//
// It runs once: the window's closed flag is set at the first request, and
// every later request (a second notice, the host's query close after the
// user's own close) is dropped. A request that comes while one of the
// window's own nested loops runs (a box in CModalBracket, a context menu,
// a drag, a dialog, a pumping run in CNestedLoopScope: the host control's
// close gate counts them) sets the flag at once, so the window stops
// acting on what it hears, and runs the steps as the last loop returns:
// nothing is deleted under a loop of its own.
#include <functional>

class CAdviseRegistration;
class COstra;
class QWidget;

struct CWindowClose {
  // The window's frame: hidden and deleted later. A frame already gone is
  // left alone.
  QWidget* frame = nullptr;
  // The window's host control; its close gate holds the close while a
  // loop of the window runs. Null (a window whose host control was never made) closes at once.
  COstra* host = nullptr;
  std::function<void()> stopReading = {};
  // Empty: host->CloseWindow(frame, false).
  std::function<void()> tellHost = {};
  // The window's registration scope, released; more to hand back besides it.
  CAdviseRegistration* registration = nullptr;
  std::function<void()> release = {};
};

// Closes the window as above unless `closed` is already set; sets it.
void CloseModuleWindow(bool& closed, CWindowClose how);
