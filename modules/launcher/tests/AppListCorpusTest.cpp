// The list files' fuzz target replayed without libFuzzer: its seeds and
// every checked-in finding through the target's own feed (AppListFeed.h).
#include "AppListCodec.h"
#include "AppListFeed.h"
#include "FuzzInputs.h"

#include <gtest/gtest.h>

namespace {

const std::string kSeeds = std::string(KORV_APPLIST_FUZZ_DIR) + "/seeds";
const std::string kFindings = std::string(KORV_APPLIST_FUZZ_DIR) + "/crashes";

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(AppListCorpus, EverySeedIsReadWithinTheBoundAndComesBackWhole) {
  const auto seeds = korvtest::FuzzInputs(kSeeds);
  ASSERT_GE(seeds.size(), 4u) << kSeeds;
  for (const auto& [name, bytes] : seeds) {
    // A seed that gives nothing starts the fuzzer nowhere.
    EXPECT_FALSE(DecodeAppList(bytes, nullptr).empty() && DecodeExclusions(bytes).empty()) << name;
    EXPECT_EQ(FeedAppList(Bytes(bytes), bytes.size()), "") << name;
  }
}

TEST(AppListCorpus, EveryFindingIsReadWithinTheBoundAndComesBackWhole) {
  const auto findings = korvtest::FuzzInputs(kFindings);
  ASSERT_FALSE(findings.empty()) << kFindings;
  for (const auto& [name, bytes] : findings) EXPECT_EQ(FeedAppList(Bytes(bytes), bytes.size()), "") << name;
}

}  // namespace
