#pragma once
// The ways a person leaves a box of running work (WorkBox.h) while its work
// goes on: its button pressed with the pointer, Esc typed into it, and its
// title bar's close (the window manager's close). Each stops the work as
// the button does; tests hold a piece of work running and leave its box
// each way.
class QAbstractButton;
class QWidget;

namespace userway {

enum class EBoxLeave { kButton, kEscape, kClose };
inline constexpr EBoxLeave kBoxLeaves[] = {EBoxLeave::kButton, EBoxLeave::kEscape, EBoxLeave::kClose};

const char* NameOf(EBoxLeave way);

// Leaves box by way, as a person does, its button being button; false
// (with a failure) when the gesture did not reach the box. What the
// gesture posted is handed out before this returns.
bool LeaveBox(EBoxLeave way, QWidget* box, QAbstractButton* button);

}  // namespace userway
