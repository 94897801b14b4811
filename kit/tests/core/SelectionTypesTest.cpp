// The small value types of the kit: id selections, sort conditions and the
// storage folder of each record kind.
#include "Fukuro.h"
#include "SelectTips.h"
#include "SortCnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

TEST(SelectTips, UnSelectRemovesTheFirstOccurrenceOnly) {
  CSelectTips ids{5, 7, 5, 9};
  EXPECT_TRUE(ids.UnSelectTipID(5));
  EXPECT_EQ(ids, (CSelectTips{7, 5, 9}));
  EXPECT_FALSE(ids.UnSelectTipID(4));
  EXPECT_EQ(ids.GetSize(), 3);
  CSelectTips empty;
  EXPECT_FALSE(empty.UnSelectTipID(0));
}

TEST(SortCnd, BytesAsTheEngineKeepsThem) {
  // The action list's order by priority: two keys, then entry day and record number.
  const SortCnd cnd{{"PRTY", ';', 'A'}, {"LTDY", '7', 'A'}, {"TCDY", '7', 'A'}, {"IDID", ';', 'A'}};
  const std::string expected = "1PRTY\0;ALTDY\0" "7ATCDY\0" "7AIDID\0;A"s;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(cnd.bytes), SortCnd::kSize), expected);
  EXPECT_EQ(cnd.KeyCount(), 4);
  EXPECT_EQ(std::string(cnd.KeyAt(1).code), "LTDY");
}

TEST(SortCnd, BytesAfterTheLastKeyAreZero) {
  const SortCnd cnd{{"FNDY", '7', 'A'}, {"NAME", '1', 'A'}};
  EXPECT_EQ(cnd.KeyCount(), 2);
  for (int i = 15; i < SortCnd::kSize; ++i) EXPECT_EQ(cnd.bytes[i], 0) << i;
  EXPECT_EQ(SortCnd{}.KeyCount(), 0);
  EXPECT_EQ(SortCnd{}.bytes[0], 0);
}

TEST(Fukuro, StorageFolderOfEveryKind) {
  const struct {
    uint16_t kind;
    int32_t folder;
  } cases[] = {{0x101, 0x3000}, {0x102, 0x3002}, {0x103, 0x3001}, {0x201, 0x3005}, {0x202, 0x3004},
               {0x300, 0x300C}, {0x401, 0x300A}, {0x404, 0x300A}, {0x501, 0x300B}, {0x506, 0x300B},
               {0x203, 0},      {0x204, 0},      {0x800, 0},      {0x900, 0},      {0xF00, 0},
               {0x400, 0},      {0x507, 0},      {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(StorageFukuroOf(c.kind), c.folder) << std::hex << c.kind;
}

}  // namespace
