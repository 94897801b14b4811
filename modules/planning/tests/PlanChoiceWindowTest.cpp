// The plan selection of the planning window's 新規詳細ﾌﾟﾗﾝ over a plan folder
// of many plans, as a person meets it: the plans are read under the wait
// box, whose 中止 ends the command with nothing asked of the host, and a read
// that fails says so in words and shows no list that is not whole.
#include "HostIds.h"
#include "PIMListWaitBox.h"
#include "PlanerCommands.h"
#include "PlanerWindowFixture.h"
#include "Sql.h"
#include "ULDAEngine.h"
#include "UserWay.h"
#include "WhenModal.h"
#include "WorkSteps.h"

#include <gmock/gmock.h>

#include <QLabel>

#include <memory>

namespace planningtest {
namespace {

constexpr int kPlans = 20000;

class PlanChoiceWindow : public PlanerWindow {
 protected:
  void SetUp() override {
    PlanerWindow::SetUp();
    ASSERT_NO_FATAL_FAILURE(FillPlans(m_obj, m_db, kPlans, 2020, 1, 12));
    ASSERT_NE(Open(), nullptr);
    // A plan choice that shows is cancelled, and noted; the watch, which outlives the test when none shows,
    // leaves the choices of later tests alone.
    korvtest::WhenModal<CPlanPrintSelectDialog>([this, alive = m_alive](CPlanPrintSelectDialog* dialog) {
      if (!*alive) return;
      m_listed = dialog->List()->count();
      dialog->reject();
    });
  }
  void TearDown() override {
    *m_alive = false;
    SetWorkStepHook(nullptr);
    SetWorkBoxMoment(-1);
    SqlFaults::Clear();
    PlanerWindow::TearDown();
  }

  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
  int m_listed = -1;  // the lines of the plan choice that showed; -1: none showed
};

// 中止 (Esc) a quarter of the way through the plans ends the command: no choice shows, no record window is
// asked for, and the rest of the folder is not read (the read used to run inside the command with no box).
TEST_F(PlanChoiceWindow, TheReadOfThePlansShowsItsBoxAndItsStopEndsTheCommand) {
  SetWorkBoxMoment(0);
  const uint64_t before = CULDAEngine::MembersLooked();
  uint64_t stoppedAt = 0;
  QString shown;
  StopWaitBoxAfterLooked(kPlans / 4, &stoppedAt, &shown);
  const int asked = Calls(HostMethod_NewRecordWindow);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_NewDetailPlan, &why)) << why.toStdString();
  EXPECT_TRUE(shown.startsWith(QStringLiteral("プランを読み込んでいます。"))) << shown.toStdString();
  EXPECT_GT(stoppedAt, 0u);
  EXPECT_LT(CULDAEngine::MembersLooked() - before, static_cast<uint64_t>(kPlans) / 2);
  EXPECT_EQ(m_listed, -1);
  EXPECT_EQ(Calls(HostMethod_NewRecordWindow), asked);
  EXPECT_TRUE(m_boxes.empty());
}

// A read of the plans that fails half-way says so (box 785) and shows no choice: the plans read before the
// failure used to be listed as if they were all.
TEST_F(PlanChoiceWindow, AReadOfThePlansThatFailsSaysSoAndShowsNoChoice) {
  SetWorkBoxMoment(0);
  const uint64_t before = CULDAEngine::MembersLooked();
  bool armed = false;
  SetWorkStepHook([&](CPIMListWaitBox*) {
    if (armed || CULDAEngine::MembersLooked() - before < kPlans / 4) return;
    armed = true;
    SqlFaults::FailStatement(1);  // the read's next statement
  });
  const int asked = Calls(HostMethod_NewRecordWindow);
  QString why;
  EXPECT_TRUE(userway::ChooseMenuCommand(m_frame, PlanerCmd_NewDetailPlan, &why)) << why.toStdString();
  EXPECT_TRUE(armed);
  EXPECT_THAT(m_boxes, testing::ElementsAre("785"));
  EXPECT_EQ(m_listed, -1);
  EXPECT_EQ(Calls(HostMethod_NewRecordWindow), asked);
}

}  // namespace
}  // namespace planningtest
