// The suite closed from the program's window, as a person closes it (the
// window system's close), while a search runs, under the program's own
// loop: the search stops as its 中止 stops it, the hits it had read stay in
// the result box (read from another connection), no list opens, the search
// window goes, and the program's loop ends.
#include "CodePage.h"
#include "EachPass.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "SearchCommands.h"
#include "SearchRun.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>

#include <string>

namespace {

// Three parts of hits: the result box gets its first part while the run
// goes, and the run has more to read when the close comes.
constexpr int kMemos = 3 * kSearchStorePart;

// The search's progress dialog, while it is shown.
QWidget* ProgressShown() {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* text = top->findChild<QLabel*>(QString::number(SearchCtl_ProgressText));
    if (top->isVisible() && text) return top;
  }
  return nullptr;
}

class CQuitDuringSearchSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void PutMemos() {
    PutRecords(FUKURO_MEMO, kMemos, [](CULDAObj& o, int i) {
      return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo(Utf8ToCp932("牛乳 " + std::to_string(i)));
    });
  }

  QMainWindow* OpenSearch() {
    QMainWindow* search = OpenFromHost(WindowKind_Search);
    if (!search) return nullptr;
    QWidget* keyword = search->findChild<QWidget*>(QString::number(SearchCtl_Keyword1));
    EXPECT_NE(keyword, nullptr);
    if (!keyword) return nullptr;
    QString why;
    EXPECT_TRUE(userway::Click(keyword, keyword->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    Type(search, QStringLiteral("牛乳"));
    return search;
  }

  struct CSeen {
    bool ended = false;          // the program's loop ended by itself
    bool closedInRun = false;    // the program's window went while the search ran
    int32_t storedAtClose = -1;  // the result box then, read from outside
  };

  // Under the program's loop: 検索開始 pressed with the pointer; once the
  // result box holds hits while the progress dialog is up, the program's
  // window closed from its title bar.
  CSeen QuitWhileSearching(QMainWindow* search) {
    CSeen seen;
    auto* start = search->findChild<QPushButton*>(QString::number(SearchCtl_Start));
    EXPECT_NE(start, nullptr);
    if (!start) return seen;
    // The run gives a turn before each part of hits it stores; the second
    // part's turn comes after the first part has landed.
    korvtest::CEachPass pass([&](int) {
      if (seen.storedAtClose >= 0 || !ProgressShown()) return;
      const int32_t stored = Count(FUKURO_SEARCHRESULT);
      if (stored <= 0) return;
      seen.storedAtClose = stored;
      QString why;
      EXPECT_TRUE(userway::CloseWindow(&m_run.MainWindow(), &why)) << why.toStdString();
      seen.closedInRun = !m_run.MainWindow().isVisible();
    });
    seen.ended = RunProgramUntilItEnds(
        [start] {
          QString why;
          EXPECT_TRUE(userway::Click(start, start->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
        },
        120000);
    pass.Stop();
    return seen;
  }

  bool ListOpened() const { return Window(WindowKind_FileBoxList) != nullptr; }
};

TEST(QuitDuringSearch, TheSearchStopsKeepsItsHitsAndTheProgramEnds) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CQuitDuringSearchSteps steps(run);
  steps.PutMemos();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  QPointer<QMainWindow> search = steps.OpenSearch();
  ASSERT_NE(search, nullptr);

  const CQuitDuringSearchSteps::CSeen seen = steps.QuitWhileSearching(search);
  EXPECT_TRUE(seen.ended) << "the program went on running after its window closed";
  EXPECT_TRUE(seen.closedInRun) << "the program's window was not closed during the search";
  EXPECT_GT(seen.storedAtClose, 0);
  // Stopped at the quit: what it had read is kept, not the whole folder's.
  const int32_t stored = run.Count(FUKURO_SEARCHRESULT);
  EXPECT_GE(stored, seen.storedAtClose);
  EXPECT_LT(stored, kMemos) << "the search ran to its end";
  EXPECT_FALSE(steps.ListOpened()) << "the result list opened as the suite went";
  EXPECT_TRUE(search.isNull() || !search->isVisible());
  EXPECT_EQ(ProgressShown(), nullptr) << "「検索中です」 stayed";
  run.Close();
}

}  // namespace
