/*
 * Runs the application's mode setter inside StoreSetting and returns that call's result.
 */
#include "AddressMode.h"

#include "QuenbyApp.h"
#include "SettingChange.h"

bool ChangeAddressMode(COstra& host, QWidget* over, int mode) {
  return StoreSetting(host, over, QStringLiteral("電話帳/名刺管理"), [mode] { return GetPartsApp()->SetAddressMode(mode); });
}
