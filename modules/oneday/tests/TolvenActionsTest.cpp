// Which action items the action pane lists, how it sorts and merges them,
// and the tick written to the database.
#include "TolvenActions.h"

#include "TolvenPaneTestDb.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace tolven;
using tolventest::Day;

namespace {

CActFields Item(int32_t id, int done, std::optional<CPIMTime> due, std::optional<CPIMTime> start,
                std::optional<CPIMTime> checked = std::nullopt, int importance = 1) {
  CActFields f;
  f.id = id;
  f.kind = 0x300;
  f.secretRead = f.doneRead = f.textRead = true;
  f.done = done;
  f.dueRead = due.has_value();
  if (due) f.due = *due;
  f.displayStartRead = start.has_value();
  if (start) f.displayStart = *start;
  f.checkDateRead = checked.has_value();
  if (checked) f.checkDate = *checked;
  f.importanceRead = true;
  f.importance = importance;
  return f;
}

TEST(TolvenActions, Qualification) {
  const CPIMTime today = Day(2026, 12, 14);
  const CPIMTime future = Day(2026, 12, 20), past = Day(2026, 12, 10);
  const CPIMTime lastWeek = Day(2026, 12, 7);
  struct Case {
    const char* name;
    CActFields f;
    CPIMTime shownDay;
    ActQualification expect;
    int urgency;
  };
  CActFields notAction = Item(9, 0, today, lastWeek);
  notAction.kind = 0x501;
  CActFields unreadable = Item(9, 0, today, lastWeek);
  unreadable.doneRead = false;
  const Case cases[] = {
      {"today: shown since last week, no due date", Item(1, 0, {}, lastWeek), today, ActQualification::kShown, 0},
      {"today: overdue is red", Item(1, 0, Day(2026, 12, 13), future), today, ActQualification::kShown, 2},
      {"today: due today is blue", Item(1, 0, today, future), today, ActQualification::kShown, 1},
      {"today: ticked today", Item(1, 1, today, lastWeek, Day(2026, 12, 14, 15, 30)), today, ActQualification::kShown, 0},
      {"today: ticked yesterday", Item(1, 1, today, lastWeek, Day(2026, 12, 13)), today, ActQualification::kPassed, 0},
      {"future: done never shows", Item(1, 1, future, lastWeek, future), future, ActQualification::kPassed, 0},
      {"future: due that day is black", Item(1, 0, future, lastWeek), future, ActQualification::kShown, 0},
      {"future: shown since earlier but not due", Item(1, 0, Day(2026, 12, 31), lastWeek), future,
       ActQualification::kPassed, 0},
      {"past: due that day is red", Item(1, 0, past, lastWeek), past, ActQualification::kShown, 2},
      {"past: ticked that day", Item(1, 1, {}, lastWeek, past), past, ActQualification::kShown, 0},
      {"done, due later, only on its day of ticking", Item(1, 1, future, lastWeek, past), Day(2026, 12, 11),
       ActQualification::kPassed, 0},
      {"no display start is not shown since any day", Item(1, 0, {}, {}), today, ActQualification::kPassed, 0},
      {"another kind", notAction, today, ActQualification::kPassed, 0},
      {"an unreadable done flag aborts", unreadable, today, ActQualification::kAborted, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CActPaneEntry e;
    EXPECT_EQ(QualifyAction(c.f, c.shownDay, today, &e), c.expect);
    if (c.expect == ActQualification::kShown) {
      EXPECT_EQ(e.urgency, c.urgency);
    }
  }
  // A done item due after the day is listed on the day it was ticked.
  CActPaneEntry e;
  EXPECT_EQ(QualifyAction(Item(1, 1, future, lastWeek, past), past, today, &e), ActQualification::kShown);
  EXPECT_EQ(e.due, future);
}

TEST(TolvenActions, SortMarksAndColours) {
  std::vector<CActPaneEntry> rows = {
      {1, 1, 1, 0, Day(2026, 1, 1), Day(2026, 1, 1), "done", 0},
      {2, 0, 2, 0, Day(2026, 1, 1), Day(2026, 1, 5), "imp2", 0},
      {3, 0, 1, 0, Day(2026, 1, 1), Day(2026, 1, 5), "imp1", 0},
      {4, 0, 1, 0, Day(2026, 1, 1), Day(1901, 1, 1), "undated", 0},
      {5, 0, 1, 0, Day(2025, 12, 1), Day(2026, 1, 5), "earlier start", 0},
  };
  SortActEntries(rows);
  std::vector<int32_t> order;
  for (const auto& r : rows) order.push_back(r.id);
  EXPECT_EQ(order, (std::vector<int32_t>{4, 5, 3, 2, 1}));

  EXPECT_EQ(ImportanceMark(1), Utf8ToCp932("緊"));
  EXPECT_EQ(ImportanceMark(4), Utf8ToCp932("Ｃ"));
  EXPECT_EQ(ImportanceMark(0), "");
  EXPECT_EQ(ImportanceMark(7), "");
  EXPECT_EQ(UrgencyColor(0), RGB(0, 0, 0));
  EXPECT_EQ(UrgencyColor(1), RGB(0, 0, 255));
  EXPECT_EQ(UrgencyColor(2), RGB(255, 0, 0));
}

TEST(TolvenActions, MergeAndRemove) {
  const CActPaneEntry a{1, 0, 1, 0, Day(2026, 1, 1), Day(2026, 1, 2), "a", 0};
  const CActPaneEntry b{2, 0, 2, 0, Day(2026, 1, 1), Day(2026, 1, 2), "b", 0};
  CActPaneEntry a2 = a;
  a2.importance = 3;
  a2.text = "a changed";
  // An update replaces the entry seen and keeps the others, sorted again.
  auto merged = MergeActEntries({a, b}, {a2}, {1}, true);
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].id, 2);
  EXPECT_EQ(merged[1].text, "a changed");
  // An item that no longer qualifies was seen but not gathered: it goes.
  merged = MergeActEntries({a, b}, {}, {1}, true);
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].id, 2);
  // An insert keeps every old entry.
  CActPaneEntry c = a;
  c.id = 3;
  EXPECT_EQ(MergeActEntries({a, b}, {c}, {3}, false).size(), 3u);

  std::vector<CActPaneEntry> rows = {a, b, a};
  RemoveActEntries(rows, {1, 7});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 2);
}

// A removal notice of many records goes through the pane's entries once,
// whatever it names: records the pane does not hold, a record named twice
// (the notice lists it under its folder and again), a record the pane
// holds twice.
TEST(TolvenActions, ManyRemovedGoInOnePassOverTheEntries) {
  constexpr int32_t kEntries = 2000;
  struct Case {
    const char* what;
    std::function<bool(int32_t)> goes;  // by id
    int named;                          // times each going id is named
    bool unknown;                       // ids the pane does not hold named too
  };
  const Case cases[] = {
      {"every other", [](int32_t id) { return id % 2 == 0; }, 1, false},
      {"every other, named twice", [](int32_t id) { return id % 2 == 0; }, 2, false},
      {"the last hundred, with strangers", [](int32_t id) { return id > kEntries - 100; }, 1, true},
      {"all", [](int32_t) { return true; }, 1, false},
  };
  for (const Case& c : cases) {
    std::vector<CActPaneEntry> entries;
    std::vector<int32_t> ids, left;
    for (int32_t id = 1; id <= kEntries; ++id) {
      CActPaneEntry e;
      e.id = id;
      e.text = "item " + std::to_string(id);
      entries.push_back(e);
      if (!c.goes(id)) left.push_back(id);
      for (int n = 0; c.goes(id) && n < c.named; ++n) ids.push_back(id);
    }
    if (c.unknown)
      for (int32_t id = 1; id <= kEntries; ++id) ids.push_back(kEntries + id);
    // A record the pane holds twice loses both entries only when named twice.
    entries.push_back(entries.front());
    if (!c.goes(1) || c.named < 2) left.push_back(1);
    size_t looked = 0;
    RemoveActEntries(entries, ids, &looked);
    std::vector<int32_t> kept;
    for (const CActPaneEntry& e : entries) kept.push_back(e.id);
    EXPECT_EQ(kept, left) << c.what;
    EXPECT_LE(looked, static_cast<size_t>(kEntries + 1)) << c.what;
  }
}

// A change notice of many records merged into a day of many entries: each
// entry and each id seen is looked at once. Each entry used to be sought
// through every id seen.
TEST(TolvenActions, ManyChangedMergeInOnePassOverTheEntries) {
  for (const int32_t n : {4000, 8000}) {
    std::vector<CActPaneEntry> existing, gathered;
    std::vector<int32_t> seen;
    for (int32_t id = 1; id <= n; ++id) {
      CActPaneEntry e;
      e.id = id;
      e.text = "item " + std::to_string(id);
      existing.push_back(e);
      // Every other one changed: seen, and read again as it is now.
      if (id % 2 == 0) {
        seen.push_back(id);
        e.text += " changed";
        gathered.push_back(e);
      }
    }
    size_t looked = 0;
    const auto merged = MergeActEntries(existing, gathered, seen, true, &looked);
    ASSERT_EQ(merged.size(), static_cast<size_t>(n)) << n;
    size_t changed = 0;
    for (const CActPaneEntry& e : merged) changed += (e.id % 2 == 0) == (e.text.find("changed") != std::string::npos);
    EXPECT_EQ(changed, static_cast<size_t>(n)) << n;
    EXPECT_LE(looked, static_cast<size_t>(n + n / 2)) << n;
  }
}

class TolvenActionsDb : public tolventest::PaneDb {};

TEST_F(TolvenActionsDb, LoadListsTheDaysItemsAndTheTickWritesDoneAndItsDate) {
  const CPIMTime today = Day(2026, 12, 14);
  const int32_t due = PutAction({"due today", today, Day(2026, 12, 1), {}, 0, 2, 0});
  const int32_t later = PutAction({"due later", Day(2026, 12, 30), Day(2026, 12, 20), {}, 0, 1, 0});
  const int32_t overdue = PutAction({"overdue", Day(2026, 12, 1), Day(2026, 11, 1), {}, 0, 1, 0});
  std::vector<CActPaneEntry> rows;
  ASSERT_EQ(LoadActEntries(m_obj, m_db, today, today, rows), KIT_OK);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, overdue);
  EXPECT_EQ(rows[1].id, due);
  EXPECT_EQ(rows[1].urgency, 1);

  const CPIMTime now = Day(2026, 12, 14, 10, 20);
  int state = -1;
  ASSERT_EQ(SetActDone(m_obj, m_db, due, kToggleDone, now, &state), KIT_OK);
  EXPECT_EQ(state, 1);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ACTION, due), KIT_OK);
  int done = 0;
  CPIMTime checked;
  ASSERT_TRUE(other.GetCheck(&done));
  ASSERT_TRUE(other.GetCheckDate(checked));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(checked.GetYear(), 2026);
  EXPECT_EQ(checked.GetDay(), 14);
  EXPECT_EQ(checked.GetMinute(), 20);

  ASSERT_EQ(SetActDone(m_obj, m_db, due, kToggleDone, now, &state), KIT_OK);
  EXPECT_EQ(state, 0);
  ASSERT_EQ(other.GetTip(m_db, FUKURO_ACTION, due), KIT_OK);
  ASSERT_TRUE(other.GetCheck(&done));
  EXPECT_EQ(done, 0);
  ASSERT_TRUE(other.GetCheckDate(checked));
  EXPECT_EQ(checked.GetYear(), 2099);

  // Re-reading changed records: the later one is seen but not listed today.
  std::vector<CActPaneEntry> gathered;
  std::vector<int32_t> seen;
  ASSERT_EQ(GatherActEntries(m_obj, m_db, {due, later}, today, today, gathered, seen), KIT_OK);
  EXPECT_EQ(seen, (std::vector<int32_t>{due, later}));
  ASSERT_EQ(gathered.size(), 1u);
  EXPECT_EQ(gathered[0].id, due);
  EXPECT_NE(SetActDone(m_obj, m_db, 999999, kToggleDone, now, &state), KIT_OK);
}

}  // namespace
