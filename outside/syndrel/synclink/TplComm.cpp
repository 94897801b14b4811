// The stand-in partner link library (libtplcomm.so): each call asks the
// simulated organizer through the comm window with one command line
// (SyncCommand.h) under "SYNCCOMM_TAVIRO_PCLINK".
#include "SyncCommand.h"

namespace {
SyncWindow g_window;
bool g_set = false;

const SyncWindow* Window() { return g_set ? &g_window : nullptr; }
int Ask(const std::string& line, std::string* answer) { return SyncCommand(Window(), kSyncPartnerMessage, line, answer); }
}  // namespace

extern "C" {

void SetRawHWnd(const SyncWindow* window) {
  g_set = window != nullptr;
  if (window) g_window = *window;
}

const SyncWindow* SyncRawWindow(void) { return Window(); }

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
