// The current-record buffer: schemas laid out from the table, records copied
// in from the engine's form, the slot array for a write and the stamp check.
#include "ClockScope.h"
#include "FieldAttr.h"
#include "KitStatus.h"
#include "TipFieldTable.h"
#include "TipFlag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::string_literals;

// Copies the slot by its length, so zero bytes inside and at the end take part in comparisons: "0"
// and "0\0"s are different values.
std::string Value(const CTipFieldTable& t, int slot) { return std::string(t.SlotValue(slot)); }
// A slot that is not in use has a null code, from which std::string cannot be built, so it reads
// as "".
std::string Code(const CTipFieldTable& t, int slot) { return t.Slot(slot).code ? t.Slot(slot).code : ""; }

// A record in the engine's form: slots it owns and the null-terminated array.
class EngineRecord {
 public:
  void Add(const char* code, std::string value, uint32_t attribute = FIELDATTR_TEXT) {
    m_codes.push_back(code);
    m_values.push_back(std::move(value));
    m_attrs.push_back(attribute);
  }
  // The slots point into the strings of m_codes and m_values and the result points into
  // m_pointers. Nothing is copied, so the array holds only until the next Add or Build and no
  // longer than this object lives. Call Add for every field first.
  TIPFIELD* const* Build() {
    // All slots are created before any address is taken. Growing the vector inside the loop could
    // move them and leave m_pointers dangling.
    m_slots.assign(m_codes.size(), TIPFIELD{});
    m_pointers.clear();
    for (size_t i = 0; i < m_codes.size(); ++i) {
      m_slots[i].code = m_codes[i].data();
      m_slots[i].label = nullptr;
      m_slots[i].attribute = m_attrs[i];
      // An empty value is handed over as null data with length 0, not as a pointer to an empty
      // string.
      m_slots[i].data = m_values[i].empty() ? nullptr : reinterpret_cast<uint8_t*>(m_values[i].data());
      m_slots[i].length = static_cast<uint16_t>(m_values[i].size());
      m_pointers.push_back(&m_slots[i]);
    }
    m_pointers.push_back(nullptr);
    return m_pointers.data();
  }

 private:
  std::vector<std::string> m_codes, m_values;
  std::vector<uint32_t> m_attrs;
  std::vector<TIPFIELD> m_slots;
  std::vector<TIPFIELD*> m_pointers;
};

// The kind as two bytes, low byte first: 0x203 becomes 03 02.
std::string Kind(uint16_t kind) { return {static_cast<char>(kind & 0xFF), static_cast<char>(kind >> 8)}; }

// A schedule record as stored, with a given LMTM value.
EngineRecord Stored(std::string lmtm, uint16_t kind = TIPFLAG_DAYSCHEDULE) {
  // TAFL takes slot 0 and the eleven codes slots 1 to 11, so LMTM lands in slot 12. The stamp
  // check looks only at as many slots as the kind's schema has, so a kind with fewer than 13 would
  // never reach this LMTM.
  EngineRecord r;
  r.Add("TAFL", Kind(kind), FIELDATTR_KIND);
  for (const char* code : {"SCRT", "TCDY", "MARK", "FNDY", "MEMO", "TIME", "PEND", "ALON", "ALRM", "CLOR", "LIDS"})
    r.Add(code, "0"s + '\0');
  r.Add("LMTM", std::move(lmtm), FIELDATTR_DATETIME);
  return r;
}

// A kind without a schema gives -1, not 0. The cases include the neighbours of valid ranges, such
// as 0x400 and 0x405 around 0x401 to 0x404.
TEST(TipSchema, SlotCountsByKind) {
  const struct {
    uint16_t kind;
    int count;
  } cases[] = {{0x101, 12}, {0x102, 11}, {0x103, 12}, {0x201, 13}, {0x202, 13}, {0x203, 9},  {0x204, 10},
               {0x300, 11}, {0x401, 35}, {0x404, 35}, {0x501, 13}, {0x506, 13}, {0x800, 4},  {0x900, 4},
               {0xF00, 12}, {0, -1},     {0x205, -1}, {0x400, -1}, {0x405, -1}, {0x507, -1}, {0x500, -1}};
  for (const auto& c : cases) EXPECT_EQ(CTipFieldTable::SlotCount(c.kind), c.count) << std::hex << c.kind;
}

TEST(TipSchema, EveryKindStartsWithItsKindAndEndsWithAUtcStamp) {
  CTipFieldTable t;
  for (uint16_t kind : {0x101, 0x102, 0x103, 0x201, 0x202, 0x203, 0x204, 0x300, 0x401, 0x402, 0x403, 0x404, 0x501,
                        0x502, 0x503, 0x504, 0x505, 0x506, 0x800, 0x900, 0xF00}) {
    SCOPED_TRACE(kind);
    // One table is laid out again for each kind, so slots left from a longer schema would show.
    // Going from 0x506 to 0x800, for example, shrinks it from 13 slots to 4, and slot 4 must then
    // have no code.
    ASSERT_TRUE(t.LayoutSchema(kind));
    const int n = CTipFieldTable::SlotCount(kind);
    EXPECT_EQ(Code(t, 0), "TAFL");
    EXPECT_EQ(t.Slot(0).attribute, FIELDATTR_KIND);
    EXPECT_EQ(Value(t, 0), Kind(kind));
    EXPECT_EQ(Code(t, n - 1), "LMTM");
    // Fourteen digits, yyyymmddhhmmss, and a closing zero byte.
    EXPECT_EQ(t.Slot(n - 1).length, 15);
    EXPECT_EQ(t.Slot(n).code, nullptr);  // nothing past the schema
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(std::strlen(t.Slot(i).code), 4u);
      ASSERT_NE(t.Slot(i).label, nullptr);
    }
    EXPECT_EQ(t.GetTipFlag(), kind);
    EXPECT_EQ(t.GetTipID(), 0);
    // The LMTM slot has a value by now, but the stamp used for the write check stays empty until a
    // record is loaded or a stored stamp is adopted.
    EXPECT_TRUE(t.Stamp().empty());
  }
}

TEST(TipSchema, StartingValues) {
  const struct {
    uint16_t kind;
    int slot;
    const char* code;
    uint32_t attribute;
    std::string start;
  } cases[] = {
      {0x101, 1, "SCRT", FIELDATTR_FLAG, "0\0"s},
      {0x101, 2, "TCDY", FIELDATTR_DATETIME, ""},
      {0x101, 4, "FNDY", FIELDATTR_DATETIME, "20301231\0"s},
      {0x101, 5, "MEMO", FIELDATTR_TEXT, "\0"s},
      {0x101, 6, "TIME", FIELDATTR_PERIOD, ""},
      {0x101, 10, "LIDS", FIELDATTR_LINKS, "\0\0\0\0"s},
      {0x102, 6, "LTDY", FIELDATTR_DATETIME, "\0"s},
      {0x201, 8, "ALON", FIELDATTR_FLAG, "0\0"s},
      {0x201, 10, "CLOR", FIELDATTR_COLOR, "\0\0\0\0"s},
      {0x203, 6, "HOL1", FIELDATTR_CODEDDATE, "\0"s},
      {0x204, 8, "HOLI", FIELDATTR_FLAG, ""},
      {0x300, 7, "PRTY", FIELDATTR_NUMBER, ""},
      {0x402, 5, "NAME", FIELDATTR_TEXTPAIR, "\0\0"s},
      {0x402, 17, "CHK1", FIELDATTR_NUMBER, "0\0"s},
      {0x402, 29, "CTG1", FIELDATTR_NUMBER, "00\0"s},
      {0x402, 33, "IMJG", FIELDATTR_BYTES, "\0"s},
      {0x503, 7, "PRF1", FIELDATTR_PRINTFORM, "\0"s},
      {0x800, 1, "PBCP", FIELDATTR_LONG, "\0\0\0\0"s},
      {0x900, 2, "PFDT", FIELDATTR_PREFDATA, "\0"s},
      {0xF00, 10, "DPDY", FIELDATTR_DATETIME, "\0"s},
  };
  CTipFieldTable t;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(t.LayoutSchema(c.kind));
    EXPECT_EQ(Code(t, c.slot), c.code);
    EXPECT_EQ(t.Slot(c.slot).attribute, c.attribute);
    EXPECT_EQ(Value(t, c.slot), c.start);
    // An empty start means null data, while "\0"s is a value of one byte and needs a pointer. The
    // s suffix matters in the table: a plain literal would be cut at its first zero and turn the
    // second case into the first.
    EXPECT_EQ(t.Slot(c.slot).data == nullptr, c.start.empty());
  }
}

TEST(TipSchema, LabelsAreShiftJisBytes) {
  CTipFieldTable t;
  ASSERT_TRUE(t.LayoutSchema(0x401));
  // "tip種別フラッグ"
  EXPECT_STREQ(t.Slot(0).label, "\x74\x69\x70\x8E\xED\x95\xCA\x83\x74\x83\x89\x83\x62\x83\x4F");
  // "ＦＡＸ"
  EXPECT_STREQ(t.Slot(10).label, "\x82\x65\x82\x60\x82\x77");
  ASSERT_TRUE(t.LayoutSchema(0x101));
  // "表示位置": its second byte is 0x5C
  EXPECT_STREQ(t.Slot(7).label, "\x95\x5C\x8E\xA6\x88\xCA\x92\x75");
}

TEST(TipSchema, PlanStampStartsAtTheClocksWallClockTime) {
  CTipFieldTable t;
  // The clock has to be set before LayoutSchema, which writes the stamp. Berlin is two hours ahead
  // of UTC in summer, so 12:00 becomes 14:00 in slot 11, the last of this kind's 12.
  korvtest::CClockScope clock("Europe/Berlin", 1784116800);  // 2026-07-15 12:00 UTC, summer time
  ASSERT_TRUE(t.LayoutSchema(0x101));
  EXPECT_EQ(Value(t, 11), std::string("20260715140000\0", 15));
}

TEST(TipSchema, KindWithoutSchemaLeavesEverySlotEmpty) {
  CTipFieldTable t;
  for (uint16_t kind : {0x000, 0x205}) {
    // The longest schema and an id are put in first, so the failing call has 35 slots and a 9 to
    // wipe. It still records the kind it was asked for.
    ASSERT_TRUE(t.LayoutSchema(0x401));
    t.SetTipID(9);
    EXPECT_FALSE(t.LayoutSchema(kind));
    EXPECT_EQ(t.GetTipFlag(), kind);
    EXPECT_EQ(t.GetTipID(), 0);
    for (int i = 0; i < CTipFieldTable::kSlotMax; ++i) EXPECT_EQ(t.Slot(i).code, nullptr);
    EXPECT_EQ(t.BuildSlotArray(), nullptr);
  }
}

TEST(TipFieldTable, SlotArrayHoldsTheKindsSlots) {
  CTipFieldTable t;
  // The longer kind comes first, so the closing null has to move from index 35 to index 4. The
  // entries are the addresses of the table's own slots, not of copies.
  for (auto [kind, n] : {std::pair{uint16_t{0x401}, 35}, {uint16_t{0x800}, 4}}) {
    ASSERT_TRUE(t.LayoutSchema(kind));
    TIPFIELD* const* array = t.BuildSlotArray();
    ASSERT_NE(array, nullptr);
    for (int i = 0; i < n; ++i) EXPECT_EQ(array[i], &t.Slot(i));
    EXPECT_EQ(array[n], nullptr);
  }
}

TEST(TipFieldTable, LoadTakesKindStampAndAtMostFortySlots) {
  EngineRecord r = Stored("20261214083000\0"s, TIPFLAG_PERIODSCHEDULE);
  // The 13 slots of Stored and these 30 make 43, more than the table takes; index 39 is the last
  // one filled.
  for (int i = 0; i < 30; ++i) r.Add("XTRA", "x");
  CTipFieldTable t;
  ASSERT_TRUE(t.LoadFromEngine(r.Build()));
  EXPECT_EQ(t.GetTipFlag(), TIPFLAG_PERIODSCHEDULE);
  EXPECT_EQ(t.Stamp(), "20261214083000\0"s);
  EXPECT_EQ(Code(t, 39), "XTRA");
  EXPECT_EQ(Value(t, 12), "20261214083000\0"s);
  EXPECT_EQ(t.Slot(6).length, 2);
  EXPECT_EQ(t.Slot(0).label, nullptr);  // labels come as the engine hands them
}

TEST(TipFieldTable, StampOnlyFromAFifteenByteLastModified) {
  // These values are 14, 14, 16 and 0 bytes long. Loading still succeeds; only the stamp stays
  // empty.
  for (std::string lmtm : {"2026121408300\0"s, "20261214083000"s, "20261214083000\0\0"s, ""s}) {
    EngineRecord r = Stored(lmtm);
    CTipFieldTable t;
    ASSERT_TRUE(t.LoadFromEngine(r.Build()));
    EXPECT_TRUE(t.Stamp().empty()) << lmtm.size();
  }
}

// The blocks share one table, and each begins with a layout or a load, so none depends on the
// stamp its predecessor left.
TEST(TipFieldTable, StampCheck) {
  const std::string a = "20261214083000\0"s, b = "20261214083001\0"s;
  CTipFieldTable t;
  {  // nothing loaded: the stored stamp is adopted and the write may go
    EngineRecord stored = Stored(b);
    ASSERT_TRUE(t.LayoutSchema(TIPFLAG_DAYSCHEDULE));
    EXPECT_TRUE(t.IsStampUnchanged(stored.Build()));
    EXPECT_EQ(t.Stamp(), b);
  }
  {  // the same stamp: unchanged
    EngineRecord loaded = Stored(a), stored = Stored(a);
    ASSERT_TRUE(t.LoadFromEngine(loaded.Build()));
    EXPECT_TRUE(t.IsStampUnchanged(stored.Build()));
  }
  {  // another writer's stamp: refused once, then the buffer holds it
    EngineRecord loaded = Stored(a), stored = Stored(b);
    ASSERT_TRUE(t.LoadFromEngine(loaded.Build()));
    // The refusal itself replaces the held stamp with b, which is why the same call passes two
    // lines further down. A caller gets this one false as its only notice of the other writer, so
    // it must act on it before trying again.
    EXPECT_FALSE(t.IsStampUnchanged(stored.Build()));
    EXPECT_EQ(t.Stamp(), b);
    EXPECT_TRUE(t.IsStampUnchanged(stored.Build()));
  }
  {  // a stored record without a 15-byte LMTM among its schema's slots never refuses
    EngineRecord loaded = Stored(a), stored = Stored("2026\0"s);
    ASSERT_TRUE(t.LoadFromEngine(loaded.Build()));
    EXPECT_TRUE(t.IsStampUnchanged(stored.Build()));
  }
  {  // LMTM beyond the first N slots of the stored kind does not count
    EngineRecord loaded = Stored(a), stored;
    stored.Add("TAFL", Kind(TIPFLAG_BOARD), FIELDATTR_KIND);
    for (const char* code : {"PBCP", "LIDS", "XTRA"}) stored.Add(code, "0"s + '\0');
    // LMTM sits at index 4 and its stamp differs from the loaded one, so a search through the
    // whole array would refuse here.
    stored.Add("LMTM", b, FIELDATTR_DATETIME);
    ASSERT_TRUE(t.LoadFromEngine(loaded.Build()));
    EXPECT_TRUE(t.IsStampUnchanged(stored.Build()));
  }
  {  // a stored record of a kind without schema is never overwritten
    // Both stamps are equal, so the refusal can come only from the kind.
    EngineRecord loaded = Stored(a), stored = Stored(a, 0x205);
    ASSERT_TRUE(t.LoadFromEngine(loaded.Build()));
    EXPECT_FALSE(t.IsStampUnchanged(stored.Build()));
  }
}

TEST(TipFieldTable, SetSlotDataRefusesWhatWouldBeCut) {
  CTipFieldTable t;
  ASSERT_TRUE(t.LayoutSchema(0x501));
  // One byte more than the 16-bit length can hold; stored anyway, it would wrap to a length of 0.
  // The largest size that fits, 65535, is accepted below.
  const std::string big(65536, 'x');
  EXPECT_EQ(t.SetSlotData(big.data(), big.size(), 5), KITERR_BADARG);
  EXPECT_EQ(Value(t, 5), "\0"s);  // left as it was
  EXPECT_EQ(t.SetSlotData(big.data(), 65535, 5), KIT_OK);
  EXPECT_EQ(t.Slot(5).length, 65535);
  EXPECT_EQ(t.SetSlotData("a", 2, CTipFieldTable::kSlotMax), KITERR_BADARG);
  // Null data is an error when a length comes with it, but null with length 0 is the way to empty
  // a slot.
  EXPECT_EQ(t.SetSlotData(nullptr, 3, 5), KITERR_BADARG);
  EXPECT_EQ(t.SetSlotData(nullptr, 0, 5), KIT_OK);
  EXPECT_EQ(t.Slot(5).data, nullptr);
  EXPECT_EQ(Code(t, 5), "MEMO");  // code, label and attribute stay
  EXPECT_EQ(t.Slot(5).attribute, FIELDATTR_TEXT);
}

// Clear drops the slots and the stamp but keeps the id, unlike LayoutSchema, which sets it back to
// 0.
TEST(TipFieldTable, ClearKeepsIdAndKind) {
  CTipFieldTable t;
  EngineRecord r = Stored("20261214083000\0"s);
  ASSERT_TRUE(t.LoadFromEngine(r.Build()));
  t.SetTipID(12);
  t.Clear();
  EXPECT_EQ(t.GetTipID(), 12);
  EXPECT_EQ(t.GetTipFlag(), TIPFLAG_DAYSCHEDULE);
  EXPECT_TRUE(t.Stamp().empty());
  EXPECT_EQ(t.Slot(0).code, nullptr);
  EXPECT_EQ(t.FindSlot("TAFL"), -1);
}

}  // namespace
