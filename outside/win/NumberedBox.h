#pragma once
// Message boxes by number, reachable from every layer. The texts and the
// window belong to the UI library, which installs its box function here when
// it is loaded; the frame, the record caches and the host call through this
// hook and so never link upwards. Without an installed function (a program
// or test that does not load the UI library) the number is written to the
// error output and the box answers OK, so no failure goes unseen.
#include "MessageBoxFlags.h"

#include <functional>

class QWidget;

using NumberedBoxFunction = std::function<int(QWidget* parent, int number)>;

// Installs the box function (an empty one restores the plain report);
// returns the one it replaces.
NumberedBoxFunction SetNumberedBoxFunction(NumberedBoxFunction function);
// Shows box number (modal, an OK box) and gives the button the user pressed.
int ShowNumberedBox(QWidget* parent, int number);
