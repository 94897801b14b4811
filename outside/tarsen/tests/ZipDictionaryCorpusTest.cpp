// The dictionary's fuzz target replayed without libFuzzer: its seeds and
// every checked-in finding through the target's own feed, each lookup held
// to its bound (ZipDictionaryFeed.h).
#include "CodePage.h"
#include "FuzzInputs.h"
#include "ZipDictionary.h"
#include "ZipDictionaryFeed.h"

#include <gtest/gtest.h>

namespace {

const std::string kSeeds = std::string(KORV_ZIP_FUZZ_DIR) + "/seeds";
const std::string kFindings = std::string(KORV_ZIP_FUZZ_DIR) + "/crashes";

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(ZipDictionaryCorpus, EverySeedIsADictionaryWhoseLookupsKeepToTheBound) {
  const auto seeds = korvtest::FuzzInputs(kSeeds);
  ASSERT_GE(seeds.size(), 3u) << kSeeds;
  for (const auto& [name, bytes] : seeds) {
    // A seed the open refuses starts the fuzzer nowhere.
    CZipDictionary dict;
    ASSERT_EQ(dict.OpenBytes(std::vector<unsigned char>(bytes.begin(), bytes.end())), ZipOpenStatus::Ok) << name;
    EXPECT_EQ(FeedZipDictionary(Bytes(bytes), bytes.size()), "") << name;
  }
}

TEST(ZipDictionaryCorpus, EveryFindingKeepsToTheBound) {
  for (const auto& [name, bytes] : korvtest::FuzzInputs(kFindings))
    EXPECT_EQ(FeedZipDictionary(Bytes(bytes), bytes.size()), "") << name;
}

// The nationwide file itself: an address of the largest city and a code
// listing, each within the bound the feed holds a lookup to.
TEST(ZipDictionaryCorpus, TheShippedFilesLookupsKeepToTheBound) {
  CZipDictionary dict;
  ASSERT_EQ(dict.Open(KORV_ZIPCODE_FILE), ZipOpenStatus::Ok);
  const uint64_t bound = kZipStepsPerByte * dict.FileSize() + kZipStepsPerLookup;
  uint64_t before = dict.Work();
  EXPECT_FALSE(dict.FindByAddress(Sj(u8"東京都千代田区千代田1-1")).empty());
  EXPECT_LE(dict.Work() - before, bound);
  before = dict.Work();
  EXPECT_FALSE(dict.FindByCode("100").empty());
  EXPECT_LE(dict.Work() - before, bound);
}

}  // namespace
