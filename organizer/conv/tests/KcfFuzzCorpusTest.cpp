// The suite CSV fuzz targets' seeds and mended findings, replayed through
// the feed the targets use (fuzz/KcfTextFeed.h has the oracle): each one
// keeps to it, so a finding once mended stays mended.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "KcfFixtureDb.h"
#include "KcfTextFeed.h"

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> FilesIn(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

void Replay(const char* target, EKcfDoor door) {
  kcftest::EnsureApplication();
  const fs::path root = fs::path(KORV_KCF_FUZZ_DIR) / target;
  const std::vector<fs::path> seeds = FilesIn(root / "seeds");
  ASSERT_FALSE(seeds.empty()) << "no seed in " << (root / "seeds");
  std::vector<fs::path> all = seeds;
  const std::vector<fs::path> findings = FilesIn(root / "crashes");
  all.insert(all.end(), findings.begin(), findings.end());
  for (const fs::path& file : all) {
    const std::string bytes = kcftest::ReadBytes(file.string());
    EXPECT_EQ(FeedKcfText(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), door), "")
        << file.filename();
  }
}

}  // namespace

TEST(KcfFuzzCorpus, EveryFileTextKeepsToTheOracle) { Replay("kcf_file", EKcfDoor::File); }

TEST(KcfFuzzCorpus, EveryReceivedTextKeepsToTheOracle) { Replay("kcf_receive", EKcfDoor::Receive); }
