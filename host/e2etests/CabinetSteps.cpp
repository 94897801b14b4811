// The file cabinet: opened from the program's window; "another database";
// a system box opened from its menu into a file-box list; the refresh key;
// the window closed by its key.
#include "HostIds.h"
#include "ModuleSteps.h"
#include "SarnetCommands.h"
#include "SuiteRun.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>

namespace {

class CCabinetSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run() {
    QMainWindow* cabinet = OpenFromHost(WindowKind_Cabinet);
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->windowTitle(), QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽ - Korvastel"));
    ASSERT_TRUE(MenuEnabled(cabinet, SarnetCmd_OtherDatabase));
    NoOtherDatabase(cabinet, SarnetCmd_OtherDatabase);
    Menu(cabinet, SarnetCmd_OpenPlans + 6, "ﾌｧｲﾙﾎﾞｯｸｽを開く > 受信結果");
    if (QMainWindow* box = AwaitWindow(WindowKind_FileBoxList)) {
      EXPECT_TRUE(box->windowTitle().endsWith(QStringLiteral(" - Korvastel")));
      QPointer<QWidget> window = box;
      Keys(box, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
      EXPECT_TRUE(Closed(window));
    }
    Keys(cabinet, QKeySequence(Qt::Key_F5), "最新の情報に更新");
    QPointer<QWidget> window = cabinet;
    Keys(cabinet, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
    EXPECT_TRUE(Closed(window));
  }
};

}  // namespace

void RunCabinetSteps(CSuiteRun& run) { CCabinetSteps(run).Run(); }
