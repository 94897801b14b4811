// The suite closed from the program's window, as a person closes it (the
// window system's close, which Qt drops for a window a modal box blocks),
// while a memo list runs long work behind its box, under the program's own
// loop: an opening of many windows (開く on 25 memos, はい) and a detail print
// of many pages. The close is heard, not dropped: the work ends at its next
// step as on 中止, the list closes after it, and the program ends; no box
// comes, and the print leaves no file.
#include "CodePage.h"
#include "Fukuro.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "MemoCommands.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "PrintProgress.h"
#include "SuiteRun.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WindowSteps.h"
#include "WindowsInTurn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPointer>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kMemos = 25;

class CQuitDuringWorkSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;
  using CWindowSteps::RunProgramUntilItEnds;

  // The memo list on kMemos memos, every row selected.
  QPointer<QMainWindow> ListWithAllSelected() {
    std::vector<int32_t> ids;
    PutRecords(FUKURO_MEMO, kMemos, [](CULDAObj& obj, int i) {
      return obj.SetTipFlag(TIPFLAG_MEMO) && obj.SetMemo(Utf8ToCp932("記録" + std::to_string(i)));
    }, &ids);
    QMainWindow* list = OpenFromHost(WindowKind_MemoList);
    if (!list) return nullptr;
    CPIMListCtrl* rows = RowsIn(list, "memoList");
    if (!rows || !ClickRow(rows, ids.front())) return nullptr;
    if (!Keys(list, QKeySequence(Qt::CTRL | Qt::Key_A), "すべて選択")) return nullptr;
    return list;
  }
  bool Open(QMainWindow* list) { return Menu(list, MemoListCmd_Open, "開く"); }
  int PrintDetail(QMainWindow* list) {
    return PrintedPages([&] { Menu(list, MemoListCmd_PrintDetail, "詳細印刷"); }, "quit-during-print");
  }

  // The program's window closed from its title bar; false (with why) when
  // the close did not reach it.
  bool CloseProgram(QString* why) { return userway::CloseWindow(&m_run.MainWindow(), why); }

  bool MemoListOpen() const {
    for (const CHostWindowControl* w : m_run.Host().Windows())
      if (w->Kind() == WindowKind_MemoList && !w->Closed()) return true;
    return false;
  }
};

// The suite run, its memo list with every row selected, and the boxes
// shown so far.
class QuitDuringLongWork : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(run.Start());
    list = steps.ListWithAllSelected();
    ASSERT_NE(list, nullptr);
    boxes = run.boxes.size();
  }
  void TearDown() override { run.Close(); }

  CSuiteRun run{CPIMTime(2030, 6, 3, 8, 0, 0)};
  CQuitDuringWorkSteps steps{run};
  QPointer<QMainWindow> list;
  size_t boxes = 0;
};

TEST_F(QuitDuringLongWork, AnOpeningOfManyWindowsEndsAtItsNextTurnAndTheProgramEnds) {
  // The opening is held after two windows; the close comes then.
  int stepsRun = 0, stepsAfterClose = 0;
  bool closed = false, heard = false;
  QString why;
  SetWindowsInTurnGate([&] {
    if (stepsRun >= 2 && !closed) return false;
    ++stepsRun;
    if (closed) ++stepsAfterClose;
    return true;
  });
  korvtest::WhenModal<CPIMListWaitBox>([&](CPIMListWaitBox*) {
    EXPECT_TRUE(korvtest::WaitFor([&] { return stepsRun == 2; }));
    closed = true;
    heard = steps.CloseProgram(&why);
  });
  const bool ended = CQuitDuringWorkSteps::RunProgramUntilItEnds([&] { steps.Open(list); }, 120000);
  SetWindowsInTurnGate(nullptr);

  EXPECT_TRUE(heard) << why.toStdString();
  EXPECT_TRUE(ended) << "the program went on running after its window closed";
  EXPECT_EQ(stepsRun, 2);
  EXPECT_EQ(stepsAfterClose, 0) << "windows went on opening after the close";
  EXPECT_FALSE(steps.MemoListOpen()) << "the memo list stayed open";
  // The question, and nothing after it.
  EXPECT_EQ(run.BoxesSince(boxes),
            std::vector<std::string>{std::to_string(kMemos) + "個のウィンドウを開きます。\nよろしいですか？"});
}

TEST_F(QuitDuringLongWork, APrintEndsAtItsNextStepLeavesNoFileAndTheProgramEnds) {
  bool heard = false;
  int pagesAfterClose = -1;
  QString why;
  SetPrintBoxMoment(0);
  SetPrintProgressHook([&](int page) {
    if (pagesAfterClose >= 0) {
      ++pagesAfterClose;
      return;
    }
    if (page != 4) return;
    pagesAfterClose = 0;
    heard = steps.CloseProgram(&why);
  });
  int pages = 0;
  const bool ended = CQuitDuringWorkSteps::RunProgramUntilItEnds([&] { pages = steps.PrintDetail(list); }, 120000);
  SetPrintProgressHook(nullptr);
  SetPrintBoxMoment(-1);

  EXPECT_TRUE(heard) << why.toStdString();
  EXPECT_TRUE(ended) << "the program went on running after its window closed";
  EXPECT_EQ(pagesAfterClose, 0) << "the print went on after the close";
  EXPECT_EQ(pages, -1) << "a part of the print was left as a file";
  EXPECT_FALSE(steps.MemoListOpen()) << "the memo list stayed open";
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
}

}  // namespace
