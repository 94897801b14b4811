#pragma once
// The words of the settings file's failures that every window may have to
// say: the host at its start and for its own settings, a module for a
// setting of its window that could not be stored. What failed, why (from
// what the registry layer found: a file it cannot take, a program stopped
// in its write, the system's error at the step that failed) and what the
// person can do.
#include <QString>

namespace RegistryMessages {

// The registry file is there but is not taken (Registry::FileStatus):
// empty when it is taken or not there yet.
QString NotUsable();
// A setting the person changed (setting: its name as the window shows it)
// was not stored, and why, just after the write that failed; the old value
// stays in force.
QString SettingNotChanged(const QString& setting);
// The protocol a send was to use could not be stored for the organizer link
// to read, so nothing was sent.
QString SendNotMade();

}  // namespace RegistryMessages
