#include "SettingNotStored.h"

#include "CodePage.h"
#include "Registry.h"
#include "RegistryMessages.h"
#include "VAVARaraze.h"

#include <atomic>

namespace {

std::atomic<uint64_t>& Told() {
  static std::atomic<uint64_t> told{0};
  return told;
}

}  // namespace

uint64_t RegistryStallsTold() { return Told().load(); }

void MarkRegistryStallsTold() { Told().store(Registry::StallCount()); }

void TellSettingNotStored(QWidget* over, const QString& setting) {
  // Marked before the box, whose loop runs the stall's own notice.
  MarkRegistryStallsTold();
  VAVARaraze(over).TmpWarnMessageBox(ToCp932(RegistryMessages::SettingNotChanged(setting)), MB_OK | MB_ICONEXCLAMATION);
}
