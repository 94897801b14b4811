#pragma once
// The caches' message boxes. The caches sit below the module frame and its
// numbered boxes, so they show their few texts (CP932, OK button only)
// through a hook of their own: the frame or a module installs a function
// that shows a real box; until one is installed the text goes to the log,
// so a failure is never silent.
#include <functional>
#include <string>

using RecordsBoxFunction = std::function<void(const std::string& cp932Text)>;

// Installs the box function (an empty one restores the log); returns the
// one it replaces.
RecordsBoxFunction SetRecordsBoxFunction(RecordsBoxFunction function);
// Shows text in an OK box through the installed function.
void ShowRecordsBox(const std::string& cp932Text);
