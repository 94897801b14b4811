// The one closing path of a module window: its steps in order, once, and
// held while one of the window's boxes is open.
#include "AdviseRegistration.h"
#include "FakeHostControl.h"
#include "HostControlFactory.h"
#include "HostIds.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "WindowClosing.h"

#include "WhenModal.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRect>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace {

// Whether log is expected line by line; an expected line ending in '*'
// stands for any line that begins with what comes before it.
bool LogIs(const std::vector<std::string>& log, const std::vector<std::string>& expected) {
  if (log.size() != expected.size()) return false;
  for (size_t i = 0; i < log.size(); ++i) {
    const std::string& e = expected[i];
    const bool any = !e.empty() && e.back() == '*';
    if (any ? log[i].rfind(e.substr(0, e.size() - 1), 0) != 0 : log[i] != e) return false;
  }
  return true;
}

class WindowClosing : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousFactory = SetHostControlFactory([this](IHostEventTarget*) {
      auto control = std::make_unique<CFakeHostControl>(log);
      control->props[HostProp_DatabaseId] = 1;
      return control;
    });
    MakeWindow();
  }
  void TearDown() override {
    delete frame.data();
    SetHostControlFactory(m_previousFactory);
  }

  // A frame with its view and the view's host control, shown.
  void MakeWindow() {
    frame = new QWidget;
    frame->setGeometry(40, 30, 200, 100);
    view = new QWidget(frame);
    host = new COstra;
    ASSERT_TRUE(host->Create("", 0, QRect(), view, 1000));
    frame->show();
    log.clear();
  }

  // The window's own steps, each noting itself in the log.
  CWindowClose Steps(bool ownTellHost) {
    CWindowClose how{.frame = frame, .host = host};
    how.stopReading = [this] { log.push_back("stop reading"); };
    if (ownTellHost) how.tellHost = [this] { log.push_back("own tell host"); };
    how.registration = &registration;
    how.release = [this] { log.push_back(registration.IsEmpty() ? "released" : "still registered"); };
    return how;
  }

  static void DeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  std::vector<std::string> log;
  QPointer<QWidget> frame;
  QWidget* view = nullptr;
  COstra* host = nullptr;
  CAdviseRegistration registration;
  bool closed = false;

 private:
  HostControlFactory m_previousFactory;
};

TEST_F(WindowClosing, StepsRunInOrderOnceAndTheFrameGoesLater) {
  struct Case {
    const char* name;
    bool ownTellHost;
    std::vector<std::string> expected;
  };
  // The host hears of the close with the frame's place (left, top), then
  // WindowClosed; a window with its own step replaces that.
  const Case cases[] = {
      {"host told the usual way", false, {"stop reading", "set 16=*", "set 17=*", "m25(0)", "released"}},
      {"host told the window's way", true, {"stop reading", "own tell host", "released"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!frame) MakeWindow();
    registration.Add(1, 0x1000, 0);
    CloseModuleWindow(closed, Steps(c.ownTellHost));
    CloseModuleWindow(closed, Steps(c.ownTellHost));  // a second request: dropped
    EXPECT_TRUE(closed);
    EXPECT_TRUE(LogIs(log, c.expected)) << ::testing::PrintToString(log);
    ASSERT_FALSE(frame.isNull());  // never at once: the request may come from the frame's own handler
    EXPECT_FALSE(frame->isVisible());
    DeferredDeletes();
    EXPECT_TRUE(frame.isNull());
    closed = false;
  }
}

TEST_F(WindowClosing, AWindowWithoutHostControlClosesAtOnce) {
  CWindowClose how = Steps(false);
  how.host = nullptr;
  CloseModuleWindow(closed, std::move(how));
  EXPECT_THAT(log, ElementsAre("stop reading", "released"));
  EXPECT_FALSE(frame->isVisible());
}

// A close asked for while the window's message box is up (a change notice
// arriving during the box): the box stays up and answerable, the window
// stays; as the box ends the window closes, and the box is still whole when
// its own loop has returned.
TEST_F(WindowClosing, ACloseDuringABoxWaitsForTheBoxAndNeverTakesItAway) {
  QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Question, QStringLiteral("確認"),
                                              QStringLiteral("保存しますか？"), QMessageBox::Yes | QMessageBox::No,
                                              frame);
  std::vector<std::string> duringBox;
  bool boxUpWhileWaiting = false;
  korvtest::WhenModal<QMessageBox>([&](QMessageBox* shown) {
    CloseModuleWindow(closed, Steps(false));
    CloseModuleWindow(closed, Steps(false));
    duringBox = log;
    boxUpWhileWaiting = shown->isVisible() && !frame.isNull() && frame->isVisible() &&
                        host->CloseGate().CloseWaiting();
    QTest::keyClick(shown, Qt::Key_Escape);  // the person answers the box
  });
  int answer = 0;
  {
    CModalBracket bracket(*host, view);
    answer = box->exec();
    log.push_back("box returned");
    EXPECT_FALSE(box.isNull());
  }
  EXPECT_EQ(answer, QMessageBox::No);
  EXPECT_TRUE(boxUpWhileWaiting);
  EXPECT_TRUE(closed);
  EXPECT_THAT(duringBox, ElementsAre("m46(0)"));  // only the bracket's own word to the host
  EXPECT_EQ(std::count(log.begin(), log.end(), "m25(0)"), 1);
  // The steps ran after the box had returned, inside the bracket's end.
  const auto returned = std::find(log.begin(), log.end(), "box returned");
  const auto told = std::find(log.begin(), log.end(), "m25(0)");
  EXPECT_LT(returned, told);
  EXPECT_FALSE(box.isNull());
  EXPECT_FALSE(frame->isVisible());
  DeferredDeletes();
  EXPECT_TRUE(frame.isNull());
  EXPECT_TRUE(box.isNull());  // it went with its frame, after its loop
}

// Boxes and the window's other loops count alike: the close waits for the
// last of them, whatever the order, and the frame's own widgets (outside
// the view) reach the same gate as the view's.
TEST_F(WindowClosing, BracketsAndLoopScopesHoldTheCloseTogether) {
  auto* toolBar = new QWidget(frame);
  COstra owned;
  owned.CreateForWindow(new QWidget(frame), 2000, 1, frame, 0, nullptr);
  ASSERT_EQ(CWindowCloseGate::Of(toolBar), &owned.CloseGate());
  std::vector<std::string> seen;
  {
    CModalBracket box(owned);
    {
      CNestedLoopScope menu(toolBar);
      owned.CloseGate().Close([&] { seen.push_back("closed"); });
      EXPECT_TRUE(menu.CloseWaiting());
      seen.push_back("menu returned");
    }
    seen.push_back("box ends");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"menu returned", "box ends", "closed"}));
  EXPECT_FALSE(owned.CloseGate().LoopOpen());
}

}  // namespace
