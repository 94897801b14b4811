// The time bar: where entries are drawn, and what a click or a drag picks.
#include "PIMTimeBarWindow.h"

#include "ColorRef.h"
#include "OwnerWindow.h"
#include "WindowStyles.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

using quenbytest::OwnerWindow;

CTimeBarEntry Entry(int32_t id, int from, int to, COLORREF color, bool secret = false) {
  return {id, from, to, color, secret};
}

// A day whose entries pile up at one time (an import of a day's plan at 9:00) gives each its lane in looks at
// the entries that grow with them, not with their square, and no two overlapping blocks share a place. The
// looks are counted where the layout holds the entries, whichever walk makes them.
TEST(TimeBarLayout, ManyEntriesAtOneTimeTakeTheirLanesInLooksThatGrowWithThem) {
  CTimeBarLayout layout;
  layout.SetTimeRange(0, 24);
  layout.SetSize(20000, 1440);  // a pixel a minute, a column wide enough for every lane
  size_t looks[2] = {};
  for (int pass = 0; pass < 2; ++pass) {
    const int n = 500 * (pass + 1);
    std::vector<CTimeBarEntry> entries;
    for (int i = 0; i < n; ++i) {
      // Most at 9:00 for an hour, every fifth somewhat later and shorter, so that lanes come free and are
      // taken again.
      const int from = i % 5 == 0 ? 9 * 60 + i % 50 : 9 * 60;
      entries.push_back(Entry(i + 1, from, from + (i % 5 == 0 ? 10 : 60), 0));
    }
    const size_t before = layout.EntryLooks();
    const std::vector<CTimeBarBlock> blocks = layout.Blocks(entries, 0, nullptr);
    ASSERT_EQ(blocks.size(), static_cast<size_t>(n));
    looks[pass] = layout.EntryLooks() - before;
    ASSERT_GE(looks[pass], static_cast<size_t>(n)) << "each entry placed is looked at";
    if (pass == 0) {
      for (size_t a = 0; a < blocks.size(); ++a)
        for (size_t b = a + 1; b < blocks.size(); ++b)
          ASSERT_FALSE(blocks[a].rect.intersects(blocks[b].rect)) << blocks[a].tipID << " and " << blocks[b].tipID;
    }
  }
  // Twice the entries: about twice the looks (the sort's and the lanes' halvings add a little); a walk over
  // the lanes for each entry made it four times.
  EXPECT_LE(looks[1], looks[0] * 3) << looks[0] << " looks for 500 entries, " << looks[1] << " for 1,000";
}

TEST(TimeBarLayout, OverlappingEntriesShareTheColumnAndHiddenOnesLeaveNoGap) {
  CTimeBarLayout layout;
  layout.SetTimeRange(8, 20);
  layout.SetSize(74, 720);  // one pixel a minute, an entry column of 60
  const std::vector<CTimeBarEntry> entries = {
      Entry(1, 9 * 60, 10 * 60, RGB(255, 0, 0)), Entry(2, 9 * 60 + 30, 11 * 60, RGB(0, 255, 0)),
      Entry(3, 13 * 60, -1, RGB(0, 0, 255)),    // no end: one slot
      Entry(4, 14 * 60, 15 * 60, 0, true),       // secret
      Entry(5, 6 * 60, 7 * 60, 0),               // before the shown hours
  };
  auto blocks = layout.Blocks(entries, 0, nullptr);
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[0].rect, QRect(QPoint(14, 60), QPoint(43, 119)));
  EXPECT_EQ(blocks[1].rect, QRect(QPoint(44, 90), QPoint(73, 179)));
  EXPECT_EQ(blocks[2].rect, QRect(QPoint(14, 300), QPoint(73, 329)));
  EXPECT_EQ(blocks[3].tipID, 4);

  // Secret mode 1 hides the secret entry; the current tip replaces its
  // stored record and spans the column.
  CTimeBarEntry current = Entry(2, 16 * 60, 17 * 60, RGB(9, 9, 9));
  blocks = layout.Blocks(entries, 1, &current);
  ASSERT_EQ(blocks.size(), 3u);
  EXPECT_EQ(blocks[0].rect, QRect(QPoint(14, 60), QPoint(73, 119)));  // alone now
  EXPECT_TRUE(blocks[2].current);
  EXPECT_EQ(blocks[2].rect, QRect(QPoint(14, 480), QPoint(73, 539)));

  EXPECT_EQ(layout.SlotAt(95), 9 * 60 + 30);
  EXPECT_TRUE(layout.Scroll(10));
  EXPECT_EQ(layout.FirstHour(), 12);  // as far as the day goes
  EXPECT_FALSE(layout.Scroll(1));
}

class TimeBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_bar.Create(&m_owner, QRect(10, 10, 74, 720), 2018,
                             WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_TABSTOP));
    m_owner.resize(100, 760);
    m_bar.SetEntries(CPIMTime(1998, 5, 6, 0, 0, 0),
                     {Entry(1, 9 * 60, 10 * 60, RGB(255, 0, 0)), Entry(2, 12 * 60, 13 * 60 + 30, RGB(0, 0, 255))});
    m_owner.handlers[2] = [this](WPARAM w, LPARAM l) -> LRESULT {
      const auto* pick = reinterpret_cast<const TIMEBARPICK*>(w);
      m_code = l;
      m_start = *pick->start;
      m_hasEnd = pick->end != nullptr;
      if (pick->end) m_end = *pick->end;
      return 0;
    };
    m_owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_owner));
  }

  OwnerWindow m_owner;
  CPIMTimeBarWindow m_bar{1, nullptr, 0, 8, 20};
  LPARAM m_code = -1;
  CPIMTime m_start, m_end;
  bool m_hasEnd = false;
};

TEST_F(TimeBar, TheTwoEntriesAreDrawnInTheirColoursAtTheirTimes) {
  const QImage shot = m_bar.grab().toImage();
  EXPECT_EQ(ToColorRef(shot.pixelColor(40, 90)), RGB(255, 0, 0));   // 9:30
  EXPECT_EQ(ToColorRef(shot.pixelColor(40, 300)), RGB(0, 0, 255));  // 13:00
  EXPECT_EQ(ToColorRef(shot.pixelColor(40, 200)), RGB(255, 255, 255));
  m_bar.SetCurrentTip(0, nullptr, nullptr, RGB(0, 255, 0));
  CPIMTime s, e;
  EXPECT_EQ(m_bar.GetCurrentTip(&s, &e), 0);
  EXPECT_EQ(s.GetTime(), 0);
  const CPIMTime from(1998, 5, 6, 15, 0, 0);
  m_bar.SetCurrentTip(0, &from, nullptr, RGB(0, 255, 0));
  EXPECT_EQ(m_bar.GetCurrentTip(&s, &e), 1);
  EXPECT_EQ(s, from);
  EXPECT_EQ(ToColorRef(m_bar.grab().toImage().pixelColor(40, 7 * 60 + 10)), RGB(0, 255, 0));
}

TEST_F(TimeBar, AClickPicksAStartAndADragPicksARange) {
  QTest::mouseClick(&m_bar, Qt::LeftButton, {}, QPoint(40, 95));  // 9:35
  EXPECT_EQ(m_code, CPIMTimeBarWindow::kPickStart);
  EXPECT_EQ(m_start, CPIMTime(1998, 5, 6, 9, 30, 0));
  EXPECT_FALSE(m_hasEnd);

  // Dragged upwards from 11:10 to 10:05: the slots 10:00 to 11:30.
  QTest::mousePress(&m_bar, Qt::LeftButton, {}, QPoint(40, 190));
  QMouseEvent move(QEvent::MouseMove, QPointF(40, 125), m_bar.mapToGlobal(QPointF(40, 125)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&m_bar, &move);
  QTest::mouseRelease(&m_bar, Qt::LeftButton, {}, QPoint(40, 125));
  EXPECT_EQ(m_code, CPIMTimeBarWindow::kPickRange);
  EXPECT_EQ(m_start, CPIMTime(1998, 5, 6, 10, 0, 0));
  ASSERT_TRUE(m_hasEnd);
  EXPECT_EQ(m_end, CPIMTime(1998, 5, 6, 11, 30, 0));
  EXPECT_EQ(m_owner.Of(2).size(), 2u);
}

TEST_F(TimeBar, TheWheelScrollsTheHoursShown) {
  m_bar.wheelScroll(-240);
  EXPECT_EQ(m_bar.Layout().FirstHour(), 10);
  QTest::mouseClick(&m_bar, Qt::LeftButton, {}, QPoint(40, 5));
  EXPECT_EQ(m_start, CPIMTime(1998, 5, 6, 10, 0, 0));
  m_bar.wheelScroll(120 * 20);
  EXPECT_EQ(m_bar.Layout().FirstHour(), 0);
}

}  // namespace
