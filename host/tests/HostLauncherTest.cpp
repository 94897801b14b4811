// The launcher as the host opens it: the real module loaded by name shows
// the list kept in the data folder and writes it back when it closes.
#include "Host.h"
#include "HostIds.h"
#include "HostWindowControl.h"
#include "TestEnv.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QTreeView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

TEST(HostLauncher, OpensTheApplicationListByNameAndKeepsItsList) {
  // The desktop's own programs stay out of the test.
  setenv("XDG_DATA_HOME", (korvtest::TestDir() + "/none").c_str(), 1);
  setenv("XDG_DATA_DIRS", (korvtest::TestDir() + "/none").c_str(), 1);
  const std::string program = korvtest::TestDir() + "/tool";
  std::ofstream(program) << "#!/bin/sh\n";
  ::chmod(program.c_str(), 0755);
  const std::string list = korvtest::DataDir() + "/APPDATA.DAT";
  const std::string bytes = "VELTO Korvastel AppList Ver2.0\r\n\"tool\",\"" + program + "\",\"\",\"\",\"0\",\"0\"";
  std::ofstream(list, std::ios::binary) << bytes;

  CHost host(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  host.SetErrorReporter([](const std::string& e) { ADD_FAILURE() << e; });
  ASSERT_EQ(host.OpenKind(WindowKind_Launcher, {}), kHostOpenDone);
  CHostWindowControl* control = nullptr;
  for (auto* w : host.Windows())
    if (w->Kind() == WindowKind_Launcher) control = w;
  ASSERT_NE(control, nullptr);
  QWidget* frame = control->Owner();
  ASSERT_NE(frame, nullptr);
  EXPECT_TRUE(frame->isVisible());
  EXPECT_EQ(frame->windowTitle(), QStringLiteral("アプリケーションリスト"));
  auto* rows = frame->findChild<QTreeView*>(QStringLiteral("details"));
  ASSERT_NE(rows, nullptr);
  ASSERT_EQ(rows->model()->rowCount(), 1);
  EXPECT_EQ(rows->model()->index(0, 0).data().toString(), QStringLiteral("tool"));

  frame->close();
  EXPECT_TRUE(korvtest::WaitFor([control] { return control->Closed(); }));
  std::ifstream in(list, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), bytes);
  unsetenv("XDG_DATA_HOME");
  unsetenv("XDG_DATA_DIRS");
}

}  // namespace
