// The entry cache's bookkeeping against a fake thumbnailer: which sizes
// exist, and what a mode switch must make.
#include "DocEntryCache.h"

#include <gtest/gtest.h>

#include <set>

namespace {

class CFakeThumbnailer : public IDocThumbnailer {
 public:
  bool LooksLikePicture(const std::string& path) override { return headers.count(path) > 0; }
  QImage Thumbnail(const std::string& path, int size) override {
    made.push_back(path + "@" + std::to_string(size));
    if (broken.count(path)) return {};
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image;
  }
  std::set<std::string> headers;
  std::set<std::string> broken;
  std::vector<std::string> made;
};

TEST(DocEntryCache, EachSizeIsMadeOnceAndOnlyWhenAsked) {
  CFakeThumbnailer fake;
  fake.headers = {"a.jpg"};
  CDocEntryCache cache(&fake);
  cache.Put(1, {"a.jpg"}, "a.jpg");
  cache.Put(2, {"b.txt"}, "");
  EXPECT_TRUE(fake.made.empty());  // adding makes nothing
  EXPECT_FALSE(cache.HasImage(1, 96));
  EXPECT_FALSE(cache.Image(1, 96).isNull());
  EXPECT_FALSE(cache.Image(1, 32).isNull());
  EXPECT_FALSE(cache.Image(1, 96).isNull());  // the second switch to 96 makes nothing
  EXPECT_TRUE(cache.Image(2, 96).isNull());   // no picture: the icon is drawn
  EXPECT_EQ(fake.made, (std::vector<std::string>{"a.jpg@96", "a.jpg@32"}));
  EXPECT_TRUE(cache.HasImage(1, 96));
  EXPECT_FALSE(cache.HasImage(1, 64));
  // Putting the same record again (a filter change) keeps its images.
  cache.Put(1, {"a.jpg"}, "a.jpg");
  EXPECT_TRUE(cache.HasImage(1, 96));
  // Another picture path (a rename) drops them.
  fake.headers.insert("c.jpg");
  cache.Put(1, {"c.jpg"}, "c.jpg");
  EXPECT_FALSE(cache.HasImage(1, 96));
}

TEST(DocEntryCache, AThumbnailThatFailsTakesThePictureMark) {
  CFakeThumbnailer fake;
  fake.headers = {"bad.jpg"};
  fake.broken = {"bad.jpg"};
  CDocEntryCache cache(&fake);
  cache.Put(1, {"bad.jpg"}, "bad.jpg");
  EXPECT_TRUE(cache.IsPicture(1));  // the header passed
  EXPECT_TRUE(cache.Image(1, 64).isNull());
  EXPECT_FALSE(cache.Find(1)->picture);
  EXPECT_TRUE(cache.Image(1, 96).isNull());
  EXPECT_EQ(fake.made.size(), 1u);  // no second try at another size
}

TEST(DocEntryCache, TheRealThumbnailerReadsHeadersOnly) {
  COpelixThumbnailer real;
  EXPECT_FALSE(real.LooksLikePicture("/nonexistent/file.jpg"));
  EXPECT_TRUE(real.Thumbnail("/nonexistent/file.jpg", 32).isNull());
}

}  // namespace
