#pragma once
// The order of a folder: its stored sort condition (29 bytes, keys from
// offset 1: code and NUL, type, direction; byte 0 is not interpreted), or the
// folder's default when none is stored:
//   0x3003, 0x3004, 0x3005  start of TIME ascending (the schedule box as
//                   the two folders whose records it holds)
//   0x300B          TCDY descending (newest first)
//   0x3009          the reading of NAME in reading order (ReadingCollation.h)
//   any other       insertion order
// Keys compare through a comparison chosen by the key's type character
// ('7' dates normalised to 14 digits, '1' text byte by byte, ';' numbers,
// 'Y' the reading part of a name field under the reading collation);
// an empty or absent value sorts first in ascending order, and ties go by
// record id ascending. New key types plug in through RegisterKeyType.
//
// Order keys. A record's place in an order is one byte string, its order
// key, that compares with memcmp as the order compares records; ties go by
// record id. The file keeps the key of every member of a folder beside its
// id (FolderKeys.h), so that the folder is walked, counted and positioned in
// through an index. Layout:
//   insertion order   seq (4 bytes: a record id) and sub (8 bytes), big-endian
//   keyed orders      per key: 0x01 when empty, else 0x02 and the value's
//                     bytes; every byte of a descending key inverted
// Values: '7' year (2 bytes), month, day, hour, minute, second; ';' and IDID
// the number's 8 bytes big-endian with the sign bit flipped; '1' the text
// and a zero byte (text stops at its first NUL); 'Y' the reading's folded
// codes (2 bytes each, never 0) and two zero bytes; a registered type's
// bytes with each zero byte written 00 FF and two zero bytes after them.
// Each value is thus prefix-free, so a key of several values compares value
// by value, as the order does.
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
  // True when some key needs the record's body (every key but the TIME
  // start, which the records' index carries, and the id).
  bool NeedsBodies() const;
  // True when the order's first key is the TIME start, as a date.
  bool LeadsWithTimeStart() const {
    return !keys.empty() && keys[0].code == "TIME" && keys[0].type == '7';
  }
};

// The keys of a stored condition; nullopt when a key is malformed (unknown
// type or direction, a code that is not four characters).
std::optional<CFolderOrder> ParseSortCnd(std::string_view cnd29);
CFolderOrder DefaultOrder(int32_t folder);
// The order a folder reads in: its stored condition when that names keys,
// else its default.
CFolderOrder EffectiveOrder(int32_t folder, const std::optional<std::string>& storedCnd);

// A text naming an order ("I" for insertion order, else code, type and
// direction of each key), as the file keeps it; and back.
std::string OrderShape(const CFolderOrder& order);
std::optional<CFolderOrder> OrderFromShape(std::string_view shape);

// How one key type turns a stored value into key bytes: bytes whose memcmp
// order is the order of the values; nullopt for a value that counts as
// empty. (The engine makes them prefix-free, see above.)
struct CKeyType {
  std::function<std::optional<std::string>(std::string_view code, std::string_view value)> encode;
};
// Adds a key type (the built-in '1', '7', ';' and 'Y' stay as they are:
// false). Register before any folder uses the type: keys already in a file
// are not made again.
bool RegisterKeyType(char type, CKeyType keyType);

// What a record's key is made from. A stored or derived member has seq =
// its id and sub = 0; a reference the seq and row of its membership.
// timeBegin is the normalised TIME start (the records' index column); body
// may be empty when the order does not need it.
struct CKeySource {
  int32_t id = 0;
  int64_t seq = 0;
  int64_t sub = 0;
  std::optional<std::string_view> timeBegin;
  std::string_view body;
};
std::string OrderKey(const CFolderOrder& order, const CKeySource& source);

// The key bytes of a date value ("YYYYMMDDhhmmss") as a '7' key holds it,
// marker included; what a bound on the TIME start becomes for an order that
// leads with it (ascending).
std::string DateKeyBytes(std::string_view date14);
// The inverted form of key bytes (a descending key).
std::string InvertedKey(std::string key);

// The tally bucket of a key: its first bytes, as many as the order's
// leading key gives a useful spread with (FolderKeys.h).
size_t BucketLength(const CFolderOrder& order);
