#pragma once
// Message boxes by number. The texts belong to the UI library, which installs
// its box function here; until one is installed the frame shows a plain
// warning that names the number, so no failure goes unseen.
#include <functional>

class QWidget;

using NumberedBoxFunction = std::function<int(QWidget* parent, int number)>;

// Installs the box function (an empty one restores the plain warning);
// returns the one it replaces.
NumberedBoxFunction SetNumberedBoxFunction(NumberedBoxFunction function);
// Shows box number (modal) and gives the button the user pressed.
int ShowNumberedBox(QWidget* parent, int number);
