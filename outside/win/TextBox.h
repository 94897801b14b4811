#pragma once
// Message boxes of a caller's own text (CP932), reachable from every layer
// as the numbered boxes are (NumberedBox.h): the UI library installs the
// function that shows them when it is loaded. Without one the text is
// written to the error output and the box answers its default button.
#include "MessageBoxFlags.h"

#include <functional>
#include <string>

class QWidget;

using TextBoxFunction = std::function<int(QWidget* parent, const std::string& text, UINT type)>;

// Installs the box function (an empty one restores the plain report);
// returns the one it replaces.
TextBoxFunction SetTextBoxFunction(TextBoxFunction function);
// Shows the text (modal) with the buttons and icon of type; the button pressed.
int ShowTextBox(QWidget* parent, const std::string& text, UINT type = MB_OK);
