// The send settings the modules' enabling tables combine. Target, send mode,
// send protocol and address mode are the organizer link's communication
// settings (section "CommProp"), so the link and the organizer conversion
// read what the modules set. The line type follows from the same settings:
// a serial cable when ReceiveMode is set, else IrDA when IrMode is set, else
// the ASK infrared adapter; a LineType value of the section, when present,
// names the line outright (4, the modem, is reached only that way). Line
// info, the two line modes and the send type are the library's own values
// (section "Quenby"), 1 when never set.
#include "QuenbyApp.h"

namespace {
constexpr const char* kComm = "CommProp";
constexpr const char* kOwn = "Quenby";
}  // namespace

int CQuenbyApp::GetLineInfo() const { return GetProfileInt(kOwn, "LineInfo", 1); }

int CQuenbyApp::GetTarget() const { return GetProfileInt(kComm, "Target", 0); }

int CQuenbyApp::GetLineType() const {
  const int explicitType = GetProfileInt(kComm, "LineType", 0);
  if (explicitType >= 1 && explicitType <= 4) return explicitType;
  if (GetProfileInt(kComm, "ReceiveMode", 0) != 0) return 1;
  if (GetProfileInt(kComm, "IrMode", 0) != 0) return 2;
  return 3;
}

int CQuenbyApp::GetSendMode() const { return GetProfileInt(kComm, "SendMode", 0); }

int CQuenbyApp::GetLineMode(int n) const {
  if (n == 1) return GetProfileInt(kOwn, "LineMode1", 1);
  if (n == 2) return GetProfileInt(kOwn, "LineMode2", 1);
  return 0;
}

int CQuenbyApp::GetSendType() const { return GetProfileInt(kOwn, "SendType", 1); }

bool CQuenbyApp::SetSendProtocol(int protocol) {
  // Written only when it changes: the protocol in force is what the link
  // reads, and a send need not wait on the settings file for the same one.
  return GetProfileInt(kComm, "SendProtocol", 1) == protocol || WriteProfileInt(kComm, "SendProtocol", protocol);
}

int CQuenbyApp::GetAddressMode() const { return GetProfileInt(kComm, "AddressMode", 0); }

bool CQuenbyApp::SetAddressMode(int mode) { return WriteProfileInt(kComm, "AddressMode", mode); }
