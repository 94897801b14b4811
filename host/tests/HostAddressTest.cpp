// The address module as the host loads it by name: the host offers the
// address list, and the list of a database shows its addresses.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "PIMListCtrl.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowTitles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>

namespace {

TEST(HostAddress, OffersAndOpensTheAddressList) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "addresses";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  {
    CFukuroScope lock(obj, db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_ADDRESS));
    obj.SetName(Utf8ToCp932("阿部"));
    obj.SetNameYomi(Utf8ToCp932("あべ"));
    int32_t id = 0;
    ASSERT_EQ(obj.PutTip(db, FUKURO_ADDRESS, &id), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_TRUE(host.CanOpen(WindowKind_AddressList));
  {
    CHostMainWindow main(host, nullptr, db);
    const QList<int32_t> kinds = main.ListedKinds();
    EXPECT_TRUE(kinds.contains(WindowKind_AddressList));
    QStringList titles;
    for (auto* item : main.findChild<QListWidget*>()->findItems(QStringLiteral("*"), Qt::MatchWildcard))
      titles << item->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("アドレス帳"))) << titles.join(',').toStdString();
  }

  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_AddressList, params), kHostOpenDone);
  QWidget* list = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_AddressList) list = w->Owner();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->windowTitle(), QStringLiteral("アドレス帳 - addresses"));
  // A host size of 0 opens the list at its minimum.
  EXPECT_GE(list->width(), 455);
  EXPECT_GE(list->height(), 386);
  auto* rows = list->findChild<CPIMListCtrl*>();
  ASSERT_NE(rows, nullptr);
  rows->FinishReading();
  ASSERT_EQ(rows->GetItemCount(), 1);
  EXPECT_EQ(Cp932ToUtf8(rows->GetData(0)->m_texts[2]), "阿部");
  list->close();
  QApplication::processEvents();
}

}  // namespace
