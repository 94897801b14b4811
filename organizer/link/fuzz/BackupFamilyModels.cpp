#include "BackupFamilyModels.h"

#include "Kcf3To4.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>
#include <string_view>

namespace {

using CBytes = std::vector<unsigned char>;

CModelBackup Written(const uint8_t* begin, const uint8_t* end) {
  CModelBackup backup;
  backup.written = true;
  backup.text.assign(begin, end);
  return backup;
}

// ---- OX: the gathered header read again from its start at every block of
// ten bytes or more.

enum { kModelWaiting, kModelHeader, kModelRefused };

int ModelOxHeader(const CBytes& text, long& items) {
  size_t lineEnd = 0;
  while (lineEnd + 1 < text.size() && !(text[lineEnd] == '\r' && text[lineEnd + 1] == '\n')) ++lineEnd;
  const size_t sizeAt = lineEnd + 2;
  if (lineEnd + 1 >= text.size() || sizeAt + 8 > text.size()) return kModelWaiting;
  std::string six;
  if (!Decode3To4(std::string_view(reinterpret_cast<const char*>(text.data()) + sizeAt, 8), six))
    return kModelRefused;
  const size_t size = size_t(static_cast<unsigned char>(six[3])) | size_t(static_cast<unsigned char>(six[4])) << 8 |
                      size_t(static_cast<unsigned char>(six[5])) << 16;
  size_t pairs = 0;
  for (size_t i = sizeAt; i + 1 < text.size(); ++i)
    if (text[i] == '\r' && text[i + 1] == '\n') ++pairs;
  const size_t expected = lineEnd + 2 * pairs + 7 + Encoded3To4Length(size);
  if (text.size() > expected) return kModelRefused;
  if (text.size() < expected) return kModelWaiting;
  items = size < 2 ? 0 : static_cast<long>((size - 2) / 20);
  return kModelHeader;
}

// An "LXBAK" block whose number (-1 when it has none) is not the one
// expected. The number is three characters: hexadecimal digits in either
// case, with blanks only before them.
bool ModelOutOfTurn(const unsigned char* block, size_t n, long expected) {
  if (n < 5 || std::memcmp(block, "LXBAK", 5) != 0) return false;
  if (n < 11) return expected != -1;
  const std::string_view field(reinterpret_cast<const char*>(block) + 8, 3);
  const std::string_view digits = field.substr(std::min(field.find_first_not_of(' '), field.size()));
  long number = digits.empty() ? 0 : -1;
  if (!digits.empty() && digits.find_first_not_of("0123456789ABCDEFabcdef") == std::string_view::npos)
    number = std::stol(std::string(digits), nullptr, 16);
  return number != expected;
}

// ---- PX, taken from its rule as a pattern over each whole block.

// A field or the data of an item ends at a comma, a CR LF or 0x1A.
bool PxBreakAt(std::string_view item, size_t at) {
  if (at >= item.size()) return false;
  const char c = item[at];
  return c == ',' || c == '\x1A' || (c == '\r' && item.substr(at + 1, 1) == "\n");
}

// The header item: six comma-separated fields, each bare (up to a break)
// or in double quotes (up to a quote right before a break: any other quote
// is data), at most ten characters with 0x1F read as CR, the last followed
// only by the 0x1A that ends the item. The fourth gives S.
bool ModelPxHeader(std::string_view item, unsigned int* announced) {
  std::string fields[6];
  std::string_view rest = item;
  for (int f = 0; f < 6; ++f) {
    size_t taken = 0;  // of rest, the field's quotes included
    if (!rest.empty() && rest[0] == '"') {
      size_t quote = 1;
      while (quote < rest.size() && !(rest[quote] == '"' && PxBreakAt(rest, quote + 1))) ++quote;
      if (quote == rest.size()) return false;  // never closed
      fields[f] = std::string(rest.substr(1, quote - 1));
      taken = quote + 1;
    } else {
      while (taken < rest.size() && !PxBreakAt(rest, taken)) ++taken;
      fields[f] = std::string(rest.substr(0, taken));
    }
    std::replace(fields[f].begin(), fields[f].end(), '\x1F', '\r');
    if (fields[f].size() > 10) return false;
    rest.remove_prefix(taken);
    const std::string_view follows = f < 5 ? "," : "\x1A";
    if (rest.substr(0, 1) != follows) return false;
    rest.remove_prefix(1);
  }
  if (!rest.empty()) return false;
  // The fourth: "S", blanks, one to eight hexadecimal digits and "h".
  const std::string& size = fields[3];
  const size_t digitsAt = size.find_first_not_of(' ', 1);
  if (size.size() < 3 || size[0] != 'S' || size.back() != 'h' || digitsAt == std::string::npos) return false;
  const std::string digits = size.substr(digitsAt, size.size() - 1 - digitsAt);
  if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
    return false;
  *announced = static_cast<unsigned int>(std::stoul(digits, nullptr, 16));
  return true;
}

// A data item: a double quote when one leads, the data up to its first
// comma (skipped) or up to a CR LF, 0x1A or the item's end, at most 40,960
// bytes with 0x1F read as CR; then exactly four check characters, one
// double quote and 0x1A. Each check character is its code less that of
// '0', shifted in four bits at a time; the low 16 bits match the data's
// byte sum.
bool ModelPxItem(std::string_view item) {
  std::string_view data = item.substr(item.substr(0, 1) == "\"" ? 1 : 0);
  size_t length = 0;
  while (length < data.size() && !PxBreakAt(data, length)) ++length;
  std::string_view tail = data.substr(length);
  data = data.substr(0, length);
  if (tail.substr(0, 1) == ",") tail.remove_prefix(1);
  if (data.size() > 40960 || tail.size() != 6 || tail.substr(4) != "\"\x1A") return false;
  const uint32_t sum = std::accumulate(data.begin(), data.end(), uint32_t{0}, [](uint32_t s, char c) {
    const auto byte = static_cast<unsigned char>(c);
    return s + (byte == 0x1F ? 0x0Du : byte);
  });
  uint32_t check = 0;
  for (char c : tail.substr(0, 4)) check = check << 4 | static_cast<uint32_t>(static_cast<unsigned char>(c) - '0');
  return (check & 0xFFFFu) == (sum & 0xFFFFu);
}

}  // namespace

COrganizerBlocks OrganizerBlocks(const uint8_t* data, size_t size, size_t block) {
  COrganizerBlocks blocks;
  size_t at = 0;
  while (at < size) {
    size_t end = at;
    while (end < size && end - at < block && data[end] != 0x1A) ++end;
    if (end < size && end - at < block) ++end;  // the 0x1A
    blocks.emplace_back(at, end);
    at = end;
  }
  return blocks;
}

CModelBackup ModelOxBackUp(const uint8_t* data, const COrganizerBlocks& blocks) {
  CBytes text;
  bool items = false;
  long announced = 0, counter = 0;
  for (const auto& [begin, end] : blocks) {
    text.insert(text.end(), data + begin, data + end);
    const size_t n = end - begin;
    if (!items) {
      if (n < 10) continue;
      const int header = ModelOxHeader(text, announced);
      if (header == kModelRefused) return {};
      if (header == kModelWaiting) continue;
      items = true;
      counter = -1;
    } else if (ModelOutOfTurn(data + begin, n, counter)) {
      text.clear();
      items = false;
      counter = 0;
      continue;
    }
    if (n > 0 && data[end - 1] == 0x1A) ++counter;
    if (counter == announced) {
      CModelBackup backup;
      backup.written = true;
      backup.text = text;
      return backup;
    }
  }
  return {};
}

CModelBackup ModelPxBackUp(const uint8_t* data, const COrganizerBlocks& blocks) {
  size_t capacity = 0;  // 2 x S + 70, once the header is read
  for (const auto& [begin, end] : blocks) {
    const std::string_view item(reinterpret_cast<const char*>(data) + begin, end - begin);
    if (begin == 0) {
      unsigned int announced = 0;
      if (!ModelPxHeader(item, &announced)) return {};
      capacity = 2 * size_t{announced} + 70;
    }
    // What the organizer sent so far, header and end item included, fits.
    if (end > capacity) return {};
    if (begin == 0) continue;
    if (item == "\"\"\x1A") return Written(data, data + end);
    if (!ModelPxItem(item)) return {};
  }
  return {};
}

CModelBackup ModelCxBackUp(const uint8_t* data, size_t size) {
  // The backup is whole with the block whose last byte is 0x1A; as the
  // organizer ends a block at every 0x1A (and never splits one off), that
  // is the block of its first one, however the blocks are cut.
  const auto* mark = static_cast<const uint8_t*>(std::memchr(data, 0x1A, size));
  return mark ? Written(data, mark + 1) : CModelBackup{};
}

CModelBackup ModelTxBackUp(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 28, kBeforeBody = kHeader + 16, kBlock = 512;
  if (size < kBeforeBody || std::memcmp(data, "BFH", 3) != 0 || std::memcmp(data + kHeader, "BFE", 3) != 0)
    return {};
  // The header's bytes 20 to 22 announce the body, least significant first;
  // the organizer writes 0x80000 for its body of 0x60000 bytes.
  const size_t announced = data[20] + 0x100 * size_t{data[21]} + 0x10000 * size_t{data[22]};
  const size_t body = announced == 0x80000 ? 0x60000 : announced;
  const size_t sent = size - kBeforeBody;
  // Every block sent is whole and lies within the body; so is the body.
  if (body % kBlock != 0 || sent % kBlock != 0 || sent > body) return {};
  CModelBackup backup = Written(data, data + size);
  backup.text.resize(kBeforeBody + body, 0);
  return backup;
}
