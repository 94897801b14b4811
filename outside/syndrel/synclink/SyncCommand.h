#pragma once
// Command lines between the stand-in manager and link libraries and the
// simulated organizer, carried by the comm window (SyncLink.h) and the
// engine. A command line is text ending in a line feed; the organizer's
// answer ends in 0x1A. Fields are separated by tabs.
//
//   USER               OK user password identity      (OPLReceiveUSER)
//   FILES              OK and 20 names: ten pairs      (OPLReceiveFileTable)
//   ADDRAPP mode       OK                              (SetSyncAddrApp)
//   PASSWD             OK password                     (TPLReceivePasswd)
//   PASSWORD text      OK, or the refusal              (TPLSendPassword)
//   DISP mode          OK                              (TPLSendDisp)
//   ID                 OK identity                     (manager: pairing)
//   SYNC LIST          OK and the organizer's records  (manager: cmd_dosync)
//   SYNC PUT text      OK; the organizer keeps text    (manager: cmd_dosync)
//   ECHO text          text itself
//   SYSTEM RESET       no answer: the link-up ends     (OPLQuit, TPLQuit, TPLReset)
//
// A refusal is "NG " and a reason for the add-in, and the five characters
// double quote, N, G, double quote, 0x1A for a partner: the comm window
// turns either into -3 under its rule.
#include "SyncLink.h"

#include <optional>
#include <string>
#include <vector>

// Sends line through window with the registered message named; when
// answer is given, the organizer's answer lands there (the comm window's
// buffer is handed back at once). The comm window's result.
int SyncCommand(const SyncWindow* window, const char* messageName, const std::string& line, std::string* answer);
// The fields after "OK" of an answer; none when it is not an OK answer.
std::optional<std::vector<std::string>> OkFields(const std::string& answer);
// Copies text into a buffer of capacity bytes, cut to fit, zero-terminated.
void CopyField(char* buffer, size_t capacity, const std::string& text);

// The window a link library was given with SetRawHWnd (each library keeps
// one), and its command lines sent under the library's registered message.
class CSyncWindowSlot {
 public:
  explicit CSyncWindowSlot(const char* messageName) : m_messageName(messageName) {}
  void Set(const SyncWindow* window) {
    m_set = window != nullptr;
    if (window) m_window = *window;
  }
  const SyncWindow* Get() const { return m_set ? &m_window : nullptr; }
  int Ask(const std::string& line, std::string* answer) const {
    return SyncCommand(Get(), m_messageName, line, answer);
  }

 private:
  const char* m_messageName;
  SyncWindow m_window{};
  bool m_set = false;
};
