// The plain CSV fuzz target's inputs replayed through its feed: every seed
// and every mended finding keeps to the oracle (PlainCsvFeed.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "PlainCsvFeed.h"

namespace fs = std::filesystem;

namespace {

int ReplayFolder(const fs::path& folder) {
  int replayed = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(FeedPlainCsv(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), "") << entry.path();
    ++replayed;
  }
  return replayed;
}

}  // namespace

TEST(PlainCsvCorpus, EverySeedKeepsToTheOracle) {
  EXPECT_GT(ReplayFolder(fs::path(KORV_PLAIN_CSV_FUZZ) / "seeds"), 10);
}

TEST(PlainCsvCorpus, EveryFindingKeepsToTheOracle) {
  EXPECT_GT(ReplayFolder(fs::path(KORV_PLAIN_CSV_FUZZ) / "crashes"), 0);
}
