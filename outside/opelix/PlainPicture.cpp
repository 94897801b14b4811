#include "PlainPicture.h"

#include "ByteOrder.h"
#include "Opelix.h"
#include "PictureCost.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using opelix::Le16;
using opelix::Le32;

// What a decode of width x height pixels at bitsPerPixel may hold: the
// decoded picture, then its 32-bit form, as every picture of the suite is
// held (Opelix.h); past the image reader's allocation limit the reader
// refuses it anyway.
bool Bearable(uint64_t width, uint64_t height, uint64_t bitsPerPixel) {
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
  const uint64_t pixels = width * height;
  if (pixels > kMostPictureHeld / 4) return false;
  const uint64_t decoded = (pixels * bitsPerPixel + 7) / 8;
  if (decoded + pixels * 4 > kMostPictureHeld) return false;
  const int limit = QImageReader::allocationLimit();
  return limit <= 0 || decoded <= static_cast<uint64_t>(limit) << 20;
}

// An icon file: a directory of entries (size, depth, bytes, offset) after
// six bytes, and the image reader decodes the first. Its picture is a PNG
// or a bitmap information header with pixel rows and a mask; the reader
// takes a bitmap's size from the entry, or from the header where the entry
// says 0, and decodes it at 32 bits a pixel at most.
QImage IconPicture(const QByteArray& bytes) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto n = static_cast<uint64_t>(bytes.size());
  constexpr uint64_t kEntry = 6;
  if (n < kEntry + 16) return {};
  const uint64_t length = Le32(d + kEntry + 8), offset = Le32(d + kEntry + 12);
  if (offset >= n) return {};
  if (n - offset >= 8 && std::memcmp(d + offset, "\x89PNG\r\n\x1a\n", 8) == 0) {
    COpelix png;
    const QImage* image = png.Load(d + offset, static_cast<size_t>(std::min(length, n - offset)));
    return image ? *image : QImage();
  }
  if (n - offset < 40) return {};
  const uint64_t width = d[kEntry] ? d[kEntry] : Le32(d + offset + 4);
  const uint64_t height = d[kEntry + 1] ? d[kEntry + 1] : Le32(d + offset + 8) / 2;
  if (!Bearable(width, height, 32)) return {};
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, "ico");
  reader.setDecideFormatFromContent(false);
  return reader.read();
}

// An X pixmap or bitmap, or an any-map: the reader's own header read gives
// the size and the depth its decode makes, the same it then decodes by.
QImage HeaderBoundPicture(const QByteArray& bytes, const QByteArray& format) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, format);
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return {};
  // A pixmap of more than 256 colours tells no depth before it is read: it
  // is decoded at 32 bits.
  const QImage::Format depth = reader.imageFormat();
  const uint64_t bits = depth == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(depth).bitsPerPixel();
  if (!Bearable(static_cast<uint64_t>(size.width()), static_cast<uint64_t>(size.height()), bits)) return {};
  return reader.read();
}

}  // namespace

QImage PlainPicture(const QByteArray& bytes) {
  if (bytes.isEmpty()) return {};
  // The format the image reader would take the bytes for, from a peek at
  // them, as it tells it when asked to decode them.
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  const QByteArray format = QImageReader::imageFormat(&buffer);
  if (format == "ico" || format == "cur") return IconPicture(bytes);
  if (format == "xpm" || format == "xbm" || format == "pbm" || format == "pgm" || format == "ppm")
    return HeaderBoundPicture(bytes, format);
  return {};
}
