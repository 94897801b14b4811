#pragma once
// The order of a folder: its stored sort condition (29 bytes, keys from
// offset 1: code and NUL, type, direction; byte 0 is not interpreted), or the
// folder's default when none is stored:
//   0x3004, 0x3005  start of TIME ascending
//   0x300B          TCDY descending (newest first)
//   0x3009          the reading of NAME in reading order (ReadingCollation.h)
//   any other       insertion order
// Keys compare through a comparison chosen by the key's type character
// ('7' dates normalised to 14 digits, '1' text byte by byte, ';' numbers,
// 'Y' the reading part of a name field under the reading collation);
// an empty or absent value sorts first in ascending order, and ties go by
// record id ascending. New key types plug in through RegisterKeyType.
#include "RecordCodec.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr size_t kSortCndSize = 29;
inline constexpr char kReadingKeyType = 'Y';

struct CSortKeyDef {
  std::string code;  // four characters; "IDID" is the record id
  char type = '1';
  bool descending = false;
  bool operator==(const CSortKeyDef&) const = default;
};

struct CFolderOrder {
  bool insertion = true;            // no keys: the order in which records joined
  std::vector<CSortKeyDef> keys;   // most significant first
  bool operator==(const CFolderOrder&) const = default;
  // True when every key can be taken from the index columns (TIME start, id).
  bool NeedsBodies() const;
};

// The keys of a stored condition; nullopt when a key is malformed (unknown
// type or direction, a code that is not four characters).
std::optional<CFolderOrder> ParseSortCnd(std::string_view cnd29);
CFolderOrder DefaultOrder(int32_t folder);

// One key value: empty (absent or empty field), or its comparable form.
struct CSortKey {
  bool empty = true;
  std::string text;
  int64_t number = 0;
};

// The keys of one record, most significant first. Most orders have one key,
// held in place: a list of a few hundred records needs no allocation a record.
class CSortKeys {
 public:
  size_t size() const { return m_size; }
  const CSortKey& operator[](size_t i) const { return i == 0 ? m_first : m_more[i - 1]; }
  void clear() {
    m_size = 0;
    m_more.clear();
  }
  void push_back(CSortKey key) {
    if (m_size == 0) m_first = std::move(key);
    else m_more.push_back(std::move(key));
    ++m_size;
  }

 private:
  size_t m_size = 0;
  CSortKey m_first;
  std::vector<CSortKey> m_more;
};

// A record's place in an order.
struct COrderedTip {
  int32_t id = 0;
  int64_t seq = 0;  // insertion order inside the folder: (seq, sub)
  int64_t sub = 0;
  CSortKeys keys;
};

// How one key type turns a stored value into a key and compares two keys.
struct CKeyType {
  std::function<CSortKey(std::string_view code, std::string_view value)> make;
  std::function<int(const CSortKey&, const CSortKey&)> compare;  // both non-empty
};
// Adds a key type (the built-in '1', '7' and ';' stay as they are: false).
// Register before any folder uses the type.
bool RegisterKeyType(char type, CKeyType keyType);

// Keys of a record for the order, from its encoded body. body may be empty
// when !NeedsBodies() (then timeBegin gives the normalised TIME start).
void MakeKeys(const CFolderOrder& order, std::string_view body, std::optional<std::string_view> timeBegin,
              COrderedTip* tip);

// Strict weak order of two tips in the folder order.
bool OrderLess(const CFolderOrder& order, const COrderedTip& a, const COrderedTip& b);
