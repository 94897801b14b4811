// The action module as the host loads it by name: the list opens on a
// database with its items, and an item opens in its own window from the list.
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
#include <QPlainTextEdit>

namespace {

// Takes the first match in the host's window list, so the result is unambiguous only while one
// window of that kind is open; null when there is none.
QWidget* WindowOfKind(CHost& host, int32_t kind) {
  for (auto* w : host.Windows())
    if (w->Kind() == kind) return w->Owner();
  return nullptr;
}

TEST(HostAction, OpensTheListAndAnItemByName) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "todo";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t item = 0;
  {
    // The inner block ends this lock's scope before the host opens windows on the same database.
    CFukuroScope lock(obj, db, FUKURO_ACTION, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_ACTION));
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932("請求書を送る")));
    ASSERT_TRUE(obj.SetPriority(1));
    ASSERT_EQ(obj.PutTip(db, FUKURO_ACTION, &item), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  // An error the host reports fails the test even where OpenKind still returns kHostOpenDone.
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_ActionList, params), kHostOpenDone);
  QWidget* list = WindowOfKind(host, WindowKind_ActionList);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->isVisible());
  EXPECT_EQ(list->windowTitle(), QStringLiteral("アクションリスト－todo"));

  // The item is opened through the host directly, not by a key or click in the list; the id PutTip
  // gave back picks the record.
  CWindowParams one;
  one.databaseId = db;
  one.props[HostProp_RecordId] = item;
  ASSERT_EQ(host.OpenKind(WindowKind_ActionItem, one), kHostOpenDone);
  QWidget* window = WindowOfKind(host, WindowKind_ActionItem);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("アクションアイテム－todo"));
  // Found by object name, so renaming the widget breaks this lookup.
  auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("memo"));
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ(memo->toPlainText(), QStringLiteral("請求書を送る"));
  window->close();
  list->close();
  // Runs events left queued by the closes while host and obj still exist.
  QApplication::processEvents();
}

}  // namespace
