// The record list reading a big folder from a row source: the first screen
// at once, the rest between events, and whatever acts on the whole list
// acting on every row, those still to come included.
#include "PIMListCtrl.h"
#include "PIMListRowSource.h"

#include "OwnerWindow.h"
#include "PIMListWaitBox.h"
#include "SelectTips.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WindowStyles.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

namespace {

using quenbytest::OwnerWindow;
using korvtest::WaitFor;

constexpr int kRows = 3000;

// Rows "row <id>" for ids 1001.. in order; each run of records takes a
// millisecond, as a disk does, so the reading spans several slices. With
// tails on, it reads its last records ahead by position as a folder does;
// overlap makes the walk from the start run that many records into the
// tail, as it does when another writer took a record away meanwhile.
class CSlowSource : public CPIMListRowSource {
 public:
  explicit CSlowSource(int n, bool withTails = false) : tails(withTails) {
    for (int i = 0; i < n; ++i) ids.push_back(1001 + i);
  }
  bool ReadOn(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* end) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const size_t last = m_tailFrom < 0 ? ids.size() : std::min(ids.size(), static_cast<size_t>(m_tailFrom) + overlap);
    for (size_t stop = std::min(last, m_next + records); m_next < stop; ++m_next) {
      if (m_next >= failAt) return false;
      Add(ids[m_next], rows);
    }
    *end = m_next == last;
    return true;
  }
  bool CanReadTail() const override { return tails; }
  bool ReadTail(size_t records, std::vector<std::unique_ptr<Row>>& rows, bool* joined) override {
    ++tailReads;
    if (m_tailFrom < 0) m_tailFrom = static_cast<int64_t>(ids.size());
    const int64_t from = std::max(static_cast<int64_t>(m_next), m_tailFrom - static_cast<int64_t>(records));
    for (int64_t i = from; i < m_tailFrom; ++i) Add(ids[static_cast<size_t>(i)], rows);
    m_tailFrom = from;
    *joined = m_tailFrom <= static_cast<int64_t>(m_next);
    return true;
  }

  std::vector<int32_t> ids;
  std::set<int32_t> gone;  // left out by the filter
  size_t failAt = SIZE_MAX;  // the first record whose read fails
  bool tails = false;
  size_t overlap = 0;
  int tailReads = 0;

 private:
  void Add(int32_t id, std::vector<std::unique_ptr<Row>>& rows) const {
    if (gone.count(id)) return;
    rows.push_back(std::make_unique<Row>(std::vector<std::string>{"", "", "row " + std::to_string(id), ""}, 0, id));
  }
  size_t m_next = 0;
  int64_t m_tailFrom = -1;
};

class ListArrival : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_list.Create(QRect(0, 0, 380, 280), &m_owner, 111, WS_VISIBLE | LVS_REPORT, 0));
    m_list.InsertColumn(0, "", 18);
    m_list.InsertColumn(1, "", 18);
    m_list.InsertColumn(2, "date", 120);
    m_list.InsertColumn(3, "memo", 200);
    m_owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
  }
  QAbstractItemView* View() { return m_list.GetView(); }
  bool Start(const std::shared_ptr<CSlowSource>& source) { return m_list.SetRowSource(source); }
  bool WaitDone() { return WaitFor([this] { return !m_list.IsReading(); }, 20000); }
  void ClickRow(int row) {
    View()->scrollToTop();
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {}, View()->visualRect(View()->model()->index(row, 3)).center());
    EXPECT_EQ(View()->currentIndex().row(), row);
  }
  // The record of the view's current row (0: none).
  int32_t CurrentId() { return m_list.GetTipID(View()->currentIndex().row()); }
  // Whether the view shows the row of record id whole.
  bool Shows(int32_t id) {
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
      if (m_list.GetTipID(row) != id) continue;
      const QRect shown = View()->visualRect(View()->model()->index(row, 2));
      return shown.isValid() && View()->viewport()->rect().contains(shown);
    }
    return false;
  }
  std::vector<int32_t> ListedIds() {
    std::vector<int32_t> ids;
    for (int row = 0; row < m_list.GetItemCount(); ++row) ids.push_back(m_list.GetTipID(row));
    return ids;
  }
  static CSelectTips Tips(const std::vector<int32_t>& ids) {
    CSelectTips tips;
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
    return tips;
  }

  OwnerWindow m_owner;
  CPIMListCtrl m_list{117};
};

// The wait box's 中止, clicked once the box shows; *shown notes that it did.
void StopTheWaitBox(bool* shown) {
  korvtest::WhenModal<CPIMListWaitBox>([shown](CPIMListWaitBox* box) {
    *shown = true;
    QTest::mouseClick(box->StopButton(), Qt::LeftButton);
  });
}

TEST_F(ListArrival, TheFirstScreenShowsAtOnceAndTheRestArrivesWhileEventsRun) {
  auto source = std::make_shared<CSlowSource>(kRows);
  QSignalSpy finished(&m_list, &CPIMListCtrl::readingFinished);
  ASSERT_TRUE(Start(source));
  ASSERT_TRUE(m_list.IsReading());
  const int first = m_list.GetItemCount();
  const int screen = View()->viewport()->height() / View()->visualRect(View()->model()->index(0, 2)).height();
  EXPECT_GE(first, screen);
  EXPECT_LT(first, kRows);
  EXPECT_EQ(m_list.GetTipID(first - 1), source->ids[static_cast<size_t>(first - 1)]);

  // An event posted now runs before the reading ends.
  bool ranWhileReading = false;
  QTimer::singleShot(0, [&] { ranWhileReading = m_list.IsReading(); });
  ASSERT_TRUE(WaitDone());
  EXPECT_TRUE(ranWhileReading);
  ASSERT_EQ(finished.count(), 1);
  EXPECT_TRUE(finished.at(0).at(0).toBool());
  EXPECT_EQ(ListedIds(), source->ids);  // every row, in the source's order

  // Scrolled to the end, the list shows its last entry.
  View()->scrollToBottom();
  QApplication::processEvents();
  // The lowest row drawn (below the last one the view may leave a gap).
  QModelIndex bottom;
  for (int y = View()->viewport()->height() - 1; y >= 0 && !bottom.isValid(); --y)
    bottom = View()->indexAt(QPoint(40, y));
  ASSERT_TRUE(bottom.isValid());
  EXPECT_EQ(m_list.GetTipID(bottom.row()), source->ids.back());
}

TEST_F(ListArrival, TheWholeSelectionReachesRowsStillToCome) {
  struct Case {
    const char* name;
    std::function<void(CPIMListCtrl&, QAbstractItemView*)> during;  // while rows arrive
    bool readBackAtOnce;  // GetSelectItems before the reading ends
    std::vector<int32_t> selected;
  };
  std::vector<int32_t> all;
  for (int i = 0; i < kRows; ++i) all.push_back(1001 + i);
  const Case cases[] = {
      {"select all, read back at once", [](CPIMListCtrl& l, QAbstractItemView*) { l.AllSelectItem(); }, true, all},
      {"select all, read back at the end", [](CPIMListCtrl& l, QAbstractItemView*) { l.AllSelectItem(); }, false,
       all},
      {"ids, two still to come",
       [](CPIMListCtrl& l, QAbstractItemView*) {
         const CSelectTips ids{1002, 3500, 2900, 4001};
         l.SetSelectItems(&ids);
       },
       true, {1002, 2900, 3500}},
      {"select all, then a click on one row",
       [](CPIMListCtrl& l, QAbstractItemView* v) {
         l.AllSelectItem();
         QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(v->model()->index(1, 3)).center());
       },
       false, {1002}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(std::make_shared<CSlowSource>(kRows)));
    ASSERT_TRUE(m_list.IsReading());
    c.during(m_list, View());
    if (!c.readBackAtOnce) {
      ASSERT_TRUE(WaitDone());
    }
    CSelectTips got;
    m_list.GetSelectItems(&got);
    EXPECT_FALSE(m_list.IsReading());
    EXPECT_EQ(got, Tips(c.selected));
  }
}

TEST_F(ListArrival, EndShowsTheLastRowsAtOnceAndTheRestArrivesInFrontOfThem) {
  struct Case {
    const char* name;
    Qt::KeyboardModifiers modifiers;
    size_t overlap;  // records the walk from the start runs into the tail
  } cases[] = {{"End", Qt::NoModifier, 0},
               {"Ctrl+End", Qt::ControlModifier, 0},
               {"Shift+End from the second row", Qt::ShiftModifier, 0},
               {"End, a record taken away meanwhile", Qt::NoModifier, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = std::make_shared<CSlowSource>(kRows, true);
    source->overlap = c.overlap;
    source->gone = {1001 + kRows - 2};  // the filter leaves one of the last out
    std::vector<int32_t> listed;
    for (int32_t id : source->ids)
      if (!source->gone.count(id)) listed.push_back(id);
    ASSERT_TRUE(Start(source));
    // A row clicked first, as a person does before typing in the list.
    ClickRow((c.modifiers & Qt::ShiftModifier) ? 1 : 0);
    QTest::keyClick(View(), Qt::Key_End, c.modifiers);
    // At once: the last entry is the current row and in view, while the
    // rows between still arrive.
    EXPECT_TRUE(m_list.IsReading());
    EXPECT_LT(m_list.GetItemCount(), kRows / 2);
    EXPECT_EQ(CurrentId(), listed.back());
    EXPECT_TRUE(Shows(listed.back()));
    ASSERT_TRUE(WaitDone());
    EXPECT_EQ(ListedIds(), listed);  // every row once, in order
    EXPECT_EQ(CurrentId(), listed.back());
    EXPECT_TRUE(Shows(listed.back()));
    if (c.modifiers & Qt::ShiftModifier) {
      // The range from the second row to the end took in the rows between.
      CSelectTips got;
      m_list.GetSelectItems(&got);
      EXPECT_EQ(got, Tips(std::vector<int32_t>(listed.begin() + 1, listed.end())));
    }
  }
}

TEST_F(ListArrival, EndWithoutATailWaitsForTheRestUnderABoxThatCanStop) {
  struct Case {
    const char* name;
    bool stop;
  } cases[] = {{"waited for", false}, {"中止", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = std::make_shared<CSlowSource>(kRows * 4);
    ASSERT_TRUE(Start(source));
    ClickRow(0);
    bool boxShown = false;
    if (c.stop) StopTheWaitBox(&boxShown);
    QTest::keyClick(View(), Qt::Key_End);
    if (c.stop) {
      EXPECT_TRUE(boxShown);
      // The view went to the last row in; the rest still arrives.
      EXPECT_TRUE(m_list.IsReading());
      const int32_t last = m_list.GetTipID(m_list.GetItemCount() - 1);
      EXPECT_EQ(CurrentId(), last);
      ASSERT_TRUE(WaitDone());
      EXPECT_EQ(CurrentId(), last);
    } else {
      EXPECT_FALSE(m_list.IsReading());
      EXPECT_EQ(CurrentId(), source->ids.back());
      EXPECT_TRUE(Shows(source->ids.back()));
    }
    EXPECT_EQ(ListedIds(), source->ids);
  }
}

TEST_F(ListArrival, StoppingTheWaitForASelectionGivesNothingToActOn) {
  ASSERT_TRUE(Start(std::make_shared<CSlowSource>(kRows * 4)));
  m_list.AllSelectItem();
  bool boxShown = false;
  StopTheWaitBox(&boxShown);
  CSelectTips got;
  m_list.GetSelectItems(&got);
  EXPECT_TRUE(boxShown);
  EXPECT_TRUE(got.IsEmpty());
  // The rows go on arriving, every one of them selected.
  EXPECT_TRUE(m_list.IsReading());
  ASSERT_TRUE(WaitDone());
  EXPECT_EQ(static_cast<int>(m_list.GetSelectedRowsRead().size()), kRows * 4);
}

TEST_F(ListArrival, DeletingRowsByIdKeepsTheOtherRowsSelection) {
  struct Case {
    const char* name;
    int step;  // every step-th row goes
  } cases[] = {{"a few runs", 1000}, {"many runs", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(std::make_shared<CSlowSource>(kRows)));
    ASSERT_TRUE(WaitDone());
    const CSelectTips kept{1002, 2998};
    m_list.SetSelectItems(&kept);
    std::vector<int32_t> gone, left;
    for (int i = 0; i < kRows; ++i) (i % c.step == 0 ? gone : left).push_back(1001 + i);
    m_list.DeleteItems(Tips(gone));
    EXPECT_EQ(ListedIds(), left);
    CSelectTips got;
    m_list.GetSelectItems(&got);
    EXPECT_EQ(got, kept);
  }
}

// The list read again in place (its records changed): the new rows take
// the old ones' place in one step once they reach a screen past the top
// row, with the same record at the top, the same current record and the
// same selection (rows still to come included), whatever left the list
// meanwhile: a record the new reading does not bring, and one deleted
// from the rows already gathered.
TEST_F(ListArrival, ARowsReadAgainTakeTheOldPlaceTopCurrentAndSelection) {
  constexpr int kTop = 1500;
  struct Case {
    const char* name;
    bool all;                   // every row selected, else a few scattered ones
    std::set<int32_t> gone;     // the records the new reading does not bring
    int32_t deletedWhileRead;   // 0: none; a record deleted once the reading again began
  };
  const int32_t topId = 1001 + kTop, currentId = topId + 10;
  const Case cases[] = {
      {"the same rows, a few selected", false, {}, 0},
      {"the top record gone", false, {topId}, 0},
      {"a gathered record deleted meanwhile", false, {}, 1050},
      {"every row selected, records gone", true, {1200, topId + 3}, 1050},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Start(std::make_shared<CSlowSource>(kRows)));
    ASSERT_TRUE(WaitDone());
    // The view's scroll range takes in the last rows a turn after they came in.
    ASSERT_TRUE(WaitFor(
        [&] {
          View()->scrollTo(View()->model()->index(kTop, 2), QAbstractItemView::PositionAtTop);
          return m_list.GetTipID(m_list.GetTopIndex()) == topId;
        },
        20000));
    QTest::mouseClick(View()->viewport(), Qt::LeftButton, {},
                      View()->visualRect(View()->model()->index(kTop + 10, 3)).center());
    ASSERT_EQ(CurrentId(), currentId);
    // Scattered: before the top, on the screen, and past where the swap comes.
    const CSelectTips few{1002, 1050, static_cast<uint32_t>(topId + 3), static_cast<uint32_t>(topId + 5), 2990};
    if (c.all)
      m_list.AllSelectItem();
    else
      m_list.SetSelectItems(&few);

    auto again = std::make_shared<CSlowSource>(kRows);
    again->gone = c.gone;
    if (c.deletedWhileRead) again->gone.insert(c.deletedWhileRead);
    ASSERT_TRUE(m_list.ReadRowsAgain(again));
    ASSERT_TRUE(m_list.IsReading());
    if (c.deletedWhileRead) m_list.DeleteItems(CSelectTips{static_cast<uint32_t>(c.deletedWhileRead)});
    ASSERT_TRUE(WaitDone());

    std::vector<int32_t> listed;
    for (int32_t id = 1001; id < 1001 + kRows; ++id)
      if (!again->gone.count(id)) listed.push_back(id);
    EXPECT_EQ(ListedIds(), listed);
    // The top record, or the first after it still listed.
    EXPECT_EQ(m_list.GetTipID(m_list.GetTopIndex()), c.gone.count(topId) ? topId + 1 : topId);
    EXPECT_EQ(CurrentId(), currentId);
    std::vector<int32_t> selected;
    if (c.all) {
      selected = listed;
    } else {
      for (const uint32_t id : few)
        if (!again->gone.count(static_cast<int32_t>(id))) selected.push_back(static_cast<int32_t>(id));
    }
    CSelectTips got;
    m_list.GetSelectItems(&got);
    EXPECT_EQ(got, Tips(selected));
  }
}

TEST_F(ListArrival, AFailedReadEndsTheReadingAndKeepsTheRowsRead) {
  auto source = std::make_shared<CSlowSource>(kRows);
  source->failAt = 2000;
  source->gone = {1001, 1500};
  QSignalSpy finished(&m_list, &CPIMListCtrl::readingFinished);
  ASSERT_TRUE(Start(source));
  ASSERT_TRUE(WaitDone());
  ASSERT_EQ(finished.count(), 1);
  EXPECT_FALSE(finished.at(0).at(0).toBool());
  std::vector<int32_t> expected;
  for (int32_t id = 1002; id < 3001; ++id)
    if (id != 1500) expected.push_back(id);
  EXPECT_EQ(ListedIds(), expected);  // the filtered records passed over

  auto none = std::make_shared<CSlowSource>(10);
  none->failAt = 0;
  EXPECT_FALSE(Start(none));
  EXPECT_FALSE(m_list.IsReading());
  EXPECT_EQ(m_list.GetItemCount(), 0);
}

}  // namespace
