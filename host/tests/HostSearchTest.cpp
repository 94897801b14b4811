// The search window and the file-box list together, as the host loads
// them by name: a search typed and started in the search window opens a
// file-box list on the search results, showing the matching record.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowTitles.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTableView>

namespace {

QWidget* WindowOfKind(CHost& host, int32_t kind) {
  for (auto* w : host.Windows())
    if (w->Kind() == kind && w->Owner() && w->Owner()->isVisible()) return w->Owner();
  return nullptr;
}

TEST(HostSearch, ASearchOpensTheFileBoxListOnItsResults) {
  EXPECT_EQ(WindowKindTitle(WindowKind_Search), QStringLiteral("検索"));
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "found";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t match = 0;
  for (const char* text : {"他\"社との会議", "社内の会議"}) {
    CFukuroScope lock(obj, db, FUKURO_MEMO, CFukuroScope::kLock);
    obj.SetTipID(0);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_MEMO));
    ASSERT_TRUE(obj.SetMemo(Utf8ToCp932(text)));
    int32_t id = 0;
    ASSERT_EQ(obj.PutTip(db, FUKURO_MEMO, &id), KIT_OK);
    if (!match) match = id;
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  {
    // The suite's window list offers the search, not a file-box list without its box.
    CHostMainWindow main(host, nullptr, db);
    EXPECT_TRUE(main.ListedKinds().contains(WindowKind_Search));
    EXPECT_FALSE(main.ListedKinds().contains(WindowKind_FileBoxList));
  }
  CWindowParams params;
  params.databaseId = db;
  params.props[HostProp_SearchKinds] = 63;
  ASSERT_EQ(host.OpenKind(WindowKind_Search, params), kHostOpenDone);
  QWidget* search = WindowOfKind(host, WindowKind_Search);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->windowTitle(), QStringLiteral("検索 - found"));
  // The first keyword's field (control 3000), typed as a person would.
  QWidget* field = search->findChild<QWidget*>(QStringLiteral("3000"));
  ASSERT_NE(field, nullptr);
  QWidget* editor = field->focusProxy() ? field->focusProxy() : field;
  editor->setFocus();
  for (const QChar c : QStringLiteral("他\"社")) QTest::sendKeyEvent(QTest::Click, editor, Qt::Key_unknown, QString(c), Qt::NoModifier);
  auto* start = search->findChild<QPushButton*>(QStringLiteral("3016"));
  ASSERT_NE(start, nullptr);
  QTest::mouseClick(start, Qt::LeftButton);
  ASSERT_TRUE(korvtest::WaitFor([&] { return WindowOfKind(host, WindowKind_FileBoxList) != nullptr; }));
  QWidget* list = WindowOfKind(host, WindowKind_FileBoxList);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("ファイルボックスリスト - found"));
  auto* rows = list->findChild<QTableView*>();
  ASSERT_NE(rows, nullptr);
  ASSERT_TRUE(korvtest::WaitFor([&] { return rows->model()->rowCount() == 1; }));
  CSelectTips results;
  ASSERT_EQ(obj.GetTipList(db, FUKURO_SEARCHRESULT, results), KIT_OK);
  ASSERT_EQ(results.GetSize(), 1);
  EXPECT_EQ(static_cast<int32_t>(results[0]), match);
  list->close();
  search->close();
  QApplication::processEvents();
}

}  // namespace
