// Another suite holds the database in its write batch (its import, say)
// while a person stores a record's window with the window's 登録: the box
// says that the record could not be saved because another program is
// using the database and to try again later (it used to say that reading
// the data failed); the window stays with what was typed, and nothing of
// it reaches the database. Once the other suite lets go, the same command
// stores the words. What the database holds is read from outside.
#include "EditedRecordSteps.h"
#include "HeldDatabase.h"
#include "SuiteRun.h"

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
    const std::string said = steps.SaidWhile([&] { steps.Save(record); });
    EXPECT_EQ(said.rfind(kBusyWords, 0), 0u) << said;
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

INSTANTIATE_TEST_SUITE_P(
    Windows, SaveWhileDatabaseHeld,
    testing::Values(kEditedMemo, kEditedActionItem, kEditedScheduleEntry, kEditedAddressCard),
    [](const testing::TestParamInfo<CEditedWindow>& info) { return std::string(info.param.name); });

}  // namespace
