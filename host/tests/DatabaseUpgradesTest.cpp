// The start's upgrade of databases written by an earlier version: found,
// upgraded off the user's thread with a progress box in view, and said in
// words when one cannot be.
#include "DatabaseUpgrades.h"

#include "EngineStatus.h"
#include "Gate.h"
#include "KitStatus.h"
#include "ULDAObj.h"
#include "WorkProgressBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMetaObject>

#include <filesystem>
#include <thread>

namespace {

// The labels of the progress boxes in view, looked at from the event loop
// while the upgrades run.
QStringList ProgressShown() {
  QStringList labels;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<CWorkProgressBox*>(w); box && box->isVisible()) labels << box->Text();
  return labels;
}

TEST(DatabaseUpgrades, AnEarlierVersionsDatabaseIsUpgradedWithItsProgressInView) {
  // A listed database whose file an earlier version wrote.
  int32_t db = 0;
  std::string path;
  {
    CULDAObj maker;
    ASSERT_TRUE(maker.Init(nullptr));
    std::string name = "old";
    ASSERT_EQ(maker.Create(name, &db), KIT_OK);
    ASSERT_TRUE(maker.GetDBLocation(db, 1, path));
    std::string fresh = "new";
    int32_t other = 0;
    ASSERT_EQ(maker.Create(fresh, &other), KIT_OK);
    maker.End();
  }
  std::filesystem::copy_file(std::string(KORV_ENGINE_TEST_DATA_DIR) + "/schema1.udb", path,
                             std::filesystem::copy_options::overwrite_existing);
  for (const char* journal : {"-wal", "-shm"}) std::filesystem::remove(path + journal);

  const std::vector<CDatabaseToUpgrade> old = DatabasesToUpgrade();
  ASSERT_EQ(old.size(), 1u);  // the new one needs nothing
  EXPECT_EQ(old.front().id, db);
  EXPECT_EQ(old.front().name, QStringLiteral("old"));

  // The user's thread looks at the screen from the loop it turns while the
  // upgrade runs, once the upgrade has begun, and the upgrade goes on once
  // it has looked: what is seen is what is in view while it runs, whatever
  // the machine's speed. The look is posted from the user's thread itself,
  // so that nothing but the gates passes between the threads.
  QStringList seen;
  bool offThread = true;
  const std::thread::id user = std::this_thread::get_id();
  korvtest::CGate begun, looked;
  QObject lookout;  // a look still queued when the test ends goes with it
  QMetaObject::invokeMethod(
      &lookout,
      [&] {
        if (!begun.Wait()) return;
        seen << ProgressShown();
        looked.Open();
      },
      Qt::QueuedConnection);
  const QString warnings = UpgradeDatabases(
      old,
      [&](int32_t id, const std::function<void(int64_t, int64_t)>& progress) {
        offThread = offThread && std::this_thread::get_id() != user;
        begun.Open();
        if (offThread) looked.Wait();
        return RunKitUpgrade(id, progress);
      },
      nullptr);
  EXPECT_TRUE(looked.IsOpen()) << "the user's thread never turned its event loop while the upgrade ran";
  EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
  EXPECT_TRUE(offThread);
  ASSERT_FALSE(seen.isEmpty());
  EXPECT_TRUE(seen.front().startsWith(QStringLiteral("データベースを新しい形式に変換しています"))) << seen.front().toStdString();
  EXPECT_TRUE(ProgressShown().isEmpty());  // gone at the end
  EXPECT_TRUE(DatabasesToUpgrade().empty());

  // Read from its file as upgraded: the schedules in start order.
  CULDAObj reader;
  ASSERT_TRUE(reader.Init(nullptr));
  bool needed = true;
  ASSERT_EQ(reader.NeedsUpgrade(db, &needed), KIT_OK);
  EXPECT_FALSE(needed);
  int32_t count = 0;
  ASSERT_EQ(reader.GetFukuroSize(db, 0x3005, &count), KIT_OK);
  EXPECT_EQ(count, 5);
}

TEST(DatabaseUpgrades, OneThatCannotBeUpgradedIsSaidInWordsAndTheOthersGoOn) {
  int ran = 0;
  const QString warnings = UpgradeDatabases(
      {{7, QStringLiteral("仕事")}, {8, QStringLiteral("家庭")}},
      [&](int32_t id, const std::function<void(int64_t, int64_t)>& progress) {
        ++ran;
        progress(1, 2);
        return id == 7 ? ENGERR_BUSY : KIT_OK;
      },
      nullptr);
  EXPECT_EQ(ran, 2);
  EXPECT_TRUE(warnings.contains(QStringLiteral("データベース「仕事」を新しい形式に変換できませんでした")))
      << warnings.toStdString();
  EXPECT_TRUE(warnings.contains(QStringLiteral("ほかのプログラムがデータベースを使用中です")));
  EXPECT_FALSE(warnings.contains(QStringLiteral("家庭")));
}

}  // namespace
