#include "PlainPicture.h"

#include "ByteOrder.h"
#include "Opelix.h"
#include "PictureWork.h"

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
bool Bearable(uint64_t width, uint64_t height, uint64_t bitsPerPixel, EPictureBound bound) {
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return false;
  const uint64_t most = MostPictureHeld(EPictureKind::None, bound);
  const uint64_t pixels = width * height;
  if (pixels > most / 4) return false;
  const uint64_t decoded = (pixels * bitsPerPixel + 7) / 8;
  if (decoded + pixels * 4 > most) return false;
  const int limit = QImageReader::allocationLimit();
  return limit <= 0 || decoded <= static_cast<uint64_t>(limit) << 20;
}

// What the image reader takes the bytes for, from a peek at them, as it
// tells it when asked to decode them; the header of those formats that
// says the picture's size and the depth it is decoded at.
struct CPlainHeader {
  QByteArray format;
  QSize size;          // invalid: no size the reader would decode
  uint64_t bits = 32;  // a pixel, as decoded
  // An icon whose picture is a PNG: where its bytes lie.
  bool png = false;
  uint64_t pngAt = 0, pngLength = 0;
};

// An icon file: a directory of entries (size, depth, bytes, offset) after
// six bytes, and the image reader decodes the first. Its picture is a PNG
// or a bitmap information header with pixel rows and a mask; the reader
// takes a bitmap's size from the entry, or from the header where the entry
// says 0, and decodes it at 32 bits a pixel at most.
void ReadIconHeader(const QByteArray& bytes, CPlainHeader& header) {
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto n = static_cast<uint64_t>(bytes.size());
  constexpr uint64_t kEntry = 6;
  if (n < kEntry + 16) return;
  const uint64_t length = Le32(d + kEntry + 8), offset = Le32(d + kEntry + 12);
  if (offset >= n) return;
  if (n - offset >= 8 && std::memcmp(d + offset, "\x89PNG\r\n\x1a\n", 8) == 0) {
    header.png = true;
    header.pngAt = offset;
    header.pngLength = std::min(length, n - offset);
    QSize size;
    if (COpelix::ReadFirstSize(d + offset, static_cast<size_t>(header.pngLength), size)) header.size = size;
    return;
  }
  if (n - offset < 40) return;
  const uint64_t width = d[kEntry] ? d[kEntry] : Le32(d + offset + 4);
  const uint64_t height = d[kEntry + 1] ? d[kEntry + 1] : Le32(d + offset + 8) / 2;
  if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX) return;
  header.size = QSize(static_cast<int>(width), static_cast<int>(height));
}

// An X pixmap or bitmap, or an any-map: the reader's own header read gives
// the size and the depth its decode makes, the same it then decodes by.
void ReadMapHeader(const QByteArray& bytes, CPlainHeader& header) {
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return;
  QImageReader reader(&buffer, header.format);
  reader.setDecideFormatFromContent(false);
  const QSize size = reader.size();
  if (!size.isValid() || size.isEmpty()) return;
  header.size = size;
  // A pixmap of more than 256 colours tells no depth before it is read: it
  // is decoded at 32 bits.
  const QImage::Format depth = reader.imageFormat();
  header.bits = depth == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(depth).bitsPerPixel();
}

CPlainHeader ReadPlainHeader(const QByteArray& bytes) {
  CPlainHeader header;
  if (bytes.isEmpty()) return header;
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return header;
  header.format = QImageReader::imageFormat(&buffer);
  if (header.format == "ico" || header.format == "cur") {
    ReadIconHeader(bytes, header);
  } else if (header.format == "xpm" || header.format == "xbm" || header.format == "pbm" || header.format == "pgm" ||
             header.format == "ppm") {
    ReadMapHeader(bytes, header);
  }
  return header;
}

}  // namespace

QImage PlainPicture(const QByteArray& bytes, EPictureBound bound) {
  const CPlainHeader header = ReadPlainHeader(bytes);
  if (!header.size.isValid()) return {};
  const auto* d = reinterpret_cast<const unsigned char*>(bytes.constData());
  if (header.png) {
    // Through the door like any other PNG, held to the same bound.
    COpelix png;
    const auto length = static_cast<size_t>(header.pngLength);
    const QImage* image = bound == EPictureBound::Icon ? png.LoadIcon(d + header.pngAt, length, QSize())
                                                       : png.Load(d + header.pngAt, length);
    return image ? *image : QImage();
  }
  if (!Bearable(static_cast<uint64_t>(header.size.width()), static_cast<uint64_t>(header.size.height()), header.bits,
                bound))
    return {};
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return {};
  QImageReader reader(&buffer, header.format);
  reader.setDecideFormatFromContent(false);
  // Decoded beside the door, counted in the pixels it makes.
  const QImage image = reader.read();
  TallyPictureDecode(CPictureWork{0, image.isNull() ? 0 : static_cast<uint64_t>(image.width()) * image.height(), 0, false});
  return image;
}

QSize PlainPictureSize(const QByteArray& bytes) { return ReadPlainHeader(bytes).size; }
