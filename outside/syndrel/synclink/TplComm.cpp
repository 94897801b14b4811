// The stand-in partner link library (libtplcomm.so): each call asks the
// simulated organizer through the comm window with one command line
// (SyncCommand.h) under "SYNCCOMM_TAVIRO_PCLINK".
#include "SyncCommand.h"

namespace {
CSyncWindowSlot g_window(kSyncPartnerMessage);

int Ask(const std::string& line, std::string* answer) { return g_window.Ask(line, answer); }
}  // namespace

extern "C" {

void SetRawHWnd(const SyncWindow* window) { g_window.Set(window); }

const SyncWindow* SyncRawWindow(void) { return g_window.Get(); }

int TPLReceivePasswd(char* password16) {
  std::string answer;
  if (Ask("PASSWD\n", &answer) != 0) return 1;
  const auto fields = OkFields(answer);
  if (!fields || fields->size() != 1) return 1;
  CopyField(password16, 16, (*fields)[0]);
  return 0;
}

int TPLSendPassword(const char* password) {
  std::string answer;
  if (!password || Ask(std::string("PASSWORD ") + password + "\n", &answer) != 0) return 1;
  return OkFields(answer) ? 0 : 1;
}

int TPLSendDisp(int mode) {
  std::string answer;
  if (Ask("DISP " + std::to_string(mode) + "\n", &answer) != 0) return 1;
  return OkFields(answer) ? 0 : 1;
}

int TPLQuit(void) { return Ask("SYSTEM RESET\n", nullptr); }
int TPLReset(void) { return Ask("SYSTEM RESET\n", nullptr); }
}
