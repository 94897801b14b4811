/*
 * Shows the failure boxes and keeps a process-wide, atomic count of the stalls already told. Both
 * public Tell functions go through Tell, which raises that count first, so a notice comparing it
 * with Registry::StallCount finds nothing new to report.
 */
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

namespace {

void Tell(QWidget* over, const QString& text) {
  // Marked before the box, whose loop runs the stall's own notice.
  MarkRegistryStallsTold();
  VAVARaraze(over).TmpWarnMessageBox(ToCp932(text), MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void TellSettingNotStored(QWidget* over, const QString& setting) {
  Tell(over, RegistryMessages::SettingNotChanged(setting));
}

void TellSendNotMade(QWidget* over) { Tell(over, RegistryMessages::SendNotMade()); }
