// The file-box list as the host loads it by name: it opens on the box it is
// given, shows that box's records, and is not offered on its own.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowTitles.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>

namespace {

// Builds a small database through one CULDAObj, files two memos in a new box, then has a CHost
// open the list on that box and checks what its widgets show. The database id and the box id are
// all that pass from the first half to the second, through CWindowParams.
TEST(HostFileBoxList, OpensOnTheBoxItIsGivenAndIsNotListedAlone) {
  EXPECT_FALSE(IsListedKind(WindowKind_FileBoxList));
  EXPECT_TRUE(IsListedKind(WindowKind_Search));
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "boxes";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  CSelectTips ids;
  for (const char* text : {"一", "二"}) {
    CFukuroScope lock(obj, db, FUKURO_MEMO, CFukuroScope::kLock);
    // The same obj serves both memos, so the id is set back to 0 before each put; PutTip hands
    // back the id that goes into ids.
    obj.SetTipID(0);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932(text)));
    int32_t id = 0;
    ASSERT_EQ(obj.PutTip(db, FUKURO_MEMO, &id), KIT_OK);
    ids.Add(static_cast<uint32_t>(id));
  }
  int32_t box = 0;
  ASSERT_EQ(obj.FukuroCreate(db, &box, Utf8ToCp932("資料"), 0), KIT_OK);
  {
    // The braces end this lock before the host opens its window on the same box.
    CFukuroScope lock(obj, db, box, CFukuroScope::kLock);
    ASSERT_EQ(obj.PutTipToFukuro(db, box, ids), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  // An error reported by the host fails the test even if OpenKind answers kHostOpenDone.
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  params.props[HostProp_RecordId] = box;
  ASSERT_EQ(host.OpenKind(WindowKind_FileBoxList, params), kHostOpenDone);
  QWidget* list = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_FileBoxList) list = w->Owner();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("ファイルボックスリスト - boxes"));
  auto* boxName = list->findChild<QLineEdit*>(QStringLiteral("boxName"));
  ASSERT_NE(boxName, nullptr);
  EXPECT_EQ(boxName->text(), QStringLiteral("資料"));
  auto* rows = list->findChild<QTableView*>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->model()->rowCount(), 2);
  list->close();
  // Handles events still pending after the close while host and obj both exist; host is destroyed
  // first, being declared later.
  QApplication::processEvents();
}

}  // namespace
