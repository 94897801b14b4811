#pragma once
// Pictures of every format a user has, made from one drawn image: JPEG, PNG
// and BMP through Qt's writers, GIF through the tests' own writer
// (GifBytes.h; Qt reads GIF but does not write it).
#include "GifBytes.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace opelixtest {

// A picture with four coloured quarters: red top left, green top right,
// blue bottom left, white bottom right.
inline QImage Quarters(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool right = x >= width / 2, bottom = y >= height / 2;
      image.setPixel(x, y, !bottom ? (right ? qRgb(0, 255, 0) : qRgb(255, 0, 0))
                                   : (right ? qRgb(255, 255, 255) : qRgb(0, 0, 255)));
    }
  }
  return image;
}

// A picture that compresses badly: every pixel its own colour.
inline QImage Noise(int width, int height, uint32_t seed) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      image.setPixel(x, y, 0xFF000000u | (seed >> 8));
    }
  }
  return image;
}

// A GIF of an image of at most 256 colours: an 8-bit colour table and LZW
// codes kept at 9 bits by a clear code every 100 pixels, so the table never
// grows past them.
inline QByteArray GifOf(const QImage& source) {
  const QImage indexed = source.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
  QList<QRgb> colours = indexed.colorTable();
  colours.resize(256, 0);
  std::vector<int> codes;
  int n = 0;
  for (int y = 0; y < indexed.height(); ++y) {
    for (int x = 0; x < indexed.width(); ++x) {
      if (n++ % 100 == 0) codes.push_back(256);
      codes.push_back(indexed.pixelIndex(x, y));
    }
  }
  codes.push_back(257);
  return GifFile({}, indexed.width(), indexed.height(), colours, CGifShape{}, PackCodes(codes, 8));
}

// The image in one of "jpeg", "png", "bmp", "gif".
inline QByteArray Encoded(const QImage& image, const std::string& format) {
  if (format == "gif") return GifOf(image);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format.c_str(), format == "jpeg" ? 95 : -1);
  return bytes;
}

// JPEG colours come back near, not exact.
inline bool Near(QRgb pixel, QRgb want) {
  return std::abs(qRed(pixel) - qRed(want)) < 24 && std::abs(qGreen(pixel) - qGreen(want)) < 24 &&
         std::abs(qBlue(pixel) - qBlue(want)) < 24;
}

// The JPEG with an Exif block right after its start marker whose
// orientation tag is orientation (1 to 8), as a camera writes it. (The
// image writer turns the pixels it is asked to turn and writes no tag.)
inline QByteArray WithOrientation(const QByteArray& jpeg, int orientation) {
  // "Exif", two zero bytes, a little-endian TIFF header, one directory of
  // one entry: the orientation, a short.
  QByteArray exif("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0", 24);
  exif.append(static_cast<char>(orientation));
  exif.append(QByteArray(3, '\0'));
  exif.append(QByteArray(4, '\0'));  // no next directory
  const int length = static_cast<int>(exif.size()) + 2;
  QByteArray segment("\xFF\xE1", 2);
  segment.append(static_cast<char>(length >> 8));
  segment.append(static_cast<char>(length));
  return jpeg.left(2) + segment + exif + jpeg.mid(2);
}

}  // namespace opelixtest
