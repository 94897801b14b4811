#pragma once
// The C interface of the communication adapter libraries (libqlairask.so,
// libqlamodem.so, libqlaircom.so), which drive one line to the organizer
// for full backup and restore. Every call takes the line number 1 first.
// The adapter tells its caller about the line through the window record
// given to qlaOpenLow: notify(context, wParam, lParam) with wParam's low
// 16 bits the line number and lParam's low 16 bits an event:
//   0x8001 line ready, 0x8002 connected, 0x8004 line closed,
//   0x8020 data waiting, 0x8040 sent, 0x8100 .. 0x8400 line faults.
// notify may be called from any thread.
#include <cstdint>

extern "C" {

typedef void (*QlaNotifyFn)(void* context, uint32_t wParam, uint32_t lParam);
struct QlaWindow {
  QlaNotifyFn notify;
  void* context;
};

int qlaInit(const char* id8);  // eight characters, no terminating zero
int qlaInfo(int line, void* info);
// 0 when the line opens; the adapter then notifies the window.
int qlaOpenLow(int line, const QlaWindow* window, const char* port, const char* flow, const char* lineText);
int qlaOpen(int line);
int qlaListen(int line);
int qlaAccept(int line);
// 23 cancel, 103 a 32-bit value, 104 fills a status record (first 16-bit
// field: the current block number), 105 sets the next block number.
int qlaCtrl(int line, int code, void* argument);
// Bytes copied into buffer, after a 0x8020 notification.
int qlaRecv(int line, void* buffer, int capacity);
// -1 when the block is done at once; else 0x8040 follows.
int qlaSend(int line, const void* data, int length);
int qlaClose(int line);
int qlaDefPeer(int line, void* peer);
}
