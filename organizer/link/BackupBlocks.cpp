/*
 * Finds a block's end with one search, bounded by the block size and the data's end.
 */
#include "BackupBlocks.h"

#include <algorithm>
#include <cstring>

size_t BackupBlockEnd(const unsigned char* data, size_t size, size_t at, size_t block) {
  // A block of 0 counts as 1, or cutting would stand still.
  const size_t limit = std::min(size, at + std::max<size_t>(block, 1));
  const void* mark = std::memchr(data + at, 0x1A, limit - at);
  return mark ? static_cast<size_t>(static_cast<const unsigned char*>(mark) - data) + 1 : limit;
}
