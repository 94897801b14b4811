#pragma once
// CQlaLinkWnd: the window through which full backup and restore drive the
// line to the organizer themselves, through a communication adapter
// library (QlaAdapter.h) loaded by its line kind:
//   type 0 ASK infrared "IRASK", 1 serial cable "MODEM", 2 IrDA "IRCOM".
// A library is loaded only by absolute path: first from the suite's own
// library folder (where this library lies), then from the folder of the
// engine's program as the registry names it (key Software/Velto/syd3/
// Syndrel, value "Path1", an absolute path); never from the current
// folder or the loader's search path.
//
// The adapter's notifications arrive as "KRVSMSG_QLA_NOTIFY" (wParam's low
// word the line, 1; lParam's low word the event). Waits are nested event
// loops: open and receive wait up to 360 s for any notification, close for
// the event 0x8004 (dropping everything else meanwhile), a send that the
// adapter does not finish at once waits without limit. The backup dialog's
// "TRUVEL_BUPDLG_MESSAGE" with lParam 1 cancels a wait (-8), another lParam
// ends it with 0. A notification that arrives between two waits (or
// during a pause) is kept for the next one, and so is the dialog's message
// (the next wait, or pause, ends with it at once): a stop is never lost
// for coming when no wait ran. The line's close (0x8004) or a
// line fault (0x8100, 0x8200, 0x8400) ends a wait for data with -3: such a
// line brings nothing more, and the run should not sit out the limit.
//
// Codes: -3 line did not open or a notification for another line, -4 type
// outside the table, -5 no adapter loaded, -7 time limit, -8 cancelled,
// -13 library, entry point or control failure.
#include "WinTypes.h"

#include "NestedWait.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <utility>
#include <string>

class QEventLoop;

class CQlaLinkWnd : public QObject {
  Q_OBJECT
 public:
  explicit CQlaLinkWnd(QWidget* owner);
  ~CQlaLinkWnd() override;

  static constexpr int kWaitLimit = 360;
  static UINT NotifyMessage();
  static UINT BackupDialogMessage();

  int Load(int type);
  int Unload();
  int OpenLine();
  int CloseLine();
  int Send(const void* data, size_t length);
  int Receive(unsigned char* buffer, size_t* length, size_t capacity);
  int Cancel();
  int Control103(int32_t value);
  int Control104(uint16_t* blockNumber);
  int Control105(int32_t blockNumber);
  // Lets ms milliseconds pass with the windows live: 0, or -8 when the
  // dialog cancelled meanwhile.
  int Pause(int ms);
  // The dialog's message that came while no wait ran, taken: true with its
  // result (-8 for a cancel, which is passed on to the line; 0 otherwise),
  // false when none came.
  bool TakeDialogMessage(int* result);

  int AdapterType() const { return m_type; }
  void SetAdapterType(int type) { m_type = type; }
  QWidget* Owner() const { return m_owner; }
  void SetRunning(bool running) { m_running = running; }

 protected:
  // awaited: an event to wait for, or -1 for any notification.
  int Wait(int limitSeconds, int awaited);
  virtual int OnNotify(uint32_t wParam, uint32_t lParam);
  virtual int OtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* goOn);
  bool event(QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  struct CEntries;
  void EndWait(int result);

  QWidget* m_owner;
  int m_type = 0;
  bool m_running = false;
  void* m_library = nullptr;
  CEntries* m_entries = nullptr;
  struct CWaitState : CNestedWait {
    int awaited = -1;
    bool pause = false;  // a pause: notifications are kept for the next wait
  };
  CWaitState* m_wait = nullptr;
  // Notifications that came while no wait ran (the adapter may notify
  // twice in a row): the next wait takes them first.
  std::deque<std::pair<uint32_t, uint32_t>> m_pending;
  bool m_dialogHeld = false;
  LPARAM m_dialogParam = 0;
};
