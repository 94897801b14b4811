// The organizer's one-bit picture record (all numbers little-endian):
//   0  u16  image id
//   2  u16  maximum x (width - 1)
//   4  u16  maximum y (height - 1)
//   6  u8   not read
//   7  u8   compression: 0 none, 1 run-length rows with a row length,
//           2 continuous run-length
//   8  ...  pixel data
// Source pixels: 1 bit each, most significant bit leftmost, set = black, rows
// top to bottom, ceil(width / 8) bytes a row. The decoded bitmap holds the
// bits inverted (cleared = black), each row padded to ceil(width / 16) words
// with white; a word's first byte is its low byte.
//   0: two bytes skipped, then the rows; an odd row gets a 0xFF to end its word.
//   1: per row a 2-byte row length (not used) and runs until the row's words
//      are complete (the runs carry the padding themselves).
//   2: runs without row lengths; a row of odd byte count standing one byte
//      short of its last word after a run gets a 0xFF.
// A run starts with a control byte n: n < 128 copies the next n + 1 bytes,
// n >= 128 repeats the next byte 257 - n times. Runs never cross rows: what
// a run holds beyond its row's end is dropped.
#include "OImageData.h"

#include <QPainter>

#include <new>

namespace {

constexpr size_t kHeaderSize = 8;

int WordsPerRow(int width) { return (width + 15) / 16; }
int SourceBytesPerRow(int width) { return (width + 7) / 8; }

// Reads one run at *pos and stores it into the row from *filled on; false
// when the run does not fit the data.
bool ReadRun(const uint8_t* data, size_t size, size_t* pos, uint8_t* row, int rowBytes, int* filled) {
  if (*pos >= size) return false;
  const int n = data[(*pos)++];
  if (n < 128) {
    const size_t count = static_cast<size_t>(n) + 1;
    if (count > size - *pos) return false;
    for (size_t i = 0; i < count; ++i) {
      if (*filled < rowBytes) row[(*filled)++] = static_cast<uint8_t>(~data[*pos + i]);
    }
    *pos += count;
  } else {
    if (*pos >= size) return false;
    const uint8_t value = static_cast<uint8_t>(~data[(*pos)++]);
    for (int i = 0; i < 257 - n; ++i) {
      if (*filled < rowBytes) row[(*filled)++] = value;
    }
  }
  return true;
}

}  // namespace

void COImageData::Clear() {
  m_record.clear();
  m_width = m_height = m_id = 0;
  m_compression = 0;
}

int COImageData::ImgDataSet(const void* data, uint16_t length) {
  Clear();
  if (!data || length <= kHeaderSize) return 0;
  const auto* bytes = static_cast<const uint8_t*>(data);
  const uint32_t maxX = bytes[2] | (bytes[3] << 8);
  const uint32_t maxY = bytes[4] | (bytes[5] << 8);
  const uint32_t width = maxX + 1;
  const uint32_t height = maxY + 1;
  // The sizes are kept in 16 bits: 0xFFFF + 1 would read as 0.
  if (width > 0xFFFF || height > 0xFFFF) return 0;
  const uint8_t compression = bytes[7];
  const uint64_t payload = length - kHeaderSize;
  const uint64_t outBytes = 2ull * WordsPerRow(width) * height;
  if (compression == 0) {
    if (2 + static_cast<uint64_t>(SourceBytesPerRow(width)) * height > payload) return 0;
  } else {
    // No run yields more than 129 bytes from 2: a header claiming more
    // pixels than that cannot be this record's.
    if (outBytes > (payload + 1) / 2 * 129) return 0;
    if (compression == 1 && 2ull * height > payload) return 0;
  }
  try {
    m_record.assign(bytes, bytes + length);
  } catch (const std::bad_alloc&) {
    Clear();
    return 0;
  }
  m_id = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  m_width = static_cast<uint16_t>(width);
  m_height = static_cast<uint16_t>(height);
  m_compression = compression;
  return 1;
}

int COImageData::GetImageRect(uint16_t* width, uint16_t* height) const {
  if (!IsHeld()) return 0;
  if (width) *width = m_width;
  if (height) *height = m_height;
  return 1;
}

int COImageData::ImageConvertToBMP(CMonoBitmap* bitmap) const {
  if (!IsHeld() || !bitmap) return 0;
  CMonoBitmap out;
  out.width = m_width;
  out.height = m_height;
  out.widthBytes = 2 * WordsPerRow(m_width);
  try {
    out.bits.assign(static_cast<size_t>(out.widthBytes) * out.height, 0xFF);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const uint8_t* data = m_record.data() + kHeaderSize;
  const size_t size = m_record.size() - kHeaderSize;
  bool ok = false;
  switch (m_compression) {
    case 0: ok = ConvertNoCompressData(data, size, m_width, m_height, &out); break;
    case 1: ok = ConvertLineLengthCompressData(data, size, m_width, m_height, &out); break;
    case 2: ok = ConvertNoLineLengthCompressData(data, size, m_width, m_height, &out); break;
    default: return 0;
  }
  if (!ok) return 0;
  *bitmap = std::move(out);
  return 1;
}

bool COImageData::ConvertNoCompressData(const uint8_t* data, size_t size, int width, int height, CMonoBitmap* out) {
  const size_t src = SourceBytesPerRow(width);
  if (2 + src * height > size) return false;
  const uint8_t* p = data + 2;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out->bits.data() + static_cast<size_t>(y) * out->widthBytes;
    for (size_t i = 0; i < src; ++i) row[i] = static_cast<uint8_t>(~*p++);
    // An odd row's last word is already white in its high byte.
  }
  return true;
}

bool COImageData::ConvertLineLengthCompressData(const uint8_t* data, size_t size, int width, int height,
                                                CMonoBitmap* out) {
  (void)width;
  size_t pos = 0;
  for (int y = 0; y < height; ++y) {
    if (size - pos < 2) return false;
    pos += 2;  // the row length is not used
    uint8_t* row = out->bits.data() + static_cast<size_t>(y) * out->widthBytes;
    int filled = 0;
    while (filled < out->widthBytes) {
      if (!ReadRun(data, size, &pos, row, out->widthBytes, &filled)) return false;
    }
  }
  return true;
}

bool COImageData::ConvertNoLineLengthCompressData(const uint8_t* data, size_t size, int width, int height,
                                                  CMonoBitmap* out) {
  const bool odd = SourceBytesPerRow(width) % 2 == 1;
  size_t pos = 0;
  for (int y = 0; y < height; ++y) {
    uint8_t* row = out->bits.data() + static_cast<size_t>(y) * out->widthBytes;
    int filled = 0;
    while (filled < out->widthBytes) {
      if (!ReadRun(data, size, &pos, row, out->widthBytes, &filled)) return false;
      if (odd && filled == out->widthBytes - 1) row[filled++] = 0xFF;
    }
  }
  return true;
}

QImage COImageData::ToImage() const {
  CMonoBitmap bitmap;
  if (!ImageConvertToBMP(&bitmap)) return {};
  QImage image(bitmap.width, bitmap.height, QImage::Format_Mono);
  if (image.isNull()) return {};
  image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  const int rowBytes = (bitmap.width + 7) / 8;
  for (int y = 0; y < bitmap.height; ++y) {
    memcpy(image.scanLine(y), bitmap.bits.data() + static_cast<size_t>(y) * bitmap.widthBytes, rowBytes);
  }
  return image;
}

int COImageData::ImageSetToDC(QPainter* dc) const {
  if (!dc) return 0;
  const QImage image = ToImage();
  if (image.isNull()) return 0;
  dc->drawImage(QPoint(0, 0), image);
  return 1;
}
