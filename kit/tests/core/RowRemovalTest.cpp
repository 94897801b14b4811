/*
 * These tests check the removal of rows by id, both for what stays and for what it costs. In one
 * form Mark turns a set of ids into one flag per row, and Erase applies those flags to each
 * parallel vector. In the other, EraseIds asks every row for its own id and needs no flags. Cost
 * is measured with a row type that counts its moves in a shared static, which has to be zeroed
 * just before the removal under test.
 */
#include "RowRemoval.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Counts the moves the removal makes, which is what it costs.
struct Counted {
  int value = 0;
  static inline size_t moves = 0;
  explicit Counted(int v = 0) : value(v) {}
  Counted(Counted&& o) noexcept : value(o.value) { ++moves; }
  Counted& operator=(Counted&& o) noexcept {
    value = o.value;
    ++moves;
    return *this;
  }
  // Declaring the move operations would otherwise delete the copies. A copy adds nothing to moves.
  Counted(const Counted&) = default;
  Counted& operator=(const Counted&) = default;
};

TEST(RowRemoval, KeepsTheOtherRowsInTheirOrder) {
  struct Case {
    std::vector<uint32_t> rows, ids, left;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, {2, 4}, {1, 3, 5}},
      {{1, 2, 3}, {1, 2, 3}, {}},
      {{1, 2, 3}, {}, {1, 2, 3}},
      {{1, 2, 3}, {9}, {1, 2, 3}},
      {{7, 7, 8}, {7}, {8}},  // a record listed twice goes twice
      {{}, {1}, {}},
  };
  for (const Case& c : cases) {
    size_t count = 0;
    std::vector<uint32_t> rows = c.rows;
    std::vector<std::string> names;
    for (uint32_t id : rows) names.push_back("n" + std::to_string(id));
    // The flags go by position, so they are made once, before either vector shrinks: rows 1 to 5
    // without 2 and 4 flag the second and fourth place in both.
    const std::vector<bool> gone = rowremoval::Mark(rows, rowremoval::SetOf(c.ids), &count);
    rowremoval::Erase(rows, gone);
    rowremoval::Erase(names, gone);
    EXPECT_EQ(rows, c.left);
    // The count is of rows, not ids: taking 7 from 7, 7, 8 gives 2.
    EXPECT_EQ(count, c.rows.size() - c.left.size());
    ASSERT_EQ(names.size(), c.left.size());
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "n" + std::to_string(c.left[i]));
  }
}

TEST(RowRemoval, EachSurvivorMovesAtMostOnce) {
  constexpr int kRows = 100000;
  std::vector<uint32_t> ids;
  std::vector<Counted> rows;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.emplace_back(i);
    if (i % 3 != 0) ids.push_back(static_cast<uint32_t>(i));
  }
  std::vector<uint32_t> rowIds(kRows);
  for (int i = 0; i < kRows; ++i) rowIds[static_cast<size_t>(i)] = static_cast<uint32_t>(i);
  Counted::moves = 0;
  rowremoval::Erase(rows, rowremoval::Mark(rowIds, rowremoval::SetOf(ids)));
  // Multiples of 3 stay, 0 to 99999, which makes 33333 + 1 = 33334 survivors.
  EXPECT_LE(Counted::moves, static_cast<size_t>(kRows / 3 + 1));
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows / 3 + 1));
  EXPECT_EQ(rows.back().value, kRows - 1);
}

TEST(RowRemoval, ErasesRowsByTheirOwnIds) {
  struct Case {
    std::vector<int> rows, ids, left;
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, {4, 2}, {1, 3, 5}},
      {{5, 5, 6}, {5}, {6}},
      {{1, 2}, {}, {1, 2}},
      {{1, 2}, {3}, {1, 2}},
      {{}, {1}, {}},
  };
  for (const Case& c : cases) {
    std::vector<Counted> rows;
    for (int v : c.rows) rows.emplace_back(v);
    std::vector<uint32_t> ids(c.ids.begin(), c.ids.end());
    const size_t gone = rowremoval::EraseIds(rows, rowremoval::SetOf(ids), [](const Counted& r) { return r.value; });
    EXPECT_EQ(gone, c.rows.size() - c.left.size());
    std::vector<int> left;
    for (const Counted& r : rows) left.push_back(r.value);
    EXPECT_EQ(left, c.left);
  }
  // Each survivor moves at most once, however many go before it.
  constexpr int kRows = 100000;
  std::vector<Counted> rows;
  std::vector<uint32_t> ids;
  rows.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    rows.emplace_back(i);
    if (i % 2 == 0) ids.push_back(static_cast<uint32_t>(i));
  }
  Counted::moves = 0;
  rowremoval::EraseIds(rows, rowremoval::SetOf(ids), [](const Counted& r) { return r.value; });
  // Row 0 goes, so all 50000 odd rows must shift. Closing the gap after each erased row would take
  // 2.5 billion moves instead.
  EXPECT_LE(Counted::moves, static_cast<size_t>(kRows / 2));
  ASSERT_EQ(rows.size(), static_cast<size_t>(kRows / 2));
}

}  // namespace
