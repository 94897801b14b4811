// A window asked to close while one of its own message boxes is up (the
// program closing, which asks every window): the box stays up and
// answerable, the window waits for it, and goes once the person has
// answered it. Every module window that shows a box of its own from its
// menus, each in a new user's suite (one database, so "another database"
// tells the person so in a box).
#include "CloseDuringBox.h"
#include "Host.h"
#include "HostIds.h"
#include "SuiteRun.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QPointer>

namespace {

// The command of the frame's menu item whose text begins with text; 0 when none.
UINT CommandOfMenuText(QMainWindow* frame, const QString& text) {
  for (QAction* action : frame->findChildren<QAction*>())
    if (action->text().startsWith(text) && action->data().toUInt() != 0) return action->data().toUInt();
  return 0;
}

class CCloseDuringBoxSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run(int32_t kind) {
    QMainWindow* opened = OpenFromHost(kind);
    ASSERT_NE(opened, nullptr);
    QPointer<QMainWindow> frame = opened;
    const UINT other = CommandOfMenuText(frame, QStringLiteral("他のﾃﾞｰﾀﾍﾞｰｽを開く"));
    ASSERT_NE(other, 0u) << "no 'another database' in the window's menus";

    EXPECT_TRUE(userway::WaitedForTheBox(
        userway::CloseDuringBox(frame, other, [this] { m_run.Host().QueryCloseAll(); })));
  }
};

struct CBoxWindow {
  const char* name;
  int32_t kind;
};

void PrintTo(const CBoxWindow& w, std::ostream* out) { *out << w.name; }

class CloseDuringBox : public testing::TestWithParam<CBoxWindow> {};

TEST_P(CloseDuringBox, TheWindowWaitsForItsBoxThenCloses) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CCloseDuringBoxSteps(run).Run(GetParam().kind);
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CloseDuringBox,
    testing::Values(CBoxWindow{"ScheduleList", WindowKind_ScheduleList}, CBoxWindow{"ActionList", WindowKind_ActionList},
                    CBoxWindow{"MemoList", WindowKind_MemoList}, CBoxWindow{"AddressList", WindowKind_AddressList},
                    CBoxWindow{"OneDay", WindowKind_OneDay}, CBoxWindow{"Planning", WindowKind_Planning},
                    CBoxWindow{"Calendar", WindowKind_Calendar}, CBoxWindow{"Documents", WindowKind_DocumentList},
                    CBoxWindow{"Search", WindowKind_Search}, CBoxWindow{"Cabinet", WindowKind_Cabinet},
                    CBoxWindow{"Board", WindowKind_Board}),
    [](const testing::TestParamInfo<CBoxWindow>& info) { return std::string(info.param.name); });

}  // namespace
