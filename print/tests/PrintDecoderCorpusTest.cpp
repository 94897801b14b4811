// The organizer memo decoders' fuzz targets replayed without libFuzzer:
// each target's seeds (streams and pictures of every record kind and
// compression) and every checked-in finding through the targets' own entry
// (PrintDecoderFeed.h).
#include "FuzzInputs.h"
#include "OImageData.h"
#include "PrintDecoderFeed.h"

#include <gtest/gtest.h>

namespace {

const struct {
  const char* target;
  EPrintDecoder decoder;
} kCorpora[] = {
    {"lomar_ink_fuzz", EPrintDecoder::kInk},
    {"lomar_oimage_fuzz", EPrintDecoder::kOrganizerImage},
};

std::string Feed(EPrintDecoder decoder, const std::string& bytes) {
  return FeedPrintDecoder(decoder, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(PrintDecoderCorpus, EverySeedAndFindingKeepsTheRules) {
  for (const auto& corpus : kCorpora) {
    SCOPED_TRACE(corpus.target);
    const std::string folder = std::string(KORV_PRINT_FUZZ_DIR) + "/" + corpus.target;
    const auto seeds = korvtest::FuzzInputs(folder + "/seeds");
    // A folder moved or emptied would replay nothing and pass.
    ASSERT_GE(seeds.size(), 4u) << folder;
    for (const auto& [name, bytes] : seeds) {
      EXPECT_EQ(Feed(corpus.decoder, bytes), "") << name;
      // A picture seed is one the decoder unpacks: a refused one would
      // leave the unpacking to chance.
      if (corpus.decoder != EPrintDecoder::kOrganizerImage) continue;
      COImageData picture;
      CMonoBitmap bitmap;
      EXPECT_TRUE(picture.ImgDataSet(bytes.data(), static_cast<uint16_t>(bytes.size())) == 1 &&
                  picture.ImageConvertToBMP(&bitmap) == 1)
          << name;
    }
    for (const auto& [name, bytes] : korvtest::FuzzInputs(folder + "/crashes"))
      EXPECT_EQ(Feed(corpus.decoder, bytes), "") << name;
  }
}

}  // namespace
