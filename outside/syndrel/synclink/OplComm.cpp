// The stand-in add-in link library (liboplcomm.so): each call asks the
// simulated organizer through the comm window with one command line
// (SyncCommand.h) under "SYNCCOMM_ORVASK_PCLINK".
#include "SyncCommand.h"

namespace {
CSyncWindowSlot g_window(kSyncAddinMessage);

int Ask(const std::string& line, std::string* answer) { return g_window.Ask(line, answer); }
}  // namespace

extern "C" {

void SetRawHWnd(const SyncWindow* window) { g_window.Set(window); }

const SyncWindow* SyncRawWindow(void) { return g_window.Get(); }

void SetSyncAddrApp(int mode) {
  std::string answer;
  Ask("ADDRAPP " + std::to_string(mode) + "\n", &answer);
}

int OPLReceiveUSER(char* user, char* password, char* identity) {
  std::string answer;
  if (Ask("USER\n", &answer) != 0) return 1;
  const auto fields = OkFields(answer);
  // Exactly three fields must come; the buffers are written only after this check, so a return of
  // 1 leaves them untouched.
  if (!fields || fields->size() != 3) return 1;
  CopyField(user, 64, (*fields)[0]);
  CopyField(password, 64, (*fields)[1]);
  CopyField(identity, 64, (*fields)[2]);
  return 0;
}

int OPLReceiveFileTable(char (*names)[20]) {
  std::string answer;
  if (Ask("FILES\n", &answer) != 0) return 1;
  const auto fields = OkFields(answer);
  if (!fields || fields->size() > 20) return 1;
  // All 20 slots are written: with two names in the answer, names[2] to names[19] become empty
  // strings. A name is cut to 19 characters.
  for (size_t i = 0; i < 20; ++i) CopyField(names[i], 20, i < fields->size() ? (*fields)[i] : std::string());
  return 0;
}

// No answer is asked for; the window's result goes back as it is, or -3 when no window was set.
int OPLQuit(int) { return Ask("SYSTEM RESET\n", nullptr); }
}
