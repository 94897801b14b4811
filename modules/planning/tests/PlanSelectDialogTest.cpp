// The plan selection as a person uses it: OK without a line does nothing,
// a plan deleted after the list was filled cannot be chosen, and a plan
// that is still there ends the dialog with its id and its own folder.
#include "PlanPrintSelectDialog.h"
#include "PlanningTestDb.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

namespace planningtest {
namespace {

class PlanSelectDialog : public PlanningDb {};

TEST_F(PlanSelectDialog, OkNeedsALineAndAPlanThatIsStillThere) {
  int32_t f1 = 0, f2 = 0;
  const int32_t gone = PutPlan(D(2026, 5, 1), D(2026, 5, 9), 0, &f1);
  const int32_t kept = PutPlan(D(2026, 6, 1), D(2026, 6, 9), 1, &f2);
  CPlanPrintSelectDialog dialog;
  QString title;
  std::vector<bool> openAfter;
  QTimer::singleShot(0, [&] {
    title = dialog.windowTitle();
    dialog.accept();  // no line selected
    openAfter.push_back(dialog.isVisible());
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_db, FUKURO_PLAN, CSelectTips{static_cast<uint32_t>(gone)}), KIT_OK);
    dialog.List()->setCurrentRow(0);  // the plan deleted meanwhile
    dialog.accept();
    openAfter.push_back(dialog.isVisible());
    dialog.List()->setCurrentRow(1);
    dialog.accept();
  });
  int32_t chosen = 0;
  EXPECT_EQ(dialog.Select(m_db, &m_obj, nullptr, 2, &chosen, CPlanPrintSelectDialog::kPrint, 0), 1);
  EXPECT_EQ(title, QStringLiteral("プラン印刷選択"));
  EXPECT_EQ(openAfter, (std::vector<bool>{true, true}));
  EXPECT_EQ(chosen, kept);
  EXPECT_EQ(dialog.ChosenFolder(), f2);
}

TEST_F(PlanSelectDialog, CancelEndsWithTwo) {
  int32_t folder = 0;
  PutPlan(D(2026, 5, 1), D(2026, 5, 9), 0, &folder);
  CPlanPrintSelectDialog dialog;
  QTimer::singleShot(0, [&] { dialog.reject(); });
  int32_t chosen = 0;
  EXPECT_EQ(dialog.Select(m_db, &m_obj, nullptr, 2, &chosen, CPlanPrintSelectDialog::kCreate, 0), 2);
  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("プラン表示設定"));
  EXPECT_EQ(chosen, 0);
}

}  // namespace
}  // namespace planningtest
