// The application entry's fuzz target replayed without libFuzzer: its seeds
// and every checked-in finding through the target's own feed
// (DesktopEntryFeed.h).
#include "DesktopEntry.h"
#include "DesktopEntryFeed.h"
#include "FuzzInputs.h"

#include <gtest/gtest.h>

namespace {

const std::string kSeeds = std::string(KORV_DESKTOP_FUZZ_DIR) + "/seeds";
const std::string kFindings = std::string(KORV_DESKTOP_FUZZ_DIR) + "/crashes";

const uint8_t* Bytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(DesktopEntryCorpus, EverySeedIsAnEntryReadWithinTheBoundWhoseWordsComeBack) {
  const auto seeds = korvtest::FuzzInputs(kSeeds);
  ASSERT_GE(seeds.size(), 3u) << kSeeds;
  for (const auto& [name, bytes] : seeds) {
    // A seed the reading refuses starts the fuzzer nowhere.
    std::string error;
    EXPECT_TRUE(ParseDesktopEntry(bytes, nullptr, &error)) << name << ": " << error;
    EXPECT_EQ(FeedDesktopEntry(Bytes(bytes), bytes.size()), "") << name;
  }
}

TEST(DesktopEntryCorpus, EveryFindingIsReadWithinTheBoundAndItsWordsComeBack) {
  for (const auto& [name, bytes] : korvtest::FuzzInputs(kFindings))
    EXPECT_EQ(FeedDesktopEntry(Bytes(bytes), bytes.size()), "") << name;
}

}  // namespace
