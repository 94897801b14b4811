// The planning module as the host loads it by name: the planning window of
// a database shows its plans, and the kinds no window shows by itself
// (plan, plan list, milestone, detail plan) are answered as not opened
// instead of opening a second planning window.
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

namespace {

TEST(HostPlanning, OpensThePlanningWindowByNameAndNoWindowForPlanKinds) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "plans";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  std::vector<std::string> errors;
  host.SetErrorReporter([&errors](const std::string& e) { errors.push_back(e); });
  CWindowParams params;
  params.databaseId = db;
  ASSERT_EQ(host.OpenKind(WindowKind_Planning, params), kHostOpenDone);
  ASSERT_EQ(host.Windows().size(), 1u);
  QWidget* window = host.Windows().front()->Owner();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("時系列表示 - plans"));
  EXPECT_TRUE(errors.empty());

  for (int32_t kind : {17, 18, 19, 20}) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(host.OpenKind(kind, params), kHostOpenNotOpened);
  }
  EXPECT_EQ(host.Windows().size(), 1u);
  window->close();
  QApplication::processEvents();
}

}  // namespace
