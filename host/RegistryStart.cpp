#include "RegistryStart.h"

#include "HostMessages.h"
#include "Registry.h"
#include "SuiteSetup.h"

QStringList PrepareRegistryOnStart() {
  if (const QString unusable = HostMessages::RegistryNotUsable(); !unusable.isEmpty()) return {unusable};
  QStringList said;
  std::string copy;
  if (Registry::ReplaceUnreadable(&copy) == Registry::UnreadableFile::Replaced)
    said << HostMessages::RegistryReplaced(QString::fromStdString(copy));
  if (WriteRootDirIfMissing() == RootDirSetup::NotWritable) said << HostMessages::RegistryNotWritable();
  return said;
}
