// A decode inside the image reader, of any format, stops at the reader's
// next read of the picture's bytes once its work is asked to stop: the
// picture is not made, and not tried again another way.
#include "Opelix.h"
#include "PictureFixtures.h"
#include "PictureStop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace {

using opelixtest::Encoded;
using opelixtest::Noise;

// What the read hook saw: every read, and the reads from the one at which it
// set the stop flag (the first at or past stopFrom; never when -1).
std::atomic<int> s_deviceReads{0};
std::atomic<int> s_readsSinceStop{0};
std::atomic<int64_t> s_stopFrom{-1};
std::atomic<int64_t> s_lowestSinceStop{-1};
std::atomic<bool> s_readStop{false};

class StoppedRead : public ::testing::Test {
 protected:
  void SetUp() override {
    s_deviceReads = 0;
    s_readsSinceStop = 0;
    s_stopFrom = -1;
    s_lowestSinceStop = -1;
    s_readStop = false;
    SetPictureReadHook([](int64_t at) {
      ++s_deviceReads;
      if (!s_readStop && s_stopFrom >= 0 && at >= s_stopFrom) s_readStop = true;
      if (!s_readStop) return;
      ++s_readsSinceStop;
      if (s_lowestSinceStop < 0 || at < s_lowestSinceStop) s_lowestSinceStop = at;
    });
  }
  void TearDown() override { SetPictureReadHook(nullptr); }
};

struct StopCase {
  const char* name;
  const char* format;
  bool thumbnail;  // at 96 x 96; else the whole picture
};

// Pictures of noise, which no format compresses: the reader reads them in
// many pieces while it decodes. The PNG's thumbnail is made from its rows
// as they are inflated, the file handed to the library a piece at a time;
// the JPEG's from its frequency blocks; the others whole, then shrunk.
const StopCase kStops[] = {
    {"PngThumbnail", "png", true}, {"JpegThumbnail", "jpeg", true}, {"BmpThumbnail", "bmp", true},
    {"GifThumbnail", "gif", true}, {"PngWhole", "png", false},     {"JpegWhole", "jpeg", false},
};

const QImage* Read(COpelix& opelix, const QByteArray& bytes, bool thumbnail) {
  const auto* data = bytes.constData();
  const auto size = static_cast<size_t>(bytes.size());
  return thumbnail ? opelix.LoadThumbNail(data, size, QRect(0, 0, 96, 96), COpelix::kFitKeepAspect)
                   : opelix.Load(data, size);
}

TEST_F(StoppedRead, ADecodeInTheReaderStopsAtItsNextReadAndIsNotTriedAgain) {
  for (const StopCase& c : kStops) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = Encoded(Noise(512, 512, 7), c.format);
    ASSERT_GT(bytes.size(), 100000);
    {
      const CPictureStopScope scope(s_readStop);
      // Unasked, the picture is read in many pieces.
      SetUp();
      COpelix whole;
      ASSERT_NE(Read(whole, bytes, c.thumbnail), nullptr);
      EXPECT_GT(s_deviceReads.load(), 8);

      // Asked at the first read past the middle of the file, well inside
      // the decode (the GIF's reader reads the whole file for its size
      // first: there, inside that): that read fails, and nothing is read
      // after it.
      SetUp();
      s_stopFrom = bytes.size() / 2;
      COpelix stopped;
      EXPECT_EQ(Read(stopped, bytes, c.thumbnail), nullptr);
      EXPECT_TRUE(stopped.Image().isNull());
      EXPECT_TRUE(s_readStop.load()) << "the decode never came to the middle of the file";
      EXPECT_EQ(s_readsSinceStop.load(), 1);
      EXPECT_GE(s_lowestSinceStop.load(), bytes.size() / 2) << "read again from the start";
    }
    // Outside every scope nothing stops a read, whatever the flag says.
    SetUp();
    s_readStop = true;
    COpelix unscoped;
    EXPECT_NE(Read(unscoped, bytes, c.thumbnail), nullptr);
  }
}

}  // namespace
