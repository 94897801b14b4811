/*
 * Converts between a memo's stored bitmap and a QImage. Reading checks the header and the room for
 * the rows before touching a pixel, then expands the rows to RGB32, or keeps them as one-bit rows
 * with a black and white table. Writing goes through RGB32 down to 5 bits a colour, so a picture
 * written and read back loses its low colour bits.
 */
#include "BitmapMemoField.h"

#include <cstring>

namespace {

// The top byte is widened before the shift, as 128 or more shifted by 24 would not fit an int.
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
void Put32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

int64_t BitmapMemoBits(const uint8_t* field, size_t length) {
  if (!field || length < kBitmapMemoHeader) return -1;
  // Both factors are signed and widened first: the product can't overflow, but a damaged header
  // can make it negative.
  const int64_t widthBytes = static_cast<int32_t>(Le32(field + 12));
  const int64_t height = static_cast<int32_t>(Le32(field + 8));
  return widthBytes * height;
}

int64_t BitmapMemoBitsFor(int width, int height) { return static_cast<int64_t>(width) * 2 * height; }

QImage BitmapMemoImage(const uint8_t* field, size_t length) {
  if (!field || length < kBitmapMemoHeader) return {};
  const int32_t width = static_cast<int32_t>(Le32(field + 4));
  const int32_t height = static_cast<int32_t>(Le32(field + 8));
  const int32_t widthBytes = static_cast<int32_t>(Le32(field + 12));
  const int planes = Le16(field + 16);
  const int bits = Le16(field + 18);
  if (width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF || planes != 1) return {};
  if (bits != 1 && bits != 16 && bits != 24 && bits != 32) return {};
  // Rounds up to whole bytes: 10 pixels at 1 bit need (10 + 7) / 8 = 2 bytes.
  const int64_t needRow = (static_cast<int64_t>(width) * bits + 7) / 8;
  if (widthBytes < needRow) return {};
  // The subtraction can't wrap, since a field shorter than the header has been refused above.
  if (static_cast<int64_t>(widthBytes) * height > static_cast<int64_t>(length - kBitmapMemoHeader)) return {};

  const uint8_t* data = field + kBitmapMemoHeader;
  QImage image(width, height, bits == 1 ? QImage::Format_Mono : QImage::Format_RGB32);
  if (image.isNull()) return {};
  if (bits == 1) image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = data + static_cast<size_t>(y) * widthBytes;
    if (bits == 1) {
      // Copies needRow rather than widthBytes, because a stored row may be padded beyond what the
      // image's line holds.
      std::memcpy(image.scanLine(y), row, static_cast<size_t>(needRow));
      continue;
    }
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      if (bits == 16) {
        const uint16_t p = Le16(row + 2 * x);
        // Scales 0..31 to 0..255, rounding down: 31 gives 255 and 16 gives 131.
        out[x] = qRgb(((p >> 10) & 31) * 255 / 31, ((p >> 5) & 31) * 255 / 31, (p & 31) * 255 / 31);
      } else {
        const uint8_t* p = row + x * (bits / 8);
        // Bytes are stored blue, green, red; a fourth one at 32 bits is ignored.
        out[x] = qRgb(p[2], p[1], p[0]);
      }
    }
  }
  return image;
}

std::vector<uint8_t> BitmapMemoField(const QImage& source) {
  if (source.isNull()) return {};
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int width = image.width();
  const int height = image.height();
  const size_t widthBytes = static_cast<size_t>(width) * 2;
  // The header is made apart and copied in: written through the vector,
  // GCC's range analysis takes the vector for empty and warns.
  uint8_t header[kBitmapMemoHeader] = {};
  Put32(header + 4, static_cast<uint32_t>(width));
  Put32(header + 8, static_cast<uint32_t>(height));
  Put32(header + 12, static_cast<uint32_t>(widthBytes));
  header[16] = 1;
  header[18] = 16;
  std::vector<uint8_t> field(kBitmapMemoHeader + widthBytes * height, 0);
  std::memcpy(field.data(), header, kBitmapMemoHeader);
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    uint8_t* row = &field[kBitmapMemoHeader + widthBytes * y];
    for (int x = 0; x < width; ++x) {
      // Pure red, 255, becomes 31 << 10 = 0x7C00, stored as 00 7C.
      const uint16_t p = static_cast<uint16_t>(((qRed(in[x]) >> 3) << 10) | ((qGreen(in[x]) >> 3) << 5) | (qBlue(in[x]) >> 3));
      row[2 * x] = static_cast<uint8_t>(p & 0xFF);
      row[2 * x + 1] = static_cast<uint8_t>(p >> 8);
    }
  }
  return field;
}
