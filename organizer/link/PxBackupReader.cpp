#include "PxBackupReader.h"

#include "HexDigit.h"

#include <cstring>

namespace {
constexpr unsigned char kPxEnd[] = {'"', '"', 0x1A};

// The size S of a header's fourth field: "S", blanks, one to eight
// hexadecimal digits and "h". False for anything else: a sign, a "0x", a
// ninth digit or a byte after the digits would make it another size.
bool PxSize(const std::string& field, uint32_t* size) {
  if (field.size() < 3 || field[0] != 'S' || field.back() != 'h') return false;
  size_t at = 1;
  while (at < field.size() && field[at] == ' ') ++at;
  const size_t digits = field.size() - 1 - at;
  if (digits == 0 || digits > 8) return false;
  uint32_t value = 0;
  for (size_t i = at; i + 1 < field.size(); ++i) {
    const int digit = HexDigitValue(field[i]);
    if (digit < 0) return false;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  *size = value;
  return true;
}

// The capacity a PX header item gives the whole text (2 x S + 70), or 0
// when the item is out of form or does not fit in it.
size_t PxCapacity(const unsigned char* header, size_t n) {
  std::vector<std::string> fields;
  if (!ParsePxHeader(header, n, fields)) return 0;
  uint32_t size = 0;
  if (!PxSize(fields[3], &size)) return 0;
  const size_t capacity = 2 * static_cast<size_t>(size) + 70;
  return n > capacity ? 0 : capacity;
}
}  // namespace

bool ParsePxHeader(const unsigned char* block, size_t n, std::vector<std::string>& fields) {
  fields.clear();
  size_t i = 0;
  auto isEnd = [&](size_t at) {
    return at >= n || block[at] == ',' || block[at] == 0x1A || (block[at] == '\r' && at + 1 < n && block[at + 1] == '\n');
  };
  while (fields.size() < 6) {
    std::string field;
    if (i < n && block[i] == '"') {
      ++i;
      while (i < n && !(block[i] == '"' && isEnd(i + 1) && i + 1 < n)) field += static_cast<char>(block[i++]);
      if (i >= n) return false;
      ++i;  // the closing quote
    } else {
      while (!isEnd(i)) field += static_cast<char>(block[i++]);
    }
    for (char& c : field)
      if (c == 0x1F) c = 0x0D;
    if (field.size() > kPxField) return false;
    fields.push_back(field);
    if (fields.size() < 6) {
      if (i >= n || block[i] != ',') return false;
      ++i;
    }
  }
  // Directly followed by 0x1A, and nothing after it.
  return i + 1 == n && block[i] == 0x1A;
}

bool CheckPxItem(const unsigned char* block, size_t n) {
  size_t i = n > 0 && block[0] == '"' ? 1 : 0;
  uint32_t sum = 0;
  size_t length = 0;
  while (i < n && block[i] != ',' && block[i] != 0x1A && !(block[i] == '\r' && i + 1 < n && block[i + 1] == '\n')) {
    sum += block[i] == 0x1F ? 0x0D : block[i];
    ++i;
    if (++length > kPxData) return false;
  }
  if (i < n && block[i] == ',') ++i;
  // Four check characters, one double quote, 0x1A, and the end.
  if (n != i + 6 || block[i + 4] != '"' || block[i + 5] != 0x1A) return false;
  uint32_t check = 0;
  for (size_t k = 0; k < 4; ++k) check = (check << 4) | static_cast<uint32_t>(block[i + k] - '0');
  return (check & 0xFFFF) == (sum & 0xFFFF);
}

CBackupReader::Outcome CPxBackupReader::Read(const unsigned char* block, size_t size) {
  // Each check walks the block once (the header's fields twice).
  if (!m_headerRead) {
    Count(2 * size);
    m_capacity = PxCapacity(block, size);
    if (m_capacity == 0) return kRefused;
    m_headerRead = true;
    m_taken = size;
    return kGoOn;
  }
  Count(size);
  // The text may not pass the size the header announced.
  if (size > m_capacity - m_taken) return kRefused;
  m_taken += size;
  if (size == sizeof kPxEnd && std::memcmp(block, kPxEnd, size) == 0) return kWhole;
  return CheckPxItem(block, size) ? kGoOn : kRefused;
}

uint64_t PxDeclaredLargest(const unsigned char* data, size_t n) {
  // The header item is the first block: through the first 0x1A.
  const size_t header = BackupBlockEnd(data, n, 0);
  if (header == 0 || data[header - 1] != 0x1A) return 0;
  return PxCapacity(data, header);
}

bool IsWholePxBackup(const unsigned char* data, size_t size, uint64_t* steps, size_t block) {
  CPxBackupReader reader(false);
  return IsWholeAsSent(reader, data, size, block, steps);
}
