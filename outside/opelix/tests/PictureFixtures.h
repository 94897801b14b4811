#pragma once
// Pictures of every format a user has, made from one drawn image: JPEG, PNG
// and BMP through Qt's writers, GIF through a small writer here (Qt reads
// GIF but does not write it).
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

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
  QByteArray out("GIF89a");
  auto le16 = [&out](int v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
  };
  le16(indexed.width());
  le16(indexed.height());
  out.append(static_cast<char>(0xF7));  // colour table of 256 entries
  out.append('\0');
  out.append('\0');
  const QList<QRgb> colours = indexed.colorTable();
  for (int i = 0; i < 256; ++i) {
    const QRgb c = i < colours.size() ? colours[i] : 0;
    out.append(static_cast<char>(qRed(c)));
    out.append(static_cast<char>(qGreen(c)));
    out.append(static_cast<char>(qBlue(c)));
  }
  out.append(',');
  le16(0);
  le16(0);
  le16(indexed.width());
  le16(indexed.height());
  out.append('\0');
  out.append('\x08');  // LZW minimum code size
  std::vector<uint8_t> packed;
  uint32_t acc = 0;
  int bits = 0;
  auto code = [&](int c) {
    acc |= static_cast<uint32_t>(c) << bits;
    bits += 9;
    while (bits >= 8) {
      packed.push_back(static_cast<uint8_t>(acc & 0xFF));
      acc >>= 8;
      bits -= 8;
    }
  };
  int n = 0;
  for (int y = 0; y < indexed.height(); ++y) {
    for (int x = 0; x < indexed.width(); ++x) {
      if (n++ % 100 == 0) code(256);
      code(indexed.pixelIndex(x, y));
    }
  }
  code(257);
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

}  // namespace opelixtest
