/*
 * Routes the caches' texts to one process-wide function, or to the Qt log while none is set.
 */
#include "RecordsBox.h"

#include "CodePage.h"

#include <QtGlobal>

#include <utility>

namespace {

RecordsBoxFunction& Installed() {
  // Built on first use, so installing works even during static initialisation.
  static RecordsBoxFunction function;
  return function;
}

}  // namespace

RecordsBoxFunction SetRecordsBoxFunction(RecordsBoxFunction function) {
  return std::exchange(Installed(), std::move(function));
}

void ShowRecordsBox(const std::string& cp932Text) {
  if (Installed()) {
    Installed()(cp932Text);
    return;
  }
  qWarning("%s", Cp932ToUtf8(cp932Text).c_str());
}
