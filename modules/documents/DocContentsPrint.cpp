#include "DocContentsPrint.h"

#include <QProcess>
#include <QStringList>

bool PrintDocumentContents(const std::string& path, std::string* error) {
  QProcess lp;
  // "--" ends the options: a file named like one is still a file.
  lp.start(QStringLiteral("lp"), {QStringLiteral("--"), QString::fromStdString(path)});
  if (!lp.waitForStarted(10000)) {
    *error = "プリンタの印刷機能（lp）が見つかりません。";
    return false;
  }
  lp.closeWriteChannel();
  if (!lp.waitForFinished(60000)) {
    lp.kill();
    lp.waitForFinished(1000);
    *error = "印刷の受付が終わりませんでした。";
    return false;
  }
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    // lp speaks the system's language, often English: the user reads what
    // happened in Japanese first, and lp's own words only as the detail.
    const QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    *error = "プリンタが設定されていないか、印刷が断られました。";
    if (!said.isEmpty()) *error += "\n（lp: " + said.toStdString() + "）";
    return false;
  }
  return true;
}
