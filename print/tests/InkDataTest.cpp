// The ink stream decoder on bytes, drawn onto images.
#include "InkData.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Rec(uint8_t type, const Bytes& payload) {
  Bytes r = {type, static_cast<uint8_t>(payload.size())};
  if (type & 0x80) r.push_back(static_cast<uint8_t>(payload.size() >> 8));
  r.insert(r.end(), payload.begin(), payload.end());
  return r;
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// A stroke record: glyph w x h and the given bit-stream bytes.
Bytes Stroke(int w, int h, const Bytes& bits) {
  Bytes payload = {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8), static_cast<uint8_t>(h),
                   static_cast<uint8_t>(h >> 8)};
  payload.insert(payload.end(), bits.begin(), bits.end());
  return Rec(0x02, payload);
}

// 8-bit codes: 0 p dx:3 dy:3.
uint8_t Short(int p, int dx, int dy) { return static_cast<uint8_t>((p << 6) | ((dx & 7) << 3) | (dy & 7)); }

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

int Height(const Bytes& stream, int width, int lineHeight) {
  QImage image = White(200, 200);
  QPainter painter(&image);
  CInkData ink;
  int used = -1;
  EXPECT_EQ(ink.ImageSetToDC(&painter, &used, stream.data(), static_cast<uint16_t>(stream.size()), width, lineHeight),
            1);
  return used;
}

int DarkPixels(const QImage& image, QRect area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++n;
  return n;
}

class Probe : public CInkData {
 public:
  static void Code(Bytes bits, int n, int* p, int* dx, int* dy) {
    BitReader r{Span{bits.data(), bits.size()}, 0};
    get_one_bit(&r);  // the leading 0 of an 8-bit code
    *p = get_one_bit(&r);
    bits_process(&r, n, dx, dy);
  }
};

TEST(InkData, BitCodesExtendTheirSigns) {
  int p = 0, dx = 0, dy = 0;
  Probe::Code({0x4F}, 3, &p, &dx, &dy);  // 0 1 001 111
  EXPECT_EQ(p, 1);
  EXPECT_EQ(dx, 1);
  EXPECT_EQ(dy, -1);
}

TEST(InkData, HeightsOfLines) {
  EXPECT_EQ(Height({0x00, 0x11, 0x00}, 100, 20), 22);                          // ends at once
  EXPECT_EQ(Height(Cat({Rec(0x11, {}), Rec(0x11, {}), {0}}), 100, 20), 62);   // two breaks: 2 + 3H
  // A space block is H / 2 wide: the sixth space of 10 on a line of 50 wraps.
  Bytes spaces;
  for (int i = 0; i < 6; ++i) spaces = Cat({spaces, Rec(0x12, {})});
  EXPECT_EQ(Height(spaces, 50, 20), 42);
}

TEST(InkData, TwoByteLengthsAreReadLowByteFirst) {
  // A horizontal stroke of 20 units in a block whose type has bit 7 set.
  Bytes bits;
  for (int i = 0; i < 7; ++i) bits.push_back(Short(0, 3, 0));
  const Bytes block = Rec(0x90, Cat({Rec(0x01, {}), Stroke(20, 10, bits)}));
  ASSERT_EQ(block[2], 0);  // high byte of the length
  QImage image = White(100, 40);
  QPainter painter(&image);
  CInkData ink;
  int used = 0;
  ASSERT_EQ(ink.ImageSetToDC(&painter, &used, block.data(), static_cast<uint16_t>(block.size()), 100, 12), 1);
  painter.end();
  EXPECT_GT(DarkPixels(image, QRect(2, 2, 20, 1)), 15);
}

TEST(InkData, WideGlyphAtLineStartIsShrunkNotWrapped) {
  // Glyph 1000 x 10 at line height 12: scale 1 makes it 1000 wide on a line of 100.
  Bytes bits;
  for (int i = 0; i < 8; ++i) bits.push_back(Short(0, 3, 0));
  const Bytes wide = Rec(0x10, Stroke(1000, 10, bits));
  EXPECT_EQ(Height(wide, 100, 12), 14);  // stays on the first line
  // After a small glyph the same glyph moves to a new line first.
  const Bytes both = Cat({Rec(0x10, Stroke(10, 10, {Short(0, 1, 1)})), wide});
  EXPECT_EQ(Height(both, 100, 12), 26);
  // Its drawing stays inside the line width.
  QImage image = White(200, 40);
  QPainter painter(&image);
  CInkData ink;
  int used = 0;
  ink.ImageSetToDC(&painter, &used, wide.data(), static_cast<uint16_t>(wide.size()), 100, 12);
  painter.end();
  EXPECT_EQ(DarkPixels(image, QRect(100, 0, 100, 40)), 0);
}

TEST(InkData, SpaceWithUnderlineStyleAndNoColourIsWhite) {
  const Bytes space = Rec(0x12, Rec(0x33, {3}));
  QImage image(60, 30, QImage::Format_RGB32);
  image.fill(Qt::gray);
  QPainter painter(&image);
  CInkData ink;
  int used = 0;
  ASSERT_EQ(ink.ImageSetToDC(&painter, &used, space.data(), static_cast<uint16_t>(space.size()), 60, 20), 1);
  painter.end();
  EXPECT_EQ(image.pixel(5, 2 + 20 - 1), qRgb(255, 255, 255));
}

TEST(InkData, ResultsAndFailedCallsChangeNothing) {
  CInkData ink;
  QImage image = White(50, 50);
  QPainter painter(&image);
  const Bytes a = Cat({Rec(0x11, {}), {0}});
  const Bytes b = Cat({Rec(0x11, {}), Rec(0x11, {}), Rec(0x11, {}), {0}});
  int used = -7;
  EXPECT_EQ(ink.ImageSetToDC(&painter, &used, nullptr, 0, 10, 10), CInkData::kNoStream);
  EXPECT_EQ(ink.ImageSetToDC(&painter, &used, a.data(), 0, 10, 10), CInkData::kEmptyStream);
  EXPECT_EQ(ink.ImageSetToDC(&painter, &used, a.data(), static_cast<uint16_t>(a.size()), 0, 10), CInkData::kNoWidth);
  EXPECT_EQ(ink.ImageSetToDC(&painter, &used, a.data(), static_cast<uint16_t>(a.size()), 10, 0), CInkData::kNoHeight);
  EXPECT_EQ(used, -7);
  EXPECT_FALSE(ink.HasStream());
  EXPECT_EQ(ink.CalcHeight(&painter, 40, 10), 12);  // no stream: 2 + H
  ASSERT_EQ(ink.ImageSetToDC(&painter, &used, a.data(), static_cast<uint16_t>(a.size()), 40, 10), 1);
  EXPECT_EQ(used, 22);
  // A call that fails on its sizes keeps the stored stream a.
  CInkData fresh;
  ASSERT_EQ(fresh.InkDataSet(a.data(), static_cast<uint16_t>(a.size())), 1);
  EXPECT_EQ(fresh.ImageSetToDC(&painter, &used, b.data(), static_cast<uint16_t>(b.size()), 0, 0), CInkData::kNoWidth);
  EXPECT_EQ(fresh.CalcHeight(&painter, 40, 10), 22);
  // Copies are independent values.
  CInkData copy = ink;
  ASSERT_EQ(ink.InkDataSet(b.data(), static_cast<uint16_t>(b.size())), 1);
  EXPECT_EQ(copy.CalcHeight(&painter, 0, 0), 22);
  EXPECT_EQ(ink.CalcHeight(&painter, 0, 0), 42);
}

TEST(InkData, StrokeCodesMustFitTheirPayload) {
  // Two 13-bit codes fill 26 bits; the 6 bits left cannot hold a code and
  // are not read as one, nor is anything after the record.
  // 1 0 0 01111 00000 | 1 0 0 00000 01111 | 000000
  const Bytes bits = {0x8F, 0x04, 0x03, 0xC0};
  const Bytes stream = Cat({Rec(0x10, Stroke(40, 40, bits)), {0}});
  QImage image = White(80, 80);
  QPainter painter(&image);
  CInkData ink;
  int used = 0;
  ASSERT_EQ(ink.ImageSetToDC(&painter, &used, stream.data(), static_cast<uint16_t>(stream.size()), 80, 42), 1);
  painter.end();
  // pen down from (2+15, 2) to (2+15, 2+15)
  EXPECT_GT(DarkPixels(image, QRect(17, 2, 1, 16)), 12);
  EXPECT_EQ(DarkPixels(image, QRect(0, 20, 80, 60)), 0);
}

}  // namespace

namespace {

// A hand-built note: a red square glyph, a dashed wide pen diagonal, an
// underlined blue space and a line break, then a two-point glyph scaled down.
Bytes GoldenStream() {
  Bytes square;
  for (int i = 0; i < 4; ++i) square.push_back(Short(0, 3, 0));
  for (int i = 0; i < 4; ++i) square.push_back(Short(0, 0, 3));
  for (int i = 0; i < 4; ++i) square.push_back(Short(0, -3, 0));
  for (int i = 0; i < 4; ++i) square.push_back(Short(0, 0, -3));
  Bytes diagonal;
  for (int i = 0; i < 6; ++i) diagonal.push_back(Short(0, 2, 2));
  return Cat({Rec(0x10, Cat({Rec(0x01, {}), Rec(0x05, {200, 0, 0, 0}), Stroke(12, 12, square)})),
              Rec(0x10, Cat({Rec(0x01, {}), Bytes{0x30, 3, 16, 0, 4}, Rec(0x33, {2}), Stroke(12, 12, diagonal)})),
              Rec(0x12, Cat({Rec(0x05, {0, 0, 255, 0}), Rec(0x33, {3})})), Rec(0x11, {}),
              Rec(0x10, Stroke(24, 12, {Short(0, 3, 3), Short(0, -3, 3)})), Bytes{0}});
}

TEST(InkData, RendersTheCheckedInPicture) {
  const Bytes stream = GoldenStream();
  QImage image = White(120, 60);
  QPainter painter(&image);
  CInkData ink;
  int used = 0;
  ASSERT_EQ(ink.ImageSetToDC(&painter, &used, stream.data(), static_cast<uint16_t>(stream.size()), 120, 26), 1);
  painter.end();
  EXPECT_EQ(used, 2 + 2 * 26);
  const QString golden = QStringLiteral(KORV_TEST_DATA_DIR "/ink-golden.png");
  if (qEnvironmentVariableIsSet("KORV_WRITE_GOLDEN")) image.save(golden);
  const QImage expected = QImage(golden).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(expected.isNull());
  EXPECT_EQ(image, expected);
}

}  // namespace

namespace {

// A text run whose last byte is a lead byte, at the very end of the stream:
// the byte is one character and nothing past the run is read (the sanitizer
// build watches the copy's end).
TEST(InkData, LoneLeadByteEndsItsRun) {
  const Bytes stream = Rec(0x13, Rec(0x02, {'A', 0x82}));
  QImage image = White(200, 40);
  QPainter painter(&image);
  CInkData ink;
  int used = 0;
  ASSERT_EQ(ink.ImageSetToDC(&painter, &used, stream.data(), static_cast<uint16_t>(stream.size()), 200, 20), 1);
  EXPECT_EQ(used, 22);
}

}  // namespace

namespace {

TEST(InkData, InnerRecordsStayInsideTheirBlock) {
  // The stroke claims 50 bytes in a block of 5: the block ends there and the
  // line break after it is still read as a record of its own.
  const Bytes stream = Cat({Rec(0x10, {0x02, 50, 1, 2, 3}), Rec(0x11, {}), {0}});
  EXPECT_EQ(Height(stream, 100, 20), 42);
}

TEST(InkData, GlyphsWithoutExtentArePassedOver) {
  for (const Bytes& glyph : {Stroke(0, 10, {Short(0, 3, 3), Short(0, 3, 3)}), Stroke(10, 0, {Short(0, 3, 3), Short(0, 3, 3)})}) {
    const Bytes stream = Cat({Rec(0x10, glyph), {0}});
    QImage image = White(100, 40);
    QPainter painter(&image);
    CInkData ink;
    int used = 0;
    ASSERT_EQ(ink.ImageSetToDC(&painter, &used, stream.data(), static_cast<uint16_t>(stream.size()), 100, 20), 1);
    painter.end();
    EXPECT_EQ(used, 22);
    EXPECT_EQ(DarkPixels(image, QRect(0, 0, 100, 40)), 0);
  }
}

// A field of 16,384 line breaks (32 KiB, the most a memo's field holds)
// lays out no more lines than a memo shows: the height stays bounded and
// what lies past the last line is not drawn; what fits is.
TEST(InkData, LinesPastTheLastOneAreNeitherMeasuredNorDrawn) {
  const Bytes a = Rec(0x13, Rec(0x02, {'A'}));
  const Bytes b = Rec(0x13, Rec(0x02, {'B'}));
  const auto withBreaks = [&](int breaks) {
    Bytes stream = a;
    for (int i = 0; i < breaks; ++i) stream.insert(stream.end(), {0x11, 0x00});
    stream.insert(stream.end(), b.begin(), b.end());
    return stream;
  };
  const int last = CInkData::kMaxLines - 1;
  const int capped = 2 + last * 16 + 16;
  const struct {
    const char* what;
    Bytes stream;
    bool lastLineDrawn;
  } cases[] = {
      {"B on the last line", withBreaks(last), true},
      {"B past the last line", withBreaks(last + 1), false},
      {"16,384 line breaks", withBreaks(16384), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CInkData ink;
    ASSERT_EQ(ink.InkDataSet(c.stream.data(), static_cast<uint16_t>(c.stream.size())), CInkData::kDone);
    int height = 0;
    {
      QImage scratch = White(320, 16);
      QPainter measure(&scratch);
      height = ink.CalcHeight(&measure, 320, 16);
    }
    EXPECT_EQ(height, capped);
    QImage image = White(320, capped + 64);
    int used = 0;
    {
      QPainter painter(&image);
      ASSERT_EQ(ink.ImageSetToDC(&painter, &used, nullptr, 0, 0, 0), CInkData::kDone);
    }
    EXPECT_EQ(used, capped);
    EXPECT_GT(DarkPixels(image, QRect(0, 2, 320, 16)), 0);  // A on the first line
    EXPECT_EQ(DarkPixels(image, QRect(0, 2 + last * 16, 320, 16)) > 0, c.lastLineDrawn);
    EXPECT_EQ(DarkPixels(image, QRect(0, capped, 320, 64)), 0);  // nothing below
  }
}

}  // namespace
