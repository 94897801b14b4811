#pragma once
// The door's seed pictures: one of every way a picture comes, made from
// the test fixtures (PictureFixtures.h) and the checked-in pictures of
// every stored depth, so that the fuzzer starts from every decoder's
// paths. The fuzz target's seed writer puts them into its corpus folder;
// the corpus test replays them as they are.
#include "PictureFixtures.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <string>
#include <utility>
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

// Name and bytes of every seed.
inline std::vector<std::pair<std::string, QByteArray>> PictureDoorSeeds(const std::string& fixtureFolder) {
  std::vector<std::pair<std::string, QByteArray>> seeds;
  const QImage picture = Quarters(24, 16);
  for (const char* format : {"jpeg", "png", "bmp", "gif"}) seeds.emplace_back(format, Encoded(picture, format));
  seeds.emplace_back("progressive.jpeg", WrittenAs(picture, "jpeg", true));
  seeds.emplace_back("grey.jpeg", WrittenAs(picture.convertToFormat(QImage::Format_Grayscale8), "jpeg"));
  const QByteArray png = Encoded(picture, "png");
  seeds.emplace_back("png.ico", IconHoldingPng(png));
  for (const char* format : {"ico", "xpm", "xbm", "pbm", "pgm", "ppm"})
    seeds.emplace_back(std::string("small.") + format, WrittenAs(picture, format));
  const QDir fixtures(QString::fromStdString(fixtureFolder));
  for (const QString& name : fixtures.entryList(QDir::Files, QDir::Name)) {
    if (name.endsWith(QLatin1String(".sh"))) continue;
    QFile file(fixtures.filePath(name));
    if (file.open(QIODevice::ReadOnly)) seeds.emplace_back(name.toStdString(), file.readAll());
  }
  return seeds;
}

}  // namespace opelixtest
