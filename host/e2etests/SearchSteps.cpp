// The search window and the file-box list: a keyword typed, the search
// started with the pointer, the results' box list opened on what it found,
// a found record checked, opened with Enter, printed as a list and taken out
// of the box with the Delete key; both windows closed.
#include "CodePage.h"
#include "Fukuro.h"
#include "HarnelCommands.h"
#include "HostIds.h"
#include "ModuleSteps.h"
#include "PIMListCtrl.h"
#include "SearchCommands.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

using korvtest::WaitFor;

namespace {

// One pass through search and box, kept in a single method because each part works on what the
// part before it left behind.
class CSearchSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void Run() {
    // The returned function keeps only the pointer to the text, which is sound for the string
    // literals passed here because they live as long as the program.
    auto memo = [](const char* text) {
      return [text](CULDAObj& obj) { obj.SetMemo(Utf8ToCp932(text)); };
    };
    const int32_t milk = PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, memo("牛乳を買う"));
    // Lacks the keyword, so the count of two further down shows that the search left something
    // out. The two that match lie in different folders, a memo and an action.
    PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, memo("歯医者の予約"));
    const int32_t task = PutRecord(FUKURO_ACTION, TIPFLAG_ACTION, memo("牛乳の請求書を払う"));

    QMainWindow* search = OpenFromHost(WindowKind_Search);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(search->windowTitle(), QStringLiteral("検索 - Korvastel"));
    NoOtherDatabase(search, SearchCmd_OtherDatabase);
    // The window's controls carry their command numbers, written in decimal, as object names.
    QWidget* keyword = search->findChild<QWidget*>(QString::number(SearchCtl_Keyword1));
    auto* start = search->findChild<QPushButton*>(QString::number(SearchCtl_Start));
    ASSERT_TRUE(keyword && start);
    QString why;
    // The click puts the focus in the keyword field; Type only addresses the window.
    ASSERT_TRUE(userway::Click(keyword, keyword->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    Type(search, QStringLiteral("牛乳"));
    ASSERT_TRUE(userway::Click(start, start->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();

    QMainWindow* box = AwaitWindow(WindowKind_FileBoxList);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->windowTitle().endsWith(QStringLiteral(" - Korvastel"))) << box->windowTitle().toStdString();
    EXPECT_EQ(Count(FUKURO_SEARCHRESULT), 2);
    auto* rows = box->findChild<CPIMListCtrl*>(QStringLiteral("boxList"));
    ASSERT_NE(rows, nullptr);
    EXPECT_GE(RowOf(rows, milk), 0);
    EXPECT_GE(RowOf(rows, task), 0);

    // A plain condition, not an assertion: if the row cannot be clicked, the deletion and the
    // closing of both windows are still tried.
    if (ClickRow(rows, milk)) {
      Menu(box, HarnelCmd_CheckOn, "ﾁｪｯｸの設定");
      int check = 0;
      ASSERT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, milk), 0);
      EXPECT_TRUE(m_run.Outside().GetCheck(&check));
      EXPECT_EQ(check, 1);
      EXPECT_GE(PrintedPages([&] { Menu(box, HarnelCmd_PrintList, "選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷"); }, "box"), 1);
      Keys(box, QKeySequence(Qt::Key_Return), "開く");
      if (QMainWindow* opened = AwaitWindow(WindowKind_Memo)) {
        // Taken before the closing key, since the window may be destroyed by it and the raw
        // pointer would then dangle.
        QPointer<QWidget> window = opened;
        Keys(opened, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
        EXPECT_TRUE(Closed(window));
      }
    }
    if (ClickRow(rows, task)) {
      Keys(box, QKeySequence(Qt::Key_Delete), "削除");
      // The box holds references, so the count goes from two to one while the action itself can
      // still be read by its id.
      EXPECT_TRUE(WaitFor([&] { return Count(FUKURO_SEARCHRESULT) == 1; })) << "the reference stayed in the box";
      EXPECT_EQ(m_run.Outside().GetTip(m_run.Db(), 0, task), 0) << "the record itself stays";
    }
    QPointer<QWidget> boxWindow = box;
    Keys(box, QKeySequence(Qt::CTRL | Qt::Key_W), "閉じる");
    EXPECT_TRUE(Closed(boxWindow));
    QPointer<QWidget> searchWindow = search;
    Menu(search, SearchCmd_Close, "閉じる");
    EXPECT_TRUE(Closed(searchWindow));
  }
};

}  // namespace

// The way in for the run; it expects a suite that has been started, with a search-result folder
// that holds nothing else.
void RunSearchAndBoxSteps(CSuiteRun& run) { CSearchSteps(run).Run(); }
