#pragma once
// What a message box shows and offers, worked out before any window exists:
// the text (CP932), the icon kind, the buttons of the caller's type in their
// order and the one pressed by Enter. A test installs an answerer to press a
// button without a window; the answerer sees the whole request.
#include "MessageBoxFlags.h"

#include <functional>
#include <string>
#include <vector>

enum class BoxKind { Warn, Info, Error };

struct CBoxRequest {
  int number = 0;  // 0 for a box of the caller's own text
  BoxKind kind = BoxKind::Info;
  UINT type = MB_OK;
  std::string text;          // CP932
  std::string caption;       // CP932; empty: "Korvastel"
  std::vector<int> buttons;  // answers (IDOK, IDYES, ...) in the order shown
  int defaultButton = IDOK;  // pressed by Enter
  int escapeButton = IDOK;   // pressed by Escape (No in a Yes/No box)
};

// The buttons of a box type, the default and the Escape button.
CBoxRequest BoxButtons(UINT type);

// Answers every box in place of the user while installed (an empty one
// restores the windows); returns the one it replaces.
using BoxAnswerer = std::function<int(const CBoxRequest&)>;
BoxAnswerer SetBoxAnswerer(BoxAnswerer answerer);
// The answerer installed now, or an empty one.
const BoxAnswerer& CurrentBoxAnswerer();
