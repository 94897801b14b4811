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

// The same with the box's caption (CP932; empty for the suite's own).
using TextBoxCaptionFunction =
    std::function<int(QWidget* parent, const std::string& text, const std::string& caption, UINT type)>;

// Installs the box function (an empty one restores the plain report);
// returns the one it replaces. Only one function is installed at a time:
// a function without a caption parameter gets every box without its
// caption, and one handed back by these calls is installed again as it was.
TextBoxFunction SetTextBoxFunction(TextBoxFunction function);
TextBoxCaptionFunction SetTextBoxCaptionFunction(TextBoxCaptionFunction function);
// Shows the text (modal) with the buttons and icon of type; the button pressed.
int ShowTextBox(QWidget* parent, const std::string& text, UINT type = MB_OK);
// The same under the caller's caption (CP932).
int ShowTextBox(QWidget* parent, const std::string& text, const std::string& caption, UINT type);
