#pragma once
// The C interface of the synchronisation manager (libvorndel.so) and of the
// two link libraries (liboplcomm.so for the organizer's add-in,
// libtplcomm.so for partners whose name starts with "LX-K"). The organizer
// link loads the manager and one link library for one link-up run and
// frees them at its end; it looks the entry points up by name.
//
// Windows: a window is handed over as a SyncWindow record. The comm window
// is given to the link library with SetRawHWnd; while the manager works it
// sends the comm window command lines through the link library's window:
//   sendMessage(context, the registered id of "SYNCCOMM_ORVASK_PCLINK"
//     (add-in) or "SYNCCOMM_TAVIRO_PCLINK" (partner),
//     wParam = the command line (zero-terminated, or 0),
//     lParam = the address of an answer pointer)
// The caller sets the answer pointer to anything but null when it wants an
// answer; the comm window then puts its own buffer there (zero-terminated
// answer text) even when the command fails, and the caller hands that
// buffer back with "SYNCCOMM_MEMFREE" (wParam = the buffer). The result is
// 0, or -1 memory, -3 refused or failed, -7 time limit, -8 cancelled.
//
// The owner window of the manager's calls is the host's window, an opaque
// pointer the manager may only hand on.
#include <cstdint>

extern "C" {

struct SyncWindow {
  void* context;
  // The id of a registered message name, the same for the whole process.
  uint32_t (*registerMessage)(const char* name);
  // Delivers the message at once and gives the window's result.
  intptr_t (*sendMessage)(void* context, uint32_t message, uintptr_t wParam, intptr_t lParam);
};

// ---- the synchronisation manager
// mode 0 add-in login, 1 partner login; nonzero when ready.
int cmd_init(int mode, void* owner);
// The pairing state: 1 first pairing, 4 known pairing, 2, 3 and 5 another
// pairing than before; -1 on failure.
int cmd_default(void* owner);
int cmd_save_syncinfo(void* owner);    // 0 on success
int cmd_delete_syncinfo(void* owner);  // 0 on success
int cmd_dosync(void* owner);           // 0 on success
// 1 to go on, anything else when the user cancelled; asked every 10 ms
// while a command line waits.
int cmd_query(void);
int cmd_term(void);  // nonzero on success

// ---- both link libraries
void SetRawHWnd(const SyncWindow* window);
// The window given to SetRawHWnd (null before): the manager sends its
// command lines through it.
const SyncWindow* SyncRawWindow(void);

// ---- liboplcomm.so
void SetSyncAddrApp(int mode);  // 0 or 1
// Three 64-byte buffers: the user, the password in plain text, the
// organizer's identity. 0 on success.
int OPLReceiveUSER(char* user, char* password, char* identity);
// Ten entries of two names, 20 bytes each. 0 on success.
int OPLReceiveFileTable(char (*names)[20]);
int OPLQuit(int mode);

// ---- libtplcomm.so
int TPLReceivePasswd(char* password16);    // 0 on success
int TPLSendPassword(const char* password);  // 0 when the partner accepts it
int TPLSendDisp(int mode);                  // 0 on success
int TPLQuit(void);
int TPLReset(void);
}

// The names of the registered messages.
inline constexpr const char* kSyncAddinMessage = "SYNCCOMM_ORVASK_PCLINK";
inline constexpr const char* kSyncPartnerMessage = "SYNCCOMM_TAVIRO_PCLINK";
inline constexpr const char* kSyncMemFreeMessage = "SYNCCOMM_MEMFREE";
