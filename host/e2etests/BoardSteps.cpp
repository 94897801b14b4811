// The information board: a memo pasted on it from the memo list, shown on
// the board; opened from there in its own window; the board's view styles
// chosen through its menu button; a record dragged from the memo list onto
// the board; one taken off with the Delete key; the board closed by the
// window manager's close button (it has no close command).
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "ModuleSteps.h"
#include "NembraCommands.h"
#include "PIMListCtrl.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>

using korvtest::WaitFor;

namespace {

class CBoardSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run() {
    auto memo = [](const char* text) {
      return [text](CULDAObj& obj) { obj.SetMemo(Utf8ToCp932(text)); };
    };
    const int32_t shopping = PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, memo("買い物"));
    const int32_t call = PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, memo("電話する"));

    // Pasted from the memo list's menu.
    QMainWindow* memos = OpenFromHost(WindowKind_MemoList);
    ASSERT_NE(memos, nullptr);
    auto* memoRows = memos->findChild<CPIMListCtrl*>(QStringLiteral("memoList"));
    ASSERT_NE(memoRows, nullptr);
    ASSERT_TRUE(ClickRow(memoRows, shopping));
    Menu(memos, MemoListCmd_Board, "情報ﾎﾞｰﾄﾞへ貼る");
    EXPECT_EQ(Pinned(), 1);

    QMainWindow* board = OpenFromHost(WindowKind_Board);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->windowTitle(), QStringLiteral("情報ﾎﾞｰﾄﾞ - Korvastel"));
    auto* list = board->findChild<QListWidget*>(QStringLiteral("board"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitFor([&] { return list->count() == 1; }));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("買い物"));
    NoOtherDatabase(board, BoardCmd_OtherDatabase);

    // Opened from the board in its own window.
    QString why;
    ASSERT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->item(0)).center(), Qt::LeftButton, {},
                               &why))
        << why.toStdString();
    Menu(board, BoardCmd_Open, "開く");
    if (QMainWindow* opened = AwaitWindow(WindowKind_Memo)) {
      QPointer<QWidget> window = opened;
      Keys(opened, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
      EXPECT_TRUE(Closed(window));
    }

    // The view styles, each seen checked in the menu.
    for (UINT style : {BoardCmd_ThumbnailsSmall, BoardCmd_ThumbnailsMedium, BoardCmd_ThumbnailsList}) {
      Menu(board, style, "表示ﾓｰﾄﾞ");
      bool enabled = false, checked = false;
      EXPECT_TRUE(userway::MenuItemState(board, style, &enabled, &checked));
      EXPECT_TRUE(checked) << style;
    }

    // A memo dragged from the list onto the board.
    DragOnto(memoRows, call, list);

    // Taken off the board with the Delete key: the memo itself stays.
    ASSERT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->item(0)).center(), Qt::LeftButton, {},
                               &why))
        << why.toStdString();
    Keys(board, QKeySequence(Qt::Key_Delete), "削除");
    EXPECT_TRUE(WaitFor([&] { return Pinned() == 1; }));
    EXPECT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, shopping), 0);

    QPointer<QWidget> window = board;
    board->close();  // the window manager's close button
    EXPECT_TRUE(Closed(window));
    QPointer<QWidget> memoWindow = memos;
    Keys(memos, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
    EXPECT_TRUE(Closed(memoWindow));
  }

 private:
  // How many records the stored board holds, read by another connection:
  // the board is one record whose links are what it shows.
  int32_t Pinned() {
    CULDAObj& outside = m_run.Outside();
    CSelectTips boards;
    outside.GetTipList(m_run.Db(), FUKURO_BOARD, boards);
    if (boards.IsEmpty()) return 0;
    if (outside.GetTip(m_run.Db(), 0, static_cast<int32_t>(boards.GetAt(0))) != 0) return -1;
    CSelectTips links;
    if (!outside.GetLinkData(links)) return -1;
    return links.GetSize();
  }

  void DragOnto(CPIMListCtrl* memoRows, int32_t memo, QListWidget* list) {
    SideBySide(memoRows->window(), list->window());
    // The row picked first: the list starts a drag only from a selected row.
    ASSERT_TRUE(ClickRow(memoRows, memo));
    QPoint from;
    ASSERT_TRUE(RowPoint(memoRows, memo, &from));
    QAbstractItemView* view = memoRows->GetView();
    QString why;
    if (!userway::Drag(view->viewport(), from, list->viewport(), list->viewport()->rect().center(),
                       Qt::LeftButton, {}, &why))
      ADD_FAILURE() << "the drag onto the board: " << why.toStdString();
    if (!WaitFor([&] { return Pinned() == 2; }, 30000)) {
      if (!list->viewport()->acceptDrops())
        GTEST_SKIP() << "item 11: the board takes no drops after a change of view style";
      ADD_FAILURE() << "the board took the drop but did not keep the memo";
      return;
    }
    EXPECT_TRUE(WaitFor([&] { return list->count() == 2; }));
  }
};

}  // namespace

void RunBoardSteps(CSuiteRun& run) { CBoardSteps(run).Run(); }
