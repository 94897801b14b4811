// The stored forms of record field values (see FieldForms.h).
#include "FieldForms.h"

#include "CodePage.h"
#include "PIMTime.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <limits>

namespace FieldForms {

std::string Number(long value) { return std::to_string(value); }

std::string Number2(long value) {
  char text[32];
  std::snprintf(text, sizeof text, "%02ld", value);
  return text;
}

long Decimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulate negatively so that the most negative long is reachable; clamp on overflow.
  long value = 0;
  constexpr long kMin = std::numeric_limits<long>::min();
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    const int digit = text[i] - '0';
    if (value < (kMin + digit) / 10) {
      value = kMin;
      break;
    }
    value = value * 10 - digit;
  }
  if (negative) return value;
  return value == kMin ? std::numeric_limits<long>::max() : -value;
}

namespace {

// The digits Format gives for "%Y%m%d" and "%H%M%S" of a four-digit year,
// written directly: every date a record stores passes here.
bool FastDigits(const CPIMTime& when, bool withTime, std::string& out) {
  const int year = when.GetYear();
  if (year < 1000 || year > 9999) return false;
  char text[14];
  auto put2 = [&text](int at, int value) {
    text[at] = static_cast<char>('0' + value / 10);
    text[at + 1] = static_cast<char>('0' + value % 10);
  };
  put2(0, year / 100);
  put2(2, year % 100);
  put2(4, when.GetMonth());
  put2(6, when.GetDay());
  if (withTime) {
    put2(8, when.GetHour());
    put2(10, when.GetMinute());
    put2(12, when.GetSecond());
  }
  out.assign(text, withTime ? 14 : 8);
  return true;
}

}  // namespace

std::string DateTimeText(const CPIMTime& when) {
  std::string text;
  if (!FastDigits(when, true, text)) text = when.Format("%Y%m%d%H%M%S");
  return text;
}

std::string DateText(const CPIMTime& when) {
  std::string text;
  if (!FastDigits(when, false, text)) text = when.Format("%Y%m%d");
  return text;
}

namespace {

// Eight ASCII digits read as one word, the first digit in the lowest byte:
// the numbers of their four pairs (0 to 99), each in the low byte of a
// 16-bit lane, lane 0 the first pair. False when a byte is no digit.
bool DigitPairs(const char* at, uint64_t* pairs) {
  constexpr uint64_t kHigh = 0xF0F0F0F0F0F0F0F0u, kZeros = 0x3030303030303030u;
  uint64_t x;
  std::memcpy(&x, at, sizeof x);
  // 0x30 to 0x39 in every byte: the high half is 3, and still is with 6 added.
  if ((x & kHigh) != kZeros || ((x + 0x0606060606060606u) & kHigh) != kZeros) return false;
  const uint64_t digits = x & 0x0F0F0F0F0F0F0F0Fu;
  *pairs = (digits & 0x00FF00FF00FF00FFu) * 10 + ((digits >> 8) & 0x00FF00FF00FF00FFu);
  return true;
}

int Lane(uint64_t pairs, int lane) { return static_cast<int>((pairs >> (16 * lane)) & 0xFF); }

}  // namespace

void ReadDateTimeParts(std::string_view text, int parts[6]) {
  // The stored form, fourteen digits, is read eight bytes at a time (the
  // first eight and the last eight): every date a list shows passes here.
  uint64_t date = 0, time = 0;
  if constexpr (std::endian::native == std::endian::little) {
    if (text.size() >= 14 && DigitPairs(text.data(), &date) && DigitPairs(text.data() + 6, &time)) {
      parts[0] = Lane(date, 0) * 100 + Lane(date, 1);
      parts[1] = Lane(date, 2);
      parts[2] = Lane(date, 3);
      parts[3] = Lane(time, 1);
      parts[4] = Lane(time, 2);
      parts[5] = Lane(time, 3);
      return;
    }
  }
  static constexpr size_t kEnds[6] = {4, 6, 8, 10, 12, 14};
  text = FirstText(text).substr(0, 14);
  size_t at = 0;
  for (int p = 0; p < 6; ++p) {
    int value = 0;
    for (size_t k = at; k < kEnds[p] && k < text.size(); ++k) {
      const char c = text[k];
      if (c < '0' || c > '9') break;
      value = value * 10 + (c - '0');
    }
    parts[p] = value;
    at = kEnds[p];
  }
}

CPIMTime ReadDateTime(std::string_view text) {
  int p[6];
  ReadDateTimeParts(text, p);
  return CPIMTime(p[0], p[1], p[2], p[3], p[4], p[5]);
}

std::string_view FirstText(std::string_view value) { return value.substr(0, value.find('\0')); }

std::string_view SecondText(std::string_view value) {
  const size_t nul = value.find('\0');
  if (nul == std::string_view::npos) return {};
  return FirstText(value.substr(nul + 1));
}

std::string Long32(uint32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[static_cast<size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

bool ReadLong32(std::string_view value, uint32_t* out) {
  if (value.size() < 4) return false;
  uint32_t number = 0;
  for (int i = 3; i >= 0; --i) number = (number << 8) | static_cast<unsigned char>(value[static_cast<size_t>(i)]);
  *out = number;
  return true;
}

std::string LinkList(const CSelectTips& ids) {
  std::string bytes = Long32(static_cast<uint32_t>(ids.GetSize()));
  bytes.reserve(4 + 4 * static_cast<size_t>(ids.GetSize()));
  for (int i = 0; i < ids.GetSize(); ++i) bytes += Long32(ids.GetAt(i));
  return bytes;
}

bool ReadLinkList(std::string_view value, CSelectTips& ids) {
  uint32_t count = 0;
  if (!ReadLong32(value, &count)) return false;
  // A count beyond what the value holds yields only the ids it holds.
  const size_t held = (value.size() - 4) / 4;
  const size_t n = count < held ? count : held;
  for (size_t i = 0; i < n; ++i) {
    uint32_t id = 0;
    ReadLong32(value.substr(4 + 4 * i), &id);
    ids.Add(id);
  }
  return true;
}

namespace {
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

size_t FindNoCase(std::string_view text, std::string_view needle) {
  for (size_t at = 0; at < text.size(); at += Cp932CharLength(text, at)) {
    if (text.size() - at < needle.size()) break;
    bool same = true;
    for (size_t k = 0; k < needle.size() && same; ++k) same = Lower(text[at + k]) == Lower(needle[k]);
    // A match must end on a character boundary too (needle is ASCII, so it does).
    if (same) return at;
  }
  return std::string_view::npos;
}

}  // namespace FieldForms
