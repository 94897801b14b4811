#pragma once
// The panes' message boxes, each inside the host's modal-state bracket of
// the view's host wrapper (none when the pane has no wrapper).
#include "WinTypes.h"

#include <cstdint>

class COstra;
class QWidget;

namespace tolven {

// A failed database status: the numbered text with the cause in words.
void PaneStatusBox(COstra* ostra, QWidget* owner, int32_t status, int number);
void PaneWarnBox(COstra* ostra, QWidget* owner, int number);
void PaneErrorBox(COstra* ostra, QWidget* owner, int number);
// A numbered question; the button pressed.
int PaneQuestion(COstra* ostra, QWidget* owner, int number, UINT type);

}  // namespace tolven
