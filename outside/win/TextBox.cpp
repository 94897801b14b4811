#include "TextBox.h"

#include "CodePage.h"

#include <QtGlobal>

#include <utility>

namespace {
TextBoxCaptionFunction& Installed() {
  static TextBoxCaptionFunction function;
  return function;
}

// A function without a caption parameter, installed as one with it.
struct CNoCaption {
  TextBoxFunction function;
  int operator()(QWidget* parent, const std::string& text, const std::string&, UINT type) const {
    return function(parent, text, type);
  }
};
// A function with a caption parameter, handed out as one without it: it
// shows the suite's own caption.
struct CDefaultCaption {
  TextBoxCaptionFunction function;
  int operator()(QWidget* parent, const std::string& text, UINT type) const {
    return function(parent, text, std::string(), type);
  }
};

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
  TextBoxCaptionFunction next;
  if (const auto* captioned = function.target<CDefaultCaption>()) next = captioned->function;
  else if (function) next = CNoCaption{std::move(function)};
  TextBoxCaptionFunction previous = std::exchange(Installed(), std::move(next));
  if (!previous) return {};
  if (const auto* plain = previous.target<CNoCaption>()) return plain->function;
  return CDefaultCaption{std::move(previous)};
}

TextBoxCaptionFunction SetTextBoxCaptionFunction(TextBoxCaptionFunction function) {
  return std::exchange(Installed(), std::move(function));
}

int ShowTextBox(QWidget* parent, const std::string& text, UINT type) {
  return ShowTextBox(parent, text, std::string(), type);
}

int ShowTextBox(QWidget* parent, const std::string& text, const std::string& caption, UINT type) {
  if (Installed()) return Installed()(parent, text, caption, type);
  qWarning("Korvastel: %s (no UI library loaded to show it)", Cp932ToUtf8(text).c_str());
  return FirstButton(type);
}
