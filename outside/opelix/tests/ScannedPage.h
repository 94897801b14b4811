#pragma once
// A picture of a scanned page's size for the window tests: 5,600 x 5,600
// pixels of one colour, stored as a one-bit palette PNG (about 4 KB), made
// at test time. Decoding it whole into 32 bits takes 125 MB and seconds.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <cstring>

namespace opelixtest {

inline QByteArray ScannedPagePng(QRgb colour, int side = 5600) {
  QImage page(side, side, QImage::Format_Mono);
  page.setColorTable({colour, 0xFFFFFFFFu});
  for (int y = 0; y < side; ++y) std::memset(page.scanLine(y), 0, static_cast<size_t>(page.bytesPerLine()));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  page.save(&buffer, "png");
  return bytes;
}

}  // namespace opelixtest
