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
