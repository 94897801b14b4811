// The cabinet's layout arithmetic, hit tests, cutting and key targets,
// case by case.
#include "CodePage.h"
#include "SarnetRules.h"

#include <gtest/gtest.h>

namespace {

TEST(SarnetRules, ShelfRowsCountPartialRowsAndClipTheLast) {
  struct Case {
    int height, rows, lastBottom;
  };
  // Row height 130: a full row is 134, each next one 136 more.
  const Case cases[] = {{4, 0, 0},      {5, 1, 5},       {134, 1, 134}, {136, 1, 134}, {137, 1, 134},
                        {138, 1, 134},  {140, 1, 134},  {141, 2, 141},   {272, 2, 270}, {300, 3, 300}, {406, 3, 406}};
  // A row needs at least 5 of its height to appear. The second row starts at 136, so height 140
  // leaves 4 and still gives one row, while 141 leaves 5 and gives a second row clipped to bottom
  // 141.
  for (const Case& c : cases) {
    const auto rows = ShelfRows(300, c.height, 130);
    ASSERT_EQ(static_cast<int>(rows.size()), c.rows) << c.height;
    // front() and back() are undefined on an empty vector, so the case with no rows must stop
    // here.
    if (c.rows == 0) continue;
    EXPECT_EQ(rows.front().top, 0);
    EXPECT_EQ(rows.back().bottom, c.lastBottom) << c.height;
    for (size_t k = 1; k < rows.size(); ++k) EXPECT_EQ(rows[k].top, rows[k - 1].bottom + 2);
  }
}

TEST(SarnetRules, RowFramesJoinTheScrollBarColumnAtTheEnds) {
  struct Case {
    int row, rows;
    CFrameEdges edges;
  };
  // A lone row is first and last at once, so both its edges take the end value 201; a middle row
  // takes 184 on both sides.
  const Case cases[] = {{0, 1, {201, 201}}, {0, 3, {201, 184}}, {1, 3, {184, 184}}, {2, 3, {184, 201}}};
  for (const Case& c : cases) EXPECT_EQ(RowFrameEdges(c.row, c.rows, 200, 12), c.edges) << c.row << "/" << c.rows;
}

TEST(SarnetRules, AutoScrollMovesOnEveryFifthDragOverAndRestartsPastAThousand) {
  CAutoScroll scroll;
  std::vector<int> steps;
  // The count carries on when the direction flips: call 5 returns -1 and call 10 returns 1.
  for (int i = 0; i < 10; ++i) steps.push_back(scroll.Step(i < 5 ? -1 : 1));
  EXPECT_EQ(steps, (std::vector<int>{0, 0, 0, 0, -1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(scroll.Step(0), 0);
  // These 989 calls bring the total to 1000, with direction 0 so that they scroll nothing. The
  // next call then steps off the five-call rhythm, which shows the restart.
  for (int i = 11; i < 1000; ++i) scroll.Step(0);
  EXPECT_EQ(scroll.Step(1), 1);  // the 1000th
  EXPECT_EQ(scroll.Step(1), 0);  // restarted at 0
}

TEST(SarnetRules, SystemShelfHitTestGivesTheLowerIndexOnSharedBounds) {
  const int w = 289, cy = 12;
  struct Case {
    int x, y, box;
  };
  // Both bounds of a box count as hits, so x 38 gives box 0 and 158 gives box 4. Boxes 6 and 7 are
  // placed from the right edge: w - 74 is 215. Vertically the hits run from 27 to 118 inclusive.
  const Case cases[] = {{7, 50, -1},  {8, 50, 0},          {38, 50, 0},         {39, 50, 1},
                        {158, 50, 4}, {159, 50, 5},        {198, 50, 5},        {199, 50, -1},
                        {w - 74, 50, 6}, {w - 44, 50, 6},  {w - 43, 50, 7},     {w - 4, 50, 7},
                        {w - 3, 50, -1}, {10, cy + 14, -1}, {10, cy + 15, 0},   {10, cy + 106, 0},
                        {10, cy + 107, -1}};
  for (const Case& c : cases) EXPECT_EQ(SystemShelfHit(c.x, c.y, w, cy), c.box) << c.x << "," << c.y;
}

TEST(SarnetRules, BoxHitTestCoversBoxesTheFreeSlotAndAFreeSlotDisplayPosition) {
  const CCabRect board{2, 21, 400, 140};
  struct Case {
    RowState state;
    int dsp, count, x, y;
    CBoxHit hit;
  };
  // Boxes are 30 wide from the board's left edge 2, so 31 is still box 0 and 32 is box 1. After
  // two boxes the free slot covers 62 to 101, and its flag is false. With display position 3 of 3
  // boxes, the free slot comes first, at 2 to 41.
  const Case cases[] = {
      {RowState::Shelf, 0, 2, 2, 30, {0, true}},     {RowState::Shelf, 0, 2, 31, 30, {0, true}},
      {RowState::Shelf, 0, 2, 32, 30, {1, true}},    {RowState::Shelf, 0, 2, 62, 30, {2, false}},
      {RowState::Shelf, 0, 2, 101, 30, {2, false}},  {RowState::Shelf, 0, 2, 102, 30, {}},
      {RowState::Shelf, 1, 3, 2, 30, {1, true}},     {RowState::Shelf, 3, 3, 2, 30, {3, false}},
      {RowState::Shelf, 3, 3, 41, 30, {3, false}},   {RowState::Shelf, 3, 3, 42, 30, {}},
      {RowState::Shelf, 0, 2, 10, 20, {}},           {RowState::Shelf, 0, 2, 10, 116, {}},
      {RowState::Free, 0, 0, 10, 30, {0, false}},    {RowState::Empty, 0, 0, 10, 30, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BoxHit(c.x, c.y, board, c.state, c.dsp, c.count), c.hit) << c.x << " dsp " << c.dsp;
}

TEST(SarnetRules, DropHitTestSaysWhatMayLandWhere) {
  const CBoxRowGeometry g = BoxRowGeometry(400, 140, 12);
  struct Case {
    RowState state;
    int x, y;
    CDropHit hit;
  };
  // Only x 10, y 40 on a shelf row finds a box; the same x at y 5, or x 300 beyond the boxes,
  // gives index -1. A free row never reports a box, and an empty row gives the default hit.
  const Case cases[] = {
      {RowState::Shelf, 10, 5, {false, true, true, -1}},  {RowState::Free, 10, 5, {false, true, false, -1}},
      {RowState::Shelf, 10, 40, {true, true, true, 0}},   {RowState::Shelf, 300, 40, {false, true, true, -1}},
      {RowState::Free, 10, 40, {false, true, false, -1}}, {RowState::Empty, 10, 40, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DropHit(c.x, c.y, g, c.state, 0, 2), c.hit) << c.x << "," << c.y;
}

TEST(SarnetRules, VisibleSlotsAndTheScrollingThatKeepsANewBoxInView) {
  // The expected counts agree with (width - 8) / 30 rounded down: 67 gives 1, 68 gives 2, and 289
  // gives 281 / 30, so 9.
  EXPECT_EQ(VisibleSlots(37), 0);
  EXPECT_EQ(VisibleSlots(38), 1);
  EXPECT_EQ(VisibleSlots(67), 1);
  EXPECT_EQ(VisibleSlots(68), 2);
  EXPECT_EQ(VisibleSlots(289), 9);
  // As many boxes as slots, one more appended: scroll by one so the new box
  // and the free slot both show.
  EXPECT_EQ(BoxAddedDisplayPos(6, 5, 0), 2);
  // Four boxes and the free slot exactly fill five slots, so -1 asks for no scrolling.
  EXPECT_EQ(BoxAddedDisplayPos(4, 5, 0), -1);
  EXPECT_EQ(BoxAddedDisplayPos(1, 5, 0), -1);
  // The last box deleted under the display position steps it back.
  EXPECT_EQ(ReloadBoxesDisplayPos(3, 3), 2);
  // With no boxes, position 0 has nowhere to step back to.
  EXPECT_EQ(ReloadBoxesDisplayPos(0, 0), -1);
  EXPECT_EQ(ReloadBoxesDisplayPos(3, 1), -1);
}

TEST(SarnetRules, LongNamesEndInDotsWithoutSplittingATwoByteCharacter) {
  auto width = [](const std::string& s) { return static_cast<int>(s.size()) * 6; };  // 6 per byte
  const std::string name = Utf8ToCp932("とても長い棚の名前です");
  EXPECT_EQ(TruncateName(name, 1000, width), name);
  const std::string cut = TruncateName(name, 60, width);
  // Three characters and the dots are 9 bytes, 54 wide; a fourth character would make 66.
  EXPECT_EQ(Cp932ToUtf8(cut), "とても...");
  EXPECT_LT(width(cut), 60);
  EXPECT_EQ(Cp932ToUtf8(TruncateName(Utf8ToCp932("ab棚cd"), 36, width)), "ab...");  // never "ab" + a lead byte
  // The dots alone measure 18, so the result can be wider than the limit when not even they fit.
  EXPECT_EQ(TruncateName("abc", 5, width), "...");
}

TEST(SarnetRules, VerticalLabelsStandFullWidthCharactersAndTurnHalfWidthRuns) {
  auto run = [](const std::string& s) { return static_cast<int>(s.size()) * 5; };
  const auto pieces = VerticalLabel(Utf8ToCp932("請求AB書"), 12, 70, run);
  // Each full-width character advances 12, whatever the callback would measure; the turned run
  // advances by its measured width, 2 * 5 = 10, which puts the last piece at 34.
  const std::vector<CLabelPiece> expected = {{Utf8ToCp932("請"), false, 0, 12},
                                             {Utf8ToCp932("求"), false, 12, 12},
                                             {"AB", true, 24, 10},
                                             {Utf8ToCp932("書"), false, 34, 12}};
  EXPECT_EQ(pieces, expected);
  // Clipped at the label's bottom: nothing starts below it.
  EXPECT_EQ(VerticalLabel(Utf8ToCp932("一二三四五六七"), 12, 30, run).size(), 3u);
}

TEST(SarnetRules, TabAndPageKeysPickTheirTargets) {
  EXPECT_EQ(NextBox(0, 1), -1);  // one box, selected: nothing
  EXPECT_EQ(NextBox(-1, 1), 0);
  EXPECT_EQ(NextBox(2, 3), 0);
  EXPECT_EQ(NextBox(0, 0), -1);
  EXPECT_EQ(ShowBoxDisplayPos(1, 3, 5), 1);
  // Scrolling right leaves one slot after the box: position 4 shows 4 to 8, with box 7 next to
  // last.
  EXPECT_EQ(ShowBoxDisplayPos(7, 3, 5), 4);
  EXPECT_EQ(ShowBoxDisplayPos(5, 3, 5), -1);
  EXPECT_EQ(PageTarget(1, 2, 0, 5), 2);  // a box selected: its own shelf
  // Paging wraps at both ends, and a single shelf gives -1.
  EXPECT_EQ(PageTarget(1, 4, -1, 5), 0);
  EXPECT_EQ(PageTarget(-1, 0, -1, 5), 4);
  EXPECT_EQ(PageTarget(1, 0, -1, 1), -1);
  EXPECT_EQ(ShowShelfDisplayPos(1, 2, 3), 1);
  // Shelves keep no spare row, unlike boxes: position 4 shows 4 to 6, with the target last.
  EXPECT_EQ(ShowShelfDisplayPos(6, 2, 3), 4);
  EXPECT_EQ(ShowShelfDisplayPos(3, 2, 3), -1);
}

TEST(SarnetRules, ViewModeFourAloneHidesTheSystemShelf) {
  // The -1 checks that a mode outside the usual range still shows the shelf.
  for (int mode : {0, 1, 2, 3, 5, -1}) EXPECT_TRUE(ShowsSystemShelf(mode)) << mode;
  EXPECT_FALSE(ShowsSystemShelf(4));
}

}  // namespace
