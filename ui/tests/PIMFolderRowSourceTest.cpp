// The folder walk every record list reads its rows through: a real folder
// (the anniversaries a new database is seeded with) read on in runs, and the
// walk's ends, good and bad.
#include "FukuroScope.h"
#include "PIMFolderRowSource.h"
#include "QuenbyTestDb.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using quenbytest::SeededDb;

// Lists every record of the folder; counts what the walk asked of it.
class CAnniversaryRows : public CPIMFolderRowSource {
 public:
  explicit CAnniversaryRows(int32_t db) : m_db(db) {}
  int begins = 0;
  int runs = 0;
  bool beginFails = false;
  int failingRun = 0;  // the run that answers a failed read (0: none)

 protected:
  bool BeginWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open) override {
    ++begins;
    if (beginFails || !walker.Init(nullptr)) return false;
    open = std::make_unique<CFukuroScope>(walker, m_db, FUKURO_ANNIVERSARY);
    return open->IsOpen();
  }
  bool ReadRun(CULDAObj& walker, size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override {
    if (++runs == failingRun) return false;
    *end = false;
    for (size_t n = 0; n < records; ++n) {
      if (walker.ReadTip(m_db, FUKURO_ANNIVERSARY, 1) != KIT_OK) return false;
      int32_t id = 0;
      walker.GetTipID(&id);
      if (id == 0) {
        *end = true;
        break;
      }
      rows.push_back(std::make_unique<Row>(std::vector<std::string>{}, 0, id));
    }
    return true;
  }

 private:
  int32_t m_db;
};

class FolderRowSource : public SeededDb {
 protected:
  std::vector<uint32_t> StoredIds() {
    CSelectTips ids;
    EXPECT_EQ(m_obj.GetTipList(m_db, FUKURO_ANNIVERSARY, ids), KIT_OK);
    return std::vector<uint32_t>(ids.begin(), ids.end());
  }
};

TEST_F(FolderRowSource, ReadsTheWholeFolderInRunsThenNothingMore) {
  const std::vector<uint32_t> stored = StoredIds();
  ASSERT_GT(stored.size(), 200u);  // several runs of 100
  CAnniversaryRows source(m_db);
  std::vector<std::unique_ptr<CPIMListRowSource::Row>> rows;
  bool end = false;
  int calls = 0;
  while (!end && calls < 100) {
    ASSERT_TRUE(source.ReadOn(100, rows, &end));
    ++calls;
  }
  EXPECT_TRUE(end);
  EXPECT_EQ(source.begins, 1);
  std::vector<uint32_t> listed;
  for (const auto& row : rows) listed.push_back(static_cast<uint32_t>(row->m_tipID));
  EXPECT_EQ(listed, stored);

  // An ended walk answers its end again without reading.
  const int runs = source.runs;
  end = false;
  EXPECT_TRUE(source.ReadOn(100, rows, &end));
  EXPECT_TRUE(end);
  EXPECT_EQ(source.runs, runs);
  EXPECT_EQ(rows.size(), stored.size());
  EXPECT_FALSE(source.Failed());
}

// The folder's last records read ahead by position: runs going back from
// the end until they meet the walk from the start, which then ends where
// they begin; together they are the folder once, in its order.
TEST_F(FolderRowSource, TheTailReadAheadAndTheWalkFromTheStartMeetOnce) {
  const std::vector<uint32_t> stored = StoredIds();
  ASSERT_GT(stored.size(), 200u);
  const auto ids = [](const std::vector<std::unique_ptr<CPIMListRowSource::Row>>& rows) {
    std::vector<uint32_t> out;
    for (const auto& row : rows) out.push_back(static_cast<uint32_t>(row->m_tipID));
    return out;
  };
  struct Case {
    const char* what;
    size_t front;       // records walked from the start first
    size_t tailRun;     // records a tail run asks for
    int tailRuns;
    bool joined;        // the last run met the walk from the start
  } cases[] = {{"two runs, then the walk from the start fills the gap", 50, 40, 2, false},
               {"a run reaching back past the walk meets it", 100, 1000, 1, true},
               {"nothing walked yet but the first run", 10, 30, 3, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CAnniversaryRows source(m_db);
    std::vector<std::unique_ptr<CPIMListRowSource::Row>> front, tail;
    bool end = false, joined = false;
    ASSERT_TRUE(source.ReadOn(c.front, front, &end));
    int64_t read = 0, total = 0;
    ASSERT_TRUE(source.Progress(&read, &total));
    EXPECT_EQ(read, static_cast<int64_t>(c.front));
    EXPECT_EQ(total, static_cast<int64_t>(stored.size()));
    for (int i = 0; i < c.tailRuns; ++i) {
      std::vector<std::unique_ptr<CPIMListRowSource::Row>> run;
      ASSERT_TRUE(source.ReadTail(c.tailRun, run, &joined));
      // Each run lies just before the one read before it.
      std::move(tail.begin(), tail.end(), std::back_inserter(run));
      tail = std::move(run);
    }
    EXPECT_EQ(joined, c.joined);
    const size_t tailCount = std::min(stored.size() - c.front, c.tailRun * static_cast<size_t>(c.tailRuns));
    EXPECT_EQ(ids(tail), std::vector<uint32_t>(stored.end() - static_cast<std::ptrdiff_t>(tailCount), stored.end()));
    ASSERT_TRUE(source.Progress(&read, &total));
    EXPECT_EQ(read, static_cast<int64_t>(c.front + tailCount));
    while (!end) ASSERT_TRUE(source.ReadOn(64, front, &end));
    std::move(tail.begin(), tail.end(), std::back_inserter(front));
    EXPECT_EQ(ids(front), stored);
    ASSERT_TRUE(source.Progress(&read, &total));
    EXPECT_EQ(read, total);
  }
}

TEST_F(FolderRowSource, AFailedWalkStaysFailedAndReadsNoMore) {
  const struct {
    const char* what;
    bool beginFails;
    int failingRun;
    int runsDone;
  } cases[] = {{"the folder cannot be opened", true, 0, 0}, {"the second run's read fails", false, 2, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CAnniversaryRows source(m_db);
    source.beginFails = c.beginFails;
    source.failingRun = c.failingRun;
    std::vector<std::unique_ptr<CPIMListRowSource::Row>> rows;
    bool end = false;
    bool ok = true;
    for (int i = 0; i < 3 && ok; ++i) ok = source.ReadOn(10, rows, &end);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(source.Failed());
    EXPECT_FALSE(end);
    // Asked again, it neither begins again nor reads.
    EXPECT_FALSE(source.ReadOn(10, rows, &end));
    EXPECT_EQ(source.begins, 1);
    EXPECT_EQ(source.runs, c.runsDone);
  }
}

}  // namespace
