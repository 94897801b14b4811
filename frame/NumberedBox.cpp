/*
 * Sends numbered boxes through one replaceable function, with a plain warning as the fallback.
 */
#include "NumberedBox.h"

#include <QMessageBox>
#include <QString>

#include <utility>

namespace {
NumberedBoxFunction& Installed() {
  // Built on first call, so a function can be installed even during another file's static
  // initialisation.
  static NumberedBoxFunction function;
  return function;
}
}  // namespace

NumberedBoxFunction SetNumberedBoxFunction(NumberedBoxFunction function) {
  return std::exchange(Installed(), std::move(function));
}

int ShowNumberedBox(QWidget* parent, int number) {
  if (Installed()) return Installed()(parent, number);
  return QMessageBox::warning(parent, QStringLiteral("Korvastel"),
                              QStringLiteral("Message %1").arg(number));
}
