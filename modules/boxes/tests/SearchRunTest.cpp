// The search run on a database: which folders it reads, what lands in the
// result box, refining, cancelling, failures and the end of a run.
#include "ClockScope.h"
#include "SearchRun.h"
#include "SearchTestDb.h"
#include "SecondSuite.h"
#include "Sql.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using searchtest::SearchDb;

// Notes what the run reported, in order.
class CRecordingOwner : public CSearchRunOwner {
 public:
  void ShowStatusError(int32_t status, int number, long context) override {
    events.push_back("error " + std::to_string(number) + " " + std::to_string(context));
    lastStatus = status;
  }
  void ShowInfo(int number) override { events.push_back("info " + std::to_string(number)); }
  void ShowInfoWith(int number, const std::string& line) override {
    events.push_back("info " + std::to_string(number) + " " + Cp932ToUtf8(line));
  }
  void ShowWarning(int number) override { events.push_back("warn " + std::to_string(number)); }
  void ShowText(const std::string& text) override { events.push_back("text " + Cp932ToUtf8(text)); }
  int32_t OpenResultList() override {
    events.push_back("open");
    return 1;
  }
  int32_t NotifyBox(int32_t code) override {
    events.push_back("notify " + std::to_string(code));
    return notifyAnswer;
  }
  std::vector<std::string> events;
  int32_t lastStatus = 0;
  int32_t notifyAnswer = 1;
};

CSearchSettings KeywordIn(int kinds, const char* keyword) {
  CSearchSettings s;
  s.keywordMode = 1;
  s.keyword1 = Utf8ToCp932(keyword);
  s.kinds = kinds;
  return s;
}

class SearchRunTest : public SearchDb {
 protected:
  CSearchOutcome Run(const CSearchSettings& s, const CSearchRun::KeepGoing& keepGoing = {},
                     const CSearchRun::Turn& turn = {}) {
    CSearchRun run(m_obj, m_db, owner);
    const CSearchOutcome outcome = run.Search(s, keepGoing, turn);
    run.End(outcome);
    return outcome;
  }
  CRecordingOwner owner;
};

TEST(SearchSteps, FoldersFollowTheKinds) {
  const std::pair<int, std::vector<std::vector<int32_t>>> cases[] = {
      {kSearchKindPlan, {{0x3000, 0x3002, 0x3001}}},
      {kSearchKindSchedule | kSearchKindAction, {{0x3003, 0x300C}}},
      {kSearchKindMemo | kSearchKindAddress | kSearchKindDocument, {{0x300B}, {0x3009}, {0x300D}}},
      {63, {{0x3000, 0x3002, 0x3001, 0x3003, 0x300C}, {0x300B}, {0x3009}, {0x300D}}},
  };
  for (const auto& [kinds, folders] : cases) {
    CSearchSettings s;
    s.kinds = kinds;
    std::vector<std::vector<int32_t>> got;
    for (const CSearchStep& step : SearchStepsOf(s)) {
      got.push_back(step.folders);
      EXPECT_FALSE(step.kindTest);
    }
    EXPECT_EQ(got, folders) << kinds;
  }
  // A box is searched alone, with the kind test; the result box by its copy.
  CSearchSettings box;
  box.kinds = kSearchKindMemo;
  box.box = 0x4001;
  ASSERT_EQ(SearchStepsOf(box).size(), 1u);
  EXPECT_EQ(SearchStepsOf(box)[0].folders, std::vector<int32_t>{0x4001});
  EXPECT_TRUE(SearchStepsOf(box)[0].kindTest);
  EXPECT_EQ(SearchStepsOf(box)[0].group, ESearchGroup::Box);
  box.box = 0x3010;
  EXPECT_EQ(SearchStepsOf(box)[0].folders, std::vector<int32_t>{0x300F});
}

TEST(SearchSteps, KindTestByGroup) {
  const std::tuple<uint16_t, int, bool> cases[] = {
      {0x101, kSearchKindPlan, true},      {0x102, kSearchKindPlan, true}, {0x203, kSearchKindSchedule, true},
      {0x300, kSearchKindAction, true},    {0x404, kSearchKindAddress, true}, {0x506, kSearchKindMemo, true},
      {0xF00, kSearchKindDocument, true},  {0x501, 63 & ~kSearchKindMemo, false},
      {0x800, 63, false},                  {0x900, 63, false},
  };
  for (const auto& [kind, kinds, selected] : cases) EXPECT_EQ(SearchKindSelected(kind, kinds), selected) << kind;
}

TEST_F(SearchRunTest, PlansSearchTheirThreeFolders) {
  const std::vector<int32_t> plan = PutPlan("工程の打合せ");
  PutPlan("別件");
  const int32_t schedule = PutSchedule("打合せ");
  PutAction("打合せ");

  const CSearchOutcome outcome = Run(KeywordIn(kSearchKindPlan, "打合せ"));
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids(plan));
  EXPECT_EQ(owner.events, (std::vector<std::string>{"open", "notify 102"}));

  Run(KeywordIn(kSearchKindSchedule, "打合せ"));
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({schedule}));
}

TEST_F(SearchRunTest, EscapedKeywordFindsExactlyTheRecordThatHoldsIt) {
  const int32_t quoted = PutMemo("取引先: 他\"社");
  PutMemo("取引先: 他社");
  PutMemo("他\\社");
  Run(KeywordIn(kSearchKindMemo, "他\"社"));
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({quoted}));
}

TEST_F(SearchRunTest, EmptyFilterListsEveryRecordOfTheFolders) {
  const int32_t a = PutMemo("a"), b = PutMemo("b", 1);
  PutSchedule("c");
  CSearchSettings all;
  all.kinds = kSearchKindMemo;
  Run(all);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({a, b}));
  all.check = ESearchCheck::Checked;
  Run(all);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({b}));
}

TEST_F(SearchRunTest, NothingFoundEmptiesTheResultsAndSays870) {
  const int32_t old = PutMemo("前回");
  PutInto(FUKURO_SEARCHRESULT, {old});
  const CSearchOutcome outcome = Run(KeywordIn(63, "どこにもない"));
  EXPECT_FALSE(outcome.failed);
  EXPECT_TRUE(Folder(FUKURO_SEARCHRESULT).empty());
  EXPECT_EQ(owner.events, (std::vector<std::string>{"notify 101", "info 870"}));
  EXPECT_TRUE(Exists(old));  // emptying removes references, never records
}

// The hits are stored, but the result box cannot be counted at the end:
// the failure is said, never "nothing found", and the list still opens on
// what the box holds, as another database object finds it.
TEST_F(SearchRunTest, AResultCountThatCannotBeReadIsSaidAndTheListStillOpens) {
  const int32_t hit = PutMemo("一致");
  CSearchRun run(m_obj, m_db, owner);
  const CSearchOutcome outcome = run.Search(KeywordIn(kSearchKindMemo, "一致"), {});
  ASSERT_FALSE(outcome.failed);
  SqlFaults::FailStatement(1);
  run.End(outcome);
  SqlFaults::Clear();
  EXPECT_EQ(owner.events, (std::vector<std::string>{"error 785 20000000", "open", "notify 102"}));
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({hit}));
}

// The memo box is kept newest first by the second each memo was written in,
// so the memos are written across a second, and the hits expected are the
// first the box gives to another reader: never the writing order.
TEST_F(SearchRunTest, CancelStoresTheHitsReadSoFarSaysItStoppedAndOpensTheList) {
  constexpr int64_t kSecond = 1780000000;
  for (int i = 0; i < 5; ++i) {
    korvtest::CClockScope clock("JST-9", kSecond + (i < 2 ? 0 : 1));
    PutMemo("一致 " + std::to_string(i));
  }
  std::vector<uint32_t> firstThree = Folder(FUKURO_MEMO);
  ASSERT_EQ(firstThree.size(), 5u);
  firstThree.resize(3);
  std::sort(firstThree.begin(), firstThree.end());
  int asked = 0;
  // Three records read, then the user cancels.
  const CSearchOutcome outcome = Run(KeywordIn(kSearchKindMemo, "一致"), [&] { return ++asked <= 3; });
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_FALSE(outcome.failed);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), firstThree);
  // Said stopped, with what it found, before the list opens on that.
  EXPECT_EQ(owner.events, (std::vector<std::string>{"info 893 見つかったデータ：3件", "open", "notify 102"}));

  // Cancelled before anything was read: stopped with nothing found, never
  // the words of a search that looked everywhere (870).
  owner.events.clear();
  Run(KeywordIn(63, "一致"), [] { return false; });
  EXPECT_TRUE(Folder(FUKURO_SEARCHRESULT).empty());
  EXPECT_EQ(owner.events, (std::vector<std::string>{"notify 101", "info 892"}));
}

// Many references are written a part at a time while the run goes on:
// another window sees the result box fill (and, at the next run, empty)
// between the user's turns, and in the end it holds every hit.
TEST_F(SearchRunTest, ManyHitsAreStoredAPartAtATimeAsTheRunGoes) {
  const int count = kSearchStorePart * 2 + 10;
  std::vector<int32_t> memos;
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(lock.IsOpen());
    for (int i = 0; i < count; ++i) {
      m_obj.SetTipID(0);
      ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
      ASSERT_TRUE(m_obj.SetMemo(Utf8ToCp932("一致 " + std::to_string(i))));
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &id), KIT_OK);
      memos.push_back(id);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::vector<int32_t> seen;  // the result box's size as another window saw it, while the run went on
  Run(KeywordIn(kSearchKindMemo, "一致"), [&] {
    int32_t size = -1;
    EXPECT_EQ(other.GetFukuroSize(m_db, FUKURO_SEARCHRESULT, &size), KIT_OK);
    if (seen.empty() || seen.back() != size) seen.push_back(size);
    return true;
  });
  EXPECT_EQ(seen, (std::vector<int32_t>{0, kSearchStorePart, kSearchStorePart * 2}));
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids(memos));
  EXPECT_EQ(owner.events, (std::vector<std::string>{"open", "notify 102"}));

  // The next run empties the box in one write before it asks whether to go
  // on: a cancel at once ends it there, with no previous result behind.
  seen.clear();
  Run(KeywordIn(kSearchKindMemo, "一致"), [&] {
    int32_t size = -1;
    EXPECT_EQ(other.GetFukuroSize(m_db, FUKURO_SEARCHRESULT, &size), KIT_OK);
    seen.push_back(size);
    return false;
  });
  EXPECT_EQ(seen, (std::vector<int32_t>{0}));
  EXPECT_TRUE(Folder(FUKURO_SEARCHRESULT).empty());
}

// Each write to the result box, storing hits or removing the previous
// ones, comes right after a turn of the caller's: a write never lengthens a
// stretch of reading that had none.
TEST_F(SearchRunTest, EveryWriteToTheResultBoxFollowsATurn) {
  {
    CFukuroScope lock(m_obj, m_db, FUKURO_MEMO, CFukuroScope::kLock);
    ASSERT_TRUE(lock.IsOpen());
    for (int i = 0; i < kSearchStorePart * 2 + 10; ++i) {
      m_obj.SetTipID(0);
      ASSERT_TRUE(m_obj.SetTipFlag(TIPFLAG_MEMO));
      ASSERT_TRUE(m_obj.SetMemo(Utf8ToCp932("一致 " + std::to_string(i))));
      int32_t id = 0;
      ASSERT_EQ(m_obj.PutTip(m_db, FUKURO_MEMO, &id), KIT_OK);
    }
    ASSERT_EQ(lock.Close(), KIT_OK);
  }
  Run(KeywordIn(kSearchKindMemo, "一致"));
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::vector<int32_t> atTurns;  // the result box's size as another window saw it at each turn
  Run(KeywordIn(kSearchKindMemo, "一致"), [] { return true; }, [&] {
    int32_t size = -1;
    EXPECT_EQ(other.GetFukuroSize(m_db, FUKURO_SEARCHRESULT, &size), KIT_OK);
    atTurns.push_back(size);
  });
  const int32_t part = kSearchStorePart, all = kSearchStorePart * 2 + 10;
  // The previous results removed in one write, then three stores of the new.
  EXPECT_EQ(atTurns, (std::vector<int32_t>{all, 0, part, 2 * part}));
  EXPECT_EQ(Folder(FUKURO_SEARCHRESULT).size(), static_cast<size_t>(all));
}

// Another window takes the result box's lock at every turn after the run's
// first: the previous results are gone whole by then, never half of them
// left to pass for results.
TEST_F(SearchRunTest, ThePreviousResultsLeaveWholeInOneWrite) {
  std::vector<int32_t> previous;
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, kSearchStorePart * 2 + 10,
                                  [](CULDAObj& o, int) { return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo("old"); },
                                  &previous),
            KIT_OK);
  PutInto(FUKURO_SEARCHRESULT, previous);
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  std::unique_ptr<CFukuroScope> held;
  int turns = 0;
  const CSearchOutcome outcome = Run(KeywordIn(kSearchKindMemo, "どこにもない"), [] { return true; }, [&] {
    if (++turns == 2) held = std::make_unique<CFukuroScope>(other, m_db, FUKURO_SEARCHRESULT, CFukuroScope::kLock);
  });
  held.reset();
  EXPECT_FALSE(outcome.failed);
  EXPECT_TRUE(Folder(FUKURO_SEARCHRESULT).empty());
  EXPECT_EQ(owner.events, (std::vector<std::string>{"notify 101", "info 870"}));
  for (int32_t id : previous) EXPECT_TRUE(Exists(id));
}

// Two suites search one database at once. The second suite's run (a
// search or a refine, in a process of its own) is let go between two parts
// of this suite's hits (a search or a refine): it is refused in words and
// touches nothing, and this suite's count and result box are its own hits
// alone, its work box the previous results. Once this run has ended, the
// other suite's search goes through and counts its own hits. (Before, the
// second run emptied the first's stored part, filled in its own, and each
// counted the other's hits with its own.)
TEST_F(SearchRunTest, ASecondSuitesRunMeanwhileIsRefusedAndEachCountIsItsOwn) {
  const int apples = kSearchStorePart * 2 + 10, bananas = kSearchStorePart + 5;
  std::vector<int32_t> appleIds, bananaIds;
  const auto memo = [](const char* what) {
    return [what](CULDAObj& o, int i) {
      return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo(Utf8ToCp932(what + std::to_string(i)));
    };
  };
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, apples, memo("りんご "), &appleIds), KIT_OK);
  ASSERT_EQ(korvfill::FillRecords(m_obj, m_db, FUKURO_MEMO, bananas, memo("バナナ "), &bananaIds), KIT_OK);
  std::vector<int32_t> every = appleIds;
  every.insert(every.end(), bananaIds.begin(), bananaIds.end());
  const auto settings = [](const char* keyword, bool refine) {
    CSearchSettings s = KeywordIn(kSearchKindMemo, keyword);
    if (refine) s.box = FUKURO_SEARCHRESULT;
    return s;
  };
  // The other suite's run; it tells 'r' refused in words with nothing
  // done, 'c' counted its own bananas, 'x' anything else.
  const int32_t db = m_db;
  const auto otherRun = [&](bool refine) {
    return [db, refine, settings, bananas](CULDAObj& obj, korvtest::CChildProcess& self) {
      CRecordingOwner told;
      CSearchRun run(obj, db, told);
      const CSearchOutcome outcome = run.Search(settings("バナナ", refine), {});
      const int32_t count = run.End(outcome);
      const bool refused = outcome.refused && told.events == std::vector<std::string>{std::string("text ") + kSearchBusyText};
      self.Tell(refused ? 'r' : count == bananas ? 'c' : 'x');
      return true;
    };
  };
  const struct {
    const char* what;
    bool refine, otherRefines;
  } cases[] = {{"search against search", false, false},
               {"search against refine", false, true},
               {"refine against search", true, false},
               {"refine against refine", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CSearchSettings all;
    all.kinds = kSearchKindMemo;
    Run(all);  // every memo: what a refine refines
    ASSERT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids(every));
    owner.events.clear();
    korvtest::CSecondSuite other(otherRun(c.otherRefines));
    ASSERT_TRUE(other.Started());
    char told = 0;
    int turns = 0;
    CSearchRun run(m_obj, m_db, owner);
    const CSearchOutcome outcome = run.Search(settings("りんご", c.refine), [] { return true; }, [&] {
      // The turn before the second part is stored: the first is in the box.
      if (++turns == 3) {
        for (told = other.Start(); told == 'w';) told = other.Next();
        EXPECT_TRUE(other.Done());
      }
    });
    const int32_t count = run.End(outcome);
    EXPECT_EQ(told, 'r') << "the other suite's run went on in this one's result box";
    EXPECT_EQ(count, apples);
    EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids(appleIds));
    if (c.refine) EXPECT_EQ(Sorted(FUKURO_SEARCHWORK), Ids(every));
    EXPECT_EQ(owner.events, (std::vector<std::string>{"open", "notify 102"}));
  }

  korvtest::CSecondSuite after(otherRun(false));
  char told = 0;
  for (told = after.Start(); told == 'w';) told = after.Next();
  EXPECT_TRUE(after.Done());
  EXPECT_EQ(told, 'c') << "the other suite's search was refused after this run had ended";
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids(bananaIds));
}

TEST_F(SearchRunTest, RefineFindsOnlyAmongThePreviousResultsAndKeepsThem) {
  const int32_t red = PutMemo("赤"), redBlue = PutMemo("赤と青");
  PutMemo("青");
  const int32_t scheduleRed = PutSchedule("赤と青");
  Run(KeywordIn(63, "赤"));
  ASSERT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({red, redBlue, scheduleRed}));

  CSearchSettings refine = KeywordIn(kSearchKindMemo, "青");
  refine.box = FUKURO_SEARCHRESULT;
  Run(refine);
  // The schedule matches too, but the kind test leaves it out.
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({redBlue}));
  EXPECT_EQ(Sorted(FUKURO_SEARCHWORK), Ids({red, redBlue, scheduleRed}));
}

TEST_F(SearchRunTest, RefineWhoseMoveFailsLeavesTheResultsAlone) {
  const int32_t a = PutMemo("a");
  PutInto(FUKURO_SEARCHRESULT, {a});
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  CFukuroScope held(other, m_db, FUKURO_SEARCHWORK, CFukuroScope::kLock);
  ASSERT_TRUE(held.IsOpen());

  CSearchSettings refine = KeywordIn(kSearchKindMemo, "a");
  refine.box = FUKURO_SEARCHRESULT;
  const CSearchOutcome outcome = Run(refine);
  EXPECT_TRUE(outcome.failed);
  ASSERT_FALSE(owner.events.empty());
  EXPECT_EQ(owner.events.front(), "error 785 0");
  EXPECT_EQ(owner.events.back(), "notify 101");
  held.Close();
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({a}));
}

TEST_F(SearchRunTest, OtherWindowsWriteWhileTheRunLetsEventsThrough) {
  for (int i = 0; i < 3; ++i) PutMemo("x");
  CULDAObj other;
  ASSERT_TRUE(other.Init(nullptr));
  int asked = 0;
  int32_t status = -1;
  // The schedules' folder (empty) asks once; then the memo folder is open
  // for reading while another window stores a memo into it.
  Run(KeywordIn(kSearchKindMemo | kSearchKindSchedule, "x"), [&] {
    if (++asked == 3) {
      CFukuroScope lock(other, m_db, FUKURO_MEMO, CFukuroScope::kLock);
      other.SetTipFlag(TIPFLAG_MEMO);
      other.SetMemo("meanwhile");
      int32_t id = 0;
      status = lock.IsOpen() ? other.PutTip(m_db, FUKURO_MEMO, &id) : lock.Status();
      if (status == KIT_OK) status = lock.Close();
    }
    return true;
  });
  EXPECT_EQ(status, KIT_OK);
  EXPECT_TRUE(owner.events.empty() || owner.events.front() == "open") << owner.events.front();
  EXPECT_EQ(Folder(FUKURO_SEARCHRESULT).size(), 3u);
}

// Every group's filter, with every part, is one the engine takes.
TEST_F(SearchRunTest, EngineTakesEveryGroupsFilter) {
  const int32_t both = PutMemo("赤と\"青\"");
  PutMemo("赤");
  CSearchSettings s = KeywordIn(63, "赤");
  s.keywordMode = 2;
  s.keyword2 = Utf8ToCp932("\"青\"");
  s.joinAnd = true;
  s.check = ESearchCheck::Unchecked;
  s.fromDay = 20000101;
  s.toDay = 29991231;
  EXPECT_FALSE(Run(s).failed);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({both}));
  s.box = FUKURO_SEARCHRESULT;
  EXPECT_FALSE(Run(s).failed);
  EXPECT_EQ(Sorted(FUKURO_SEARCHRESULT), Ids({both}));
}

TEST_F(SearchRunTest, TooLongFilterStopsWith739) {
  CSearchSettings s = KeywordIn(kSearchKindAddress, "");
  s.keywordMode = 2;
  s.keyword1 = std::string(200, '"');
  s.keyword2 = std::string(200, '"');
  const CSearchOutcome outcome = Run(s);
  EXPECT_TRUE(outcome.failed);
  EXPECT_EQ(owner.events, (std::vector<std::string>{"info 739", "notify 101"}));
}

TEST_F(SearchRunTest, HostRefusingTheNoticeGives2003) {
  PutMemo("a");
  owner.notifyAnswer = 2;
  Run(KeywordIn(kSearchKindMemo, "a"));
  EXPECT_EQ(owner.events, (std::vector<std::string>{"open", "notify 102", "warn 2003"}));
}

}  // namespace
