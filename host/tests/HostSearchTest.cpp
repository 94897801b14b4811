// The search window as the host loads it by name: a search from it fills
// the result box and opens the file-box list on it through the host.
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

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

TEST(HostSearch, SearchOpensTheFileBoxListOnTheResults) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "searched";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t wanted = 0;
  for (const char* text : {"見積書を送る", "会議"}) {
    CFukuroScope lock(obj, db, FUKURO_MEMO, CFukuroScope::kLock);
    obj.SetTipID(0);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932(text)));
    int32_t id = 0;
    ASSERT_EQ(obj.PutTip(db, FUKURO_MEMO, &id), KIT_OK);
    if (wanted == 0) wanted = id;
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_Search, params), kHostOpenDone);
  QWidget* search = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_Search) search = w->Owner();
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->windowTitle(), QStringLiteral("検索 - searched"));

  auto* keyword = search->findChild<QWidget*>(QStringLiteral("3000"))->findChild<QLineEdit*>();
  ASSERT_NE(keyword, nullptr);
  keyword->setText(QStringLiteral("見積"));
  QTest::mouseClick(search->findChild<QPushButton*>(QStringLiteral("3016")), Qt::LeftButton);

  CSelectTips results;
  ASSERT_EQ(obj.GetTipList(db, FUKURO_SEARCHRESULT, results), KIT_OK);
  ASSERT_EQ(results.GetSize(), 1);
  EXPECT_EQ(results.GetAt(0), static_cast<uint32_t>(wanted));
  QWidget* list = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_FileBoxList) list = w->Owner();
  ASSERT_NE(list, nullptr);
  auto* rows = list->findChild<QTreeView*>();
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->model()->rowCount(), 1);
  list->close();
  search->close();
  QApplication::processEvents();
}

}  // namespace
