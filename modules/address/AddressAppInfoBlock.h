#pragma once
// The two lists the address book keeps in a database's application info:
// "Category" (100 entries) and "Free" (6 entries). Each entry is 32 bytes:
// a little-endian u32 index and a 28-byte NUL-terminated CP932 name (at most
// 27 bytes; empty marks a free entry).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kAppInfoEntryBytes = 32;
inline constexpr size_t kAppInfoNameBytes = 27;
inline constexpr int kCategoryEntries = 100;
inline constexpr int kFreeEntries = 6;

// Reads a stored block into count names by each record's own index. Records
// with an empty name or an index outside 0..count-1 are skipped, names are cut
// at 27 bytes, and a short block reads as empty entries. The result is the
// number of entries that received a name.
int ParseAppInfoBlock(std::string_view block, std::vector<std::string>& names, int count);

// The stored form of names (entry i with index i).
std::string BuildAppInfoBlock(const std::vector<std::string>& names);
