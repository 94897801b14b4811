#pragma once
// The door's seed pictures: one of every way a picture comes, made from
// the test fixtures (PictureFixtures.h) and the checked-in pictures of
// every stored depth, so that the fuzzer starts from every decoder's
// paths, and small files in the shape of the routes by which a decode was
// found to run away. The fuzz target's seed writer puts them into its corpus folder;
// the corpus test replays them as they are.
#include "PictureFixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <zlib.h>

#include <algorithm>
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
  const QByteArray body = QByteArray("zTXtComment\0\0", 13) + qCompress(QByteArray(size, 'a')).mid(4);
  QByteArray chunk;
  const auto put32 = [&chunk](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) chunk.append(static_cast<char>(v >> shift));
  };
  put32(static_cast<uint32_t>(body.size() - 4));
  chunk += body;
  put32(static_cast<uint32_t>(
      crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(body.constData()), static_cast<uInt>(body.size()))));
  constexpr int kHeaderEnd = 33;  // signature and header chunk
  return png.left(kHeaderEnd) + chunk + png.mid(kHeaderEnd);
}

// A GIF of one pixel whose codes grow the code table to its 4,096 entries
// (each standing for one more pixel than the last), then repeat the last
// code: the shape of a file that expands to billions of pixels.
inline QByteArray GifExpandingPastItsFrame(int repeats) {
  QByteArray out("GIF89a\1\0\1\0\x80\0\0", 13);
  out.append("\0\0\0\xFF\xFF\xFF", 6);  // two colours
  out.append(",\0\0\0\0\1\0\1\0\0\2", 11);     // the frame; codes of 2 bits
  constexpr int kClear = 4, kEnd = 5, kFirstFree = 6, kTable = 4096;
  std::vector<uint8_t> packed;
  uint32_t acc = 0;
  int bits = 0, width = 3;
  const auto code = [&](int c) {
    acc |= static_cast<uint32_t>(c) << bits;
    bits += width;
    while (bits >= 8) {
      packed.push_back(static_cast<uint8_t>(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  code(kClear);
  code(0);
  for (int next = kFirstFree; next < kTable; ++next) {
    code(next);  // the entry about to be made: the last string and its first pixel
    if (next + 1 == (1 << width) && width < 12) ++width;
  }
  for (int i = 0; i < repeats; ++i) code(kTable - 1);
  code(kEnd);
  if (bits > 0) packed.push_back(static_cast<uint8_t>(acc & 0xFF));
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t length = std::min<size_t>(255, packed.size() - at);
    out.append(static_cast<char>(length));
    out.append(reinterpret_cast<const char*>(packed.data() + at), static_cast<qsizetype>(length));
  }
  out.append('\0');
  out.append(';');
  return out;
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
