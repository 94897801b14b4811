#include "RegistryStart.h"

#include "HostMessages.h"
#include "Registry.h"
#include "RegistryMessages.h"
#include "SuiteSetup.h"

QStringList PrepareRegistryOnStart() {
  if (const QString unusable = RegistryMessages::NotUsable(); !unusable.isEmpty()) return {unusable};
  QStringList said;
  std::string copy;
  const Registry::UnreadableFile unreadable = Registry::ReplaceUnreadable(&copy);
  // Behind a program stopped in its write, every write would wait as long
  // again and fail: said once, and the start goes on.
  if (unreadable == Registry::UnreadableFile::Busy) return {HostMessages::RegistryBusy()};
  if (unreadable == Registry::UnreadableFile::Replaced)
    said << HostMessages::RegistryReplaced(QString::fromStdString(copy));
  if (WriteRootDirIfMissing() == RootDirSetup::NotWritable) said << HostMessages::RegistryNotWritable();
  return said;
}
