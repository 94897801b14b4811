#include "DocContentsPrint.h"

#include <QProcess>
#include <QStringList>

bool PrintDocumentContents(const std::string& path, std::string* error) {
  QProcess lp;
  // "--" ends the options: a file named like one is still a file.
  lp.start(QStringLiteral("lp"), {QStringLiteral("--"), QString::fromStdString(path)});
  if (!lp.waitForStarted(10000)) {
    *error = "プリンタの印刷機能（lp）が見つかりません";
    return false;
  }
  lp.closeWriteChannel();
  if (!lp.waitForFinished(60000)) {
    lp.kill();
    lp.waitForFinished(1000);
    *error = "印刷の受付が終わりませんでした";
    return false;
  }
  if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
    const QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
    *error = said.isEmpty() ? std::string("プリンタが設定されていないか、印刷が断られました") : said.toStdString();
    return false;
  }
  return true;
}
