// The memo module as the host loads it by name: the memo list of a
// database shows its memos, and the memo window opens the one asked for.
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
#include <QTreeView>

namespace {

TEST(HostMemo, OpensTheMemoListAndAMemoByName) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "memos";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t memo = 0;
  {
    // The inner block ends the lock's life before the host opens windows on the same database.
    CFukuroScope lock(obj, db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932("買い物")));
    // PutTip stores what the setters put into obj and hands back the new record's id in memo,
    // which later picks the memo to open.
    ASSERT_EQ(obj.PutTip(db, FUKURO_MEMO, &memo), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_MemoList, params), kHostOpenDone);
  // The list opens without a record id. The same parameters, with the id added, then open the memo
  // window on the same database.
  params.props[HostProp_RecordId] = memo;
  ASSERT_EQ(host.OpenKind(WindowKind_Memo, params), kHostOpenDone);
  QWidget* list = nullptr;
  QWidget* window = nullptr;
  for (auto* w : host.Windows()) {
    if (w->Kind() == WindowKind_MemoList) list = w->Owner();
    if (w->Kind() == WindowKind_Memo) window = w->Owner();
  }
  ASSERT_TRUE(list && window);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("メモリスト－memos"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("メモ - memos"));
  auto* body = window->findChild<QPlainTextEdit*>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->toPlainText(), QStringLiteral("買い物"));
  window->close();
  list->close();
  // Runs what the two closes have queued while the host and obj still exist.
  QApplication::processEvents();
}

}  // namespace
