// The organizer link's bracket messages and the shared message table.
#include "MessageWindow.h"
#include "MsgId.h"
#include "QuenbyApp.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QThread>

#include <set>

namespace {

TEST(MessageWindow, ASecondExchangeIsRefusedWhileOneIsOpen) {
  CMessageWindow window;
  QSignalSpy protect(&window, &CMessageWindow::dbProtectChanged);
  const UINT in = RegisterWindowMessage("RID_PROXYIN");
  const UINT out = RegisterWindowMessage("RID_PROXYOUT");
  const UINT dbProtect = RegisterWindowMessage("RID_SETDBPROTECT");

  EXPECT_EQ(SendMessage(&window, in, 0, 0), CMessageWindow::kProxyAccepted);
  // A wParam of 0 turns protection on and 1 turns it off again, the reverse of what a flag would
  // suggest.
  EXPECT_EQ(SendMessage(&window, dbProtect, 0, 0), 0);
  EXPECT_TRUE(window.IsDbProtected());
  EXPECT_EQ(SendMessage(&window, in, 0, 0), CMessageWindow::kProxyRefused);
  EXPECT_TRUE(window.IsExchangeOpen());  // the refused one closed nothing

  SendMessage(&window, dbProtect, 1, 0);
  EXPECT_FALSE(window.IsDbProtected());
  SendMessage(&window, out, 0, 0);
  EXPECT_FALSE(window.IsExchangeOpen());
  EXPECT_EQ(SendMessage(&window, in, 0, 0), CMessageWindow::kProxyAccepted);

  // An exchange cancelled under protection ends its protection as well.
  SendMessage(&window, dbProtect, 0, 0);
  // Protection is still on here and no message lifts it, so the fourth signal can only come from
  // closing the exchange.
  SendMessage(&window, out, 0, 0);
  EXPECT_FALSE(window.IsDbProtected());
  // On, off, on, off: the first out message finds protection already lifted and adds no signal.
  ASSERT_EQ(protect.count(), 4);
  EXPECT_EQ(protect.at(3).at(0).toBool(), false);
}

TEST(MessageWindow, AnExchangeFromAnotherThreadIsAnsweredOnTheWindowsThread) {
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  ASSERT_EQ(window, GetPartsApp()->GetMessageWnd());
  LRESULT first = 0, second = 0;
  QThread* worker = QThread::create([&] {
    first = SendMessage(window, CMessageWindow::ProxyInMessage(), 0, 0);
    second = SendMessage(window, CMessageWindow::ProxyInMessage(), 0, 0);
    // This window is the application's shared one, so an exchange left open here would get the
    // next one refused.
    SendMessage(window, CMessageWindow::ProxyOutMessage(), 0, 0);
  });
  // The loop must run before wait(): the worker's sends are answered on this thread, and blocking
  // at once would leave both threads waiting for each other.
  worker->start();
  while (!worker->isFinished()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker->wait();
  delete worker;
  EXPECT_EQ(first, CMessageWindow::kProxyAccepted);
  EXPECT_EQ(second, CMessageWindow::kProxyRefused);
  EXPECT_FALSE(window->IsExchangeOpen());
}

TEST(MessageWindow, ReceivedRecordsArePassedOn) {
  CMessageWindow window;
  QSignalSpy received(&window, &CMessageWindow::recordsReceived);
  PostMessage(&window, static_cast<UINT>(MsgId[48]), static_cast<WPARAM>(-1), 13);
  PostMessage(&window, static_cast<UINT>(MsgId[48]), 11, 4711);
  // wait() may return after the first signal with the second message still queued, which
  // processEvents() then delivers; the count covers both having arrived before the wait.
  ASSERT_TRUE(received.wait(2000) || received.count() == 2);
  QCoreApplication::processEvents();
  ASSERT_EQ(received.count(), 2);
  EXPECT_EQ(received.at(0).at(0).value<qintptr>(), -1);
  EXPECT_EQ(received.at(0).at(1).value<qintptr>(), 13);
  EXPECT_EQ(received.at(1).at(1).value<qintptr>(), 4711);
}

TEST(MsgIdTable, EveryEntryIsItsOwnRegisteredMessage) {
  // The set folds equal ids together, so one shared number would make it smaller than the table; 0
  // is what a failed registration returns.
  std::set<int> ids(MsgId, MsgId + kMsgIdCount);
  EXPECT_EQ(ids.size(), static_cast<size_t>(kMsgIdCount));
  EXPECT_EQ(ids.count(0), 0u);
  // Another library registering the same name meets the same message.
  EXPECT_EQ(static_cast<int>(RegisterWindowMessage("QUENBY_MSGID_48")), MsgId[48]);
}

}  // namespace
