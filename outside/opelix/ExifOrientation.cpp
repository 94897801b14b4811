/*
 * Finds the orientation by walking the first directory's entries, with offsets counted from the
 * TIFF header and each range checked before it is read.
 */
#include "ExifOrientation.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr size_t kTiff = 6;  // past "Exif\0\0"
constexpr unsigned kOrientationTag = 0x0112;
constexpr unsigned kShort = 3;

struct CTiffOrder {
  bool little = false;
  uint32_t At16(const unsigned char* p) const { return little ? p[0] | p[1] << 8 : p[0] << 8 | p[1]; }
  uint32_t At32(const unsigned char* p) const {
    // At16 returns unsigned, so a high half of 0x8000 or more shifts without signed overflow.
    return little ? At16(p) | At16(p + 2) << 16 : At16(p) << 16 | At16(p + 2);
  }
};

}  // namespace

int ExifOrientation(const unsigned char* data, size_t size) {
  if (!data || size < kTiff + 8 || std::memcmp(data, "Exif\0\0", kTiff) != 0) return 0;
  const unsigned char* tiff = data + kTiff;
  const size_t length = size - kTiff;
  CTiffOrder order;
  if (tiff[0] == 'I' && tiff[1] == 'I') {
    order.little = true;
  } else if (tiff[0] != 'M' || tiff[1] != 'M') {
    return 0;
  }
  if (order.At16(tiff + 2) != 42) return 0;
  const uint32_t directory = order.At32(tiff + 4);
  // Tested in this order, the subtraction cannot wrap, however large the offset read.
  if (directory > length || length - directory < 2) return 0;
  const uint32_t entries = order.At16(tiff + directory);
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = directory + 2 + size_t{12} * i;
    if (at > length || length - at < 12) return 0;
    const unsigned char* entry = tiff + at;
    if (order.At16(entry) != kOrientationTag) continue;
    if (order.At16(entry + 2) != kShort || order.At32(entry + 4) != 1) return 0;
    // A SHORT fills the first two of the value's four bytes: 00 06 00 00 under "MM" gives 6.
    const uint32_t value = order.At16(entry + 8);
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 0;
  }
  return 0;
}
