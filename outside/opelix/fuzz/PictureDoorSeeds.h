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
  seeds.push_back({"text.png", PngWithText(png, 100000), false});
  seeds.push_back({"codes.gif", GifExpandingPastItsFrame(100), false});
  return seeds;
}

}  // namespace opelixtest
