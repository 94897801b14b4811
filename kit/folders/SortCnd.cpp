/*
 * Packs sort keys into the fixed 29-byte condition and reads them back, finding each key by its
 * 7-byte stride.
 */
#include "SortCnd.h"

#include <cstring>

SortCnd::SortCnd(std::initializer_list<SortKey> keys) {
  bytes[0] = '1';
  int i = 0;
  for (const SortKey& key : keys) {
    if (i == kMaxKeys) break;
    // Key i starts at byte 1 + 7 * i, so the fourth (i = 3) fills bytes 22 to 28, the last ones.
    uint8_t* at = bytes + 1 + i * kKeySize;
    std::memcpy(at, key.code, 4);
    at[4] = 0;
    at[5] = static_cast<uint8_t>(key.type);
    at[6] = static_cast<uint8_t>(key.direction);
    ++i;
  }
}

int SortCnd::KeyCount() const {
  int n = 0;
  while (n < kMaxKeys && bytes[1 + n * kKeySize] != 0) ++n;
  return n;
}

SortKey SortCnd::KeyAt(int i) const {
  SortKey key{};
  const uint8_t* at = bytes + 1 + i * kKeySize;
  std::memcpy(key.code, at, 4);
  key.code[4] = 0;
  key.type = static_cast<char>(at[5]);
  key.direction = static_cast<char>(at[6]);
  return key;
}

bool SortCnd::operator==(const SortCnd& other) const { return std::memcmp(bytes, other.bytes, kSize) == 0; }
