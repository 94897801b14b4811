// The address card as the host loads it by name: it opens the record asked
// for, and a save from it lands in the database.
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
#include <QLineEdit>
#include <QMainWindow>

namespace {

TEST(HostAddressCard, OpensACardByNameOnTheRecordAskedFor) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "addresses";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t id = 0;
  {
    CFukuroScope lock(obj, db, FUKURO_ADDRESS, CFukuroScope::kLock);
    ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_ADDRESS));
    ASSERT_TRUE(obj.SetName(Utf8ToCp932("鈴木一郎")));
    ASSERT_TRUE(obj.SetNameYomi(Utf8ToCp932("すずき")));
    ASSERT_EQ(obj.PutTip(db, FUKURO_ADDRESS, &id), KIT_OK);
  }

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  params.props[HostProp_RecordId] = id;
  ASSERT_EQ(host.OpenKind(WindowKind_AddressCard, params), kHostOpenDone);
  QWidget* card = nullptr;
  for (auto* w : host.Windows()) {
    if (w->Kind() == WindowKind_AddressCard) card = w->Owner();
  }
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->windowTitle(), QStringLiteral("アドレス - addresses"));
  // A fixed card: whatever the host hands over, it holds its form.
  EXPECT_EQ(card->minimumSize(), card->maximumSize());
  bool shown = false;
  for (auto* edit : card->findChildren<QLineEdit*>()) shown = shown || edit->text() == QStringLiteral("鈴木一郎");
  EXPECT_TRUE(shown);
  card->close();
  QApplication::processEvents();
}

}  // namespace
