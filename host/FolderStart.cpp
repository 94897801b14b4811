#include "FolderStart.h"

#include "OwnFileWords.h"
#include "SendToTargets.h"
#include "SuiteFolder.h"
#include "TempFiles.h"
#include "WorkFileRecords.h"

namespace {

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }

QString Words(EOwnCheck check) { return Q(OwnCheckWords(check, EOwnKind::kFolder)); }

}  // namespace

CFolderStart CheckSuiteFoldersOnStart() {
  CFolderStart start;
  const std::string data = SuiteDataFolder();
  if (data.empty()) {
    start.stop = true;
    start.said << QStringLiteral(
        "データフォルダを決められません。ホームフォルダ（HOME）がわからず、ほかのアカウントも作れる共有のフォルダは"
        "使いません。\nHOME を設定するか、KORVASTEL_DATA_DIR にこのユーザーのフォルダを指定してから、"
        "もう一度起動してください。");
    return start;
  }
  std::string at;
  if (const EOwnCheck check = CheckKeptFolder(data, &at); check != EOwnCheck::kOwn) {
    start.stop = true;
    start.said << QStringLiteral("データフォルダ「%1」は使えません。「%2」は%3。\n"
                                 "ほかのアカウントが中のファイルを置き換えられるフォルダには、データを置きません。"
                                 "このユーザーだけが書き込めるフォルダをデータフォルダにしてから、"
                                 "もう一度起動してください。")
                      .arg(Q(data), Q(at), Words(check));
    return start;
  }
  std::vector<std::string> refused;
  const std::optional<std::string> records = WorkFileRecords::Folder(&refused);
  for (const std::string& folder : refused)
    start.said << QStringLiteral("データフォルダの「%1」は Korvastel が作ったフォルダではない"
                                 "（このユーザーだけが使えるフォルダではない）ため、中のファイルには触れません。%2")
                      .arg(Q(folder), records ? QStringLiteral("作業ファイルの記録は「%1」に置きます。").arg(Q(*records))
                                              : QStringLiteral("作業ファイルの記録は置きません。中断した書き込みの"
                                                               "作業ファイルは、手で削除してください。"));
  std::string temp;
  if (const EOwnCheck check = TempFiles::FolderCheck(&temp); check != EOwnCheck::kOwn)
    start.said << Q(TempFolderRefusedWords(temp, check));
  if (const EOwnCheck check = SendToFolderCheck(&at); check != EOwnCheck::kOwn)
    start.said << QStringLiteral("「送る」のフォルダ「%1」は使えません。「%2」は%3。"
                                 "ここにあるプログラムは起動しないため、「送る」には何も表示されません。")
                      .arg(Q(SendToFolder()), Q(at), Words(check));
  return start;
}
