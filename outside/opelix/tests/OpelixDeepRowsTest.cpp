// PNGs of 16 bits a channel, whose thumbnails are read a row at a time: a
// read stops at the row where its thread's work is asked to stop.
#include "Opelix.h"
#include "PictureStop.h"
#include "PngBytes.h"

#include <png.h>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A PNG of RGBA at depth bits a channel declaring width x height pixels,
// of which only the first rows rows are stored.
QByteArray RgbaPng(int width, int height, int depth, int rows) {
  return opelixtest::PngDeclaring(width, height, depth, PNG_COLOR_TYPE_RGB_ALPHA, rows);
}

// The rows the row reader took, through its hook; stopAt: the row at which
// the hook sets the stop flag (-1: never).
std::atomic<int> s_rows{0};
std::atomic<int> s_stopAt{-1};
std::atomic<bool> s_stop{false};

class DeepRows : public ::testing::Test {
 protected:
  void SetUp() override {
    s_rows = 0;
    s_stopAt = -1;
    s_stop = false;
    SetPictureRowHook([](int row) {
      ++s_rows;
      if (row == s_stopAt) s_stop = true;
    });
  }
  void TearDown() override { SetPictureRowHook(nullptr); }

  static const QImage* Thumbnail(COpelix& opelix, const QByteArray& png, int side) {
    return opelix.LoadThumbNail(png.constData(), static_cast<size_t>(png.size()), QRect(0, 0, side, side),
                                COpelix::kFitKeepAspect);
  }
};

// Stopped, the read ends at the row where it was asked, and the picture is
// not then decoded whole instead (which at this size would succeed).
TEST_F(DeepRows, AReadStopsAtTheRowWhereItsWorkIsAskedToStop) {
  const QByteArray deep = RgbaPng(64, 64, 16, 64);
  {
    const CPictureStopScope scope(s_stop);
    s_stopAt = 10;
    COpelix stopped;
    EXPECT_EQ(Thumbnail(stopped, deep, 16), nullptr);
    EXPECT_TRUE(stopped.Image().isNull());
    EXPECT_EQ(s_rows.load(), 11);

    // With the flag down the same read goes through.
    s_stop = false;
    s_stopAt = -1;
    s_rows = 0;
    COpelix whole;
    ASSERT_NE(Thumbnail(whole, deep, 16), nullptr);
    EXPECT_EQ(whole.Image().size(), QSize(16, 16));
    EXPECT_EQ(s_rows.load(), 64);
  }
  // Outside every scope nothing stops a read, whatever the flag says.
  s_stop = true;
  s_rows = 0;
  COpelix unscoped;
  EXPECT_NE(Thumbnail(unscoped, deep, 16), nullptr);
  EXPECT_EQ(s_rows.load(), 64);
}

}  // namespace
