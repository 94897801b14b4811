// The entry cache's bookkeeping against a fake thumbnailer: which sizes
// exist, and what a mode switch must make. Thumbnails are made off the
// window's thread, so each ask is settled before its answer is looked at.
#include "DocEntryCache.h"
#include "ThumbnailMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
  auto fake = std::make_shared<CFakeThumbnailer>();
  fake->headers = {"a.jpg"};
  CDocEntryCache cache(fake);
  std::vector<int32_t> ready;
  cache.SetReady([&ready](int32_t id) { ready.push_back(id); });
  cache.Put(1, {"a.jpg"}, "a.jpg");
  cache.Put(2, {"b.txt"}, "");
  EXPECT_TRUE(fake->made.empty());  // adding makes nothing
  EXPECT_FALSE(cache.HasImage(1, 96));
  EXPECT_TRUE(cache.Image(1, 96).isNull());  // asked for: the icon is drawn meanwhile
  EXPECT_TRUE(cache.Image(1, 32).isNull());
  EXPECT_FALSE(cache.HasImage(1, 96));
  CThumbnailMaker::Settle();
  EXPECT_EQ(ready, (std::vector<int32_t>{1, 1}));
  EXPECT_FALSE(cache.Image(1, 96).isNull());
  EXPECT_FALSE(cache.Image(1, 32).isNull());
  EXPECT_FALSE(cache.Image(1, 96).isNull());  // the second switch to 96 makes nothing
  EXPECT_TRUE(cache.Image(2, 96).isNull());   // no picture: the icon is drawn
  CThumbnailMaker::Settle();
  std::vector<std::string> made = fake->made;
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"a.jpg@32", "a.jpg@96"}));
  EXPECT_EQ(cache.MadeCount(), 2);
  EXPECT_TRUE(cache.HasImage(1, 96));
  EXPECT_FALSE(cache.HasImage(1, 64));
  // Putting the same record again (a filter change) keeps its images.
  cache.Put(1, {"a.jpg"}, "a.jpg");
  EXPECT_TRUE(cache.HasImage(1, 96));
  // Another picture path (a rename) drops them; a thumbnail of the old path
  // that arrives after the rename is not taken for the new one.
  EXPECT_TRUE(cache.Image(1, 64).isNull());
  fake->headers.insert("c.jpg");
  cache.Put(1, {"c.jpg"}, "c.jpg");
  CThumbnailMaker::Settle();
  EXPECT_FALSE(cache.HasImage(1, 96));
  EXPECT_FALSE(cache.HasImage(1, 64));
}

TEST(DocEntryCache, AThumbnailThatFailsTakesThePictureMark) {
  auto fake = std::make_shared<CFakeThumbnailer>();
  fake->headers = {"bad.jpg"};
  fake->broken = {"bad.jpg"};
  CDocEntryCache cache(fake);
  cache.Put(1, {"bad.jpg"}, "bad.jpg");
  EXPECT_TRUE(cache.IsPicture(1));  // the header passed
  EXPECT_TRUE(cache.Image(1, 64).isNull());
  CThumbnailMaker::Settle();
  EXPECT_FALSE(cache.Find(1)->picture);
  EXPECT_TRUE(cache.HasImage(1, 64));
  EXPECT_TRUE(cache.Image(1, 96).isNull());
  CThumbnailMaker::Settle();
  EXPECT_EQ(fake->made.size(), 1u);  // no second try at another size
}

TEST(DocEntryCache, TheRealThumbnailerReadsHeadersOnly) {
  COpelixThumbnailer real;
  EXPECT_FALSE(real.LooksLikePicture("/nonexistent/file.jpg"));
  EXPECT_TRUE(real.Thumbnail("/nonexistent/file.jpg", 32).isNull());
}

}  // namespace
