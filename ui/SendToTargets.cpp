#include "SendToTargets.h"

#include "DataRoot.h"

#include <QProcess>
#include <QStringList>

std::string SendToFolder() { return SuiteDataFolder() + "/SendTo"; }

std::vector<CDesktopEntry> ListSendToTargets() { return ListDesktopEntries(SendToFolder()); }

bool StartSendToTarget(const CDesktopEntry& target, const std::string& filePath, std::string* error) {
  std::vector<std::string> argv;
  if (!DesktopExecArguments(target.exec, filePath, &argv, error)) return false;
  QStringList arguments;
  for (size_t i = 1; i < argv.size(); ++i) arguments << QString::fromStdString(argv[i]);
  if (!QProcess::startDetached(QString::fromStdString(argv[0]), arguments)) {
    if (error) *error = "the program " + argv[0] + " could not be started";
    return false;
  }
  return true;
}
