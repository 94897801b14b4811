/*
 * Turns a box type into its button list, Enter default and Escape answer, and holds the one
 * answerer shared by the whole program.
 */
#include "BoxRequest.h"

#include <utility>

CBoxRequest BoxButtons(UINT type) {
  CBoxRequest r;
  r.type = type;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: r.buttons = {IDOK, IDCANCEL}; r.escapeButton = IDCANCEL; break;
    case MB_ABORTRETRYIGNORE: r.buttons = {IDABORT, IDRETRY, IDIGNORE}; r.escapeButton = IDABORT; break;
    case MB_YESNOCANCEL: r.buttons = {IDYES, IDNO, IDCANCEL}; r.escapeButton = IDCANCEL; break;
    case MB_YESNO: r.buttons = {IDYES, IDNO}; r.escapeButton = IDNO; break;
    case MB_RETRYCANCEL: r.buttons = {IDRETRY, IDCANCEL}; r.escapeButton = IDCANCEL; break;
    default: r.buttons = {IDOK}; r.escapeButton = IDOK; break;
  }
  // A default past the last button falls back to the first, as it did.
  const size_t wanted = (type & MB_DEFMASK) >> 8;
  // MB_YESNO with MB_DEFBUTTON2 gives index 1, so IDNO; MB_OK with MB_DEFBUTTON3 gives 2, past its
  // single button, so IDOK.
  r.defaultButton = r.buttons[wanted < r.buttons.size() ? wanted : 0];
  return r;
}

namespace {
BoxAnswerer& Installed() {
  // Built on first use, so it exists even when called during static initialization.
  static BoxAnswerer answerer;
  return answerer;
}
}  // namespace

BoxAnswerer SetBoxAnswerer(BoxAnswerer answerer) { return std::exchange(Installed(), std::move(answerer)); }

const BoxAnswerer& CurrentBoxAnswerer() { return Installed(); }
