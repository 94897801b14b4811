#pragma once
// Driving windows as a person does, for window tests: commands through the
// frame's menus (opened with the pointer, so each menu brings its items'
// states up to date exactly as it does for a person) and its keys, and the
// pointer through the window system: what lies under the point gets the
// press, and a balloon or another window on top of the widget meant takes
// it, as it would from a person, and the call says so.
//
// Where the pointer's events go: the widget under a global point is the one
// the window system shows there. On a real display that is
// QApplication::widgetAt. On the offscreen platform the platform answers
// with the first window made, not the top one, so the helper keeps the
// stacking itself: windows in the order they were shown or raised, below
// stay-on-top windows, below pop-ups and tool tips; a window that lets input
// through (Qt::WindowTransparentForInput, Qt::WA_TransparentForMouseEvents)
// is passed over. The events themselves enter through the window system
// (the top-level window's QWindow), so mouse grabs, pop-up menus, double
// clicks and the widgets' own enter and leave work as for a person.
//
// Drags: a drag and drop of the suite starts in the UI library
// (DoDragDrop); while Drag runs, the helper carries the dragged data to the
// widget under each later point of the gesture (drag enter, moves, leave,
// drop), as the platform's drag would, and hands the target's answer back
// to the source as the drag's result. It does so through the library's drag
// runner, which it leaves empty afterwards: a test's own runner is set again
// after a Drag.
//
// The module test host links this through the korvframe_testhost target.
#include "WinTypes.h"

#include <QKeySequence>
#include <QPoint>
#include <QString>

#include <functional>
#include <vector>

class QMainWindow;
class QMimeData;
class QWidget;

namespace userway {

// Menus. Opens the frame's shown menu bar down to the item of command `id`
// with the pointer, as a person does (each menu brings its items' states up
// to date as it opens), and clicks the item. False, with the reason in *why,
// when no item of the shown menu bar has that id, or the item is hidden or
// greyed (the menus are closed again). A command that opens a modal box
// runs inside this call, as it does for a person: answer the box from a
// timer or the module test host's box answers, as the existing tests do.
// A frame that shows no menu bar but a tool button with a menu (the
// information board) is opened through that button.
bool ChooseMenuCommand(QMainWindow* frame, UINT id, QString* why = nullptr);

// What a person sees of the item after opening its menu (the menus are
// closed again): false when the shown menu bar has no item of that id.
bool MenuItemState(QMainWindow* frame, UINT id, bool* enabled, bool* checked);

// Keys. Makes `window` the active window and types the key sequence into
// the widget that has the focus in it (the window itself when none has), as
// the keyboard does: the window's shortcuts and accelerators and the
// focused field all see it. False, with the reason, when the window cannot
// be made active.
bool PressKeys(QWidget* window, const QKeySequence& keys, QString* why = nullptr);

// Text typed into the focused widget of `window` (made active first): ASCII
// as keys, everything else as an input method hands on what the user
// confirmed. False, with the reason, when the window cannot be made active.
bool TypeText(QWidget* window, const QString& text, QString* why = nullptr);

// The pointer. A point is given in `widget`'s coordinates. The events go to
// the widget that a person's pointer reaches at that point
// (QApplication::widgetAt of the global point), in its own coordinates; the
// call fails, with the reason naming the widget that lay there, when that is
// not `widget` or a widget inside it (a balloon or another window on top,
// a hidden or covered widget). The pointer first moves to the point, so
// what a hover brings up there (a balloon) meets the press. While a button
// is held, the window that took the press keeps the pointer's events, as
// the window system's grab does.
bool Click(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {}, QString* why = nullptr);
bool DoubleClick(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = {}, QString* why = nullptr);
bool Press(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {}, QString* why = nullptr);
// A move with the given buttons held (none: hovering); the pointer's
// position (QCursor::pos) follows.
bool Move(QWidget* widget, QPoint p, Qt::MouseButtons held = Qt::NoButton, QString* why = nullptr);
bool Release(QWidget* widget, QPoint p, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = {}, QString* why = nullptr);
// The wheel turned over the point (angle in eighths of a degree, 120 a
// notch, negative towards the user) with the modifiers held: the pointer
// moves there first, then the widget under the point gets the turn, and
// its parents in turn while it passes it on, as the application hands on a
// person's turn. Fails, with the reason, under a modal window.
bool Wheel(QWidget* widget, QPoint p, int angle, Qt::KeyboardModifiers modifiers = {}, QString* why = nullptr);
// A press at `from`, moves in steps, and a release at `to` (each point in
// its own widget's coordinates; the two widgets may differ), every event
// going where the pointer lies at that moment. Where the press starts a
// drag and drop (QDrag), the drop is delivered to the widget under `to`
// (drag enter, drag move, drop) with what was dragged, and the drag's
// result comes back to the source as the window system would give it.
bool Drag(QWidget* fromWidget, QPoint from, QWidget* toWidget, QPoint to,
          Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
          QString* why = nullptr);
// A drag that comes into the program from outside it (files from a file
// manager, a picture from another program): the pointer brings data to the
// point p of widget, and the widget the window system finds under that
// point gets what the platform's drag gives it (drag enter, a move, the
// drop), with the actions the source allows. False, with the reason, when
// something else lies under the point or nothing there took the drop.
bool DropFromOutside(QMimeData* data, QWidget* widget, QPoint p, Qt::DropActions allowed = Qt::CopyAction,
                     QString* why = nullptr);
// The platform's drag runs an event loop of its own from the moment the
// drag starts until the drop. The next Drag runs that loop for a moment
// after the drag has started: `during` first, then a tenth of a second of
// what arrives (a change notice, a timer) handled inside the loop, as the
// platform's drag handles it, then `after`; then the drag goes on to its
// drop.
void WhileDragging(std::function<void()> during, std::function<void()> after = {});

// A window's command table: every command of its menus, each run once
// through the menu (ChooseMenuCommand), with what must happen. `arrange`
// (optional) sets the window up first (a selection, a field's text);
// `happened` checks the effect on the window or the database, and may
// answer boxes that the command opened. Each failing case is a test
// failure naming the command's id and `what`.
struct CCommandCase {
  UINT id;
  const char* what;                  // what the command does, for messages
  std::function<void()> arrange;     // may be empty
  std::function<bool()> happened;    // must hold after the command
};
void ExpectCommandsWork(QMainWindow* frame, const std::vector<CCommandCase>& cases);

// ---- beyond the commands and the pointer

// Brings window to the front and makes it active, as a person does from the
// task bar; false, with the reason, when it is hidden, disabled or kept
// from input by a modal window.
bool Activate(QWidget* window, QString* why = nullptr);

// The close a person gives a window from its title bar (the close button,
// Alt+F4): the window system's request, through the top-level window's
// platform window, as a window manager's arrives. What the window does
// with it is its own (a refused close keeps it shown). False, with the
// reason, when the window is not shown, or when a modal window blocks it:
// Qt drops the window system's close of a blocked window unheard.
bool CloseWindow(QWidget* window, QString* why = nullptr);

// The widget a person's pointer reaches at a global point (the rule at the
// top of this file); null over no window of the program.
QWidget* WidgetAt(const QPoint& global);
// How a widget is named in the reasons: its class, its object name, and the
// title of its window.
QString Describe(const QWidget* widget);

}  // namespace userway
