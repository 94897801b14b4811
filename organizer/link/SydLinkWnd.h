#pragma once
// CSydLinkWnd: the organizer link's window towards the synchronisation
// engine. It posts requests (code, argument, connection number) to the
// engine, hands larger arguments over in the request memory and waits in a
// nested event loop for the engine's reply, which comes back as the same
// registered message "KRVSMSG_PIMDE_RAWREQUEST" (wire and carrier:
// SydWire.h).
//
// Requests and their waits:
//   the engine's hello, when it is found (initialise): wait up to 5 s, with
//   the wait box after a moment, whose 中止 ends it as cancelled; no hello
//   in time is no engine (-14);
//   0 initialise, 2 open (connection string), 7 control: wait up to
//   1000 s; initialise and open, which no box of an exchange accounts for,
//   show the wait box after a moment, whose 中止 ends the wait as
//   cancelled (the line is then dropped);
//   4 send data: wait without limit, for the sending box stands for it:
//   its stop (the button, Esc or its close) aborts the block, and the
//   abort waits at most the stop bound;
//   8 abort: wait for reply 8 up to the stop bound; other replies that come
//   meanwhile are handled as outside a wait (reply 4 of a data block tells
//   whether the organizer took it). An engine that does not answer in time
//   is taken as gone: the line is dropped, so that the next link finds the
//   engine anew;
//   3 close, 1 terminate: the link's end, as the suite closes: wait up to
//   the stop bound, with the wait box after a moment; no answer in time
//   (or 中止) drops the line, and the suite goes on closing;
//   5 received data handled (argument 1, or 10 when the reply memory could
//   not be read): not waited for.
// The stop bound is the registry's "Software\Velto\KORVSTL\Truvel"
// "StopWaitMs" (milliseconds; missing or 0: 5000), read at each wait: an
// engine that cannot answer a stop in that time is stopped itself or hung.
// The abort stops what is under way on the line: a data block the engine
// has not handed on (it answers reply 4 with result 0), or the rest of the
// text it is delivering (a chunk already on its way still comes, before
// reply 8).
// A request that cannot be posted (no engine, or its line closed) fails
// with -3, never waiting; a line the engine closes ends the wait with -3.
// Replies (code: handling; the wait ends with the result):
//   0 initialised: result 1 -> 0, else -3
//   1 terminated: result 0 -> confirm with request 1 argument 1; result 1
//     -> the engine is forgotten, 0; else -3
//   2 opened: request memory released; result 1 -> the value is the
//     connection number, 0; else -14
//   3 closed: result 1 -> flag bit 1 cleared, 0; else -3
//   4 sent, 7 control done: request memory released; result 1 -> 0, else -3
//   5 data received: ReceiveStep (the comm window's)
//   6 information: the reply memory is read and dropped; 0
//   8 aborted: 0
//   9 notice: result 'e' shows the notice box; 0
//   other: -14
// A reply whose wParam is not the engine's handle ends the wait with -3.
//
// States: no engine -> initialised (reply 0) -> line open (reply 2) ->
// line closed (reply 3) -> terminated (reply 1). One request is in flight
// at a time; its request memory lives until its reply releases it or the
// next request replaces it. Everything runs on the thread of this object.
#include "NestedWait.h"
#include "WinTypes.h"

#include <QObject>

#include <memory>
#include <string>
#include <vector>

class CSharedBlock;
class QEventLoop;
class QSocketNotifier;
class QWidget;

class CSydLinkWnd : public QObject {
  Q_OBJECT
 public:
  explicit CSydLinkWnd(QWidget* owner);
  ~CSydLinkWnd() override;

  // Result codes of the link.
  static constexpr int kOk = 0;
  static constexpr int kErrMemory = -1;
  static constexpr int kErrForm = -2;
  static constexpr int kErrFailed = -3;
  static constexpr int kErrTimeLimit = -7;
  static constexpr int kErrCancelled = -8;
  static constexpr int kErrNoEngine = -14;
  static constexpr int kWaitLimit = 1000;  // seconds
  static constexpr int kStopWaitMs = 5000;
  // The stop bound in force (see above).
  static int StopWaitMs();

  static UINT RawRequestMessage();
  // What a wait's box says: its title and line.
  struct CWaitBoxText {
    const char* title;
    const char* what;
  };

  int Initialise();
  int Terminate();
  int Open(const std::string& connection);
  int Close();
  int Send(const void* data, size_t length);
  int Control(int32_t code, int32_t value);
  // 0 when the engine answered; kErrFailed without a line (or when it broke
  // meanwhile); kErrTimeLimit when no answer came in time: the line is then
  // dropped.
  int Abort();
  void Acknowledge();
  // The engine's answer to the last data block sent (request 4).
  enum class SendAnswer { kNone, kTaken, kRefused };
  SendAnswer LastSendAnswer() const { return m_sendAnswer; }
  // Whether the line to the engine still stands: found, and not closed
  // from the engine's side (what the engine sent so far is taken in
  // first). A link whose line broke stays broken; a new link finds the
  // engine again.
  bool IsLinked();

  // The window's handle on the wire (names its shared memory).
  uint32_t Handle() const { return m_handle; }
  uint32_t EngineHandle() const { return m_engine; }
  uint32_t Connection() const { return m_connection; }
  QWidget* Owner() const { return m_owner; }

 protected:
  // Reads the reply memory's block (at most capacity bytes); 0, or -1 after
  // request 5 with argument 10 was posted.
  int ReadReceivedBlock(std::vector<unsigned char>& out, size_t capacity);
  bool PostRequest(uint32_t code, uint32_t arg);
  void ReleaseRequestMemory();
  bool MakeRequestMemory(const std::vector<unsigned char>& bytes);
  // The nested wait: limitMs 0 for no limit; awaited: the one reply code
  // that ends it (-1: any reply); box: the wait box it shows after a
  // moment (null: none), whose 中止 ends it with kErrCancelled.
  int Wait(int limitMs, int awaited = -1, const CWaitBoxText* box = nullptr);
  bool Waiting() const;
  // The limit of the waited requests (initialise, open, control), in
  // milliseconds.
  virtual int RequestWaitMs() const { return kWaitLimit * 1000; }

  virtual int ReplyDispatch(uint32_t wParam, uint32_t lParam);
  virtual int OnReply(int code, uint32_t lParam);
  // Data from the engine (reply 5).
  virtual int ReceiveStep(uint32_t lParam);
  // A window message for this window during a wait; *goOn false ends the
  // wait with the result.
  virtual int OtherMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* goOn);
  // The engine closed the line: after the replies it sent before, the
  // engine is forgotten and a running wait ends with kErrFailed.
  virtual void OnLineBroken();

  bool event(QEvent* e) override;
  void timerEvent(QTimerEvent* e) override;

 private:
  // Links to the engine and waits for its hello (the wait box after a
  // moment): kOk; kErrNoEngine when none listens or none answers in time;
  // kErrCancelled at 中止 (the line is let go).
  int FindEngine();
  void ForgetEngine();
  void ReadSocket();
  void BreakLine();
  // Lets go of an engine that does not answer: the line is closed from
  // this side, the request memory released.
  void DropLine();
  // A request's wait with its box. A wait given up with 中止 drops the
  // line, and so does one that ran out when dropOnTimeLimit says so.
  int WaitForEngine(int limitMs, const CWaitBoxText& box, bool dropOnTimeLimit);
  void EndWait(int result);

  QWidget* m_owner;
  uint32_t m_handle;
  uint32_t m_engine = 0;  // 0 while not found
  uint32_t m_flags = 0;
  uint32_t m_connection = 0;
  std::unique_ptr<CSharedBlock> m_request;
  int m_fd = -1;
  QSocketNotifier* m_notifier = nullptr;

  struct CReplyWait : CNestedWait {
    int awaited = -1;
  };
  CReplyWait* m_wait = nullptr;
  SendAnswer m_sendAnswer = SendAnswer::kNone;
};
