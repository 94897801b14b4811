// The organizer link's conversions as a person meets them: 中止 in the
// send's preparation box while it checks the records, a text from the
// organizer whose records come before their field codes, received after a
// text of address cards, and a received text one of whose kinds the
// database does not commit.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "PIMListCtrl.h"
#include "Sql.h"
#include "SuiteRun.h"
#include "SyndrelEngine.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kReady = "データの送信を開始します。\n受信側の準備が出来ましたら「OK」を押してください。";

class CLinkSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;
  bool OpenList() {
    m_list = OpenFromHost(WindowKind_MemoList);
    return m_list && RowsIn(m_list, "memoList");
  }
  CPIMListCtrl* Rows() { return RowsIn(m_list, "memoList"); }
  QMainWindow* List() const { return m_list; }
  // One memo stored, the memo list opened and the memo sent from it with
  // the pointer: the line to the engine (started before) opens.
  bool SendOneMemo() {
    const int32_t memo = PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, [](CULDAObj& obj) {
      obj.SetMemo(Utf8ToCp932("牛乳とパン"));
    });
    return OpenList() && ClickRow(Rows(), memo) && Menu(m_list, MemoListCmd_SendSelection, "選択ﾃﾞｰﾀ送信");
  }
  using CWindowSteps::ClickRow;
  using CWindowSteps::Count;
  using CWindowSteps::Keys;
  using CWindowSteps::Menu;
  using CWindowSteps::PutRecord;
  using CWindowSteps::PutRecords;

 private:
  QMainWindow* m_list = nullptr;
};

// Watches for the send's preparation box. Its showing posts an event, which
// is taken at the first turn of the event loop that comes after it: there
// 中止 is pressed through the window system, and what the box said then is
// kept. Until the preparation turns the loop, nothing is pressed.
class CCancelAtFirstTurn : public QObject {
 public:
  CCancelAtFirstTurn() { qApp->installEventFilter(this); }
  ~CCancelAtFirstTurn() override { qApp->removeEventFilter(this); }
  std::string said;
  bool pressed = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    auto* box = qobject_cast<QWidget*>(watched);
    if (e->type() == QEvent::Show && box && box->isWindow() && box->windowTitle() == QStringLiteral("送信準備") &&
        !m_box) {
      m_box = box;
      QCoreApplication::postEvent(this, new QEvent(QEvent::User));
    }
    return false;
  }
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User || !m_box) return QObject::event(e);
    for (QLabel* label : m_box->findChildren<QLabel*>()) said += label->text().toStdString();
    for (QPushButton* button : m_box->findChildren<QPushButton*>()) {
      if (button->text() != QStringLiteral("中止") || !button->isVisible()) continue;
      QString why;
      pressed = userway::Click(button, button->rect().center(), Qt::LeftButton, {}, &why) && button->isEnabled();
    }
    return true;
  }

 private:
  QWidget* m_box = nullptr;
};

class OrganizerConversion : public testing::Test {
 protected:
  // The suite started, the engine on the line and one memo sent to it: the
  // line stands open for what the organizer sends.
  void Link(CSuiteRun& run, CLinkSteps& steps, CSyndrelEngine& engine) {
    ASSERT_TRUE(run.Start());
    ASSERT_TRUE(engine.Start());
    ASSERT_TRUE(steps.SendOneMemo());
  }
  void SetUp() override {
    m_options.socketPath = korvtest::TestDir() + "/syd.sock";
    setenv("KORVASTEL_SYNDREL_SOCKET", m_options.socketPath.c_str(), 1);
  }
  void TearDown() override { unsetenv("KORVASTEL_SYNDREL_SOCKET"); }

  CSyndrelEngine::Options m_options;
};

// A selection of a few thousand memos takes its preparation a while: the
// box is up and listens while it checks them, and 中止 there ends the send
// with nothing sent and nothing asked.
TEST_F(OrganizerConversion, StopInThePreparationBoxIsTakenWhileTheRecordsAreChecked) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CLinkSteps steps(run);
  steps.PutRecords(FUKURO_MEMO, 3000, [](CULDAObj& obj, int i) {
    return obj.SetTipFlag(TIPFLAG_MEMO) && obj.SetMemo(Utf8ToCp932("送る前のメモ" + std::to_string(i)));
  });
  ASSERT_TRUE(steps.OpenList());
  ASSERT_TRUE(korvtest::WaitFor([&] { return steps.Rows()->GetItemCount() == 3000; }));
  CSyndrelEngine engine(m_options);
  ASSERT_TRUE(engine.Start());
  const size_t boxes = run.boxes.size();
  ASSERT_TRUE(steps.Keys(steps.List(), QKeySequence(Qt::CTRL | Qt::Key_A), "すべて選択"));
  CCancelAtFirstTurn cancel;
  ASSERT_TRUE(steps.Menu(steps.List(), MemoListCmd_SendSelection, "選択ﾃﾞｰﾀ送信"));
  EXPECT_TRUE(cancel.pressed);
  EXPECT_EQ(cancel.said, "送信データを調べています。");
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{}) << "neither the ready prompt nor a failure";
  EXPECT_TRUE(engine.Received().empty());
  run.Close();
}

// After a receive of address cards, the organizer sends two memo lines
// without their field codes: nothing of them is stored, and the box says
// why in the reader's words.
TEST_F(OrganizerConversion, RecordsBeforeTheirFieldCodesAreRefusedAfterAnAddressReceive) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  CLinkSteps steps(run);
  CSyndrelEngine engine(m_options);
  ASSERT_NO_FATAL_FAILURE(Link(run, steps, engine));
  const int32_t memos = steps.Count(FUKURO_MEMO);
  engine.Deliver(Utf8ToCp932("\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"NAME\",\"NAPR\",\"tPID\",\"SKIX\"\r\n"
                             "\"D\",,,,,\"山田 太郎\",\"ﾔﾏﾀﾞ ﾀﾛｳ\",,\r\n"));
  ASSERT_TRUE(korvtest::WaitFor([&] { return steps.Count(FUKURO_ADDRESS) == 1; })) << "the address receive";
  const size_t boxes = run.boxes.size();
  engine.Deliver("\"D\",,,,,,\"MB-N009555 one\",,,,,,\r\n\"D\",,,,,,\"MB-N009556 two\",,,,,,\r\n");
  const std::string refused =
      "受信ﾃﾞｰﾀを登録できませんでした。\nﾃﾞｰﾀの行の前に、その項目名の行がありません。\n処理を中止します。";
  ASSERT_TRUE(korvtest::WaitFor([&] {
    const auto shown = run.BoxesSince(boxes);
    return std::find(shown.begin(), shown.end(), refused) != shown.end();
  })) << "boxes: " << testing::PrintToString(run.BoxesSince(boxes));
  EXPECT_EQ(steps.Count(FUKURO_ADDRESS), 1);
  EXPECT_EQ(steps.Count(FUKURO_MEMO), memos);
  run.Close();
}

// A received schedule or address whose last line the end mark cuts between
// its fields, and a schedule without its start, are refused and said so
// by name; what came before them stays stored, and nothing of them is.
TEST_F(OrganizerConversion, ACutLastLineAndAMissingStartAreSaidAndNotStored) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  CLinkSteps steps(run);
  CSyndrelEngine engine(m_options);
  ASSERT_NO_FATAL_FAILURE(Link(run, steps, engine));
  const std::string schedules = "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n"
                                "\"D\",,\"20300610100000\",\"20300610110000\",,,\"受信の予定一\"\r\n";
  const std::string addresses = "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"NAME\",\"NAPR\",\"tPID\",\"SKIX\"\r\n"
                                "\"D\",,,,,\"山田 太郎\",\"ﾔﾏﾀﾞ ﾀﾛｳ\",,\r\n";
  const std::string notDone = "受信ﾃﾞｰﾀを登録できませんでした。\n";
  const std::string stopped = "\n処理を中止します。\nそれまでの1件は登録されています。";
  const struct {
    const char* what;
    std::string text;  // the end mark follows
    std::string said;
    int32_t folder;
  } rows[] = {
      {"a schedule cut after its start", schedules + "\"D\",,\"20300611100000\"",
       notDone + "2件目のスケジュールはﾃﾞｰﾀが途中で途切れています。" + stopped, FUKURO_DAYSCHEDULE},
      {"an address cut after its name", addresses + "\"D\",,,,,\"佐藤 花子\",", notDone + "2件目のアドレス帳はﾃﾞｰﾀが途中で途切れています。" + stopped,
       FUKURO_ADDRESS},
      {"a schedule without its start", schedules + "\"D\",,,\"20300611110000\",,,\"開始なし\"\r\n",
       notDone + "2件目のスケジュールの「開始時刻」がありません。" + stopped, FUKURO_DAYSCHEDULE},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    const int32_t before = steps.Count(r.folder);
    const size_t boxes = run.boxes.size();
    engine.Deliver(Utf8ToCp932(r.text));
    ASSERT_TRUE(korvtest::WaitFor([&] { return !run.BoxesSince(boxes).empty(); }));
    EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{r.said});
    EXPECT_EQ(steps.Count(r.folder), before + 1);
  }
  run.Close();
}

// The organizer sends two schedules, then three memos. The database
// commits each kind as the reader closes its folders: the schedules at the
// memos' field codes, the memos at the end of the text. When one of those
// commits fails (the storage's fault hook), none of that kind is stored:
// the box names the records lost and counts only what landed, another
// connection finds just that, and the receive-result box lists just that.
TEST_F(OrganizerConversion, AKindWhoseCommitFailsIsToldAndOnlyWhatLandedIsCounted) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  CLinkSteps steps(run);
  CSyndrelEngine engine(m_options);
  ASSERT_NO_FATAL_FAILURE(Link(run, steps, engine));
  const std::string text = Utf8ToCp932(
      "\"I\",\"SCRT\",\"TIM1\",\"TIM2\",\"ALRM\",\"ALON\",\"MEM1\"\r\n"
      "\"D\",,\"20300610100000\",\"20300610110000\",,,\"受信の予定一\"\r\n"
      "\"D\",,\"20300611100000\",\"20300611110000\",,,\"受信の予定二\"\r\n"
      "\"I\",\"SCRT\",\"TCDY\",\"MEM1\"\r\n"
      "\"D\",,,\"受信のメモ一\"\r\n\"D\",,,\"受信のメモ二\"\r\n\"D\",,,\"受信のメモ三\"\r\n");
  struct Counts {
    int32_t schedules, memos, received;
  };
  auto counts = [&] {
    return Counts{steps.Count(FUKURO_DAYSCHEDULE), steps.Count(FUKURO_MEMO), steps.Count(FUKURO_RECEIVE)};
  };

  // A whole receive, its commits counted: the schedules' close, the memos'
  // close, then the receive-result box's entry.
  {
    const Counts before = counts();
    SqlFaults::Clear();
    engine.Deliver(text);
    ASSERT_TRUE(korvtest::WaitFor([&] { return counts().received == before.received + 5; })) << "the whole receive";
    EXPECT_EQ(SqlFaults::Commits(), 3);
    SqlFaults::Clear();
    EXPECT_EQ(counts().schedules, before.schedules + 2);
    EXPECT_EQ(counts().memos, before.memos + 3);
  }
  const struct {
    const char* when;
    int64_t commit;
    std::string said;
    int32_t schedules, memos;
  } cases[] = {
      {"the schedules' close fails", 1,
       "受信ﾃﾞｰﾀを登録できませんでした。\nﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗したため、スケジュール2件は登録されていません。\n"
       "処理を中止します。",
       0, 0},
      {"the memos' close fails", 2,
       "受信ﾃﾞｰﾀを登録できませんでした。\nﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗したため、メモ3件は登録されていません。\n"
       "処理を中止します。\nそれまでの2件は登録されています。",
       2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.when);
    const Counts before = counts();
    const size_t boxes = run.boxes.size();
    SqlFaults::Clear();
    SqlFaults::FailCommit(c.commit);
    engine.Deliver(text);
    ASSERT_TRUE(korvtest::WaitFor([&] { return !run.BoxesSince(boxes).empty(); }));
    SqlFaults::Clear();
    EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{c.said});
    const Counts after = counts();
    EXPECT_EQ(after.schedules, before.schedules + c.schedules);
    EXPECT_EQ(after.memos, before.memos + c.memos);
    EXPECT_EQ(after.received, before.received + c.schedules + c.memos);
  }
  run.Close();
}

}  // namespace
