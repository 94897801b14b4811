// Which document names are pictures: by the extension, in any case, on the
// record's CP932 bytes.
#include "PictureName.h"

#include <gtest/gtest.h>

namespace {

TEST(PictureName, ByTheExtensionInAnyCase) {
  const struct {
    const char* name;
    bool picture;
  } cases[] = {
      {"a.bmp", true},       {"a.JPG", true},        {"a.jpeg", true},          {"a.Upf", true},
      {"a.png", true},       {"a.GIF", true},        {"C:\\docs\\b.PNG", true}, {"\x8e\xca\x90\x5e.jpg", true},
      {"a.jpg.txt", false},  {"jpg", false},         {"a.pngx", false},         {"a.lnk", false},
      {"", false},           {"a.tif", false},       {"a_png", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsPictureName(c.name), c.picture) << c.name;
}

}  // namespace
