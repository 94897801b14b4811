// The organizer sound's fuzz target replayed without libFuzzer: its seeds
// and every checked-in finding through the target's own feed
// (SoundFeed.h).
#include "FuzzInputs.h"
#include "SoundFeed.h"

#include <gtest/gtest.h>

namespace {

const std::string kSoundSeeds = std::string(KORV_SOUND_FUZZ_DIR) + "/seeds";
const std::string kSoundFindings = std::string(KORV_SOUND_FUZZ_DIR) + "/crashes";

const uint8_t* SoundBytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(SoundCorpus, EverySeedAndFindingKeepsTheOracle) {
  const auto seeds = korvtest::FuzzInputs(kSoundSeeds);
  ASSERT_GE(seeds.size(), 6u) << kSoundSeeds;
  for (const auto& [name, bytes] : seeds) EXPECT_EQ(FeedSound(SoundBytes(bytes), bytes.size()), "") << name;
  for (const auto& [name, bytes] : korvtest::FuzzInputs(kSoundFindings))
    EXPECT_EQ(FeedSound(SoundBytes(bytes), bytes.size()), "") << name;
  EXPECT_EQ(FeedSound(nullptr, 0), "");
}

}  // namespace
