/*
 * Exercises ids registered by name and messages posted or sent to a QObject, within one thread and
 * across two. CReceiver hands its events to a CMessageRouter: a handled message is recorded in
 * m_calls and counted, while a message event the router turns down only raises m_unhandled. The
 * handler returns the sum of both parameters, so a sender's result shows that it ran with them.
 * Posted messages wait for the receiver's event loop, which SpinUntil turns; sent ones are checked
 * as soon as the call returns.
 */
#include "ThreadsJoined.h"
#include "WindowMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <set>
#include <thread>
#include <vector>

namespace {

QCoreApplication& App() {
  // QCoreApplication keeps references to argc and argv, so these are static and outlive the call,
  // as the application itself does.
  static int argc = 1;
  static char name[] = "korvwin_tests";
  static char* argv[] = {name, nullptr};
  static QCoreApplication app(argc, argv);
  return app;
}

// A window that records what reaches it.
class CReceiver : public QObject {
 public:
  struct Call {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    QThread* thread;
  };

  explicit CReceiver(UINT handled) {
    m_router.On(handled, [this, handled](WPARAM w, LPARAM l) -> LRESULT {
      m_calls.push_back({handled, w, l, QThread::currentThread()});
      ++m_count;
      return static_cast<LRESULT>(w + static_cast<WPARAM>(l));  // wraps rather than overflows
    });
  }

  bool event(QEvent* e) override {
    // The router goes first; what it declines is counted only if it is a message event, so Qt's
    // own events don't disturb m_unhandled.
    if (m_router.Dispatch(e)) return true;
    if (e->type() == CWinMessageEvent::eventType()) ++m_unhandled;
    return QObject::event(e);
  }

  std::vector<Call> m_calls;
  std::atomic<int> m_count{0};
  std::atomic<int> m_unhandled{0};

 private:
  CMessageRouter m_router;
};

// Runs the caller's event loop until done() or a generous limit.
template <typename Done>
bool SpinUntil(Done done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asked afresh, so a condition met during the last pass still counts when the time has run out.
  return done();
}

TEST(WindowMessagesTest, OneIdPerName) {
  const UINT data = RegisterWindowMessage("ULDA_ON_ADVISE_DATA");
  EXPECT_GE(data, 0xC000u);
  EXPECT_LE(data, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessage("ULDA_ON_ADVISE_DATA"), data);
  EXPECT_EQ(RegisterWindowMessage("ulda_on_advise_data"), data);
  EXPECT_NE(RegisterWindowMessage("ULDA_ON_ADVISE_FREE"), data);
  EXPECT_EQ(RegisterWindowMessage(""), 0u);
  EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);

  // Threads racing over the same names all get the same ids.
  std::vector<std::vector<UINT>> seen(4);
  std::vector<std::thread> threads;
  // Each thread fills its own vector, and seen has its full size beforehand, so the captured
  // references stay valid.
  for (auto& ids : seen) {
    threads.emplace_back([&ids] {
      for (int i = 0; i < 50; ++i) ids.push_back(RegisterWindowMessage(("race" + std::to_string(i)).c_str()));
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& ids : seen) EXPECT_EQ(ids, seen[0]);
  // Equal lists would also result if all names shared one id; 50 distinct ids rule that out.
  EXPECT_EQ(std::set<UINT>(seen[0].begin(), seen[0].end()).size(), 50u);
}

TEST(WindowMessagesTest, PostFromWorkerArrivesOnReceiversThread) {
  App();
  const UINT progress = RegisterWindowMessage("KorvTestProgress");
  CReceiver receiver(progress);
  // The extreme values show that neither parameter is narrowed or loses its sign on the way
  // through the queue.
  const WPARAM bigW = std::numeric_limits<WPARAM>::max();
  const LPARAM negativeL = std::numeric_limits<LPARAM>::min();
  std::thread worker([&] {
    EXPECT_TRUE(PostMessage(&receiver, progress, 1, -1));
    EXPECT_TRUE(PostMessage(&receiver, progress, bigW, negativeL));
  });
  // Joining first means both posts have been made, so a count of 0 below is down to the loop not
  // having run.
  worker.join();
  EXPECT_EQ(receiver.m_count, 0);  // nothing before the receiver's loop runs
  ASSERT_TRUE(SpinUntil([&] { return receiver.m_count == 2; }));
  ASSERT_EQ(receiver.m_calls.size(), 2u);
  EXPECT_EQ(receiver.m_calls[0].wParam, 1u);
  EXPECT_EQ(receiver.m_calls[0].lParam, -1);
  EXPECT_EQ(receiver.m_calls[1].wParam, bigW);
  EXPECT_EQ(receiver.m_calls[1].lParam, negativeL);
  for (const auto& call : receiver.m_calls) EXPECT_EQ(call.thread, receiver.thread());
  EXPECT_FALSE(PostMessage(nullptr, progress, 0, 0));
}

TEST(WindowMessagesTest, SendGivesTheHandlersResult) {
  App();
  const UINT query = RegisterWindowMessage("KorvTestQuery");
  CReceiver receiver(query);
  EXPECT_EQ(SendMessage(&receiver, query, 40, 2), 42);
  EXPECT_EQ(receiver.m_count, 1);  // at once, without an event loop
  EXPECT_EQ(SendMessage(nullptr, query, 40, 2), 0);
}

TEST(WindowMessagesTest, SendToAnotherThreadRunsThere) {
  App();
  const UINT query = RegisterWindowMessage("KorvTestQuery");
  QThread thread;
  CReceiver receiver(query);
  receiver.moveToThread(&thread);  // before the thread starts, which orders it before the thread's use
  thread.start();
  const korvtest::CThreadsJoined joined{&thread};  // the receiver goes once its thread has ended
  // The handler's 5 + 6 comes back as 11, and its call is already recorded, so no spinning is
  // needed.
  EXPECT_EQ(SendMessage(&receiver, query, 5, 6), 11);
  ASSERT_EQ(receiver.m_calls.size(), 1u);
  EXPECT_EQ(receiver.m_calls[0].thread, &thread);
}

TEST(WindowMessagesTest, UnknownMessagesAreNotDispatched) {
  App();
  const UINT known = RegisterWindowMessage("KorvTestKnown");
  const UINT unknown = RegisterWindowMessage("KorvTestUnknown");
  CReceiver receiver(known);
  EXPECT_EQ(SendMessage(&receiver, unknown, 1, 2), 0);
  PostMessage(&receiver, unknown, 1, 2);
  // One of the two comes from the send, the other from the post once the loop runs.
  ASSERT_TRUE(SpinUntil([&] { return receiver.m_unhandled == 2; }));
  EXPECT_EQ(receiver.m_count, 0);

  // Other events never reach the handlers.
  CMessageRouter router;
  bool called = false;
  // Registered under the timer event's own type number, so a router that matched on bare event
  // types would call it.
  router.On(QEvent::Timer, [&](WPARAM, LPARAM) -> LRESULT { called = true; return 0; });
  QEvent timer(QEvent::Timer);
  EXPECT_FALSE(router.Dispatch(&timer));
  EXPECT_FALSE(router.Dispatch(nullptr));
  EXPECT_FALSE(called);
}

}  // namespace
