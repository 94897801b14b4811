#include "WindowKind.h"

#include <gtest/gtest.h>

TEST(WindowKindOfTipFlag, RecordKindsMapToTheirWindows) {
  const struct {
    uint16_t tipFlag;
    int32_t kind;
  } cases[] = {
      {0x101, 17}, {0x102, 19}, {0x103, 20}, {0x104, 0},  {0x100, 0},  {0x201, 7},
      {0x202, 7},  {0x203, 7},  {0x204, 7},  {0x300, 9},  {0x401, 11}, {0x404, 11},
      {0x501, 13}, {0x506, 13}, {0xF00, 21}, {0xF01, 0},  {0x800, 0},  {0x900, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowKindOfTipFlag(c.tipFlag), c.kind) << std::hex << c.tipFlag;
}

TEST(WindowKindOfGroup, KindGroupsMapToTheirWindows) {
  // Unlike the exact rule above, a milestone or a detail plan opens the plan
  // window and any file kind the document list.
  const struct {
    uint16_t tipFlag;
    int32_t kind;
  } cases[] = {
      {0x101, 17}, {0x102, 17}, {0x103, 17}, {0x201, 7}, {0x204, 7}, {0x300, 9}, {0x302, 9}, {0x401, 11},
      {0x404, 11}, {0x501, 13}, {0x506, 13}, {0xF00, 21}, {0xF01, 21}, {0x000, 0}, {0x600, 0}, {0x800, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowKindOfGroup(c.tipFlag), c.kind) << std::hex << c.tipFlag;
}
