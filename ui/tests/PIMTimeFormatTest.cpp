#include "PIMTimeFormat.h"

#include "CodePage.h"
#include "PIMTime.h"
#include "QuenbyApp.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  int mode;
  const char* format;
  int hour, minute;
  const char* expected;
};

class PIMTimeFormatTable : public ::testing::TestWithParam<Case> {};

TEST_P(PIMTimeFormatTable, GivesTheTimeText) {
  const Case& c = GetParam();
  const CPIMTime t(1998, 5, 6, c.hour, c.minute, 42);
  EXPECT_EQ(PIMTimeFormat(c.format, t, c.mode), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PIMTimeFormatTable,
    ::testing::Values(Case{1, "%PIMTIME", 0, 0, "00:00"}, Case{1, "%#PIMTIME", 0, 0, " 0:00"},
                      Case{1, "%PIMTIME", 9, 5, "09:05"}, Case{1, "%#PIMTIME", 9, 5, " 9:05"},
                      Case{1, "%PIMTIME", 12, 30, "12:30"}, Case{1, "%#PIMTIME", 13, 15, "13:15"},
                      Case{1, "%PIMTIME", 23, 59, "23:59"},
                      // Each half of the day counts its hours from 0: midnight is AM 0, noon PM 0.
                      Case{2, "%PIMTIME", 0, 0, "AM00:00"}, Case{2, "%#PIMTIME", 0, 0, "AM 0:00"},
                      Case{2, "%PIMTIME", 0, 30, "AM00:30"}, Case{2, "%#PIMTIME", 0, 30, "AM 0:30"},
                      Case{2, "%PIMTIME", 12, 0, "PM00:00"}, Case{2, "%#PIMTIME", 12, 0, "PM 0:00"},
                      Case{2, "%#PIMTIME", 12, 30, "PM 0:30"}, Case{2, "%PIMTIME", 11, 59, "AM11:59"},
                      Case{1, "%PIMTIME", 0, 30, "00:30"}, Case{1, "%#PIMTIME", 12, 0, "12:00"},
                      Case{2, "%PIMTIME", 9, 5, "AM09:05"}, Case{2, "%#PIMTIME", 9, 5, "AM 9:05"},
                      Case{2, "%PIMTIME", 12, 30, "PM00:30"}, Case{2, "%PIMTIME", 13, 15, "PM01:15"},
                      Case{2, "%#PIMTIME", 13, 15, "PM 1:15"}, Case{2, "%#PIMTIME", 23, 59, "PM11:59"},
                      // any mode other than 2 is the 24-hour form
                      Case{0, "%PIMTIME", 13, 15, "13:15"},
                      // text around the keyword, and escaped percents that are no keyword
                      Case{1, "[%PIMTIME-%#PIMTIME]", 9, 5, "[09:05- 9:05]"},
                      Case{1, "100%% %PIMTIME", 9, 5, "100% 09:05"},
                      Case{1, "%%PIMTIME", 9, 5, "%PIMTIME"},
                      Case{1, "%PIMTIM", 9, 5, "%PIMTIM"}));

// The printed form, time then half of the day, and the hour a field shows:
// the same clock as the keyword's texts.
struct ClockCase {
  int mode;
  int hour, minute;
  const char* clock;
  int dialHour;
};

class PIMClockTable : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PIMClockTable, ReadsAsTheKeywordsClock) {
  const ClockCase& c = GetParam();
  const CPIMTime t(1998, 5, 6, c.hour, c.minute, 42);
  EXPECT_EQ(PIMClockText(t, c.mode), c.clock);
  EXPECT_EQ(PIMDialHour(c.hour, c.mode), c.dialHour);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PIMClockTable,
    ::testing::Values(ClockCase{2, 0, 0, "00:00(AM)", 0}, ClockCase{2, 0, 30, "00:30(AM)", 0},
                      ClockCase{2, 9, 5, "09:05(AM)", 9}, ClockCase{2, 11, 59, "11:59(AM)", 11},
                      ClockCase{2, 12, 0, "00:00(PM)", 0}, ClockCase{2, 12, 30, "00:30(PM)", 0},
                      ClockCase{2, 13, 15, "01:15(PM)", 1}, ClockCase{2, 23, 59, "11:59(PM)", 11},
                      ClockCase{1, 0, 0, "00:00", 0}, ClockCase{1, 0, 30, "00:30", 0},
                      ClockCase{1, 12, 0, "12:00", 12}, ClockCase{1, 12, 30, "12:30", 12},
                      ClockCase{1, 13, 15, "13:15", 13}));

TEST(PIMTimeFormat, HandsDateKeywordsToTheKitAndTakesTheApplicationsMode) {
  const CPIMTime t(1998, 5, 6, 13, 15, 0);
  // The date part is exactly what the kit makes of it.
  EXPECT_EQ(PIMTimeFormat("%PIMDATE %PIMTIME", t, 1), t.Format("%PIMDATE") + " 13:15");
  // A CP932 text around the keyword stays byte for byte.
  const std::string wave = Utf8ToCp932("　～　");
  EXPECT_EQ(PIMTimeFormat(("%PIMTIME" + wave + "%PIMTIME").c_str(), t, 1), "13:15" + wave + "13:15");

  CQuenbyApp* app = GetPartsApp();
  ASSERT_TRUE(app->SetTimeMode(2));
  EXPECT_EQ(PIMTimeFormat("%PIMTIME", t), "PM01:15");
  EXPECT_EQ(PIMClockText(t), "01:15(PM)");
  ASSERT_TRUE(app->SetTimeMode(1));
  EXPECT_EQ(PIMTimeFormat("%PIMTIME", t), "13:15");
  EXPECT_EQ(PIMClockText(t), "13:15");
}

}  // namespace
