// The entry list's and the period strip's row decisions, by tables.
#include "TolvenDayRows.h"

#include "CodePage.h"
#include "PIMTime.h"

#include <gtest/gtest.h>

using namespace tolven;

namespace {

TEST(TolvenDayRows, Arrangement) {
  struct Case {
    const char* name;
    int rows, first;
    std::vector<bool> secret;
    int secretMode;
    std::vector<int> expectRows;
    int expectFirst;
    bool up, down;
  };
  const std::vector<bool> ten(10, false);
  const Case cases[] = {
      {"fewer entries than rows start at the top", 5, 0, {false, false, false}, 0, {0, 1, 2, -1, -1}, 0, false, false},
      {"a full list scrolls down", 5, 0, ten, 0, {0, 1, 2, 3, 4}, 0, false, true},
      {"scrolling stops at one empty row", 5, 8, ten, 0, {6, 7, 8, 9, -1}, 6, true, false},
      {"one row short of that still scrolls", 5, 5, ten, 0, {5, 6, 7, 8, 9}, 5, true, true},
      {"a secret entry uses no row", 5, 0, {false, true, false, false}, 1, {0, 2, 3, -1, -1}, 0, false, false},
      {"shown again in secret mode 0", 5, 0, {false, true, false, false}, 0, {0, 1, 2, 3, -1}, 0, false, false},
      {"an empty day", 3, 4, {}, 0, {-1, -1, -1}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CRowPlan plan = ArrangeRows(c.rows, c.first, c.secret, c.secretMode);
    EXPECT_EQ(plan.rowEntry, c.expectRows);
    EXPECT_EQ(plan.firstEntry, c.expectFirst);
    EXPECT_EQ(plan.upEnabled, c.up);
    EXPECT_EQ(plan.downEnabled, c.down);
  }
  EXPECT_EQ(RowsThatFit(231, kDailyRowHeight), 7);
  EXPECT_EQ(RowsThatFit(59, kPeriodRowHeight), 2);
  EXPECT_EQ(RotationShift(-1, 4), 0);
  EXPECT_EQ(RotationShift(2, 4), 2);
  EXPECT_EQ(RotationShift(4, 3), -1);
}

TEST(TolvenDayRows, EntryTextCutsEachLineWithoutHalvingACharacter) {
  // Three lines of 300 bytes; the first has a two-byte character across
  // byte 256 (bytes 256 and 257), so it keeps 255.
  const std::string kana = Utf8ToCp932("あ");
  ASSERT_EQ(kana.size(), 2u);
  const std::string line1 = std::string(255, 'a') + kana + std::string(43, 'a');
  const std::string line2(300, 'b');
  const std::string line3 = std::string(254, 'c') + kana + std::string(44, 'c');
  const CEntryText t = EntryText("  " + line1 + "\r\n" + line2 + "\r\n" + line3 + " \r\n");
  EXPECT_EQ(t.lineCount, 3);
  EXPECT_EQ(t.text, std::string(255, 'a') + "\n" + std::string(256, 'b') + "\n" + std::string(254, 'c') + kana);
  EXPECT_EQ(FullHeight(t.lineCount, 13), 4 * 13 + 9);

  EXPECT_EQ(EntryText("").lineCount, 1);
  // Bytes that are no CP932 stay bytes and are never cut inside a pair.
  const std::string odd = std::string(255, 'x') + "\x81";
  EXPECT_EQ(EntryText(odd + "\x81\x81zz").text.size(), 255u);
}

TEST(TolvenDayRows, TimeText) {
  const CPIMTime day(2026, 12, 14, 9, 5, 0), end(2026, 12, 14, 17, 30, 0);
  EXPECT_EQ(EntryTimeText(day, 2, end, 2, 1), " 9:05-17:30");
  EXPECT_EQ(EntryTimeText(day, 2, end, 1, 1), " 9:05-");  // a start without an end
  EXPECT_EQ(EntryTimeText(day, 1, end, 1, 1), "");        // date only
  EXPECT_EQ(EntryTimeText(day, 2, end, 2, 2), "AM 9:05-PM 5:30");
}

TEST(TolvenDayRows, LinkIconsAndTheirPlaces) {
  std::vector<CLinkIcon> five;
  for (uint16_t k : {0x501, 0x300, 0xF00, 0x401, 0x202}) five.push_back({k, {}});
  const auto icons = IconSlots(five);
  ASSERT_EQ(icons.size(), 4u);
  EXPECT_EQ(icons[2].kind, 0xF00);
  EXPECT_EQ(icons[3].kind, kMoreMarkKind);
  EXPECT_EQ(IconSlots({five.begin(), five.begin() + 3}).size(), 3u);

  // Four places from the right edge: -64, -47, -30, -13.
  EXPECT_EQ(DailyIconLeft(4, 0), -64);
  EXPECT_EQ(PeriodIconLeft(4, 3), -17);
  // A short time line leaves the icons where they are; a long one pushes
  // them right, at most three places, the pushed-out ones becoming the mark.
  EXPECT_EQ(DailyIconShift(4, 40, 0, 200), 0);
  EXPECT_EQ(DailyIconShift(4, 130, 0, 200), 1);
  EXPECT_EQ(DailyIconShift(4, 500, 0, 200), 3);
  const auto plain = IconDraws(4, 0);
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_EQ(plain[3].slot, -1);  // the fourth place is the mark
  const auto shifted = IconDraws(4, 1);
  ASSERT_EQ(shifted.size(), 3u);
  EXPECT_EQ(shifted[2].slot, -1);
  EXPECT_EQ(shifted[2].place, 3);
  EXPECT_EQ(SlotAt(4, 0, -64 + 3, 5, true), 0);
  EXPECT_EQ(SlotAt(4, 0, -47 + 15, 5, true), 1);
  EXPECT_EQ(SlotAt(4, 0, -48, 5, true), -1);  // between two icons
  EXPECT_EQ(SlotAt(4, 0, -64 + 3, 20, true), -1);

  // The strip: one icon keeps the text 17 pixels short of the right edge.
  EXPECT_EQ(PeriodIconShift(1, 500, 0, 300).textRight, 283);
  EXPECT_EQ(PeriodIconShift(0, 500, 0, 300).textRight, 300);
  const auto two = PeriodIconShift(3, 500, 0, 300);
  EXPECT_EQ(two.shift, 1);
  EXPECT_EQ(two.textRight, 300 + PeriodIconLeft(3, 1));
  EXPECT_EQ(PeriodIconShift(3, 10, 0, 300).shift, 0);
}

TEST(TolvenDayRows, EnlargingAndTheDrag) {
  // Client 0..231: an entry enlarged near the bottom grows upwards.
  EXPECT_EQ(EnlargedSpan(198, 100, 0, 231).top, 131);
  EXPECT_EQ(EnlargedSpan(0, 99, 0, 231).top, 0);  // never above the top
  const CSpan mid = EnlargedSpan(99, 99, 0, 231);
  EXPECT_EQ(mid.top, 66);
  EXPECT_EQ(mid.height, 99);
  EXPECT_EQ(EnlargedSpan(99, 400, 0, 231).height, 231);  // limited to the client

  EXPECT_EQ(DragHeight(33, 10, 40, 60), 43);   // a third of the way
  EXPECT_EQ(DragHeight(33, 10, 400, 60), 60);  // not past the whole text
  EXPECT_EQ(DragHeight(60, 100, 10, 60), 33);  // never below one row
}

TEST(TolvenDayRows, PeriodRows) {
  EXPECT_EQ(PeriodRowText(Utf8ToCp932("  出張\r\n二行目")), Utf8ToCp932("出張"));
  const std::string long300(300, 'p');
  EXPECT_EQ(PeriodRowText(long300).size(), 256u);
  const std::string line = PeriodRowText(long300);
  EXPECT_EQ(PeriodLineText(line, true).size(), 256u);
  EXPECT_EQ(PeriodLineText(line, true).substr(0, 3), "(P)");
  EXPECT_EQ(PeriodLineText("x", false), "x");
  EXPECT_EQ(PeriodTextColor(0x202, RGB(255, 0, 0)), RGB(0, 0, 0));
  EXPECT_EQ(PeriodTextColor(0x203, RGB(255, 0, 0)), RGB(255, 0, 0));
  EXPECT_EQ(PeriodTextColor(0x204, RGB(1, 2, 3)), RGB(1, 2, 3));
}

}  // namespace
