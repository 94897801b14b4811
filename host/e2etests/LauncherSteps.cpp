// The launcher: opened from the program's window, its four views chosen
// through its menu and each seen checked, its settings dialog opened and
// cancelled, and the window closed by its key.
#include "HostIds.h"
#include "ModuleSteps.h"
#include "MorvitIds.h"
#include "SuiteRun.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QPointer>

namespace {

class CLauncherSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run() {
    QMainWindow* launcher = OpenFromHost(WindowKind_Launcher);
    ASSERT_NE(launcher, nullptr);
    EXPECT_EQ(launcher->windowTitle(), QStringLiteral("アプリケーションリスト"));
    for (unsigned view : {kCmdLargeIcons, kCmdSmallIcons, kCmdList, kCmdDetails}) {
      Menu(launcher, view, "表示");
      bool enabled = false, checked = false;
      EXPECT_TRUE(userway::MenuItemState(launcher, view, &enabled, &checked));
      EXPECT_TRUE(checked) << view;
    }
    bool opened = false;
    m_run.WithModal([&] { Menu(launcher, kCmdSettings, "設定"); },
                    [&](QWidget* modal) {
                      opened = qobject_cast<QDialog*>(modal) != nullptr;
                      userway::PressKeys(modal, QKeySequence(Qt::Key_Escape));
                    });
    EXPECT_TRUE(opened);
    QPointer<QWidget> window = launcher;
    Keys(launcher, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
    EXPECT_TRUE(Closed(window));
  }
};

}  // namespace

void RunLauncherSteps(CSuiteRun& run) { CLauncherSteps(run).Run(); }
