// The shortcut file's fuzz target replayed without libFuzzer: its seeds
// and every checked-in finding through the target's own feed
// (ShellLinkFeed.h).
#include "FuzzInputs.h"
#include "ShellLink.h"
#include "ShellLinkFeed.h"

#include <gtest/gtest.h>

namespace {

const std::string kLinkSeeds = std::string(KORV_SHELL_LINK_FUZZ_DIR) + "/seeds";
const std::string kLinkFindings = std::string(KORV_SHELL_LINK_FUZZ_DIR) + "/crashes";

const uint8_t* LinkBytes(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }

TEST(ShellLinkCorpus, EverySeedIsAShortcutThatKeepsTheOracle) {
  const auto seeds = korvtest::FuzzInputs(kLinkSeeds);
  ASSERT_GE(seeds.size(), 4u) << kLinkSeeds;
  for (const auto& [name, bytes] : seeds) {
    // A seed the reading refuses starts the fuzzer nowhere.
    CShellLinkInfo info;
    std::string error;
    EXPECT_TRUE(ParseShellLink(bytes, &info, &error)) << name << ": " << error;
    EXPECT_EQ(FeedShellLink(LinkBytes(bytes), bytes.size()), "") << name;
  }
}

TEST(ShellLinkCorpus, EveryFindingKeepsTheOracle) {
  for (const auto& [name, bytes] : korvtest::FuzzInputs(kLinkFindings))
    EXPECT_EQ(FeedShellLink(LinkBytes(bytes), bytes.size()), "") << name;
}

}  // namespace
