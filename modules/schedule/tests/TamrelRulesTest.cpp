// The schedule module's plain decisions, as tables.
#include "CodePage.h"
#include "TamrelEntryRules.h"
#include "TamrelRules.h"
#include "TipFlag.h"

#include <gtest/gtest.h>

namespace {

// Checks the schedule module's rule functions by calling them directly with literal inputs, with
// no window or database involved. Most tests run a local table of rows through one function and
// compare the answers, tracing the row so that a failure names its case. The rest build inputs
// with small lambdas and change them step by step, so the order of statements there is part of the
// test. Literals here are UTF-8 while the filter texts are CP932, hence the conversions around
// them. The box numbers and kinds compared here turn up again in the window tests.
CPIMTime At(int y, int mo, int d, int h = 0, int mi = 0) { return CPIMTime(y, mo, d, h, mi, 0); }

TEST(TamrelRules, FilterTextsKeepTheirSwappedOrder) {
  // The row filter's three texts are read out by number first and then turned back into numbers,
  // so both directions have to agree on one order.
  EXPECT_EQ(Cp932ToUtf8(FilterText(0)), "未チェック");
  EXPECT_EQ(Cp932ToUtf8(FilterText(1)), "チェック済み");
  EXPECT_EQ(Cp932ToUtf8(FilterText(2)), "すべて");
  EXPECT_EQ(FilterFromText(Utf8ToCp932("未チェック")), 0);
  EXPECT_EQ(FilterFromText(Utf8ToCp932("チェック済み")), 1);
  EXPECT_EQ(FilterFromText(Utf8ToCp932("すべて")), 2);
  EXPECT_EQ(FilterFromText(""), -1);
  // One character short of the text for 1, so a match has to cover the whole text and a prefix is
  // refused with -1.
  EXPECT_EQ(FilterFromText(Utf8ToCp932("チェック済")), -1);
  // Filter 0 lists checked entries, 1 unchecked ones.
  EXPECT_TRUE(FilterTakes(0, 1));
  EXPECT_FALSE(FilterTakes(0, 0));
  EXPECT_TRUE(FilterTakes(1, 0));
  EXPECT_FALSE(FilterTakes(1, 1));
  EXPECT_TRUE(FilterTakes(2, 0));
}

TEST(TamrelRules, RowTexts) {
  // Mode 1 shows the bare date and mode 2 adds the start time. A timeMode of 2 writes the hour in
  // halves, so 13:05 becomes PM01:05. A one-day row leaves out its end: the second case has one at
  // 10:00 and still reads "09:05-". A period row joins its two dates, and without an end it keeps
  // the trailing dash.
  struct Case {
    uint16_t kind;
    CPIMTime start;
    int mode;
    bool hasEnd;
    CPIMTime end;
    int timeMode;
    const char* expected;
  } cases[] = {
      {TIPFLAG_DAYSCHEDULE, At(1998, 5, 6), 1, false, {}, 1, "98/05/06"},
      {TIPFLAG_DAYSCHEDULE, At(1998, 5, 6, 9, 5), 2, true, At(1998, 5, 6, 10, 0), 1, "98/05/06 09:05-"},
      {TIPFLAG_DAYSCHEDULE, At(1998, 5, 6, 13, 5), 2, false, {}, 2, "98/05/06 PM01:05-"},
      {TIPFLAG_PERIODSCHEDULE, At(1998, 5, 6), 1, true, At(1998, 5, 8), 1, "98/05/06-98/05/08"},
      {TIPFLAG_PERIODSCHEDULE, At(1998, 5, 6), 1, false, {}, 1, "98/05/06-"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowDateText(c.kind, c.start, c.mode, c.hasEnd, c.end, c.timeMode), c.expected) << c.expected;
  EXPECT_EQ(RowMemoText("abc", 1), "(P) abc");
  EXPECT_EQ(RowMemoText("abc", 0), "abc");
}

TEST(TamrelRules, SendEnableTable) {
  // The first three numbers are the target, line and mode; the four flags are the answers for
  // selection, all, all one-day and all period. In these rows target 0 refuses the period command
  // throughout, and 3/3/1 is the one combination that allows sending all.
  struct Case {
    int target, line, mode;
    bool selection, all, day, period;
  } cases[] = {
      {0, 3, 1, true, false, true, false},  {0, 1, 0, true, false, true, false},
      {0, 2, 0, false, false, false, false}, {1, 2, 1, false, false, false, false},
      {1, 2, 0, true, false, true, true},   {2, 1, 0, true, false, true, true},
      {2, 3, 1, false, false, false, false}, {3, 3, 1, true, true, true, true},
      {3, 1, 1, false, false, false, false}, {4, 2, 0, true, false, true, true},
      {4, 1, 0, false, false, false, false}, {5, 1, 1, true, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.target << "/" << c.line << "/" << c.mode);
    EXPECT_EQ(SendAllowed(kSendSelection, 1, c.target, c.line, c.mode), c.selection);
    EXPECT_EQ(SendAllowed(kSendAll, 1, c.target, c.line, c.mode), c.all);
    EXPECT_EQ(SendAllowed(kSendAllDay, 1, c.target, c.line, c.mode), c.day);
    EXPECT_EQ(SendAllowed(kSendAllPeriod, 1, c.target, c.line, c.mode), c.period);
    // The second argument drops from 1 to 0 here, and the selection command is refused even in
    // rows whose settings allow it.
    EXPECT_FALSE(SendAllowed(kSendSelection, 0, c.target, c.line, c.mode));
  }
}

TEST(TamrelEntryRules, TimePairsInBothModes) {
  // The fifth column says whether the pair is accepted. In the 12-hour mode 12 counts as 0 of its
  // half, so 12:00 is 0 without pm and 12 with it, while " 3" with pm gives 15. An hour of 13 is
  // refused there, as 24 is in the 24-hour mode. The padding blank of " 9" is accepted.
  struct Case {
    const char* hour;
    const char* minute;
    int mode;
    bool pm;
    bool valid;
    int h, m;
  } cases[] = {
      {" 9", "00", 24, false, true, 9, 0},   {"23", "59", 24, false, true, 23, 59},
      {"24", "00", 24, false, false, 24, 0}, {"10", "60", 24, false, false, 10, 60},
      {"", "30", 24, false, false, -1, 30},  {"1a", "00", 24, false, false, -1, -1},
      {" 3", "15", 12, true, true, 15, 15},  {" 3", "15", 12, false, true, 3, 15},
      {"12", "00", 12, false, true, 0, 0},   // midnight
      {"12", "00", 12, true, true, 12, 0},   // noon
      {"13", "00", 12, false, false, 13, 0}, {" 0", "30", 12, false, true, 0, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute << " " << c.mode << (c.pm ? "PM" : "AM"));
    const CTimePair p = ParseTimePair(c.hour, c.minute, c.mode, c.pm);
    EXPECT_EQ(p.valid, c.valid);
    // Hour and minute are compared for accepted pairs alone; the h and m written in the refused
    // rows are not checked.
    if (c.valid) {
      EXPECT_EQ(p.hour, c.h);
      EXPECT_EQ(p.minute, c.m);
    }
  }
  std::string h, m;
  bool pm = false;
  // Showing pads the hour with a blank and the minute with a zero. The result is parsed again
  // below and must come back as 15, so the two functions have to keep the same format.
  ShowTimePair(15, 5, 12, &h, &m, &pm);
  EXPECT_EQ(h, " 3");
  EXPECT_EQ(m, "05");
  EXPECT_TRUE(pm);
  EXPECT_EQ(ParseTimePair(h, m, 12, pm).hour, 15);
  // A minute of -1 is shown as "00". pm is still true from the call before, so the false expected
  // below proves that the 24-hour mode writes it too.
  ShowTimePair(9, -1, 24, &h, &m, &pm);
  EXPECT_EQ(h, " 9");
  EXPECT_EQ(m, "00");
  EXPECT_FALSE(pm);
}

TEST(TamrelEntryRules, AlarmOffsetsShowWithoutRounding) {
  // An offset is shown in the larger unit only when it divides evenly: 120 minutes become 2 hours,
  // but 150 stay 150 minutes. A timed entry stops at hours, so three days read 72, while an
  // untimed one shows 1440 minutes as 1 day.
  struct Case {
    int64_t minutes;
    bool timed;
    const char* amount;
    int unit;
  } cases[] = {
      {90, true, "90", kUnitMinutes},   {120, true, "2", kUnitHours},  {150, true, "150", kUnitMinutes},
      {0, true, "", kUnitOnTime},        {3 * 1440, true, "72", kUnitHours}, {1440, false, "1", kUnitDays},
      {0, false, "", kUnitOnTime},
  };
  for (const auto& c : cases) {
    const CAlarmShown s = ShowAlarmOffset(CPIMTimeSpan(c.minutes * 60), c.timed);
    EXPECT_EQ(s.amount, c.amount) << c.minutes;
    EXPECT_EQ(s.unit, c.unit) << c.minutes;
  }
  // Seven minutes to begin with, a value none of the reads below produces, so a read that claims
  // success without writing is noticed.
  CPIMTimeSpan offset(0, 0, 7, 0);
  EXPECT_TRUE(ReadAlarmOffset(" 5 ", kUnitMinutes, &offset));
  EXPECT_EQ(offset.GetTotalSeconds(), 300);
  EXPECT_FALSE(ReadAlarmOffset("5a", kUnitMinutes, &offset));
  EXPECT_FALSE(ReadAlarmOffset("0", kUnitHours, &offset));
  // Still the 300 seconds of " 5 ": the two refused reads in between must leave the caller's
  // offset alone.
  EXPECT_EQ(offset.GetTotalSeconds(), 300);
  EXPECT_TRUE(ReadAlarmOffset("", kUnitOnTime, &offset));
  EXPECT_EQ(offset.GetTotalSeconds(), 0);
  EXPECT_TRUE(ReadAlarmOffset("1", kUnitDays, &offset));
  EXPECT_EQ(offset.GetTotalSeconds(), 86400);
}

TEST(TamrelEntryRules, ValidationOrder) {
  const CPIMTime now = At(2026, 1, 10, 12, 0);
  // A pair is valid when both numbers are zero or more, so pair(-1, -1) stands for time fields
  // left empty.
  auto pair = [](int h, int m) { return CTimePair{h >= 0 && m >= 0, h, m}; };
  // The default start date lies after now, which keeps the check for an alarm in the past out of
  // the cases that are about something else.
  auto day = [&](CTimePair s, CTimePair e, const char* memo = "x") {
    CEntryInput in;
    in.hasStartDate = true;
    in.startDate = At(2026, 2, 1);
    in.startTime = s;
    in.endTime = e;
    in.memo = memo;
    return in;
  };
  CEntryInput noDate;
  noDate.memo = "x";
  EXPECT_EQ(ValidateEntry(noDate, {}, now), 808);
  // The same input is mended one fault at a time: no end date gives 808, an end date before the
  // start 100, a start time without an end time 109, and then 0. An end date equal to the start
  // date is accepted.
  CEntryInput period = day(pair(-1, -1), pair(-1, -1));
  period.period = true;
  EXPECT_EQ(ValidateEntry(period, {}, now), 808);
  period.hasEndDate = true;
  period.endDate = At(2026, 1, 31);
  EXPECT_EQ(ValidateEntry(period, {}, now), 100);
  period.endDate = At(2026, 2, 1);
  period.startTime = pair(9, 0);
  EXPECT_EQ(ValidateEntry(period, {}, now), 109);
  period.endTime = pair(10, 0);
  EXPECT_EQ(ValidateEntry(period, {}, now), 0);
  EXPECT_EQ(ValidateEntry(day(pair(-1, -1), pair(10, 0)), {}, now), 101);
  EXPECT_EQ(ValidateEntry(day(pair(11, 0), pair(10, 0)), {}, now), 102);
  CEntryInput alarmNoTime = day(pair(-1, -1), pair(-1, -1));
  alarmNoTime.alarm = true;
  EXPECT_EQ(ValidateEntry(alarmNoTime, {}, now), 103);
  CEntryInput past = day(pair(9, 0), pair(-1, -1));
  past.startDate = At(2026, 1, 1);
  past.alarm = true;
  EXPECT_EQ(ValidateEntry(past, {}, now), 108);
  // The same past alarm passes once the entry is marked pending.
  past.pending = true;
  EXPECT_EQ(ValidateEntry(past, {}, now), 0);
  EXPECT_EQ(ValidateEntry(day(pair(9, 0), pair(10, 0), ""), {}, now), 802);
  // Kind 2 marks a time that was given and kind 1 one that was not. Without an end time the end
  // falls on the last second of the start day, 23:59 plus 59 seconds, although hasEnd stays false.
  const CEntryTimes t = GatherEntryTimes(day(pair(9, 0), pair(-1, -1)));
  EXPECT_EQ(t.startKind, 2);
  EXPECT_EQ(t.endKind, 1);
  EXPECT_FALSE(t.hasEnd);
  EXPECT_EQ(t.end, At(2026, 2, 1, 23, 59) + CPIMTimeSpan(59));
}

TEST(TamrelEntryRules, RepeatStarts) {
  auto texts = [](const std::vector<CPIMTime>& v) {
    std::vector<std::string> out;
    for (const auto& t : v) out.push_back(t.Format("%Y-%m-%d %H:%M"));
    return out;
  };
  // The entry's own start is not among the results: from 30 January the first one is the 31st. The
  // last day is included because the limit is given as 23:59.
  EXPECT_EQ(texts(RepeatStarts(At(2000, 1, 30, 10), At(2000, 2, 2, 23, 59), 1, kRepeatDays)),
            (std::vector<std::string>{"2000-01-31 10:00", "2000-02-01 10:00", "2000-02-02 10:00"}));
  EXPECT_EQ(texts(RepeatStarts(At(2000, 1, 1), At(2000, 1, 31), 2, kRepeatWeeks)),
            (std::vector<std::string>{"2000-01-15 00:00", "2000-01-29 00:00"}));
  // Months without a 31st are skipped rather than moved to their last day, so February, April,
  // June, September and November are missing.
  EXPECT_EQ(texts(RepeatStarts(At(2001, 1, 31, 8), At(2001, 12, 31, 23, 59), 1, kRepeatMonths)),
            (std::vector<std::string>{"2001-03-31 08:00", "2001-05-31 08:00", "2001-07-31 08:00",
                                      "2001-08-31 08:00", "2001-10-31 08:00", "2001-12-31 08:00"}));
  // The same rule over years: twelve-month steps from 29 February pass over 2001 to 2003 and land
  // in 2004.
  const auto leap = texts(RepeatStarts(At(2000, 2, 29), At(2004, 12, 31), 12, kRepeatMonths));
  ASSERT_EQ(leap.size(), 1u);
  EXPECT_EQ(leap[0], "2004-02-29 00:00");
  EXPECT_EQ(texts(RepeatStarts(At(2000, 12, 5), At(2001, 12, 31), 12, kRepeatMonths)),
            (std::vector<std::string>{"2001-12-05 00:00"}));
  // The next start would be 5 January 2100, beyond the limit, which gives an empty result rather
  // than an error.
  EXPECT_TRUE(RepeatStarts(At(2099, 12, 5), At(2099, 12, 31), 1, kRepeatMonths).empty());
}

}  // namespace
