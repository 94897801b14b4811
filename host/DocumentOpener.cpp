#include "DocumentOpener.h"

#include "CodePage.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QMimeType>
#include <QUrl>

namespace {

// Types the desktop starts rather than shows, with everything derived from
// them (the shared MIME database derives the script languages from
// application/x-executable, and the shells from x-shellscript). PIE programs
// are shared objects to the database, hence x-sharedlib.
constexpr const char* kProgramTypes[] = {
    "application/x-executable",       "application/x-sharedlib",
    "application/x-pie-executable",   "application/x-shellscript",
    "application/x-desktop",          "application/x-ms-dos-executable",
    "application/x-msdownload",       "application/x-msi",
    "application/vnd.microsoft.portable-executable",
    "application/x-java-archive",     "application/x-java-jnlp-file",
    "text/x-python",                  "application/x-perl",
    // A compatibility layer's desktop entries start these ("start /unix %f"):
    // shortcuts, batch files and the script hosts' files.
    "application/x-ms-shortcut",      "application/x-bat",
    "application/x-msdos-program",    "text/vbscript",
    "application/x-mswinurl",
    // Scripts that their interpreters' entries run.
    "application/x-php",              "text/tcl",
    "text/x-tcl",
    // Packages, which an installer opens to install and run what they hold.
    "application/vnd.debian.binary-package", "application/x-deb",
    "application/x-rpm",              "application/vnd.flatpak",
    "application/vnd.flatpak.ref",    "application/vnd.snap",
};

// Names that say a program or script whatever type the desktop's database
// gives them (some are known to it only once such a layer is installed).
constexpr const char* kProgramSuffixes[] = {
    "desktop", "lnk", "url", "bat", "cmd", "com", "exe", "msi", "pif", "scr", "hta", "wsf", "vbs", "vbe", "ps1",
    "psm1",    "php", "tcl", "deb", "rpm", "flatpak", "flatpakref", "snap", "appimage",
};

bool IsProgramSuffix(const QString& suffix) {
  for (const char* name : kProgramSuffixes)
    if (suffix.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) return true;
  return false;
}

bool IsProgramType(const QMimeType& type) {
  // JSON comes out of JavaScript in the database's tree, and so out of the
  // executables, but it is data: opened, it is only shown.
  if (type.inherits(QStringLiteral("application/json"))) return false;
  for (const char* name : kProgramTypes)
    if (type.inherits(QString::fromLatin1(name))) return true;
  return false;
}

}  // namespace

bool CDesktopDocumentOpener::Open(const QUrl& url) { return QDesktopServices::openUrl(url); }

DocumentCheck CheckDocumentFile(const QString& path, QString* target) {
  const QFileInfo given(path);
  if (path.isEmpty() || !given.isAbsolute()) return DocumentCheck::Missing;
  const QString resolved = given.canonicalFilePath();
  if (resolved.isEmpty()) return DocumentCheck::Missing;
  if (target) *target = resolved;
  const QFileInfo file(resolved);
  if (!file.isFile()) return DocumentCheck::NotAFile;
  constexpr QFile::Permissions kExecute =
      QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
  if (file.permissions() & kExecute) return DocumentCheck::Program;
  if (IsProgramSuffix(file.suffix())) return DocumentCheck::Program;
  // By name and by content both: a script named like a text file is still
  // run by a desktop that looks at the first bytes.
  const QMimeDatabase types;
  if (IsProgramType(types.mimeTypeForFile(file)) ||
      IsProgramType(types.mimeTypeForFile(file, QMimeDatabase::MatchContent)))
    return DocumentCheck::Program;
  return DocumentCheck::Openable;
}

bool OpenDocumentFile(const std::string& cp932Path, IDocumentOpener& opener, std::string* reason) {
  const QString path = FromCp932(cp932Path);
  QString target;
  QString why;
  switch (CheckDocumentFile(path, &target)) {
    case DocumentCheck::Openable:
      if (opener.Open(QUrl::fromLocalFile(target))) return true;
      why = QStringLiteral("文書「%1」を開けませんでした。\nこの種類のファイルを開くプログラムが見つかりません。"
                           "デスクトップの設定で、この種類のファイルを開くプログラムを選んでください。");
      break;
    case DocumentCheck::Missing:
      why = QStringLiteral("文書のファイル「%1」が見つかりません。\n"
                           "ファイルが移動または削除されていないか確かめてください。");
      break;
    case DocumentCheck::NotAFile:
      why = QStringLiteral("「%1」は文書のファイルではないので開けません。");
      break;
    case DocumentCheck::Program:
      why = QStringLiteral("「%1」はプログラムまたはスクリプトのファイルなので開きません。\n"
                           "文書からプログラムが動き出さないよう、実行できるファイルはここからは開けません。");
      break;
  }
  if (reason) *reason = why.arg(path).toStdString();
  return false;
}
