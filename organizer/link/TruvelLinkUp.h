#pragma once
// CTruvelLinkUp: the organizer link-up run of the comm window, started by
// the organizer's login line.
//
// The line: "ORVASK-ADDIN" (the organizer's add-in) needs a version whose
// first character is '1' and third '0' (else message 5, -6), then the
// control 103 with 2 (reply 7 goes on; reply 9, a foreign reply or a failed
// post: message 5, -16), then the add-in login. A name starting with
// "LX-K" (a partner) needs the same version (else 5, -16) and runs the
// partner login, which synchronises unless the number is 3 and the
// database's "SyncronizeInfo"/"AutoSync" is 0. Any other name: message 5,
// -16. A failed login shows its message and gives -6; success gives 0 and
// shows nothing.
//
// Both logins: the database's password must be set (message 6 before
// anything is loaded); the manager and the link library load from one
// folder (SyncLibraries.h; missing: message 5, -5); the comm window is
// handed to the link library; active := 1 until the libraries are freed.
// cmd_init (0 add-in, 1 partner; 0 answered: message 13, -5) and
// cmd_default (the pairing state; -1: 13, -6). The add-in sends its user
// and plain password (failed: 5, -3; empty password: 7; digest mismatch:
// 8) and its file table (failed: 5, -3), from which SetSyncAddrApp is
// told whether the address application is the organizer's own; a partner
// sends its password (empty: 9; mismatch: 11), is sent the partner
// password (refused: 10, -3) and the display request (failed: 5, -3). By
// pairing state: 1 saves and synchronises, 4 synchronises, 2, 3 and 5 ask
// question 14 (add-in) or 15 (partner): No cancels (-8), Yes deletes,
// saves and synchronises; a nonzero step gives -6, another state -5.
// After success the link library says goodbye (OPLQuit 1 / TPLReset); then
// cmd_term (0 answered makes the result -5) and the libraries are freed. A
// failing step after cmd_init ends with cmd_term; every failure shows 12
// when the user cancelled, else its own message.
//
// Command lines: during the run the libraries send "SYNCCOMM_ORVASK_PCLINK"
// or "SYNCCOMM_TAVIRO_PCLINK" (SyncLink.h). A line goes to the engine as
// one data block (its zero included unless it ends in 0x1A or a line
// feed) and the send reply is awaited (sending := 1); a send that did not
// go through, and "SYSTEM RESET", end there with that result. Otherwise the
// answer is awaited (sending := 0)
// and handed back in a buffer of at least 327,680 bytes; an answer that
// begins with "NG " (or a double quote and "NG ") under the add-in's
// message, or that is exactly double quote, N, G, double quote, 0x1A
// under the partner's, is a refusal: error := 1, -3. Without a line only
// the answer is awaited. "SYNCCOMM_MEMFREE" frees a buffer handed out.
//
// The run wait (every wait of a command line): a 10 ms timer; engine
// reply 4 ends it (0, or -3 when not done); reply 5 (after reading the
// block from the reply memory into at most 102,400 bytes and acknowledging
// it) appends the block and ends once the text ends in 0x1A, or ends with
// -8 when the partner cancelled (result byte 3) or -3 when the block could
// not be read; any other reply, or one from another window, ends it with
// -3. On each tick: the limit (1800 s) ends it with -7; cmd_query answering
// anything but 1, or 中止 in the wait box, cancels (-8; while sending, the
// abort request is sent and awaited up to the link's bound for it, see
// SydLinkWnd.h; error := cancelled := 1); a reply that reached the window
// outside a wait (reply-seen) ends it with that reply's result, or hands
// its pending text to the awaited answer. Only the window's replies are
// taken while a wait runs; user input waits until a wait has run past a
// moment: then the suite's wait box shows (NestedWait.h), saying that the
// suite synchronises with the organizer, and its 中止 cancels the run as
// above (in the control step: message 12 and -16).
//
// Between waits, engine replies go to DispatchReply: it marks the reply
// seen and keeps its result; reply 5's block is acknowledged and kept as
// pending text (at most 102,400 bytes: a block that would pass that is
// dropped and the result becomes -3).
//
// Nothing of a password is ever written to a log or kept after the login.
#include "NestedWait.h"
#include "SyncLibraries.h"

#include "WinTypes.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CTruvelCommWnd;
class QEventLoop;
class QWidget;

class CTruvelLinkUp : public QObject {
  Q_OBJECT
 public:
  explicit CTruvelLinkUp(CTruvelCommWnd& window);
  ~CTruvelLinkUp() override;

  static constexpr int kRunWaitLimit = 1800;         // seconds
  static constexpr size_t kPendingCapacity = 102400;  // bytes
  static constexpr size_t kAnswerCapacity = 327680;   // bytes
  static constexpr int kRunTimerMs = 10;

  static UINT AddinMessage();
  static UINT PartnerMessage();
  static UINT MemFreeMessage();
  // One message of the link-up (5 to 15) under the caption "シンクロナイズ"
  // with the exclamation icon; questions get Yes and No. The button pressed.
  static int ShowMessage(QWidget* owner, int number);

  // The login line's handler: 0, -6 or -16.
  int Run(const std::vector<unsigned char>& block);

  // Replies reaching the window outside a wait of the run.
  int DispatchReply(uint32_t wParam, uint32_t lParam);
  // True while a wait of the run takes the window's replies itself.
  bool Waiting() const;
  // The engine closed the line: a running wait ends with -3.
  void LineBroken();
  void OnWaitReply(uint32_t wParam, uint32_t lParam);
  // True when a wait of the run has ended and its loop has not yet
  // returned: replies that come now belong to the next wait and are held
  // for it (Qt hands out the queued events in one go).
  bool Holding() const;
  void Hold(uint32_t wParam, uint32_t lParam);

  // The registered messages of the libraries.
  int Command(WPARAM wParam, LPARAM lParam, bool partnerRule);
  int FreeAnswer(WPARAM wParam);

  // State, for the window and for tests.
  int Active() const { return m_active; }
  int Sending() const { return m_sending; }
  int Error() const { return m_error; }
  int Cancelled() const { return m_cancelled; }
  int MessageNumber() const { return m_message; }
  // The result of the last login (before the handler turns it into -6).
  int LoginResult() const { return m_loginResult; }
  size_t PendingBytes() const { return m_pending.size(); }
  // The run wait's limit in seconds (tests shorten it).
  void SetRunWaitLimit(int seconds) { m_runLimit = seconds; }

 protected:
  void timerEvent(QTimerEvent* e) override;

 private:
  enum class WaitKind { Control, Run };
  struct CWait : CNestedWait {
    WaitKind kind = WaitKind::Run;
    std::vector<char>* buffer = nullptr;
    bool suspended = false;  // a wait of the engine link runs inside
  };

  int ControlStep();
  int Relay(WPARAM wParam, LPARAM lParam, bool partnerRule);
  int AddinLogin();
  int PartnerLogin(bool synchronise);
  bool StoredDigest(std::string& digest);
  bool LoadLibraries(CSyncLibraries::Link link);
  // A failing step after cmd_init: cmd_term, free, the message (12 when
  // cancelled); the result.
  int Fail(int result, int message);
  int Pairing(int state, int question);
  // The end of a run that reached its pairing step.
  int Finish(int result);
  void FreeLibraries();

  int Exec(CWait& wait, int timerMs);
  void End(CWait& wait, int result);
  int RunWait(std::vector<char>* buffer);
  void RunReply(CWait& wait, uint32_t wParam, uint32_t lParam);
  void RunTick(CWait& wait);
  // Reads the reply memory's block; 0 or -3.
  int ReadBlock(std::vector<unsigned char>& block);
  // Held replies that no wait took reach the window as through its
  // message map.
  void FlushHeld();
  char* NewAnswer(size_t capacity);
  bool StoreAnswer(char** slot, const std::vector<char>& text);

  CTruvelCommWnd& m_wnd;
  CSyncLibraries m_libs;
  SyncWindow m_window{};
  int m_active = 0;
  int m_sending = 0;
  int m_error = 0;
  int m_cancelled = 0;
  bool m_stopAsked = false;  // 中止 in the run's wait box
  int m_replySeen = 0;
  int m_lastResult = 0;
  std::vector<char> m_pending;
  int m_message = 0;
  int m_loginResult = 0;
  int m_runLimit = kRunWaitLimit;
  CWait* m_wait = nullptr;
  std::deque<std::pair<uint32_t, uint32_t>> m_held;
  // The answer buffers handed out, by address, with their capacity.
  std::map<char*, std::pair<std::unique_ptr<char[]>, size_t>> m_answers;
};
