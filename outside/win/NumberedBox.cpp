/*
 * Routes numbered boxes through one program-wide function that can be swapped.
 */
#include "NumberedBox.h"

#include <QtGlobal>

#include <utility>

namespace {
// Built on first call, so static initialisers elsewhere may already install a function.
NumberedBoxFunction& Installed() {
  static NumberedBoxFunction function;
  return function;
}
}  // namespace

NumberedBoxFunction SetNumberedBoxFunction(NumberedBoxFunction function) {
  return std::exchange(Installed(), std::move(function));
}

int ShowNumberedBox(QWidget* parent, int number) {
  if (Installed()) return Installed()(parent, number);
  qWarning("Korvastel: message box %d (no UI library loaded to show it)", number);
  return IDOK;
}
