#pragma once
// A setting a window's command changes (a view mode, an order, a shelf
// shown): the window applies it only once the settings file has taken it.
// A change not stored leaves the window as it was and is told at once, in
// the host's modal bracket (SettingNotStored.h): the window shows what is
// in force, and the person learns why their choice did not hold.
#include <QString>

#include <functional>

class COstra;
class QWidget;

// Runs write; true when it stored the setting. When it did not, says so
// over over (setting: the name the window shows it by) and answers false.
bool StoreSetting(COstra& host, QWidget* over, const QString& setting, const std::function<bool()>& write);
