#pragma once
// MsgId: the registered messages that the modules and the library's controls
// share. Entry n is the message registered under "QUENBY_MSGID_nn" (two
// decimal digits), filled when the library is loaded, before any module's
// window exists, so modules may read an entry's address or value at their
// own load. Each message travels as a CWinMessageEvent (WindowMessages.h);
// what wParam and lParam carry is the sender's and receiver's agreement per
// index.
inline constexpr int kMsgIdCount = 64;
extern int MsgId[kMsgIdCount];
