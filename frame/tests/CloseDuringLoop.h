#pragma once
// For window tests: a close that reaches a window while one of its own
// nested loops other than a box runs, the way CloseDuringBox.h does it for
// boxes. The loop is one a person starts: a context menu (openMenu does
// what the person does: a right press through the window system) or a
// drag (drag: a userway::Drag out of the window). Once the menu is up (the
// drag under way), the close request runs (a change notice from another
// connection, the host's query close) and the loop handles what arrives
// for a moment; what is still up is noted; the person then ends the loop
// (Escape on the menu; the drag goes on to its drop). Afterwards the
// window is waited for to go.
#include <gtest/gtest.h>

#include <functional>

class QWidget;

namespace userway {

struct CCloseDuringLoop {
  bool loopRan = false;       // the menu came up (the drag started)
  bool loopStayed = false;    // the menu still up (the drag still under way) after the close request
  bool windowWaited = false;  // the window still shown while its loop ran
  bool windowGone = false;    // the window deleted once the loop had returned
};

// window: the one that must wait (the frame whose menu or drag it is).
CCloseDuringLoop CloseDuringMenu(QWidget* window, const std::function<void()>& openMenu,
                                 const std::function<void()>& closeRequest);
CCloseDuringLoop CloseDuringDrag(QWidget* window, const std::function<void()>& drag,
                                 const std::function<void()>& closeRequest);

// All four held: the loop ran, went on through the close request, the
// window waited for it, and went after it; else which did not, in words.
::testing::AssertionResult WaitedForTheLoop(const CCloseDuringLoop& seen);

}  // namespace userway
