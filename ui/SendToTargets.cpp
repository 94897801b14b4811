/*
 * Finds the desktop entries in the data folder's SendTo and starts one for a file, passing program
 * and arguments separately so that no shell parses them.
 */
#include "SendToTargets.h"

#include "DataRoot.h"

#include <QProcess>
#include <QStringList>

std::string SendToFolder() {
  const std::string data = SuiteDataFolder();
  // Without a data folder the result stays empty, as appending would name /SendTo at the file
  // system's root.
  return data.empty() ? std::string() : data + "/SendTo";
}

EOwnCheck SendToFolderCheck(std::string* at) { return CheckKeptFolder(SendToFolder(), at); }

std::vector<CDesktopEntry> ListSendToTargets() { return ListDesktopEntries(SendToFolder()); }

bool StartSendToTarget(const CDesktopEntry& target, const std::string& filePath, std::string* error) {
  std::vector<std::string> argv;
  if (!DesktopExecArguments(target.exec, filePath, &argv)) {
    if (error)
      *error = "送る先「" + target.name + "」のコマンド行が正しくないため、プログラムを起動できません。"
               "送る先の設定を確かめてください。";
    return false;
  }
  QStringList arguments;
  // Starts at 1 because argv[0] is the program itself.
  for (size_t i = 1; i < argv.size(); ++i) arguments << QString::fromStdString(argv[i]);
  if (!QProcess::startDetached(QString::fromStdString(argv[0]), arguments)) {
    if (error) *error = "送る先「" + target.name + "」のプログラム " + argv[0] + " を起動できませんでした。";
    return false;
  }
  return true;
}
