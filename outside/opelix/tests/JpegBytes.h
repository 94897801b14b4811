#pragma once
// JPEGs that declare more than they hold, for tests of what a decode may
// cost: a small picture written by Qt's writer, its frame header changed to
// declare another size, its scans repeated.
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <vector>

namespace opelixtest {

inline QByteArray JpegOf(const QImage& image, bool progressive) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(progressive);
  writer.write(image);
  return bytes;
}

// Offsets of every marker segment (its 0xFF) up to the end marker, skipping
// each scan's coded data.
inline std::vector<int> JpegSegments(const QByteArray& b) {
  const auto* d = reinterpret_cast<const unsigned char*>(b.constData());
  const int n = static_cast<int>(b.size());
  std::vector<int> at;
  int p = 2;
  while (p + 1 < n) {
    at.push_back(p);
    const unsigned char marker = d[p + 1];
    if (marker == 0xD9 || p + 3 >= n) break;
    p += 2 + ((d[p + 2] << 8) | d[p + 3]);
    if (marker != 0xDA) continue;
    while (p + 1 < n && !(d[p] == 0xFF && d[p + 1] != 0 && (d[p + 1] < 0xD0 || d[p + 1] > 0xD7))) ++p;
  }
  return at;
}

// A 16 x 16 JPEG whose frame header declares width x height, its scans (and
// the tables between them) repeated times times: a few hundred bytes.
inline QByteArray JpegDeclaring(int width, int height, bool progressive, bool grey = false, int times = 1) {
  QImage small = Quarters(16, 16);
  if (grey) small = small.convertToFormat(QImage::Format_Grayscale8);
  const QByteArray made = JpegOf(small, progressive);
  const std::vector<int> at = JpegSegments(made);
  int firstScan = -1, end = -1;
  for (const int p : at) {
    const auto marker = static_cast<unsigned char>(made[p + 1]);
    if (marker == 0xDA && firstScan < 0) firstScan = p;
    if (marker == 0xD9) end = p;
  }
  EXPECT_GT(firstScan, 0);
  EXPECT_GT(end, firstScan);
  QByteArray bytes = made.left(firstScan);
  for (int t = 0; t < times; ++t) bytes += made.mid(firstScan, end - firstScan);
  bytes += made.mid(end);
  for (const int p : at) {
    const auto marker = static_cast<unsigned char>(bytes[p + 1]);
    if (marker != 0xC0 && marker != 0xC2) continue;
    bytes[p + 5] = static_cast<char>(height >> 8);
    bytes[p + 6] = static_cast<char>(height);
    bytes[p + 7] = static_cast<char>(width >> 8);
    bytes[p + 8] = static_cast<char>(width);
  }
  return bytes;
}

}  // namespace opelixtest
