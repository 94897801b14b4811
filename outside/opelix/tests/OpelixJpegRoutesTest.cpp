// JPEGs that make the JPEG library do far more than a walk over their
// segments foresees: scans hidden in the bytes of a reserved marker inside
// a scan with restart markers (the library searches forward through them
// and decodes every scan it finds), and thousands of empty scans of a tiny
// picture (each costs its set-up, whatever blocks it holds). Each is
// refused before any decoder goes through it; and where the walk is made
// to foresee less (its forecast handed to the decoder), the decoder stops
// each at that budget by its own count. A file made of megabytes of
// comments and colour profiles is decoded without reading them, its
// orientation still read.
#include "JpegBytes.h"
#include "JpegMeter.h"
#include "JpegRead.h"
#include "Opelix.h"
#include "PictureCost.h"
#include "PictureFixtures.h"
#include "PictureStop.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include <atomic>
#include <cstdint>
#include <functional>

namespace {

using opelixtest::CJpegShape;
using opelixtest::EJpegColour;
using opelixtest::JpegDeclaring;
using opelixtest::JpegMarkerAt;
using opelixtest::JpegOf;
using opelixtest::JpegSegment;
using opelixtest::JpegShaped;
using opelixtest::Near;
using opelixtest::Quarters;

// A progressive grey picture's segments up to its first scan's header, and
// that header (a DC scan) alone.
struct CFirstScan {
  QByteArray head, scan;
};

CFirstScan FirstScanOf(const QByteArray& bytes) {
  const int sos = JpegMarkerAt(bytes, 0xDA);
  EXPECT_GT(sos, 0);
  const int length = (static_cast<unsigned char>(bytes[sos + 2]) << 8) | static_cast<unsigned char>(bytes[sos + 3]);
  return {bytes.left(sos + 2 + length), bytes.mid(sos, 2 + length)};
}

const QByteArray kEnd("\xFF\xD9", 2);

// A grey 2048 x 2048 (65,536 blocks a scan) with a restart marker after
// every block, whose first scan's data runs into FF 02 and a length that
// covers hidden more scans of the same. The walk that jumps over the
// "segment" sees one scan; the library, finding no restart marker where
// one is due, searches forward and decodes every hidden scan whole.
QByteArray ScansHiddenInAReservedSegment(int hidden) {
  const CFirstScan first = FirstScanOf(JpegDeclaring(2048, 2048, CJpegShape{1, 1, true, EJpegColour::Grey, 1}));
  QByteArray inside;
  for (int i = 0; i < hidden; ++i) inside += first.scan + QByteArray(1, '\0');
  QByteArray bytes = first.head + QByteArray(1, '\0');
  bytes += JpegSegment(0x02, inside);
  return bytes + kEnd;
}

// An 8 x 8 grey picture of scans DC scans, each with a byte of data.
QByteArray EmptyScans(int scans) {
  const CFirstScan first = FirstScanOf(JpegShaped(Quarters(8, 8), CJpegShape{1, 1, true, EJpegColour::Grey}));
  QByteArray bytes = first.head + QByteArray(1, '\0');
  for (int i = 1; i < scans; ++i) bytes += first.scan + QByteArray(1, '\0');
  return bytes + kEnd;
}

struct RouteCase {
  const char* name;
  std::function<QByteArray()> make;
  // What the walk would foresee if it were fooled: the work of the scans
  // it sees.
  uint64_t fooledForecast;
};

const RouteCase kRoutes[] = {
    // One scan of 65,536 blocks and the output's: the library would go
    // through 300 more scans, 19.7 M blocks.
    {"ScansHiddenInAReservedSegment", [] { return ScansHiddenInAReservedSegment(300); },
     kJpegScanSetUpBlocks + 2 * 65536},
    // A block a scan: 600 scans, under every bound but the scans'.
    {"MoreScansThanAPictureHas", [] { return EmptyScans(600); }, 600 * (kJpegScanSetUpBlocks + 1) + 1},
};

std::atomic<int> s_routeReads{0};
std::atomic<int> s_routeSteps{0};

class JpegRoutes : public ::testing::Test {
 protected:
  void SetUp() override {
    s_routeReads = 0;
    s_routeSteps = 0;
    SetPictureReadHook([](int64_t) { ++s_routeReads; });
    SetPictureRowHook([](int) { ++s_routeSteps; });
  }
  void TearDown() override {
    SetPictureReadHook(nullptr);
    SetPictureRowHook(nullptr);
  }
};

TEST_F(JpegRoutes, EachIsRefusedBeforeAnyDecoderGoesThroughIt) {
  for (const RouteCase& c : kRoutes) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    ASSERT_LT(bytes.size(), 65536);
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(whole ? "whole" : "thumbnail");
      SetUp();
      COpelix opelix;
      const auto size = static_cast<size_t>(bytes.size());
      EXPECT_EQ(whole ? opelix.Load(bytes.constData(), size)
                      : opelix.LoadThumbNail(bytes.constData(), size, QRect(0, 0, 96, 96), COpelix::kFitKeepAspect),
                nullptr);
      EXPECT_TRUE(opelix.Image().isNull());
      EXPECT_EQ(s_routeReads.load(), 0) << "a decoder read the picture";
      EXPECT_EQ(s_routeSteps.load(), 0) << "a decoder went through the picture";
    }
  }
}

TEST_F(JpegRoutes, WhereTheWalkIsFooledTheDecoderStopsEachAtItsBudget) {
  for (const RouteCase& c : kRoutes) {
    SCOPED_TRACE(c.name);
    const QByteArray bytes = c.make();
    for (const QSize& atLeast : {QSize(96, 96), QSize()}) {
      QImage image;
      EXPECT_EQ(ReadJpeg(bytes, atLeast, QImageIOHandler::TransformationNone, CPictureBounds{c.fooledForecast, kMostPictureHeld}, image), EPictureRead::Refused);
      EXPECT_TRUE(image.isNull());
      const CJpegWork work = LastJpegWork();
      EXPECT_TRUE(work.stopped);
      // At most a row of 256 blocks past the budget, with a scan's set-up.
      EXPECT_LE(work.done, c.fooledForecast + 256 + kJpegScanSetUpBlocks);
    }
    // Held to the bound alone, each stops there; the second at the first
    // scan past the most a picture has.
    QImage image;
    EXPECT_EQ(ReadJpeg(bytes, QSize(96, 96), QImageIOHandler::TransformationNone, CPictureBounds{kMostJpegBlocks, kMostPictureHeld}, image), EPictureRead::Refused);
    EXPECT_LE(LastJpegWork().done, kMostJpegBlocks + 256 + kJpegScanSetUpBlocks);
    EXPECT_LE(LastJpegWork().scans, kMostJpegScans + 1);
  }
}

// --- Comments and colour profiles -------------------------------------------

// The bytes of a picture written with its orientation tag, and between its
// start marker and the rest, 24 comments and 24 colour profile pieces of
// 64 KB each (3 MB).
QByteArray WithSegmentsOfMegabytes(const QByteArray& picture) {
  QByteArray segments;
  for (int i = 0; i < 24; ++i) {
    segments += JpegSegment(0xFE, QByteArray(65533, static_cast<char>('A' + i % 26)));
    QByteArray profile("ICC_PROFILE", 12);
    profile.append(static_cast<char>(i + 1));
    profile.append(static_cast<char>(24));
    segments += JpegSegment(0xE2, profile + QByteArray(65533 - profile.size(), 'U'));
  }
  return picture.left(2) + segments + picture.mid(2);
}

// What the image reader makes of the picture (without the segments, which
// it would keep in memory): the upright picture every decode here must
// show.
QImage ReaderUpright(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "jpeg");
  reader.setAutoTransform(true);
  return reader.read();
}

TEST_F(JpegRoutes, SegmentsOfMegabytesAreNeverReadAndTheOrientationStillIs) {
  for (int how = 0; how < 8; ++how) {
    SCOPED_TRACE(how);
    const QByteArray plain = JpegOf(Quarters(40, 20), false, QImageIOHandler::Transformations(how));
    const QImage upright = ReaderUpright(plain);
    ASSERT_FALSE(upright.isNull());
    const QByteArray bytes = WithSegmentsOfMegabytes(plain);
    for (const bool whole : {false, true}) {
      SCOPED_TRACE(whole ? "whole" : "thumbnail");
      SetUp();
      COpelix opelix;
      const auto size = static_cast<size_t>(bytes.size());
      const QImage* image = whole ? opelix.Load(bytes.constData(), size)
                                  : opelix.LoadThumbNail(bytes.constData(), size, QRect(0, 0, 96, 96),
                                                         COpelix::kFitKeepAspect);
      ASSERT_NE(image, nullptr);
      QRect first;
      ASSERT_TRUE(opelix.GetFirstSize(first));
      EXPECT_EQ(first.size(), upright.size());
      EXPECT_EQ(image->size(), whole ? upright.size() : upright.size().scaled(96, 96, Qt::KeepAspectRatio));
      for (const QPointF& at : {QPointF(0.2, 0.2), QPointF(0.8, 0.2), QPointF(0.2, 0.8), QPointF(0.8, 0.8)}) {
        const QRgb want = upright.pixel(static_cast<int>(at.x() * upright.width()),
                                        static_cast<int>(at.y() * upright.height()));
        EXPECT_TRUE(Near(image->pixel(static_cast<int>(at.x() * image->width()),
                                      static_cast<int>(at.y() * image->height())),
                         want))
            << at.x() << ", " << at.y();
      }
      // Every read is of 4 KB at most: far less than a quarter of the
      // file's bytes were read, over every pass.
      EXPECT_LT(int64_t{s_routeReads.load()} * 4096, bytes.size() / 4) << s_routeReads.load() << " reads";
    }
  }
}

}  // namespace
