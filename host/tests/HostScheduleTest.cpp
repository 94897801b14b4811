// The schedule module as the host loads it by name: both windows open on a
// seeded database, the list shows the entry and the entry window shows it.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTreeView>

namespace {

TEST(HostSchedule, OpensTheListAndTheEntryWindowByName) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "seeded";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t id = 0;
  {
    CFukuroScope lock(obj, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    ASSERT_TRUE(obj.SetStartTime(CPIMTime(2030, 3, 3, 9, 0, 0), 2));
    ASSERT_TRUE(obj.SetEndTime(CPIMTime(2030, 3, 3, 10, 0, 0), 2));
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932("会議")));
    ASSERT_EQ(obj.PutTip(db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams list;
  list.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_ScheduleList, list), kHostOpenDone);
  CWindowParams entry;
  entry.databaseId = db;
  entry.props[HostProp_RecordId] = id;
  ASSERT_EQ(host.OpenKind(WindowKind_ScheduleEntry, entry), kHostOpenDone);

  QWidget* listFrame = nullptr;
  QWidget* entryFrame = nullptr;
  for (auto* w : host.Windows()) {
    if (w->Kind() == WindowKind_ScheduleList) listFrame = w->Owner();
    if (w->Kind() == WindowKind_ScheduleEntry) entryFrame = w->Owner();
  }
  ASSERT_NE(listFrame, nullptr);
  ASSERT_NE(entryFrame, nullptr);
  EXPECT_TRUE(listFrame->isVisible());
  EXPECT_TRUE(entryFrame->isVisible());
  EXPECT_TRUE(listFrame->windowTitle().startsWith(QStringLiteral("スケジュールリスト－")));
  auto* rows = listFrame->findChild<QTreeView*>();
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->model()->rowCount(), 1);
  bool memoShown = false;
  for (auto* memo : entryFrame->findChildren<QPlainTextEdit*>())
    if (memo->isVisible() && memo->toPlainText() == QStringLiteral("会議")) memoShown = true;
  EXPECT_TRUE(memoShown);
  // Closing from the host.
  static_cast<QMainWindow*>(listFrame)->close();
  QApplication::processEvents();
  for (auto* w : host.Windows()) {
    if (w->Kind() == WindowKind_ScheduleList) {
      EXPECT_TRUE(w->Closed());
    }
  }
}

}  // namespace
