/*
 * Runs the caller's write once and shows a box, inside the modal bracket, only when it answers
 * false.
 */
#include "SettingChange.h"

#include "Ostra.h"
#include "SettingNotStored.h"

#include <QApplication>

bool StoreSetting(COstra& host, QWidget* over, const QString& setting, const std::function<bool()>& write) {
  if (write()) return true;
  CModalBracket bracket(host, QApplication::focusWidget());
  TellSettingNotStored(over, setting);
  return false;
}
