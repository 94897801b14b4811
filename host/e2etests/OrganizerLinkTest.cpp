// The organizer link as a person meets it: a memo sent from the memo
// list's 通信 menu to the synchronisation engine, the engine ending and
// started again, and a text from the organizer received into the database
// while the memo list is open; a receive and a send stopped with 中断 in
// their boxes, the engine running on or stopped; the suite closed while the
// engine is stopped (the stop bound: OrganizerSteps.h).
#include "CodePage.h"
#include "Fukuro.h"
#include "OrganizerSteps.h"
#include "PIMListCtrl.h"
#include "Rescue.h"
#include "Sql.h"
#include "SuiteRun.h"
#include "SyndrelEngine.h"
#include "TestEnv.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitBoxStop.h"
#include "WaitFor.h"
#include "WhenShown.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace organizersteps;

class OrganizerLink : public testing::Test {
 protected:
  void SetUp() override {
    m_options.socketPath = korvtest::TestDir() + "/syd.sock";
    setenv("KORVASTEL_SYNDREL_SOCKET", m_options.socketPath.c_str(), 1);
    SetStopBound(kAnswerBoundMs);
  }
  void TearDown() override { unsetenv("KORVASTEL_SYNDREL_SOCKET"); }

  void ReceiveFourMemos(bool beforeTheFirstSend);

  CSyndrelEngine::Options m_options;
};

// Counts the times a box titled title is shown.
class CShownCounter : public QObject {
 public:
  explicit CShownCounter(QString title) : m_title(std::move(title)) { qApp->installEventFilter(this); }
  ~CShownCounter() override { qApp->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show && o->isWidgetType()) {
      auto* w = static_cast<QWidget*>(o);
      if (w->isWindow() && w->windowTitle() == m_title) ++count;
    }
    return false;
  }

 private:
  QString m_title;
};

// 中断 pressed with the pointer in the box titled title once it shows and
// ready holds. then runs after the link has taken the press (its message is
// handed out before then's), while the stop is under way.
void PressStopWhenShown(const QString& title, std::function<bool()> ready, std::function<void()> then,
                        bool* pressed) {
  korvtest::WhenShown(
      [title, ready = std::move(ready)] { return ready() ? static_cast<QWidget*>(StopButtonOf(title)) : nullptr; },
      [then = std::move(then), pressed](QWidget* w) {
        auto* button = static_cast<QPushButton*>(w);
        // The press goes on inside the click (the stop runs there): the
        // follow-up is queued from the button's own signal, behind the
        // message the box posts to the link.
        QObject::connect(button, &QPushButton::clicked, qApp,
                         [then] { QMetaObject::invokeMethod(qApp, then, Qt::QueuedConnection); });
        QString why;
        *pressed = userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why);
        EXPECT_TRUE(*pressed) << why.toStdString();
      },
      30000);
}

// The engine ends (it does so by itself after a while without a link) and
// is started again: the next send links to the new engine and reaches it,
// with no error in between.
TEST_F(OrganizerLink, ASendAfterTheEngineRestartedReachesTheNewEngine) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COrganizerSteps steps(run);
  const int32_t memo = steps.PutMemo("牛乳とパン");
  ASSERT_TRUE(steps.OpenList());
  const size_t boxes = run.boxes.size();

  auto first = std::make_unique<CSyndrelEngine>(m_options);
  ASSERT_TRUE(first->Start());
  ASSERT_TRUE(steps.Send(memo));
  ASSERT_TRUE(korvtest::WaitFor([&] { return first->Received().size() == 1; }));
  first.reset();  // the engine ends

  CSyndrelEngine second(m_options);
  ASSERT_TRUE(second.Start());
  ASSERT_TRUE(steps.Send(memo));
  ASSERT_TRUE(korvtest::WaitFor([&] { return !second.Received().empty(); }))
      << "the send after the restart never reached the engine";
  EXPECT_NE(second.Received()[0].find(Utf8ToCp932("牛乳とパン")), std::string::npos);
  EXPECT_EQ(run.BoxesSince(boxes), (std::vector<std::string>{kReady, kReady}));
  run.Close();
}

// The organizer sends four memos whose third has a date no calendar of the
// suite holds: the box names that memo and why, and the two before it,
// which were stored, show in the open memo list at once. The organizer
// sends once the line is open: after a send, or as the first send opens it
// (its text then reaches the database of the list, and is not sent back).
TEST_F(OrganizerLink, AReceiveStoppedAtABadRecordSaysWhyAndTheListShowsWhatCameBefore) { ReceiveFourMemos(false); }

TEST_F(OrganizerLink, WhatTheOrganizerSendsAsTheLineOpensIsReceivedNotSentBack) { ReceiveFourMemos(true); }

void OrganizerLink::ReceiveFourMemos(bool beforeTheFirstSend) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COrganizerSteps steps(run);
  const int32_t memo = steps.PutMemo("牛乳とパン");
  ASSERT_TRUE(steps.OpenList());
  CSyndrelEngine engine(m_options);
  ASSERT_TRUE(engine.Start());
  const std::string text = Utf8ToCp932("\"I\",\"SCRT\",\"TCDY\",\"MEM1\"\r\n"
                             "\"D\",,,\"受信その一\"\r\n"
                             "\"D\",,,\"受信その二\"\r\n"
                             "\"D\",,\"18991231000000\",\"受信その三\"\r\n"
                             "\"D\",,,\"受信その四\"\r\n");
  const size_t boxes = run.boxes.size();
  if (beforeTheFirstSend) engine.Deliver(text);
  ASSERT_TRUE(steps.Send(memo));  // the line opens with the first send
  if (!beforeTheFirstSend) engine.Deliver(text);
  const std::string refused =
      "受信ﾃﾞｰﾀを登録できませんでした。\n"
      "3件目のメモの「記入日」は日付として正しくないか、1901年から2099年の範囲の外です。\n"
      "処理を中止します。\nそれまでの2件は登録されています。";
  ASSERT_TRUE(korvtest::WaitFor([&] {
    const auto shown = run.BoxesSince(boxes);
    return std::find(shown.begin(), shown.end(), refused) != shown.end();
  })) << "boxes: " << testing::PrintToString(run.BoxesSince(boxes));
  EXPECT_EQ(run.BoxesSince(boxes).size(), 2u) << "the ready prompt and the refusal, nothing else";
  ASSERT_EQ(engine.Received().size(), 1u);
  EXPECT_EQ(engine.Received()[0].find(Utf8ToCp932("受信その")), std::string::npos) << "the organizer's text went back";
  for (const char* stored : {"受信その一", "受信その二"}) {
    const int32_t id = steps.FindByMemo(FUKURO_MEMO, stored);
    ASSERT_NE(id, 0) << stored;
    EXPECT_GE(steps.RowOf(steps.Rows(), id), 0) << stored << " is not in the open memo list";
  }
  EXPECT_EQ(steps.FindByMemo(FUKURO_MEMO, "受信その三"), 0);
  EXPECT_EQ(steps.FindByMemo(FUKURO_MEMO, "受信その四"), 0);
  CSelectTips received;
  run.Outside().GetTipList(run.Db(), FUKURO_RECEIVE, received);
  EXPECT_EQ(received.GetSize(), 2);
  run.Close();
}

}  // namespace

namespace {

// 中断 in 「データ受信」 half-way through a long text of memos that follows an
// address card: nothing of that text is stored, no second 「データ受信」
// opens for what the engine still had of it, nothing is said, and the next
// text is received whole. The engine stops once the link has taken the
// text's first chunk, until the press is made, as a slow line holds it.
TEST_F(OrganizerLink, AReceiveStoppedHalfWayStoresNothingAndTheNextReceiveWorks) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COrganizerSteps steps(run);
  const int32_t memo = steps.PutMemo("牛乳とパン");
  ASSERT_TRUE(steps.OpenList());
  m_options.chunkSize = 4096;
  CSyndrelEngine engine(m_options);
  ASSERT_TRUE(engine.Start());
  ASSERT_TRUE(steps.Send(memo));  // the line opens with the first send

  engine.Deliver(Utf8ToCp932("\"I\",\"SCRT\",\"NAME\"\r\n\"D\",,\"山田太郎\"\r\n"));
  ASSERT_TRUE(korvtest::WaitFor([&] {
    const auto r = engine.Requests();
    return steps.Count(FUKURO_RECEIVE) == 1 && std::count(r.begin(), r.end(), 5) == 1;
  })) << "the address card never came";
  const int32_t addresses = steps.Count(FUKURO_ADDRESS);
  const int32_t memos = steps.Count(FUKURO_MEMO);
  const size_t boxes = run.boxes.size();

  CShownCounter receiving(QStringLiteral("データ受信"));
  engine.PauseOnRequest(5);  // the engine stops as the link takes the first chunk
  bool pressed = false;
  PressStopWhenShown(
      QStringLiteral("データ受信"), [&] { return engine.Paused(); }, [&] { engine.Resume(); }, &pressed);
  engine.Deliver(MemoText(2000, "MB-N"));  // about 440 KB, a hundred chunks
  ASSERT_TRUE(korvtest::WaitFor([&] { return pressed; }, 20000)) << "no 「データ受信」 to stop";

  // The organizer's next text comes after all the engine sent of the one
  // stopped: once it is stored, whatever came of the other has been seen.
  engine.Deliver(Utf8ToCp932(MemoText(1, "後の受信")));
  ASSERT_TRUE(korvtest::WaitFor([&] { return steps.FindByMemo(FUKURO_MEMO, "後の受信0 " + std::string(200, 'x')) != 0; },
                                20000))
      << "the next text was not received";
  ASSERT_TRUE(korvtest::WaitFor([] { return !StopButtonOf(QStringLiteral("データ受信")); }));
  EXPECT_EQ(steps.Count(FUKURO_MEMO), memos + 1) << "memos of the stopped text were stored";
  EXPECT_EQ(steps.Count(FUKURO_ADDRESS), addresses) << "the stopped text was read as address cards";
  EXPECT_EQ(steps.Count(FUKURO_RECEIVE), 2);
  EXPECT_EQ(receiving.count, 2) << "a 「データ受信」 opened by itself for the rest of the stopped text";
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
  run.Close();
}

// 中断 in 「データ通信」 while the engine is stopped (as by SIGSTOP), or
// runs again while the link waits for its answer: the box says the stop is
// under way, and then what became of the data; a send asked for while the
// stop waits is refused in words; a stop the engine does not answer within
// the stop bound lets the line go, so that the next send links afresh; and
// what the organizer stores follows the abort: a block stopped before it
// was handed on never reaches it, also once the engine runs again.
TEST_F(OrganizerLink, AStoppedSendSaysWhatBecameOfItAndTheNextSendReachesTheOrganizer) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COrganizerSteps steps(run);
  const int32_t kept = steps.PutMemo("牛乳とパン");
  const int32_t stopped = steps.PutMemo("止めた送信");
  ASSERT_TRUE(steps.OpenList());
  CSyndrelEngine engine(m_options);
  ASSERT_TRUE(engine.Start());
  ASSERT_TRUE(steps.Send(kept));
  ASSERT_TRUE(korvtest::WaitFor([&] { return engine.Received().size() == 1; }));

  const std::string notSent = "ﾃﾞｰﾀ送信を中断しました。\nﾃﾞｰﾀは携帯端末に送られていません。";
  const std::string dropped = "\n同期エンジン（syndrel）から応答がないため、接続を切りました。次の送信では接続し直します。";
  const std::string busy = "携帯端末とのほかの通信が終わっていないため、送信できません。\n通信が終わってから、もう一度送信してください。";
  enum class Stop { BeforeTheSend, AfterTheControlStep, RunsAgainWhileTheAbortWaits };
  const struct {
    const char* what;
    Stop stop;
    std::vector<std::string> said;
  } cases[] = {
      {"stopped before the send: the control step waits", Stop::BeforeTheSend, {kReady, notSent + dropped}},
      {"stopped once the control step was done: the block waits", Stop::AfterTheControlStep,
       {kReady,
        "ﾃﾞｰﾀ送信を中断しました。\nﾃﾞｰﾀが携帯端末に届いたかどうかはわかりません。携帯端末で確かめてください。" + dropped}},
      {"running again while the abort waits", Stop::RunsAgainWhileTheAbortWaits, {kReady, busy, notSent}},
  };
  size_t sends = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const bool answers = c.stop == Stop::RunsAgainWhileTheAbortWaits;
    SetStopBound(answers ? kAnswerBoundMs : kNoAnswerBoundMs);
    if (c.stop == Stop::BeforeTheSend) engine.Pause();
    else engine.PauseOnRequest(4);  // the block is on the line when the engine stops
    bool stopping = false, pressed = false;
    PressStopWhenShown(
        QStringLiteral("データ通信"), [&] { return engine.Paused(); },
        [&] {
          // While the box says the stop is under way (the engine, stopped,
          // cannot end it), another send is asked for; then the engine runs
          // again and answers the abort.
          if (!answers) return;
          stopping = StopButtonOf(QStringLiteral("データ通信")) == nullptr;
          steps.Send(kept);
          engine.Resume();
        },
        &pressed);
    // A link that waited for ever would never come back: the engine is let
    // go after a minute, and the test fails on it rather than hanging.
    korvtest::CRescue rescue(60000, [&] { engine.Resume(); });
    const size_t boxes = run.boxes.size();
    ASSERT_TRUE(steps.Send(stopped));
    rescue.Stop();
    EXPECT_FALSE(rescue.Fired()) << "the stop waited on the engine without a limit";
    EXPECT_EQ(run.BoxesSince(boxes), c.said) << testing::PrintToString(engine.Requests());
    EXPECT_TRUE(pressed);
    EXPECT_EQ(stopping, answers) << "the stop was not under way";
    EXPECT_FALSE(StopButtonOf(QStringLiteral("データ通信")));
    engine.Resume();

    // The next send reaches the organizer (through a new link where the old
    // one was let go); the stopped one never does.
    const size_t before = run.boxes.size();
    ASSERT_TRUE(steps.Send(kept));
    ++sends;
    ASSERT_TRUE(korvtest::WaitFor([&] { return engine.Received().size() >= sends; }))
        << "the send after the stop never reached the engine";
    EXPECT_EQ(run.BoxesSince(before), std::vector<std::string>{kReady});
    const auto received = engine.Received();
    EXPECT_EQ(received.size(), sends);
    for (const std::string& block : received)
      EXPECT_EQ(block.find(Utf8ToCp932("止めた送信")), std::string::npos) << "the stopped send reached the organizer";
  }
  run.Close();
}

}  // namespace

namespace {

// 中止 in 「受信登録」 part-way through a long text: the memos stored before
// it stay, and the box says how many. They land as the stop closes their
// folder, the database's commit: when that commit fails (the storage's
// fault hook), none of them stayed, and the box says that instead.
TEST_F(OrganizerLink, ARegistrationStoppedPartWaySaysHowManyStayed) {
  for (const bool commitFails : {false, true}) {
    SCOPED_TRACE(commitFails ? "the stop's commit fails" : "the stop's commit lands");
    CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
    ASSERT_TRUE(run.Start());
    COrganizerSteps steps(run);
    const int32_t memo = steps.PutMemo("牛乳とパン");
    ASSERT_TRUE(steps.OpenList());
    CSyndrelEngine engine(m_options);
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(steps.Send(memo));
    const int32_t memos = steps.Count(FUKURO_MEMO);
    const size_t boxes = run.boxes.size();

    bool pressed = false;
    korvtest::WhenShown(
        [] {
          for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QStringLiteral("受信登録"))
              for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("中止")) return static_cast<QWidget*>(b);
          return static_cast<QWidget*>(nullptr);
        },
        [&](QWidget* button) {
          if (commitFails) {
            SqlFaults::Clear();
            SqlFaults::FailCommit(1);  // the close the stop makes
          }
          QString why;
          pressed = userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why);
          EXPECT_TRUE(pressed) << why.toStdString();
        },
        30000);
    engine.Deliver(MemoText(2000, "MB-N"));
    ASSERT_TRUE(korvtest::WaitFor([&] { return pressed && run.boxes.size() > boxes; }, 30000))
        << "boxes: " << testing::PrintToString(run.BoxesSince(boxes));
    SqlFaults::Clear();
    const int32_t stayed = steps.Count(FUKURO_MEMO) - memos;
    const std::vector<std::string> said = run.BoxesSince(boxes);
    ASSERT_EQ(said.size(), 1u);
    if (commitFails) {
      EXPECT_EQ(stayed, 0);
      const std::string head = "受信ﾃﾞｰﾀを登録できませんでした。\nﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗したため、メモ";
      const std::string tail = "件は登録されていません。\n処理を中止します。";
      EXPECT_EQ(said[0].rfind(head, 0), 0u) << said[0];
      ASSERT_GT(said[0].size(), head.size() + tail.size()) << said[0];
      EXPECT_EQ(said[0].substr(said[0].size() - tail.size()), tail) << said[0];
      const int lost = std::atoi(said[0].c_str() + head.size());
      EXPECT_GT(lost, 0);
      EXPECT_LT(lost, 2000);
    } else {
      EXPECT_GT(stayed, 0);
      EXPECT_LT(stayed, 2000);
      EXPECT_EQ(said, std::vector<std::string>{"受信ﾃﾞｰﾀの登録を中止しました。\n中止までに登録した" +
                                               std::to_string(stayed) + "件はそのまま残っています。"});
    }
    run.Close();
  }
}

}  // namespace

namespace {

// The suite closed from its window while the engine is stopped after a
// send: the link's end (its close, then its terminate) waits for the
// engine at most the stop bound, showing the wait box past a moment, whose
// 中止 ends the wait at once; the line is let go and the suite closes. The
// engine stays stopped until the suite has closed, so the verdict does not
// hang on the clock; running again, it stores nothing more.
TEST_F(OrganizerLink, TheSuiteClosesWhileTheEngineIsStopped) {
  const struct {
    const char* what;
    DWORD bound;
    bool press;
  } cases[] = {
      {"no answer within the stop bound", kNoAnswerBoundMs, false},
      {"中止 in the wait box", kAnswerBoundMs, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetStopBound(c.bound);
    CSyndrelEngine engine(m_options);
    ASSERT_TRUE(engine.Start());
    {
      CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
      ASSERT_TRUE(run.Start());
      COrganizerSteps steps(run);
      const int32_t memo = steps.PutMemo("牛乳とパン");
      ASSERT_TRUE(steps.OpenList());
      ASSERT_TRUE(steps.Send(memo));
      ASSERT_TRUE(korvtest::WaitFor([&] { return engine.Received().size() == 1; }));
      const size_t boxes = run.boxes.size();

      engine.Pause();
      userway::SWaitBoxStop stop;
      if (c.press) userway::StopWaitBoxWhenShown(QStringLiteral("データ通信"), &stop);
      // A close that waited on the engine without end would never come
      // back: the engine runs again after a minute, and the test fails on
      // it rather than hanging.
      korvtest::CRescue rescue(60000, [&] { engine.Resume(); });
      run.Close();
      rescue.Stop();
      EXPECT_FALSE(rescue.Fired()) << "the suite's close waited on the stopped engine";
      EXPECT_TRUE(engine.Paused());
      EXPECT_EQ(stop.pressed, c.press);
      if (c.press) {
        EXPECT_EQ(stop.said.toStdString(), "同期エンジン（syndrel）との接続を終えています。");
      }
      EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
      for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << "still shown: " << w->windowTitle().toStdString();
    }
    // Running again, the engine takes the close the suite sent before it
    // let the line go, and nothing reaches the organizer.
    engine.Resume();
    ASSERT_TRUE(korvtest::WaitFor([&] {
      const auto r = engine.Requests();
      return std::count(r.begin(), r.end(), 3) == 1;
    })) << testing::PrintToString(engine.Requests());
    EXPECT_EQ(engine.Received().size(), 1u);
    engine.Stop();
  }
}

}  // namespace
