// The stored form of records: exact round trips, and damaged bytes refused
// rather than half read.
#include "EngineTestRecord.h"
#include "RecordCodec.h"

#include <gtest/gtest.h>

namespace {

CStoredRecord Sample() {
  CTestRecord r;
  r.Kind(0x201)
      .Add("NULL", "x", 1, std::nullopt)
      .Add("EMPT", "", 9, std::string())
      .Add("BIN_", std::string("\0\xFF\0", 3), 0xA);
  CStoredRecord record = r.Stored();
  CStoredSlot noData;
  noData.code = "NODA";
  noData.label = "l";
  record.push_back(noData);  // null data pointer
  return record;
}

TEST(EngineCodec, RoundTripsEveryDetail) {
  const CStoredRecord record = Sample();
  const std::string body = EncodeRecord(record);
  EXPECT_EQ(DecodeRecord(body), record);
  auto handed = CHandedRecord::FromBody(body);
  ASSERT_TRUE(handed);
  EXPECT_EQ(FromEngine(handed->Record()), record);
  EXPECT_EQ(EncodedValue(body, "BIN_"), std::string_view("\0\xFF\0", 3));
  EXPECT_FALSE(EncodedValue(body, "NONE"));
}

// A handed-out record's codes, labels and values are C texts too (a NUL
// after their bytes), its slots one contiguous run, and laying out another
// record in the same memory leaves nothing of the one before.
TEST(EngineCodec, HandedRecordsEndEachPartWithANul) {
  CHandedRecord handed;
  CStoredRecord bigger = Sample();
  bigger.push_back({"LONG", std::string(300, 'L'), 7, true, std::string(500, 'v')});
  CStoredRecord smaller;
  smaller.push_back({"TAFL", std::string("k"), 0x4000, true, std::string("\x01\x02", 2)});
  smaller.push_back({"MEMO", std::string(), 1, true, std::string()});
  for (const CStoredRecord& record : {bigger, smaller, Sample()}) {
    ASSERT_TRUE(handed.LayOut(EncodeRecord(record)));
    const TIPRECORD out = handed.Record();
    EXPECT_EQ(FromEngine(out), record);
    for (size_t i = 0; out[i]; ++i) {
      SCOPED_TRACE(record[i].code);
      EXPECT_EQ(out[i], out[0] + i);
      EXPECT_EQ(out[i]->code[4], '\0');
      if (out[i]->label) {
        EXPECT_EQ(out[i]->label[record[i].label->size()], '\0');
      }
      if (out[i]->data) {
        EXPECT_EQ(out[i]->data[out[i]->length], 0);
      }
    }
  }
}

TEST(EngineCodec, DamagedBodiesAreRefused) {
  const std::string body = EncodeRecord(Sample());
  for (size_t cut = 0; cut < body.size(); ++cut) {
    EXPECT_FALSE(DecodeRecord(body.substr(0, cut))) << "cut at " << cut;
    EXPECT_FALSE(CHandedRecord::FromBody(body.substr(0, cut))) << "cut at " << cut;
  }
  EXPECT_FALSE(DecodeRecord(body + "x"));
  std::string badFlag = body;
  badFlag[2 + 4] = 7;  // the first slot's label flag
  EXPECT_FALSE(DecodeRecord(badFlag));
}

// Handing a record out reads the slots in place: it must refuse what
// DecodeRecord refuses, not only truncation.
TEST(EngineCodec, HandingOutRefusesBadFlagsAndTrailingBytes) {
  CStoredSlot slot;
  slot.code = "ABCD";
  slot.label = "ab";
  slot.hasData = true;
  slot.value = "xyz";
  // u16 count | code 2-5 | label flag 6, length 7-8, label 9-10 | attribute
  // 11-14 | data flag 15, length 16-17, value 18-20
  const std::string body = EncodeRecord({slot});
  ASSERT_EQ(body.size(), 21u);
  ASSERT_TRUE(CHandedRecord::FromBody(body));
  struct Damage {
    size_t at;
    char byte;
  };
  for (const Damage& d : {Damage{6, 2}, Damage{15, 2}, Damage{0, 2}, Damage{8, 1}, Damage{17, 1}}) {
    std::string bad = body;
    bad[d.at] = d.byte;
    EXPECT_FALSE(DecodeRecord(bad)) << "byte " << d.at;
    EXPECT_FALSE(CHandedRecord::FromBody(bad)) << "byte " << d.at;
  }
  std::string nullLabelWithBytes = body;
  nullLabelWithBytes[6] = 0;  // no label, but a length of 2
  EXPECT_FALSE(CHandedRecord::FromBody(nullLabelWithBytes));
  EXPECT_FALSE(CHandedRecord::FromBody(body + "x"));
}

TEST(EngineCodec, CallerSlotsEncodeWithOneValueReplaced) {
  CTestRecord r;
  r.Kind(0x201).Stamp("20000101000000").Text("MEMO", "m");
  const std::string stamp("20261214093000\0", 15);
  const auto body = EncodeFields(r.Fields(), "LMTM", &stamp);
  ASSERT_TRUE(body);
  CStoredRecord expected = r.Stored();
  FindSlot(expected, "LMTM")->value = stamp;
  EXPECT_EQ(DecodeRecord(*body), expected);
  EXPECT_EQ(ReplaceEncodedValue(EncodeRecord(r.Stored()), "LMTM", stamp), body);
  CTestRecord bad;
  bad.Add("LONGER", "v");
  EXPECT_FALSE(EncodeFields(bad.Fields()));
  EXPECT_FALSE(EncodeFields(nullptr));
}

}  // namespace
