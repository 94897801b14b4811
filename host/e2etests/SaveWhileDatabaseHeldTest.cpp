// Another suite holds the database in its write batch (its import, say)
// while a person stores a record's window with the window's 登録: the box
// says that the record could not be saved because another program is
// using the database and to try again later (it used to say that reading
// the data failed); the window stays with what was typed, and nothing of
// it reaches the database. Once the other suite lets go, the same command
// stores the words. What the database holds is read from outside. The
// refusal comes within a moment, however long the other suite holds on:
// the windows never stand frozen for the busy time-out meanwhile.
#include "CodePage.h"
#include "EditedRecordSteps.h"
#include "Fukuro.h"
#include "HeldDatabase.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "PIMListCtrl.h"
#include "Sql.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>

#include <string>

namespace {

const std::string kBusyWords =
    "ほかのプログラムがデータベースを使用中のため、保存できませんでした。\n"
    "しばらくしてから、もう一度お試しください。\n（エラー番号 103、発生箇所 ";

class CSaveSteps : public CEditedRecordSteps {
 public:
  using CEditedRecordSteps::CEditedRecordSteps;
  using CWindowSteps::SaidWhile;

  // The window's 登録 through its menu.
  void Save(QMainWindow* record) { Menu(record, Kind().save, "登録"); }
};

class SaveWhileDatabaseHeld : public testing::TestWithParam<CEditedWindow> {};

// The other suite holds on for as long as a long copy of its would: the
// engine's own busy time-out is in force (CHeldDatabase sets none, so that
// other tests never wait it out), and how long the window's write allowed
// itself to wait is read back from the engine, never timed.
void HoldOnAsLongAsACopy() {
  CSqlConnection::SetBusyTimeout(5000);
  SqlFaults::Clear();
}

void ExpectRefusedWithinAMoment() {
  EXPECT_GT(SqlFaults::LongestWaitAllowed(), 0) << "the write never met the other suite's batch";
  EXPECT_LE(SqlFaults::LongestWaitAllowed(), CSqlConnection::kWindowLockWaitMs)
      << "the window waited for the other suite's batch on its own thread";
}

TEST_P(SaveWhileDatabaseHeld, SaysAnotherProgramUsesTheDatabaseKeepsTheTypingAndStoresOnceItLetsGo) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CSaveSteps steps(run, GetParam());
  QString shown;
  QPointer<QMainWindow> record = steps.OpenAndType(QStringLiteral("と牛乳"), &shown);
  ASSERT_FALSE(record.isNull());
  {
    korvtest::CHeldDatabase other(run.Db(), GetParam().folder);
    ASSERT_TRUE(other.Holding());
    HoldOnAsLongAsACopy();
    const std::string said = steps.SaidWhile([&] { steps.Save(record); });
    EXPECT_EQ(said.rfind(kBusyWords, 0), 0u) << said;
    ExpectRefusedWithinAMoment();
    ASSERT_FALSE(record.isNull());
    EXPECT_TRUE(record->isVisible());
    QWidget* field = steps.Field(record);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(ShownInField(field), shown);
    EXPECT_EQ(steps.Stored(), steps.Original());
    ASSERT_TRUE(other.LetGo());
  }
  const size_t boxes = run.boxes.size();
  steps.Save(record);
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
  EXPECT_EQ(steps.Stored(), shown.toStdString());
  run.Close();
}

class CTickSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;
  using CWindowSteps::SaidWhile;

  // The memo list from the program's window, with the memo's row chosen.
  QMainWindow* OpenListOn(int32_t memo) {
    QMainWindow* list = OpenFromHost(WindowKind_MemoList);
    if (!list) return nullptr;
    m_rows = list->findChild<CPIMListCtrl*>(QStringLiteral("memoList"));
    if (!m_rows || !ClickRow(m_rows, memo)) return nullptr;
    return list;
  }
  void CheckOn(QMainWindow* list) { Menu(list, MemoListCmd_CheckOn, "ﾁｪｯｸ設定"); }
  int32_t PutMemo(const char* text) {
    return PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, [&](CULDAObj& o) { o.SetMemo(Utf8ToCp932(text)); });
  }
  int CheckOf(int32_t id) {
    int check = -1;
    if (m_run.Outside().GetTip(m_run.Db(), 0, id) == 0) m_run.Outside().GetCheck(&check);
    return check;
  }

 private:
  CPIMListCtrl* m_rows = nullptr;
};

// A tick of the memo list's ﾁｪｯｸ設定 while another suite's batch holds the
// database: refused within a moment, in words, with nothing written (it
// used to stand frozen for five seconds first); once the other suite lets
// go, the same command ticks the memo.
TEST(TickWhileDatabaseHeld, IsRefusedWithinAMomentInWordsAndTicksOnceItLetsGo) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CTickSteps steps(run);
  const int32_t memo = steps.PutMemo("牛乳とパン");
  QMainWindow* list = steps.OpenListOn(memo);
  ASSERT_NE(list, nullptr);
  {
    korvtest::CHeldDatabase other(run.Db(), FUKURO_ADDRESS);
    ASSERT_TRUE(other.Holding());
    HoldOnAsLongAsACopy();
    const std::string said = CTickSteps::SaidWhile([&] { steps.CheckOn(list); });
    EXPECT_NE(said.find("ほかのプログラムがデータベースを使用中のため"), std::string::npos) << said;
    ExpectRefusedWithinAMoment();
    EXPECT_EQ(steps.CheckOf(memo), 0);
    ASSERT_TRUE(other.LetGo());
  }
  const size_t boxes = run.boxes.size();
  steps.CheckOn(list);
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
  EXPECT_EQ(steps.CheckOf(memo), 1);
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SaveWhileDatabaseHeld,
    testing::Values(kEditedMemo, kEditedActionItem, kEditedScheduleEntry, kEditedAddressCard),
    [](const testing::TestParamInfo<CEditedWindow>& info) { return std::string(info.param.name); });

}  // namespace
