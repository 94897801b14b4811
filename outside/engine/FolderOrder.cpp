/*
 * Turns a folder's sort condition into an order, and a record into a byte string that compares as
 * the order compares records. Stored conditions and shapes are parsed into a CFolderOrder;
 * OrderKey then encodes each sort key through EncodeValue, which picks a built-in encoder or a
 * registered one. The encoders give nullopt for a value that counts as empty, and OrderKey adds
 * the marker and inverts descending keys. The registered types are shared by all threads under a
 * mutex, and a type has to be registered before a condition or shape naming it is parsed, or the
 * parse fails.
 */
#include "FolderOrder.h"

#include "DateKey.h"
#include "ReadingCollation.h"

#include <charconv>
#include <map>
#include <mutex>

namespace {

// High byte first, so that comparing bytes compares the unsigned numbers: 0x0102 in two bytes is
// 01 02 and sorts before 02 00.
void PutBigEndian(std::string* out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Packs 14 digits into 7 bytes of fixed width, so no terminator is needed: 20240315093000 becomes
// 07 E8 03 0F 09 1E 00. Only the length is checked; the caller must pass digits.
std::optional<std::string> EncodeDate14(std::string_view digits) {
  if (digits.size() != 14) return std::nullopt;
  auto number = [&](size_t at, size_t n) {
    unsigned v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + static_cast<unsigned>(digits[i] - '0');
    return v;
  };
  std::string out;
  PutBigEndian(&out, number(0, 4), 2);
  for (size_t at = 4; at < 14; at += 2) out.push_back(static_cast<char>(number(at, 2)));
  return out;
}

std::optional<std::string> EncodeText(std::string_view, std::string_view value) {
  const std::string_view t = TextPart(value);
  if (t.empty()) return std::nullopt;
  std::string out(t);
  // The zero byte sorts "ab" before "abc" and keeps the bytes of the next key from being compared
  // with the rest of a longer text.
  out.push_back('\0');
  return out;
}

std::optional<std::string> EncodeDate(std::string_view code, std::string_view value) {
  // A period sorts by its start.
  const std::string_view text = code == "TIME" ? SplitPeriod(value).first : TextPart(value);
  const auto d = NormaliseDate14(text, false);
  return d ? EncodeDate14(*d) : std::nullopt;
}

std::string EncodeNumberValue(int64_t n) {
  std::string out;
  // Flipping the sign bit puts negative numbers first in an unsigned comparison: -1 begins with
  // 7F, 0 with 80.
  PutBigEndian(&out, static_cast<uint64_t>(n) ^ (uint64_t{1} << 63), 8);
  return out;
}

std::optional<std::string> EncodeNumber(std::string_view, std::string_view value) {
  const std::string_view t = TextPart(value);
  int64_t n = 0;
  const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), n);
  // No leading number, or one beyond 64 bits, counts as empty. Text after the number is ignored,
  // so "12abc" sorts as 12.
  if (ec != std::errc() || ptr == t.data()) return std::nullopt;
  return EncodeNumberValue(n);
}

// The reading of a name field ("name\0reading\0"), in the address book's
// reading order: kana of every form, width and case sort as one.
std::optional<std::string> EncodeReading(std::string_view, std::string_view value) {
  const size_t nul = value.find('\0');
  if (nul == std::string_view::npos) return std::nullopt;
  const std::string reading(TextPart(value.substr(nul + 1)));
  if (reading.empty()) return std::nullopt;
  std::string out;
  const char* p = reading.c_str();
  // Code 0 is the end of the reading, so two zero bytes can end the value without being taken for
  // a code.
  for (int code = NextReadingCode(&p); code != 0; code = NextReadingCode(&p))
    PutBigEndian(&out, static_cast<uint16_t>(code), 2);
  out.append(2, '\0');
  return out;
}

// A registered type's bytes, made prefix-free: 00 becomes 00 FF, and 00 00 ends them.
std::string Escaped(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    out.push_back(c);
    // An inner zero must sort after the end of a shorter value: "a" ends as 61 00 00, while "a"
    // with a zero after it goes on as 61 00 FF.
    if (c == '\0') out.push_back('\xFF');
  }
  out.append(2, '\0');
  return out;
}

bool IsBuiltIn(char type) { return type == '1' || type == '7' || type == ';' || type == kReadingKeyType; }

std::mutex g_typesMutex;
// Callers hold g_typesMutex for as long as they use the map or an iterator into it.
std::map<char, CKeyType>& Registered() {
  static std::map<char, CKeyType> types;
  return types;
}

bool KnownType(char type) {
  if (IsBuiltIn(type)) return true;
  std::lock_guard lock(g_typesMutex);
  return Registered().count(type) != 0;
}

std::optional<std::string> EncodeValue(const CSortKeyDef& def, std::string_view value) {
  switch (def.type) {
    case '1': return EncodeText(def.code, value);
    case '7': return EncodeDate(def.code, value);
    case ';': return EncodeNumber(def.code, value);
    case kReadingKeyType: return EncodeReading(def.code, value);
    default: break;
  }
  // The type is copied out so that its encoder runs without the lock; an encoder that looks up or
  // registers a type would otherwise deadlock.
  CKeyType type;
  {
    std::lock_guard lock(g_typesMutex);
    const auto it = Registered().find(def.type);
    if (it == Registered().end()) return std::nullopt;
    type = it->second;
  }
  const auto bytes = type.encode(def.code, value);
  if (!bytes) return std::nullopt;
  return Escaped(*bytes);
}

}  // namespace

bool RegisterKeyType(char type, CKeyType keyType) {
  if (IsBuiltIn(type) || !keyType.encode) return false;
  std::lock_guard lock(g_typesMutex);
  Registered()[type] = std::move(keyType);
  return true;
}

bool CFolderOrder::NeedsBodies() const {
  // TIME under a type other than '7' still needs the body, since only the normalised start is at
  // hand without it. Insertion order has no keys and needs none.
  for (const CSortKeyDef& k : keys)
    if (k.code != "IDID" && !(k.code == "TIME" && k.type == '7')) return true;
  return false;
}

std::optional<CFolderOrder> ParseSortCnd(std::string_view cnd) {
  if (cnd.size() != kSortCndSize) return std::nullopt;
  CFolderOrder order;
  // Slots of 7 bytes start at 1, 8, 15 and 22, so a condition holds at most four keys; the last
  // ends exactly at byte 29.
  for (size_t off = 1; off + 7 <= kSortCndSize; off += 7) {
    if (cnd[off] == '\0') break;
    CSortKeyDef k;
    k.code = std::string(cnd.substr(off, 4));
    for (char c : k.code)
      if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return std::nullopt;
    if (cnd[off + 4] != '\0' || !KnownType(cnd[off + 5])) return std::nullopt;
    if (cnd[off + 6] != 'A' && cnd[off + 6] != 'D') return std::nullopt;
    k.type = cnd[off + 5];
    k.descending = cnd[off + 6] == 'D';
    order.keys.push_back(std::move(k));
  }
  // A condition whose first slot is empty parses well but names no key; EffectiveOrder then takes
  // the folder's default.
  order.insertion = order.keys.empty();
  return order;
}

CFolderOrder DefaultOrder(int32_t folder) {
  CFolderOrder order;
  if (folder == 0x3003 || folder == 0x3004 || folder == 0x3005) order.keys.push_back({"TIME", '7', false});
  if (folder == 0x300B) order.keys.push_back({"TCDY", '7', true});
  if (folder == 0x3009) order.keys.push_back({"NAME", kReadingKeyType, false});
  order.insertion = order.keys.empty();
  return order;
}

CFolderOrder EffectiveOrder(int32_t folder, const std::optional<std::string>& storedCnd) {
  if (storedCnd)
    if (auto order = ParseSortCnd(*storedCnd); order && !order->insertion) return *order;
  return DefaultOrder(folder);
}

// Six characters a key, without the condition's NUL: TIME as an ascending date is "TIME7A".
// OrderFromShape relies on that width.
std::string OrderShape(const CFolderOrder& order) {
  if (order.insertion) return "I";
  std::string shape;
  for (const CSortKeyDef& k : order.keys) {
    shape += k.code;
    shape.push_back(k.type);
    shape.push_back(k.descending ? 'D' : 'A');
  }
  return shape;
}

std::optional<CFolderOrder> OrderFromShape(std::string_view shape) {
  if (shape == "I") return CFolderOrder{};
  if (shape.empty() || shape.size() % 6 != 0) return std::nullopt;
  CFolderOrder order;
  order.insertion = false;
  for (size_t at = 0; at < shape.size(); at += 6) {
    const char dir = shape[at + 5];
    if (!KnownType(shape[at + 4]) || (dir != 'A' && dir != 'D')) return std::nullopt;
    order.keys.push_back({std::string(shape.substr(at, 4)), shape[at + 4], dir == 'D'});
  }
  return order;
}

std::string OrderKey(const CFolderOrder& order, const CKeySource& source) {
  std::string key;
  key.reserve(24);
  if (order.insertion) {
    // seq is a record id (below 2^31); sub a membership's row.
    PutBigEndian(&key, static_cast<uint64_t>(source.seq), 4);
    PutBigEndian(&key, static_cast<uint64_t>(source.sub), 8);
    return key;
  }
  for (const CSortKeyDef& def : order.keys) {
    std::optional<std::string> value;
    if (def.code == "IDID") {
      // The id is encoded as a number whatever type the key names; BucketLength makes the same
      // choice.
      value = EncodeNumberValue(source.id);
    } else if (def.code == "TIME" && def.type == '7' && (source.timeBegin || source.body.empty())) {
      // The stored start key is the same normalised start.
      if (source.timeBegin) value = EncodeDate14(*source.timeBegin);
    } else if (const auto stored = EncodedValue(source.body, def.code)) {
      value = EncodeValue(def, *stored);
    }
    // Marks where this key begins, so that a descending key inverts its own bytes and not those of
    // the keys before it.
    const size_t from = key.size();
    if (value) {
      key.push_back('\x02');
      key += *value;
    } else {
      key.push_back('\x01');
    }
    // The marker is inverted too: 02 becomes FD and 01 becomes FE, so empty values come last in a
    // descending key. Terminators become FF, which puts "abc" before "ab".
    if (def.descending)
      for (size_t i = from; i < key.size(); ++i) key[i] = static_cast<char>(~static_cast<unsigned char>(key[i]));
  }
  return key;
}

// A date that is not 14 characters long gives the marker alone, which sorts after empty values and
// before every date.
std::string DateKeyBytes(std::string_view date14) {
  std::string key(1, '\x02');
  if (const auto value = EncodeDate14(date14)) key += *value;
  return key;
}

std::string InvertedKey(std::string key) {
  for (char& c : key) c = static_cast<char>(~static_cast<unsigned char>(c));
  return key;
}

// Lengths include the marker byte: a number's 8 are the marker and 7 of its 8 bytes. Tallies in a
// file are stored under these prefixes, so a changed length no longer matches those already
// written. A key may be shorter than its bucket length, as an empty value can be a single byte.
size_t BucketLength(const CFolderOrder& order) {
  if (order.insertion) return 3;  // seq by 256s
  const CSortKeyDef& first = order.keys.front();
  if (first.code == "IDID" || first.type == ';') return 8;  // the number by 256s
  switch (first.type) {
    case '7': return 4;  // year and month
    case kReadingKeyType: return 5;  // two folded characters
    default: return 3;  // two bytes of text
  }
}
