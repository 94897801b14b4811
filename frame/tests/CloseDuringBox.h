#pragma once
// For window tests: a close that reaches a window while one of its own
// message boxes is up. The command is chosen through the frame's menu with
// the real boxes (no answerer); when its first message box shows, the close
// request runs (a change notice from another connection, the host's query
// close), events run, what is still up is noted, and the person presses the
// box's button whose text begins with answer (the first button when empty).
// Afterwards the window is waited for to go.
#include "WinTypes.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <functional>

class COstra;
class QMainWindow;
class QWidget;

namespace userway {

struct CCloseDuringBox {
  bool boxShown = false;
  bool boxStayed = false;     // the box still up after the close request
  bool windowWaited = false;  // the window still shown while the box was up
  bool windowGone = false;    // the window deleted once the box was answered
};

CCloseDuringBox CloseDuringBox(QMainWindow* frame, UINT command, const std::function<void()>& closeRequest,
                               const QString& answer = {});
// The same for a window whose box comes another way (a key, a click):
// openBox does what the person does; window is the one that must wait.
CCloseDuringBox CloseDuringBox(QWidget* window, const std::function<void()>& openBox,
                               const std::function<void()>& closeRequest, const QString& answer = {});

// All four held: the box came, stayed through the close request, the window
// waited for it, and went after it; else which did not, in words.
::testing::AssertionResult WaitedForTheBox(const CCloseDuringBox& seen);

// The same where the window says itself when it holds the close: in place
// of a pause after the close request, the watch waits (up to three seconds)
// until the close gate of host has the close waiting for the box's loop,
// then notes what is still up and presses answer. The box is the real one,
// shown and up (no answerer). It returns once openBox has: what becomes of
// the window afterwards is the caller's to see. stillOpen, when given, is
// how the caller tells the window is still open besides its being there
// (the host not yet told it closed); it is asked once the close is held.
// As above, the command is chosen through the frame's menu, or openBox does
// what the person does.
struct CCloseHeldByBox {
  bool boxShown = false;
  bool closeHeld = false;     // the gate held the close while the box was up
  bool boxStayed = false;     // the box still up once the close was held
  bool windowStayed = false;  // the window still there (and stillOpen) then
};

CCloseHeldByBox CloseHeldByBox(COstra* host, QMainWindow* frame, UINT command,
                               const std::function<void()>& closeRequest, const QString& answer,
                               const std::function<bool()>& stillOpen = {});
CCloseHeldByBox CloseHeldByBox(COstra* host, QWidget* window, const std::function<void()>& openBox,
                               const std::function<void()>& closeRequest, const QString& answer,
                               const std::function<bool()>& stillOpen = {});

// All four held; else which did not, in words.
::testing::AssertionResult HeldForTheBox(const CCloseHeldByBox& seen);

// Close requests. Another connection deletes the record and asks for
// delivery: the change notice reaches every window registered for it.
std::function<void()> DeleteElsewhere(int32_t db, int32_t folder, int32_t id);
// The host's query close, as the host control fires it at the window.
std::function<void()> HostQueryClose(COstra* host);

}  // namespace userway
