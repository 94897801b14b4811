/*
 * Checks lookups against the real data file and the opening of damaged ones. The lookup tests
 * share one dictionary, loaded once for the suite, and compare names in UTF-8 because the
 * dictionary answers in CP932. The damage tests start from a good copy of the file's bytes, alter
 * it, write the result to a scratch path and look at the status. They patch header fields by byte
 * offset, so they depend on the file's layout.
 */
#include "CodePage.h"
#include "TestEnv.h"
#include "ZipText.h"
#include "ZipDictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string U8(const std::string& cp932) { return Cp932ToUtf8(cp932); }

// Loading once is enough because the tests only call const lookups on it; the step counter is the
// one member those can change.
class ZipDictionaryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dict = new CZipDictionary;
    ASSERT_EQ(dict->Open(KORV_ZIPCODE_FILE), ZipOpenStatus::Ok);
  }
  static void TearDownTestSuite() {
    delete dict;
    dict = nullptr;
  }
  // Keeps the order of the answers, so comparing the result checks order as well as content.
  static std::vector<std::string> Codes(const std::vector<ZipCandidate>& found) {
    std::vector<std::string> codes;
    for (const auto& c : found) codes.push_back(c.CodeString());
    return codes;
  }
  static CZipDictionary* dict;
};
CZipDictionary* ZipDictionaryTest::dict = nullptr;

TEST_F(ZipDictionaryTest, EveryTypedFormOfACodeFindsItsTown) {
  for (const char* typed : {"1040061", "104-0061", "１０４－００６１", "〒104-0061"}) {
    const auto found = dict->FindByCode(Sj(typed));
    ASSERT_EQ(found.size(), 1u) << typed;
    EXPECT_EQ(U8(found[0].Address()), "東京都中央区銀座");
    EXPECT_EQ(found[0].CodeString(), "104-0061");
    EXPECT_TRUE(found[0].unique);
  }
}

TEST_F(ZipDictionaryTest, UnknownAndMalformedCodesFindNothing) {
  // The first two parse as seven digits but match no entry. The rest are no typed code to
  // ParseZipDigits: two digits, letters, nothing.
  for (const char* typed : {"100-8799", "9999999", "12", "abc", ""}) {
    EXPECT_TRUE(dict->FindByCode(Sj(typed)).empty()) << typed;
  }
}

TEST_F(ZipDictionaryTest, ShortCodesListTheCodesUnderThem) {
  // Building groups come in their place with their five digits.
  const auto seven = [](const ZipCandidate& c) { return c.digits == 7 ? c.code : c.code * 100; };
  const auto found = dict->FindByCode("104", 1000);
  ASSERT_GT(found.size(), 10u);
  bool group = false;
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(FormatZipCode(seven(found[i])).substr(0, 3), "104");
    group = group || found[i].buildingGroup;
    if (i) {
      // Equal neighbours are allowed, since one code can belong to several towns.
      EXPECT_LE(seven(found[i - 1]), seven(found[i]));
    }
  }
  EXPECT_TRUE(group);
  EXPECT_EQ(dict->FindByCode("104", 5).size(), 5u);
}

TEST_F(ZipDictionaryTest, AFloorCodeOfABuildingAnswersTheBuilding) {
  // These seven digits fall under group 10060. The answer carries the typed code but names the
  // building, not the floor.
  const auto found = dict->FindByCode("100-6090");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].buildingGroup);
  EXPECT_EQ(found[0].CodeString(), "100-6090");
  EXPECT_EQ(U8(found[0].Address()), "東京都千代田区霞が関霞が関ビル");

  // Listed by five digits, the group has no code of its own to take.
  const auto listed = dict->FindByCode("10060");
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].digits, 5);
  EXPECT_EQ(listed[0].CodeString(), "");
}

TEST_F(ZipDictionaryTest, ANoteTownGivesOnlyPrefectureAndCity) {
  const auto found = dict->FindByCode("4090211");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0].note);
  EXPECT_EQ(U8(found[0].Address()), "山梨県北都留郡小菅村");
}

TEST_F(ZipDictionaryTest, AddressesFindTheirCodes) {
  // Codes stand in the order the lookup returns them. An unlisted town falls back to the city's
  // own code, 100-0000, at CityOnly level, and a town with two codes gives both.
  struct Case {
    const char* address;
    std::vector<std::string> codes;
    ZipMatchLevel level;
  } cases[] = {
      {"東京都中央区銀座", {"104-0061"}, ZipMatchLevel::Town},
      {"東京都中央区銀座4-6-16 銀座ビル3F", {"104-0061"}, ZipMatchLevel::Town},
      {"中央区銀座４丁目", {"104-0061"}, ZipMatchLevel::Town},
      {"東京都 千代田区 霞が関 3-2-5", {"100-0013"}, ZipMatchLevel::Town},
      {"東京都千代田区どこにもない町1-1", {"100-0000"}, ZipMatchLevel::CityOnly},
      {"東京都港区芝5-33-1", {"105-0014", "108-0014"}, ZipMatchLevel::Town},
  };
  for (const auto& c : cases) {
    const auto found = dict->FindByAddress(Sj(c.address));
    EXPECT_EQ(Codes(found), c.codes) << c.address;
    for (const auto& f : found) {
      EXPECT_EQ(f.level, c.level) << c.address;
      // Follows from the expected count: with one code the candidate is unique, with two neither
      // is.
      EXPECT_EQ(f.unique, c.codes.size() == 1) << c.address;
    }
  }
}

TEST_F(ZipDictionaryTest, ACityNameOfTwoPrefecturesNeedsThePrefecture) {
  const auto both = dict->FindByAddress(Sj("府中市"));
  // The name exists in Tokyo and in Hiroshima, so without a prefecture both cities answer.
  ASSERT_GE(both.size(), 2u);
  EXPECT_FALSE(both[0].unique);
  const auto tokyo = dict->FindByAddress(Sj("東京都府中市"));
  ASSERT_FALSE(tokyo.empty());
  for (const auto& f : tokyo) EXPECT_EQ(U8(f.prefecture), "東京都");
  // A typed prefecture is binding: the city is not looked for elsewhere.
  EXPECT_TRUE(dict->FindByAddress(Sj("大阪府府中市")).empty());
  EXPECT_TRUE(dict->FindByAddress(Sj("どこでもない")).empty());
}

// Damaged files: each is refused whole, never read past its end.
class ZipFileDamage : public ::testing::Test {
 protected:
  // Each test gets its own copy to change. More than 72 bytes means the whole header is there to
  // patch.
  void SetUp() override {
    std::ifstream in(KORV_ZIPCODE_FILE, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(bytes.size(), 72u);
    path = korvtest::TestDir() + "/zipcode.kzd";
  }
  ZipOpenStatus OpenWith(const std::string& data) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before Open reads them.
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), data.size());
    CZipDictionary d;
    return d.Open(path);
  }
  // Copies four bytes in the machine's own order; at + 4 must not pass the end of data.
  void Put32(std::string& data, size_t at, uint32_t v) { std::memcpy(&data[at], &v, 4); }
  std::string bytes;
  std::string path;
};

TEST_F(ZipFileDamage, RefusesMissingTruncatedAndForeignFiles) {
  CZipDictionary d;
  EXPECT_EQ(d.Open(path + ".none"), ZipOpenStatus::Missing);
  EXPECT_EQ(OpenWith(bytes.substr(0, bytes.size() - 1)), ZipOpenStatus::Damaged);
  // Shorter than the 72-byte header itself.
  EXPECT_EQ(OpenWith(bytes.substr(0, 40)), ZipOpenStatus::Damaged);
  std::string magic = bytes;
  magic[0] = 'X';
  EXPECT_EQ(OpenWith(magic), ZipOpenStatus::Damaged);
  std::string version = bytes;
  Put32(version, 8, 2);
  EXPECT_EQ(OpenWith(version), ZipOpenStatus::WrongVersion);
  // The untouched bytes open by the same route, so the refusals above come from the changes alone.
  EXPECT_EQ(OpenWith(bytes), ZipOpenStatus::Ok);
}

TEST_F(ZipFileDamage, RefusesReferencesOutsideTheirTables) {
  // Counts and offsets are read from the header, so the patches below land on the tables of
  // whatever file is in use.
  uint32_t codeOff, poolSize, townOff, codeCount;
  std::memcpy(&codeCount, &bytes[20], 4);
  std::memcpy(&poolSize, &bytes[36], 4);
  std::memcpy(&codeOff, &bytes[48], 4);
  std::memcpy(&townOff, &bytes[56], 4);
  std::string badTown = bytes;
  // References into the pool run from 0 to poolSize - 1, which makes poolSize the first bad one.
  Put32(badTown, codeOff + 8, poolSize);  // the first entry's town past the pool
  EXPECT_EQ(OpenWith(badTown), ZipOpenStatus::Damaged);
  // A last string whose length runs past the pool is read clamped, not past the file.
  std::string longTail = bytes;
  longTail.back() = '\xFF';
  longTail[longTail.size() - 2] = '\xFF';
  EXPECT_EQ(OpenWith(longTail), ZipOpenStatus::Ok);
  std::string badIndex = bytes;
  Put32(badIndex, townOff, codeCount);  // an index past the code table
  EXPECT_EQ(OpenWith(badIndex), ZipOpenStatus::Damaged);
  std::string badOffset = bytes;
  Put32(badOffset, 48, codeOff + 4);  // tables no longer end to end
  EXPECT_EQ(OpenWith(badOffset), ZipOpenStatus::Damaged);
}

// What a name can stand for besides a dictionary: each is answered at once,
// without blocking and without reading (or allocating) the file's size.
TEST_F(ZipFileDamage, RefusesFoldersFifosGiantsAndHeadersThatDisagreeWithTheirSize) {
  const std::string folder = korvtest::TestDir() + "/folder.kzd";
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  const std::string fifo = korvtest::TestDir() + "/fifo.kzd";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody ever writes to it
  // The real header in front of a terabyte of holes.
  const std::string giant = korvtest::TestDir() + "/giant.kzd";
  std::ofstream(giant, std::ios::binary).write(bytes.data(), 72);
  // The size field at byte 68 has four bytes and cannot state 2^40, so header and size must
  // disagree.
  ASSERT_EQ(::truncate(giant.c_str(), off_t{1} << 40), 0);
  // The header's size field one byte off the file's size, either way.
  std::string longer = bytes;
  Put32(longer, 68, static_cast<uint32_t>(bytes.size() + 1));
  std::string shorter = bytes;
  Put32(shorter, 68, static_cast<uint32_t>(bytes.size() - 1));
  const std::string tail = korvtest::TestDir() + "/tail.kzd";  // the size field says less than is there
  std::ofstream(tail, std::ios::binary).write((bytes + "extra").data(), static_cast<std::streamsize>(bytes.size() + 5));

  struct Case {
    const char* what;
    std::string path;
    ZipOpenStatus expected;
  };
  // Things that are not regular files count as Missing; a regular file whose size contradicts its
  // header counts as Damaged.
  const Case cases[] = {
      {"a folder", folder, ZipOpenStatus::Missing},
      {"a FIFO", fifo, ZipOpenStatus::Missing},
      {"a device", "/dev/zero", ZipOpenStatus::Missing},
      {"a sparse terabyte", giant, ZipOpenStatus::Damaged},
      {"bytes past the size field", tail, ZipOpenStatus::Damaged},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZipDictionary d;
    EXPECT_EQ(d.Open(c.path), c.expected);
    EXPECT_FALSE(d.IsOpen());
  }
  for (const std::string* data : {&longer, &shorter}) EXPECT_EQ(OpenWith(*data), ZipOpenStatus::Damaged);

  // A refused open closes what was open before: no answer from old bytes.
  CZipDictionary d;
  ASSERT_EQ(d.Open(KORV_ZIPCODE_FILE), ZipOpenStatus::Ok);
  EXPECT_EQ(d.Open(fifo), ZipOpenStatus::Missing);
  EXPECT_FALSE(d.IsOpen());
  EXPECT_TRUE(d.FindByCode("1040061").empty());
}

}  // namespace
