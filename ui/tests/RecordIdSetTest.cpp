// The set of record ids a list looks many rows up against, and takes ids out
// of as their rows arrive: ids that lie together (a bitmap) and ids spread
// too wide for one (kept sorted) answer alike.
#include "RecordIdSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

CSelectTips Tips(std::vector<uint32_t>::const_iterator from, std::vector<uint32_t>::const_iterator to) {
  CSelectTips tips;
  for (; from != to; ++from) tips.Add(*from);
  return tips;
}

TEST(RecordIdSet, HoldsEachIdOnceAndTakesItOutOnce) {
  constexpr uint32_t kFar = 1000000000;  // past the bitmap's reach from 5
  struct Case {
    const char* name;
    CSelectTips ids;
    std::vector<uint32_t> held;  // ascending, each once
  } cases[] = {
      {"ids together, one twice", {9, 5, 7, 5, 6}, {5, 6, 7, 9}},
      {"ids spread wide, one twice", {kFar, 5, 7, kFar, 6}, {5, 6, 7, kFar}},
      {"none", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CRecordIdSet set(c.ids);
    EXPECT_EQ(set.Count(), static_cast<int64_t>(c.held.size()));
    EXPECT_FALSE(set.Has(8));
    EXPECT_FALSE(set.Take(8));
    CSelectTips all;
    set.AppendTo(all);
    EXPECT_EQ(all, Tips(c.held.begin(), c.held.end()));
    if (c.held.empty()) {
      EXPECT_TRUE(set.IsEmpty());
      continue;
    }
    // The lowest taken: gone from the set, which answers as before for the rest.
    const auto lowest = static_cast<int32_t>(c.held.front());
    EXPECT_TRUE(set.Take(lowest));
    EXPECT_FALSE(set.Take(lowest));
    EXPECT_FALSE(set.Has(lowest));
    EXPECT_TRUE(set.Has(static_cast<int32_t>(c.held.back())));
    EXPECT_EQ(set.Count(), static_cast<int64_t>(c.held.size()) - 1);
    CSelectTips rest;
    set.AppendTo(rest);
    EXPECT_EQ(rest, Tips(c.held.begin() + 1, c.held.end()));
    for (const uint32_t id : c.held) set.Take(static_cast<int32_t>(id));
    EXPECT_TRUE(set.IsEmpty());
  }
}

}  // namespace
