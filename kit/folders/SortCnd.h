#pragma once
// A folder's sort condition as the engine keeps it: 29 bytes, exchanged
// unchanged. Byte 0 is '1'; then up to four keys of 7 bytes, most
// significant first: a four-character field code and a zero byte, a type
// character ('1' text, '7' date or date-time, ';' number) and a direction
// ('A' ascending, 'D' descending). The bytes after the last key are zero.
#include <cstdint>
#include <initializer_list>

struct SortKey {
  char code[5];  // field code (or IDID, the engine's record number)
  char type;     // SORTTYPE_*
  char direction;  // SORTDIR_*
};

inline constexpr char SORTTYPE_TEXT = '1';
inline constexpr char SORTTYPE_DATE = '7';
inline constexpr char SORTTYPE_NUMBER = ';';
inline constexpr char SORTDIR_ASCENDING = 'A';
inline constexpr char SORTDIR_DESCENDING = 'D';

struct SortCnd {
  static constexpr int kSize = 29;
  static constexpr int kMaxKeys = 4;
  static constexpr int kKeySize = 7;

  uint8_t bytes[kSize] = {};

  SortCnd() = default;
  // A condition of up to four keys; keys past the fourth are ignored.
  SortCnd(std::initializer_list<SortKey> keys);

  // The number of keys the condition holds (keys up to the first empty one).
  int KeyCount() const;
  SortKey KeyAt(int i) const;
  bool operator==(const SortCnd& other) const;
};
static_assert(sizeof(SortCnd) == SortCnd::kSize);
