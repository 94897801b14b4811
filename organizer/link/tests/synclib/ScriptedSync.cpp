// One scriptable library for the manager and both link libraries: every
// entry point answers what the test's SyncScript says and logs the call.
#include "SyncScript.h"

#include <cstring>
#include <string>

namespace {
// Each library built from this source has its own copy. Nothing here resets it, so queryCalls and
// mode carry over from run to run until the test changes them.
SyncScript g_script;

void Log(const std::string& call) {
  if (g_script.log) g_script.log(g_script.logContext, call.c_str());
}

// Needs a capacity of at least 1. strncpy zero-fills the remainder, so all capacity bytes are
// written, however short the text.
void Copy(char* to, size_t capacity, const char* from) {
  std::strncpy(to, from, capacity - 1);
  to[capacity - 1] = 0;
}
}  // namespace

extern "C" {

SyncScript* sync_script(void) { return &g_script; }

int cmd_init(int mode, void*) {
  Log("cmd_init " + std::to_string(mode));
  g_script.mode = mode;
  return g_script.initResult;
}
int cmd_term(void) {
  Log("cmd_term");
  return g_script.termResult;
}
int cmd_default(void*) {
  Log("cmd_default");
  return g_script.defaultState;
}
int cmd_save_syncinfo(void*) {
  Log("cmd_save_syncinfo");
  return g_script.saveResult;
}
int cmd_delete_syncinfo(void*) {
  Log("cmd_delete_syncinfo");
  return g_script.deleteResult;
}
int cmd_dosync(void*) {
  Log("cmd_dosync");
  const SyncScript* link = g_script.link;
  if (link && link->hasWindow) {
    const SyncWindow& w = link->window;
    // Any mode but 1, including the initial -1, selects the add-in message.
    const uint32_t message = w.registerMessage(g_script.mode == 1 ? kSyncPartnerMessage : kSyncAddinMessage);
    const uint32_t memFree = w.registerMessage(kSyncMemFreeMessage);
    for (int i = 0; i < 4 && g_script.dosyncLines[i]; ++i) {
      // The address of wanted is a marker: if answer still holds it after the call, the receiver
      // supplied no text and there is nothing to copy or free.
      static char wanted;
      char* answer = &wanted;
      g_script.dosyncResults[i] = static_cast<int>(w.sendMessage(
          w.context, message, reinterpret_cast<uintptr_t>(g_script.dosyncLines[i]), reinterpret_cast<intptr_t>(&answer)));
      if (answer && answer != &wanted) {
        // Copied before the memFree message gives the buffer back; at most 63 characters are kept.
        Copy(g_script.dosyncAnswers[i], sizeof g_script.dosyncAnswers[i], answer);
        w.sendMessage(w.context, memFree, reinterpret_cast<uintptr_t>(answer), 0);
      }
    }
  }
  return g_script.dosyncResult;
}
int cmd_query(void) {
  ++g_script.queryCalls;
  // With queryCancelAfter 2, calls 1 and 2 answer 1 and the third answers 0; with 0 the first call
  // already cancels.
  return g_script.queryCancelAfter >= 0 && g_script.queryCalls > g_script.queryCancelAfter ? 0 : 1;
}

void SetRawHWnd(const SyncWindow* window) {
  Log("SetRawHWnd");
  // A null window only clears the flag and leaves the old contents, so readers must check
  // hasWindow first.
  g_script.hasWindow = window != nullptr;
  if (window) g_script.window = *window;
}
const SyncWindow* SyncRawWindow(void) { return g_script.hasWindow ? &g_script.window : nullptr; }

void SetSyncAddrApp(int mode) { Log("SetSyncAddrApp " + std::to_string(mode)); }
int OPLReceiveUSER(char* user, char* password, char* identity) {
  Log("OPLReceiveUSER");
  Copy(user, 64, g_script.user[0]);
  Copy(password, 64, g_script.user[1]);
  Copy(identity, 64, g_script.user[2]);
  return g_script.userResult;
}
int OPLReceiveFileTable(char (*names)[20]) {
  Log("OPLReceiveFileTable");
  // Copies all 400 bytes whatever tableResult says, so names must have 20 rows.
  std::memcpy(names, g_script.table, sizeof g_script.table);
  return g_script.tableResult;
}
int OPLQuit(int mode) {
  Log("OPLQuit " + std::to_string(mode));
  return 0;
}

int TPLReceivePasswd(char* password16) {
  Log("TPLReceivePasswd");
  Copy(password16, 16, g_script.passwd);
  return g_script.passwdResult;
}
int TPLSendPassword(const char* password) {
  // A null password is logged like an empty one, since appending null to a std::string is
  // undefined.
  Log(std::string("TPLSendPassword ") + (password ? password : ""));
  return g_script.sendPasswordResult;
}
int TPLSendDisp(int mode) {
  Log("TPLSendDisp " + std::to_string(mode));
  return g_script.dispResult;
}
int TPLQuit(void) {
  Log("TPLQuit");
  return 0;
}
int TPLReset(void) {
  Log("TPLReset");
  return 0;
}
}
