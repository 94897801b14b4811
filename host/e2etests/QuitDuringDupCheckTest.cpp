// The suite closed from the program's window, as a person closes it (the
// window system's close), while the duplicate check searches, under the
// program's own loop: the search stops as its 中止 stops it, no notice and
// no result list come, the module goes, and the program's loop ends. The
// database holds what 中止 leaves (every card, the check's settings
// written at 実行), read from another connection.
#include "CodePage.h"
#include "DupCheckEngine.h"
#include "EachPass.h"
#include "Fukuro.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <string>
#include <vector>

namespace {

// Every card the same, so a search run to its end lists them all. The
// search gives a turn every 256 cards: the close comes at its first turn,
// with most of the book still to go.
constexpr int kCards = 256 * 8;

// A shown top-level window holding a label of that text.
QWidget* ShownWithLabel(const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (const QLabel* label : top->findChildren<QLabel*>())
      if (label->text() == text) return top;
  }
  return nullptr;
}

QWidget* ProgressShown() { return ShownWithLabel(QStringLiteral("重複チェック中！")); }

bool ResultListShown() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ"))) return true;
  return false;
}

// The module's frame never shows: the host's own count of its windows
// tells whether it is still open.
bool DupCheckOpen(CSuiteRun& run) {
  for (const CHostWindowControl* w : run.Host().Windows())
    if (w->Kind() == WindowKind_DupCheck && !w->Closed()) return true;
  return false;
}

QPushButton* Button(QWidget* in, const QString& text) {
  for (auto* b : in->findChildren<QPushButton*>())
    if (b->text() == text && b->isVisible()) return b;
  return nullptr;
}

class CQuitDuringDupCheckSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  void PutCards() {
    PutRecords(
        FUKURO_ADDRESS, kCards,
        [](CULDAObj& o, int) {
          return o.SetTipFlag(TIPFLAG_ADDRESS) && o.SetName(Utf8ToCp932("佐藤")) && o.SetNameYomi(Utf8ToCp932("さとう"));
        },
        &m_ids);
  }
  const std::vector<int32_t>& Ids() const { return m_ids; }

  struct CSeen {
    bool ended = false;        // the program's loop ended by itself
    bool answered = false;     // the conditions were answered (addresses only, 実行)
    bool closedInRun = false;  // the program's window went while the search ran
    int turnsAfterClose = 0;   // turns the search gave with its progress up after the close
  };

  // Under the program's loop: the duplicate check opened from the program's
  // window, its conditions answered with the pointer; at the search's first
  // turn the program's window closed from its title bar.
  CSeen QuitWhileChecking() {
    CSeen seen;
    bool closed = false;
    korvtest::CEachPass pass([&](int) {
      if (closed) {
        if (ProgressShown()) ++seen.turnsAfterClose;
        return;
      }
      if (!seen.answered) {
        Answer(&seen.answered);
        return;
      }
      if (!ProgressShown()) return;
      closed = true;
      QString why;
      EXPECT_TRUE(userway::CloseWindow(&m_run.MainWindow(), &why)) << why.toStdString();
      seen.closedInRun = !m_run.MainWindow().isVisible();
    });
    seen.ended = RunProgramUntilItEnds([this] { ClickOpenInHost(WindowKind_DupCheck); }, 120000);
    pass.Stop();
    return seen;
  }

 private:
  // The condition dialog, once up: only the address book checked, then 実行.
  static void Answer(bool* answered) {
    QWidget* dialog = QApplication::activeModalWidget();
    QPushButton* run = dialog ? Button(dialog, QStringLiteral("実行")) : nullptr;
    if (!run) return;
    QString why;
    for (auto* box : dialog->findChildren<QCheckBox*>()) {
      const bool wanted = box->text() == QStringLiteral("ｱﾄﾞﾚｽ帳");
      if (box->isChecked() != wanted) {
        EXPECT_TRUE(userway::Click(box, QPoint(6, box->height() / 2), Qt::LeftButton, {}, &why)) << why.toStdString();
      }
    }
    *answered = userway::Click(run, run->rect().center(), Qt::LeftButton, {}, &why);
    EXPECT_TRUE(*answered) << why.toStdString();
  }

  std::vector<int32_t> m_ids;
};

TEST(QuitDuringDupCheck, TheSearchStopsAsStopDoesAndTheProgramEnds) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CQuitDuringDupCheckSteps steps(run);
  steps.PutCards();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const size_t boxes = run.boxes.size();

  const CQuitDuringDupCheckSteps::CSeen seen = steps.QuitWhileChecking();
  EXPECT_TRUE(seen.ended) << "the program went on running after its window closed";
  EXPECT_TRUE(seen.answered) << "the conditions were not answered";
  EXPECT_TRUE(seen.closedInRun) << "the program's window was not closed during the search";
  // The search ends at its next ask after the close: at most that one turn
  // comes with its progress up, where a search run on gives one every 256
  // cards.
  EXPECT_LE(seen.turnsAfterClose, 1) << "the search went on after the close";
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
  EXPECT_FALSE(ResultListShown()) << "a result list opened as the suite went";
  EXPECT_EQ(ProgressShown(), nullptr) << "「重複チェック中！」 stayed";
  EXPECT_FALSE(DupCheckOpen(run)) << "the duplicate check stayed open";
  // What 中止 leaves: every card, and the settings written at 実行.
  EXPECT_EQ(run.Count(FUKURO_ADDRESS), kCards);
  std::string fields;
  run.Outside().EstFileReadStr(run.Db(), kDupSection, "Address", "error", fields);
  EXPECT_EQ(fields, "NAME:OFCE:SCTN:PSTN:ZIP2:ADR2:CRMK:ZIPC:ADR1:BRTH:RMRK:MARK:SCRT");
  run.Close();
}

}  // namespace
