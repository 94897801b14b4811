// A new user's run of the suite, start to end, through the program's window
// and the modules' windows: each module adds its steps where its turn is.
// Run under the sanitizers too (make sanitize): what a long run of use
// corrupts shows at the latest when the suite closes.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "ModuleSteps.h"
#include "ScheduleSteps.h"
#include "SuiteRun.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

TEST(EndToEnd, ANewUsersRunClosesCleanly) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());

  // The schedule module.
  CScheduleSteps schedule(run);
  schedule.OpenList();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  const int32_t meeting = schedule.NewEntry(QDate(2030, 6, 3), "打合せ");
  const int32_t dentist = schedule.NewEntry(QDate(2030, 6, 5), "歯医者");
  const int32_t lunch = schedule.NewEntry(QDate(2030, 6, 6), "昼食会");
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  schedule.SetAlarm(meeting, CPIMTime(2030, 6, 3, 9, 20, 0));
  schedule.Repeat(dentist, QStringLiteral("2030/06/08"), 3);
  schedule.PrintList({meeting, dentist, lunch});
  schedule.Delete(lunch);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  schedule.ImportCsv(5000);
  ASSERT_FALSE(testing::Test::HasFatalFailure());

  // The program's settings, and what the windows make of them.
  run.SetTwelveHourMode(true);
  schedule.ShowsTwelveHourTimes(meeting);
  schedule.SecretLeavesTheList(dentist);

  run.Close();
}

// Each module's windows in a new user's suite of their own: a step list
// that fails leaves the others to run.
struct CModuleRun {
  const char* name;
  void (*steps)(CSuiteRun&);
};

void PrintTo(const CModuleRun& run, std::ostream* out) { *out << run.name; }

class EndToEndWindows : public testing::TestWithParam<CModuleRun> {};

TEST_P(EndToEndWindows, RunThroughTheirCommandsAndCloseCleanly) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  GetParam().steps(run);
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(Modules, EndToEndWindows,
                         testing::Values(CModuleRun{"Memo", RunMemoSteps}, CModuleRun{"Action", RunActionSteps},
                                         CModuleRun{"Address", RunAddressSteps},
                                         CModuleRun{"OneDay", RunOneDaySteps},
                                         CModuleRun{"Planning", RunPlanningSteps},
                                         CModuleRun{"Calendar", RunCalendarSteps},
                                         CModuleRun{"Documents", RunDocumentSteps},
                                         CModuleRun{"SearchAndFileBoxes", RunSearchAndBoxSteps},
                                         CModuleRun{"Cabinet", RunCabinetSteps},
                                         CModuleRun{"DuplicateCheck", RunDupCheckSteps},
                                         CModuleRun{"Board", RunBoardSteps},
                                         CModuleRun{"Launcher", RunLauncherSteps}),
                         [](const testing::TestParamInfo<CModuleRun>& info) { return std::string(info.param.name); });

}  // namespace
