// The address module as the host loads it by name: the host offers both
// windows, the list of a database shows its addresses, and the list's open
// command reaches the card through the host.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "PIMListCtrl.h"
#include "PimEdit.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowTitles.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractItemView>
#include <QListWidget>
#include <QTest>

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
  ASSERT_TRUE(host.CanOpen(WindowKind_AddressCard));
  {
    CHostMainWindow main(host, nullptr, db);
    const QList<int32_t> kinds = main.ListedKinds();
    EXPECT_TRUE(kinds.contains(WindowKind_AddressList));
    EXPECT_TRUE(kinds.contains(WindowKind_AddressCard));
    QStringList titles;
    for (auto* item : main.findChild<QListWidget*>()->findItems(QStringLiteral("*"), Qt::MatchWildcard))
      titles << item->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("アドレス帳"))) << titles.join(',').toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("アドレス"))) << titles.join(',').toStdString();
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
  EXPECT_EQ(list->size(), QSize(455, 386));
  auto* rows = list->findChild<CPIMListCtrl*>();
  ASSERT_NE(rows, nullptr);
  rows->FinishReading();
  ASSERT_EQ(rows->GetItemCount(), 1);
  EXPECT_EQ(Cp932ToUtf8(rows->GetData(0)->m_texts[2]), "阿部");

  // Enter on the row opens its card, by kind through the host.
  rows->SetCurSel(0);
  QTest::keyClick(rows->GetView(), Qt::Key_Return);
  QApplication::processEvents();
  QWidget* card = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_AddressCard) card = w->Owner();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->windowTitle(), QStringLiteral("アドレス - addresses"));
  auto* nameEdit = card->findChild<CPimEdit*>(QStringLiteral("name"));
  ASSERT_NE(nameEdit, nullptr);
  EXPECT_EQ(Cp932ToUtf8(nameEdit->GetWindowText()), "阿部");
  card->close();
  list->close();
  QApplication::processEvents();
}

}  // namespace
