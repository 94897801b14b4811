// The board record's load and save, checked from another database object.
#include "KitStatus.h"
#include "NembraData.h"
#include "NembraTestDb.h"
#include "Sql.h"

namespace nembratest {
namespace {

// Runs the board record's load and save on a real database and compares the outcome with the link
// lists that Boards reads through another database object. Data builds the object under test on
// the fixture's connection and sends its errors to m_reports, where a test can count them. Load
// yields the board's id and list; Save then applies a change of removed and added ids to the
// stored list and hands the result back. The last test makes one SQL statement after another fail.
struct Report {
  int message, context;
};

class NembraDataTest : public NembraDb {
 protected:
  // Faults are cleared before the base tears down, so one still armed after a failed assertion
  // cannot hit the base's own database work.
  void TearDown() override {
    SqlFaults::Clear();
    NembraDb::TearDown();
  }
  // The sink captures the fixture and the data object works on m_obj, so the result must stay
  // within the test body.
  CNembraData Data() {
    CNembraData data(m_obj, m_db);
    data.SetErrorSink([this](int message, int context, int32_t) { m_reports.push_back({message, context}); });
    return data;
  }
  std::vector<Report> m_reports;
};

TEST_F(NembraDataTest, ADatabaseWithoutABoardGetsOneWithAnEmptyList) {
  ASSERT_TRUE(Boards().empty());
  CNembraData data = Data();
  int32_t board = 0;
  CSelectTips content;
  ASSERT_TRUE(data.Load(&board, content));
  EXPECT_NE(board, 0);
  EXPECT_TRUE(content.IsEmpty());
  EXPECT_EQ(Boards(), std::vector<std::vector<uint32_t>>{{}});
  // Read again, the same record answers, readable.
  int32_t again = 0;
  ASSERT_TRUE(data.Load(&again, content));
  EXPECT_EQ(again, board);
  EXPECT_TRUE(m_reports.empty());
}

TEST_F(NembraDataTest, TheFirstBoardRecordCountsWithItsWholeList) {
  CSelectTips many;
  for (uint32_t i = 1; i <= 120; ++i) many.Add(i);
  const int32_t first = PutBoard(many);
  // A second board record as a decoy: had Load picked it, the list would hold one id and not 120.
  PutBoard(Ids({7}));
  CNembraData data = Data();
  int32_t board = 0;
  CSelectTips content;
  ASSERT_TRUE(data.Load(&board, content));
  EXPECT_EQ(board, first);
  EXPECT_EQ(content.GetSize(), 120);
}

TEST_F(NembraDataTest, SaveAppliesTheChangeToWhatOthersStoredMeanwhile) {
  const int32_t a = PutMemo("a"), b = PutMemo("b"), c = PutMemo("c"), d = PutMemo("d");
  PutBoard(Ids({a, b}));
  CNembraData data = Data();
  int32_t board = 0;
  CSelectTips content;
  ASSERT_TRUE(data.Load(&board, content));
  // Another window pastes c while this one holds {a, b}.
  {
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.NotePut(m_db, c), KIT_OK);
  }
  CBoardChange change;
  change.removed = Ids({a});
  change.added = Ids({d});
  // The stored list is {a, b, c} by now, so the change gives {b, c, d}. Saving from the stale {a,
  // b} would give {b, d} and lose the paste.
  ASSERT_TRUE(data.Save(change, content, &board));
  EXPECT_EQ(Boards(), std::vector<std::vector<uint32_t>>{V({b, c, d})});
  EXPECT_EQ(std::vector<uint32_t>(content.begin(), content.end()), V({b, c, d}));
  EXPECT_TRUE(m_reports.empty());
}

TEST_F(NembraDataTest, AFailedSaveAtAnyStepIsReportedAndStoresNothing) {
  const int32_t a = PutMemo("a"), b = PutMemo("b");
  PutBoard(Ids({a}));
  int64_t statements = 0;
  {
    CNembraData data = Data();
    int32_t board = 0;
    CSelectTips content;
    ASSERT_TRUE(data.Load(&board, content));
    // Cleared after the load, so that the count read below covers the save alone.
    SqlFaults::Clear();
    CBoardChange change;
    change.added = Ids({b});
    ASSERT_TRUE(data.Save(change, content, &board));
    statements = SqlFaults::Statements();
    // Back to {a} for the cases.
    CBoardChange undo;
    undo.removed = Ids({b});
    ASSERT_TRUE(data.Save(undo, content, &board));
  }
  // With a count of zero the loop would run no case and the test would pass without checking
  // anything.
  ASSERT_GT(statements, 0);
  for (int64_t n = 1; n <= statements; ++n) {
    SCOPED_TRACE(n);
    m_reports.clear();
    CNembraData data = Data();
    int32_t board = 0;
    CSelectTips content;
    CBoardChange change;
    change.added = Ids({b});
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    // Save runs without a Load before it, with board 0 and an empty content, so it has to find the
    // record and its list by itself.
    const bool saved = data.Save(change, content, &board);
    SqlFaults::Clear();
    const auto stored = Boards();
    ASSERT_EQ(stored.size(), 1u);
    // A save either succeeds in silence or fails with a report, never both.
    EXPECT_EQ(saved, m_reports.empty());
    // A failed statement need not fail the save. If it went through, b is taken off again so that
    // the next n also starts from {a}.
    if (saved) {
      EXPECT_EQ(stored[0], V({a, b}));
      CBoardChange undo;
      undo.removed = Ids({b});
      ASSERT_TRUE(data.Save(undo, content, &board));
    } else {
      EXPECT_EQ(stored[0], V({a}));
      EXPECT_TRUE(m_reports[0].message == 785 || m_reports[0].message == 758);
    }
  }
}

}  // namespace
}  // namespace nembratest
