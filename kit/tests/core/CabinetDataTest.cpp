// The cabinet buffer on its own: list records built and taken apart byte for
// byte, and the order-table moves, without a database.
#include "CabinetData.h"
#include "CabinetDataTables.h"
#include "FieldAttr.h"
#include "Fukuro.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Lays each number out as four bytes, low byte first, whatever the host's byte order: 0x3012
// becomes 12 30 00 00, and -1 becomes four ff bytes. The cast to unsigned makes the shift work on
// the plain bit pattern of negative values.
std::string Words(const std::vector<int32_t>& values) {
  std::string bytes;
  for (int32_t v : values)
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>(static_cast<uint32_t>(v) >> (8 * b));
  return bytes;
}

// Takes the length from the slot, since the values are full of zero bytes that would end a C
// string early.
std::string Value(const TIPFIELD* slot) { return std::string(reinterpret_cast<const char*>(slot->data), slot->length); }

// A record as the engine would hand it out, from codes and value bytes.
struct CRecord {
  std::vector<std::string> codes, values;
  std::vector<TIPFIELD> slots;
  std::vector<TIPFIELD*> array;
  // The slots point into codes and values, and array points into slots, so none of these vectors
  // may grow once the pointers are taken, and a copied record would still point into the one it
  // was copied from.
  CRecord(std::vector<std::string> c, std::vector<std::string> v) : codes(std::move(c)), values(std::move(v)) {
    slots.resize(codes.size());
    for (size_t i = 0; i < codes.size(); ++i) {
      slots[i] = {codes[i].data(), nullptr, FIELDATTR_BYTES, reinterpret_cast<uint8_t*>(values[i].data()),
                  static_cast<uint16_t>(values[i].size())};
      array.push_back(&slots[i]);
    }
    // The array carries no count; the null pointer marks its end.
    array.push_back(nullptr);
  }
};

TEST(CabinetData, EmptyListRecordsAreBuiltByteForByte) {
  CCabinetData data;
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    // Entries per table, four bytes each: 160 bytes in mode 1, 400 in mode 2.
    const size_t entries = mode == 1 ? 40 : 100;
    data.Init(mode);
    TIPFIELD* const* slots = data.BuildSlotArray(mode);
    const char* codes[] = {"@CNT", "@DSP", "@FID", "@TBL"};
    for (int s = 0; s < 4; ++s) {
      EXPECT_STREQ(slots[s]->code, codes[s]);
      EXPECT_EQ(slots[s]->label, nullptr);
      EXPECT_EQ(slots[s]->attribute, FIELDATTR_BYTES);
    }
    EXPECT_EQ(slots[4], nullptr);
    EXPECT_EQ(Value(slots[0]), Words({0}));
    EXPECT_EQ(Value(slots[1]), Words({0}));
    EXPECT_EQ(Value(slots[2]), std::string(4 * entries, '\0'));
    // A free order entry is -1, hence ff in every byte, while a free id entry is 0.
    EXPECT_EQ(Value(slots[3]), std::string(4 * entries, '\xff'));
  }
}

TEST(CabinetData, LoadTakesOnlyTheExpectedSlotsAndNeverReadsPastThem) {
  CCabinetData data;
  data.SetFukuroID(FUKURO_CABINETLIST);
  std::vector<int32_t> ids, order;

  // A well-formed record round-trips.
  CRecord good({"@CNT", "@DSP", "@FID", "@TBL"}, {Words({2}), Words({-1}), Words({0x3012, 0x100000}), Words({1, 0})});
  data.LoadFromEngine(good.array.data(), 1);
  EXPECT_EQ(data.GetCount(), 2);
  EXPECT_EQ(data.GetDspPos(), -1);
  ASSERT_TRUE(data.GetIDTable(ids));
  ASSERT_TRUE(data.GetOrderTable(order));
  ASSERT_EQ(ids.size(), 40u);
  EXPECT_EQ(ids[0], 0x3012);
  EXPECT_EQ(ids[1], 0x100000);
  EXPECT_EQ(ids[2], 0);  // short tables are filled up with free entries
  EXPECT_EQ(order[1], 0);
  EXPECT_EQ(order[2], -1);
  TIPFIELD* const* built = data.BuildSlotArray(1);
  // Twelve bytes are three ids: the two loaded and the first filled-up entry.
  EXPECT_EQ(Value(built[2]).substr(0, 12), Words({0x3012, 0x100000, 0}));

  // Slots out of place or missing: count and position -1, tables absent.
  CRecord odd({"@DSP", "@CNT", "@TBL"}, {Words({1}), Words({3}), Words({0})});
  data.LoadFromEngine(odd.array.data(), 1);
  EXPECT_EQ(data.GetCount(), -1);
  EXPECT_EQ(data.GetDspPos(), -1);
  EXPECT_FALSE(data.GetIDTable(ids));
  EXPECT_FALSE(data.GetOrderTable(order));

  // A count slot shorter than a number reads as no count.
  CRecord shortCount({"@CNT"}, {std::string("\x01", 1)});
  data.LoadFromEngine(shortCount.array.data(), 2);
  EXPECT_EQ(data.GetCount(), -1);
}

TEST(CabinetData, OrderTableMoves) {
  // Items 0..4 shown in that order; each row moves one item.
  enum Kind { Last, Front, Back };
  struct Case {
    Kind kind;
    // Both are display positions before the move. For Back, to names the gap in front of that
    // position: 1 to 4 puts item 1 between 3 and 4, so it ends at position 3. Last takes no
    // target, so its -1 is only a filler.
    int from, to;
    std::vector<int32_t> after;
  } cases[] = {
      {Last, 0, -1, {1, 2, 3, 4, 0}}, {Last, 3, -1, {0, 1, 2, 4, 3}}, {Last, 4, -1, {0, 1, 2, 3, 4}},
      {Front, 4, 0, {4, 0, 1, 2, 3}}, {Front, 3, 1, {0, 3, 1, 2, 4}}, {Back, 0, 5, {1, 2, 3, 4, 0}},
      {Back, 1, 4, {0, 2, 3, 1, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kind << " " << c.from << " " << c.to);
    // The two free entries at the end must stay there, which is why MoveLast is given the count of
    // 5 and not left to go by the table's size.
    std::vector<int32_t> order{0, 1, 2, 3, 4, -1, -1};
    if (c.kind == Last) CabinetTables::MoveLast(order, 5, c.from);
    if (c.kind == Front) CabinetTables::MoveFront(order, c.from, c.to);
    if (c.kind == Back) CabinetTables::MoveBack(order, c.from, c.to);
    std::vector<int32_t> expected = c.after;
    expected.insert(expected.end(), {-1, -1});
    EXPECT_EQ(order, expected);
  }
}

TEST(CabinetData, RemoveThenAppendReusesTheFreedIdEntry) {
  std::vector<int32_t> ids{0xA, 0xB, 0xC, 0}, order{0, 1, 2, -1};
  int32_t count = 3;
  // Display position 1 leads through order[1] to ids[1]. The id entry is cleared in place, because
  // the order table refers to ids by index and shifting them would break the other entries; only
  // the order table closes up.
  EXPECT_EQ(CabinetTables::Remove(ids, order, &count, 1), 0xB);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ids, (std::vector<int32_t>{0xA, 0, 0xC, 0}));
  EXPECT_EQ(order, (std::vector<int32_t>{0, 2, -1, -1}));
  ASSERT_TRUE(CabinetTables::Append(ids, order, &count, 0xD));
  EXPECT_EQ(ids[1], 0xD);
  // The new id fills the first free entry, index 1, yet is shown last, so 1 now follows 2.
  EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 1, -1}));
  // Takes index 3, the last free entry, so the next append has nowhere to go and must leave the
  // count at 4.
  ASSERT_TRUE(CabinetTables::Append(ids, order, &count, 0xE));
  EXPECT_FALSE(CabinetTables::Append(ids, order, &count, 0xF));  // full
  EXPECT_EQ(count, 4);
}

}  // namespace
