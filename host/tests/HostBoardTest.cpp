// The information board as the host loads it by name: its window opens on a
// database, shows the records on its board and asks the host for their windows.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

namespace {

TEST(HostBoard, OpensTheBoardOfADatabaseByName) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "gathered";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t memo = 0;
  {
    CFukuroScope lock(obj, db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932("買い物")));
    ASSERT_EQ(obj.PutTip(db, FUKURO_MEMO, &memo), KIT_OK);
  }
  ASSERT_EQ(obj.NotePut(db, memo), KIT_OK);

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_Board, params), kHostOpenDone);
  QWidget* frame = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_Board) frame = w->Owner();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("情報ﾎﾞｰﾄﾞ - gathered"));
  auto* list = frame->findChild<QListWidget*>(QStringLiteral("board"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text(), QStringLiteral("買い物"));
  frame->close();
  QApplication::processEvents();
}

}  // namespace
