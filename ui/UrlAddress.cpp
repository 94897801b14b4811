// Opening web and mail addresses. The address comes from record text (a
// link word of a memo, an address card's e-mail field), so only the schemes
// meant here are handed on: a file:, a custom scheme or a bare path could
// otherwise start any program the desktop associates with it.
#include "QuenbyApp.h"

#include "CodePage.h"
#include "VAVARaraze.h"

#include <QDesktopServices>
#include <QUrl>

namespace {


bool IsOpenable(const QUrl& url) {
  if (!url.isValid()) return false;
  const QString scheme = url.scheme().toLower();
  if (scheme == QLatin1String("mailto")) return !url.path().isEmpty();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return !url.host().isEmpty();
  return false;
}

}  // namespace

bool CQuenbyApp::SetUrlAddress(const std::string& address) {
  const QUrl url(FromCp932(address).trimmed(), QUrl::StrictMode);
  if (!IsOpenable(url)) {
    VAVARaraze(nullptr).TmpInfoMessageBox(Sj(u8"「") + address +
                                          Sj(u8"」は開けません。\n開けるのは http、https、mailto のアドレスだけです。"));
    return false;
  }
  if (!QDesktopServices::openUrl(url)) {
    VAVARaraze(nullptr).TmpInfoMessageBox(Sj(u8"「") + address +
                                          Sj(u8"」を開けませんでした。\nアドレスを開くプログラムが見つかりません。"));
    return false;
  }
  return true;
}
