// The file cabinet as the host loads it by name: its window opens on a
// database and shows that database's shelves.
#include "CodePage.h"
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "KitStatus.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Stores one shelf in a fresh database, opens the cabinet on it through the host, then checks the
// frame's title and looks up two child widgets by object name.
TEST(HostCabinet, OpensTheCabinetOfADatabaseByName) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "shelves";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  int32_t shelf = 0;
  ASSERT_EQ(obj.PutCab(db, Utf8ToCp932("書類棚"), &shelf), KIT_OK);

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_Cabinet, params), kHostOpenDone);
  QWidget* frame = nullptr;
  // OpenKind returns only a status, so the frame is found through the host's window list by kind;
  // it stays null, and the assertion stops the test, if no cabinet is listed.
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_Cabinet) frame = w->Owner();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽ - shelves"));
  EXPECT_NE(frame->findChild<QWidget*>(QStringLiteral("systemShelf")), nullptr);
  EXPECT_NE(frame->findChild<QWidget*>(QStringLiteral("row0")), nullptr);
  frame->close();
  QApplication::processEvents();
}

}  // namespace
