/*
 * Converts between the stored block and a vector of names. Reading places a name by the index in
 * its record, writing by its position, so a list read and written back comes out in index order.
 */
#include "AddressAppInfoBlock.h"

#include <cstring>

int ParseAppInfoBlock(std::string_view block, std::vector<std::string>& names, int count) {
  names.assign(static_cast<size_t>(count), std::string());
  int filled = 0;
  // A cut-off last record is ignored: 70 bytes give two records and 6 unused bytes.
  for (size_t at = 0; at + kAppInfoEntryBytes <= block.size(); at += kAppInfoEntryBytes) {
    uint32_t index;
    std::memcpy(&index, block.data() + at, 4);
    // The name ends at its NUL, or at 27 bytes when a damaged entry has none.
    const std::string_view field = block.substr(at + 4, kAppInfoNameBytes);
    const std::string_view name = field.substr(0, field.find('\0'));
    if (name.empty() || index >= static_cast<uint32_t>(count)) {
      continue;
    }
    // With a repeated index the later name wins, but the slot is counted once.
    if (names[index].empty()) {
      ++filled;
    }
    names[index] = std::string(name);
  }
  return filled;
}

std::string BuildAppInfoBlock(const std::vector<std::string>& names) {
  std::string block(names.size() * kAppInfoEntryBytes, '\0');
  for (size_t i = 0; i < names.size(); ++i) {
    const auto index = static_cast<uint32_t>(i);
    std::memcpy(&block[i * kAppInfoEntryBytes], &index, 4);
    const size_t n = std::min(names[i].size(), kAppInfoNameBytes);
    std::memcpy(&block[i * kAppInfoEntryBytes + 4], names[i].data(), n);
  }
  return block;
}
