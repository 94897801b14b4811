#include "AppRunner.h"

#include "AppNames.h"
#include "DesktopEntry.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

namespace {

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments) {
  QStringList args;
  for (const std::string& a : arguments) args << QString::fromStdString(a);
  return QProcess::startDetached(QString::fromStdString(program), args, QDir::homePath());
}

AppStarter& Starter() {
  static AppStarter starter = StartDetached;
  return starter;
}

}  // namespace

bool AppCommandOf(const CAppEntry& entry, std::string* program, std::vector<std::string>* arguments) {
  // A NUL would end the path or a word where the system reads it, so the
  // program started would not be the one the list names.
  if (entry.programPath.find('\0') != std::string::npos || entry.arguments.find('\0') != std::string::npos)
    return false;
  std::vector<std::string> words;
  if (!SplitCommandWords(AppLocalPath(entry.arguments), &words)) return false;
  if (program) *program = AppLocalPath(entry.programPath);
  if (arguments) *arguments = std::move(words);
  return true;
}

AppStarter SetAppStarter(AppStarter starter) {
  AppStarter old = Starter();
  Starter() = starter ? std::move(starter) : AppStarter(StartDetached);
  return old;
}

bool StartAppEntry(const CAppEntry& entry) {
  std::string program;
  std::vector<std::string> arguments;
  if (!AppCommandOf(entry, &program, &arguments) || program.empty()) return false;
  return Starter()(program, arguments);
}
