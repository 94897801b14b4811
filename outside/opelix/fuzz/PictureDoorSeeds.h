#pragma once
// The door's seed pictures: one of every way a picture comes, made from
// the test fixtures (PictureFixtures.h) and the checked-in pictures of
// every stored depth, so that the fuzzer starts from every decoder's
// paths, and small files in the shape of the routes by which a decode was
// found to run away. The fuzz target's seed writer puts them into its corpus folder;
// the corpus test replays them as they are.
#include "GifBytes.h"
#include "PictureFixtures.h"
#include "PngBytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <cstdint>
#include <string>
#include <vector>

namespace opelixtest {

inline QByteArray WrittenAs(const QImage& image, const char* format, bool progressive = false) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

// An icon whose one picture is a PNG, as icons of 256 pixels are stored.
inline QByteArray IconHoldingPng(const QByteArray& png) {
  QByteArray icon("\0\0\1\0\1\0", 6);
  const char entry[16] = {0, 0, 0, 0, 1, 0, 32, 0};
  icon.append(entry, 16);
  const auto put32 = [&icon](int at, uint32_t v) {
    for (int i = 0; i < 4; ++i) icon[at + i] = static_cast<char>(v >> (8 * i));
  };
  put32(6 + 8, static_cast<uint32_t>(png.size()));
  put32(6 + 12, 22);
  return icon + png;
}

// A PNG with a compressed text chunk of size bytes before its pixels: the
// shape of a file whose text inflates to megabytes.
inline QByteArray PngWithText(const QByteArray& png, int size) {
  const QByteArray text = PngChunk("zTXt", QByteArray("Comment\0\0", 9) + qCompress(QByteArray(size, 'a')).mid(4));
  constexpr int kHeaderEnd = 33;  // signature and header chunk
  return png.left(kHeaderEnd) + text + png.mid(kHeaderEnd);
}

// A GIF of one pixel of two colours whose codes grow the code table to its
// 4,096 entries (each standing for one more pixel than the last), then
// repeat the last code: the shape of a file that expands to billions of
// pixels.
inline QByteArray GifExpandingPastItsFrame(int repeats) {
  constexpr int kCodeSize = 2, kClear = 4, kEnd = 5, kFirstFree = 6, kTable = 4096;
  std::vector<int> codes{kClear, 0};
  for (int next = kFirstFree; next < kTable; ++next) codes.push_back(next);  // the last string and its first pixel
  codes.insert(codes.end(), static_cast<size_t>(repeats), kTable - 1);
  codes.push_back(kEnd);
  CGifShape shape;
  shape.codeSize = kCodeSize;
  return GifFile({}, 1, 1, {qRgb(0, 0, 0), qRgb(255, 255, 255)}, shape, PackCodes(codes, kCodeSize));
}

// A JPEG of 16 x 16 stored on its side (its Exif block says the turn)
// whose frame declares width x height: a few hundred bytes of a picture
// the decoder turns as it decodes, large enough that a copy of it shows.
inline QByteArray TurnedJpegDeclaring(int width, int height) {
  QByteArray bytes = Encoded(Quarters(16, 16), "jpeg");
  for (int p = 2; p + 9 < bytes.size();) {
    const auto marker = static_cast<unsigned char>(bytes[p + 1]);
    if (marker == 0xC0) {
      bytes[p + 5] = static_cast<char>(height >> 8);
      bytes[p + 6] = static_cast<char>(height);
      bytes[p + 7] = static_cast<char>(width >> 8);
      bytes[p + 8] = static_cast<char>(width);
      break;
    }
    p += 2 + (static_cast<unsigned char>(bytes[p + 2]) << 8 | static_cast<unsigned char>(bytes[p + 3]));
  }
  return WithOrientation(bytes, 6);
}

// A run-length bitmap of a few bytes whose header declares 2 x height and
// whose runs end at its first row: what an icon of it would cost, the
// rows left out painted, is told by its height alone.
inline QByteArray TallRunLengthBitmap(uint32_t height) {
  QByteArray bytes(14 + 40 + 8 + 6, '\0');
  const auto put = [&bytes](int at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  put(2, static_cast<uint32_t>(bytes.size()), 4);
  put(10, 14 + 40 + 8, 4);  // the pixels' offset, past two colours
  put(14, 40, 4);
  put(18, 2, 4);
  put(22, height, 4);
  put(26, 1, 2);
  put(28, 8, 2);
  put(30, 1, 4);  // runs of 8 bits
  put(34, 6, 4);
  put(46, 2, 4);
  put(54, 0x00A5FF, 4);  // orange
  put(58, 0x00A5FF, 4);
  // A run of two of the first colour, the end of the line, the end of the
  // bitmap.
  const char runs[] = {2, 0, 0, 0, 0, 1};
  for (int i = 0; i < 6; ++i) bytes[62 + i] = runs[i];
  return bytes;
}

struct CPictureDoorSeed {
  std::string name;
  QByteArray bytes;
  bool ordinary = true;  // a picture every decoder shows; else a route's shape
};

// Every seed: ordinary pictures of every format and way, and small ones in
// the shape of the routes a decode was found to run away by.
inline std::vector<CPictureDoorSeed> PictureDoorSeeds(const std::string& fixtureFolder) {
  std::vector<CPictureDoorSeed> seeds;
  const QImage picture = Quarters(24, 16);
  for (const char* format : {"jpeg", "png", "bmp", "gif"}) seeds.push_back({format, Encoded(picture, format)});
  seeds.push_back({"progressive.jpeg", WrittenAs(picture, "jpeg", true)});
  seeds.push_back({"grey.jpeg", WrittenAs(picture.convertToFormat(QImage::Format_Grayscale8), "jpeg")});
  const QByteArray png = Encoded(picture, "png");
  seeds.push_back({"png.ico", IconHoldingPng(png)});
  for (const char* format : {"ico", "xpm", "xbm", "pbm", "pgm", "ppm"})
    seeds.push_back({std::string("small.") + format, WrittenAs(picture, format)});
  const QDir fixtures(QString::fromStdString(fixtureFolder));
  for (const QString& name : fixtures.entryList(QDir::Files, QDir::Name)) {
    if (name.endsWith(QLatin1String(".sh"))) continue;
    QFile file(fixtures.filePath(name));
    if (file.open(QIODevice::ReadOnly)) seeds.push_back({name.toStdString(), file.readAll()});
  }
  seeds.push_back({"turned.jpeg", TurnedJpegDeclaring(16, 16)});
  seeds.push_back({"turned-declaring-1000x800.jpeg", TurnedJpegDeclaring(1000, 800), false});
  QImage ramp(48, 48, QImage::Format_RGB32);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) ramp.setPixel(x, y, qRgb(5 * x, 5 * x, 5 * x));
  seeds.push_back({"ramp-48.xpm", WrittenAs(ramp, "xpm")});
  seeds.push_back({"tall-runs.bmp", TallRunLengthBitmap(3000000), false});
  seeds.push_back({"text.png", PngWithText(png, 100000), false});
  seeds.push_back({"codes.gif", GifExpandingPastItsFrame(100), false});
  return seeds;
}

}  // namespace opelixtest
