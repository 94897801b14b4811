#include "TextBox.h"

#include "CodePage.h"

#include <QtGlobal>

#include <utility>

namespace {
TextBoxFunction& Installed() {
  static TextBoxFunction function;
  return function;
}

// The first button of the type's set, which a box without a default presses.
int FirstButton(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
  }
}
}  // namespace

TextBoxFunction SetTextBoxFunction(TextBoxFunction function) {
  return std::exchange(Installed(), std::move(function));
}

int ShowTextBox(QWidget* parent, const std::string& text, UINT type) {
  if (Installed()) return Installed()(parent, text, type);
  qWarning("Korvastel: %s (no UI library loaded to show it)", Cp932ToUtf8(text).c_str());
  return FirstButton(type);
}
