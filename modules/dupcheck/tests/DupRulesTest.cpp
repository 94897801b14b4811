// The duplicate rules and the grouping, on records made in memory.
#include "DupGrouper.h"
#include "DupRules.h"
#include "SelectTips.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace std::string_literals;

// Takes the bytes as given, for values whose zero bytes the test sets itself; T goes through
// MakeTextField, which adds the closing zero byte.
DupField F(const char* code, std::string value) { return DupField{code, std::move(value)}; }
DupField T(const char* code, const std::string& text) { return MakeTextField(code, text); }

TEST(DupField, EncodesTextsDatesAndFlagsWithTheirZeroBytes) {
  EXPECT_EQ(MakeTextField("MEMO", "abc").value, "abc\0"s);
  EXPECT_EQ(MakeFlagField("PEND", 1).value, "1\0"s);
  // Encoding writes 2 as "0", yet a field that already holds the text "2" compares as set in the
  // table below.
  EXPECT_EQ(MakeFlagField("PEND", 2).value, "0\0"s);
  // Both dates share one value, each closed by its own zero byte, so the end can be found behind
  // the start.
  EXPECT_EQ(MakePeriodField("TIME", "19980510", "19980511100000").value, "19980510\0"s "19980511100000\0"s);
  EXPECT_EQ(MakeDateField("TIME", "19980510100000").value, "19980510100000\0"s);
}

TEST(DupRules, FieldListSplitsOnColonsAndCutsLongCodes) {
  // The empty part between the two colons is dropped and gives no code.
  EXPECT_EQ(ParseFieldList("TIME:MEMO::PEND"), (std::vector<std::string>{"TIME", "MEMO", "PEND"}));
  // A code keeps its first 11 characters: of the 14 letters A to N, L, M and N are cut.
  EXPECT_EQ(ParseFieldList("ABCDEFGHIJKLMN"), (std::vector<std::string>{"ABCDEFGHIJK"}));
  EXPECT_TRUE(ParseFieldList("").empty());
}

// Two records and the codes to compare them by; fields outside codes count only where a listed
// code draws them in, as ALON does with ALRM.
struct EqualCase {
  const char* name;
  std::vector<std::string> codes;
  DupFields a, b;
  bool equal;
};

TEST(DupRules, EqualityByFieldListTable) {
  // ALON and MARK each bring in a second field when set: with ALON at 1, alarms at 10:00 and 11:00
  // differ although ALRM is not listed, and with ALON at 0 they are equal. MARK does the same with
  // FNDY. Other values compare by all their bytes, so "ab" with one zero byte is not "ab" with
  // two.
  const std::vector<EqualCase> cases = {
      {"empty list makes any two equal", {}, {T("MEMO", "a")}, {T("MEMO", "b")}, true},
      {"same memo, other priority not listed", {"MEMO"}, {T("MEMO", "x"), T("PRTY", "1")},
       {T("MEMO", "x"), T("PRTY", "3")}, true},
      {"present in one only", {"LTDY"}, {T("LTDY", "19980510")}, {}, false},
      {"absent in both", {"LTDY"}, {}, {}, true},
      {"length counts", {"MEMO"}, {F("MEMO", "ab\0"s)}, {F("MEMO", "ab\0\0"s)}, false},
      {"flags compare as set or not", {"PEND"}, {F("PEND", "2\0"s)}, {F("PEND", "1\0"s)}, true},
      {"flag zero byte is unset", {"PEND"}, {F("PEND", "\0"s)}, {F("PEND", "0\0"s)}, true},
      {"alarms on at other times differ", {"ALON"}, {T("ALON", "1"), T("ALRM", "19980510100000")},
       {T("ALON", "1"), T("ALRM", "19980510110000")}, false},
      {"alarms off: times not looked at", {"ALON"}, {T("ALON", "0"), T("ALRM", "19980510100000")},
       {T("ALON", "0"), T("ALRM", "19980510110000")}, true},
      {"checked on other days differ", {"MARK"}, {T("MARK", "1"), T("FNDY", "19980510")},
       {T("MARK", "1"), T("FNDY", "19980511")}, false},
      {"checked in one only", {"MARK"}, {T("MARK", "1")}, {T("MARK", "0")}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsEqualByFieldList(c.a, c.b, c.codes), c.equal) << c.name;
    EXPECT_EQ(IsEqualByFieldList(c.b, c.a, c.codes), c.equal) << c.name << " (swapped)";
    // The key has to agree with the pairwise comparison in both directions: equal records give the
    // same key, and different records must not share one.
    EXPECT_EQ(CanonicalKey(c.a, c.codes) == CanonicalKey(c.b, c.codes), c.equal) << c.name << " (key)";
  }
}

// The bounds are dates written as numbers, 19980510 for 10 May 1998; 0 leaves that side open.
struct PeriodCase {
  std::string first, second;
  long start, end;
  bool inside;
};

TEST(DupRules, PeriodTestTable) {
  // The time of day is dropped before comparing, so 19980510100000 lies inside 19980510 to
  // 19980510. A record must fit whole: one that runs to 19980512 is outside a period ending at
  // 19980511. The seven digits of "1998051" read as zero, which is before any start that is set.
  const std::vector<PeriodCase> cases = {
      {"19980510100000", "", 19980510, 19980510, true},
      {"19980509100000", "", 19980510, 0, false},          // starts before the period
      {"19980510", "19980512", 19980510, 19980511, false},  // ends after it
      {"19980510", "19980512", 0, 0, true},                 // unbounded both ways
      {"", "19980512", 19980512, 19980512, true},           // a zero start takes the end
      {"199805101000", "", 19980510, 19980510, true},       // twelve digits
      {"1998051", "", 19980510, 0, false},                  // another length reads as zero
  };
  for (const auto& c : cases) {
    // An empty second text selects the single-date form, not a period with an empty end.
    const DupField time = c.second.empty() ? MakeDateField("TIME", c.first)
                                           : MakePeriodField("TIME", c.first, c.second);
    EXPECT_EQ(IsInPeriod(time, DupPeriod{c.start, c.end}), c.inside) << c.first << "-" << c.second;
  }
}

// Records by id for the grouper.
struct Store {
  std::map<uint32_t, DupFields> records;
  CSelectTips ids;
  void Add(uint32_t id, DupFields f) {
    records[id] = std::move(f);
    ids.Add(id);
  }
  // The loader holds a pointer to this Store, so the Store must outlive it. It returns false for
  // an id without a record, which the last test uses.
  DupLoader Loader() {
    return [this](uint32_t id, DupFields& out) {
      auto it = records.find(id);
      if (it == records.end()) return false;
      out = it->second;
      return true;
    };
  }
};

// PEND and ALON are written as unset, so that a listed ALON would not bring alarm times into the
// comparison.
DupFields Sched(const std::string& start, const std::string& memo) {
  return {MakeDateField("TIME", start), T("MEMO", memo), T("PEND", "0"), T("ALON", "0")};
}

TEST(DupGrouper, ThreeEqualRecordsFormOneGroupInFolderOrder) {
  Store s;
  s.Add(30, {T("MEMO", "x")});
  s.Add(10, {T("MEMO", "y")});
  s.Add(20, {T("MEMO", "x")});
  s.Add(5, {T("MEMO", "x")});
  CSelectTips starts, members;
  ASSERT_EQ(GroupDuplicates(DupKind::Action, s.ids, {"MEMO"}, {}, s.Loader(), starts, members), 0);
  EXPECT_EQ(starts, (CSelectTips{0}));
  // Members keep the order in which the ids were added, not the order of their numbers; 10 has no
  // partner and is left out.
  EXPECT_EQ(members, (CSelectTips{30, 20, 5}));
}

TEST(DupGrouper, SchedulesAreComparedOnlyWithinTheirStartMinute) {
  Store s;
  s.Add(1, Sched("19980510100000", "m"));
  s.Add(2, Sched("19980510100100", "m"));  // one minute later: never compared
  s.Add(3, Sched("19980509100000", "m"));  // out of order in the folder
  s.Add(4, Sched("19980510100030", "m"));  // same minute as 1
  s.Add(5, Sched("19980509100000", "m"));
  CSelectTips starts, members;
  ASSERT_EQ(GroupDuplicates(DupKind::Schedule, s.ids, {"MEMO"}, {}, s.Loader(), starts, members), 0);
  // Seconds do not part records: 1 at 10:00:00 and 4 at 10:00:30 share a minute. Groups follow
  // their first member in the folder, so {1, 4} comes before {3, 5} despite its later date, and
  // the second group starts at index 2.
  EXPECT_EQ(starts, (CSelectTips{0, 2}));
  EXPECT_EQ(members, (CSelectTips{1, 4, 3, 5}));
}

TEST(DupGrouper, ScheduleOutsideThePeriodNeverJoinsAGroup) {
  Store s;
  s.Add(1, Sched("19980509100000", "m"));
  s.Add(2, Sched("19980510100000", "m"));
  s.Add(3, {T("MEMO", "m")});  // no TIME
  CSelectTips starts, members;
  // Record 1 starts before the period and 3 has no time to test, so 2 is left alone, and one
  // record makes no group.
  ASSERT_EQ(GroupDuplicates(DupKind::Schedule, s.ids, {"MEMO"}, DupPeriod{19980510, 0}, s.Loader(), starts,
                            members), 0);
  EXPECT_EQ(members.GetSize(), 0);
}

TEST(DupGrouper, AddressesAreComparedOnlyWithTheSameReading) {
  Store s;
  s.Add(1, {T("NAME", "a"), T("NAPR", "r1")});
  s.Add(2, {T("NAME", "a")});
  s.Add(3, {T("NAME", "a"), T("NAPR", "r2")});
  s.Add(4, {T("NAME", "a"), T("NAPR", "r1")});
  s.Add(5, {T("NAME", "a"), F("NAPR", "\0"s)});  // an empty reading is none
  CSelectTips starts, members;
  ASSERT_EQ(GroupDuplicates(DupKind::Address, s.ids, {"NAME"}, {}, s.Loader(), starts, members), 0);
  // Reading r1 joins 1 and 4, no reading joins 2 and 5, and 3 is alone with r2.
  EXPECT_EQ(starts, (CSelectTips{0, 2}));
  EXPECT_EQ(members, (CSelectTips{1, 4, 2, 5}));
  // Without NAME in the list the reading plays no part.
  ASSERT_EQ(GroupDuplicates(DupKind::Address, s.ids, {"SCRT"}, {}, s.Loader(), starts, members), 0);
  // No record has SCRT, and a field absent in both counts as equal, so all five form one group.
  EXPECT_EQ(members, (CSelectTips{1, 2, 3, 4, 5}));
}

TEST(DupGrouper, AnUnreadableRecordFailsTheKind) {
  Store s;
  s.Add(1, {T("MEMO", "x")});
  s.Add(2, {T("MEMO", "x")});
  // This id is listed but has no record, so the loader fails on it. The result is then 1, even
  // though 1 and 2 would make a group.
  s.ids.Add(99);
  CSelectTips starts, members;
  EXPECT_EQ(GroupDuplicates(DupKind::Action, s.ids, {"MEMO"}, {}, s.Loader(), starts, members), 1);
}

}  // namespace
