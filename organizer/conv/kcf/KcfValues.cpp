/*
 * Turns single field values into the suite CSV form's text and back. The Format functions build a
 * value from a time, number, flag or byte string, while the Read functions check a value and
 * report through their result whether it was well formed. No state is kept between calls.
 * Hexadecimal reading rests on KcfHexDigit and KcfReadHexNumber, decimal reading on KcfReadCount,
 * so a change to one of these reaches several value types at once.
 */
#include "KcfValues.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "CodePage.h"
#include "HexDigit.h"
#include "KcfLineWriter.h"
#include "PIMTime.h"

namespace {

// An int prints as at most 11 characters and the longest fixed tail here adds 6, so at most 39
// characters reach the 48-byte buffer and n is the true length. A longer format needs a larger
// buffer.
std::string Printf(const char* format, int a, int b, int c) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, format, a, b, c);
  return std::string(buf, static_cast<size_t>(n));
}

}  // namespace

std::string KcfFormatTime(const CPIMTime& t) {
  return Printf("%04d%02d%02d", t.GetYear(), t.GetMonth(), t.GetDay()) +
         Printf("%02d%02d%02d", t.GetHour(), t.GetMinute(), t.GetSecond());
}

std::string KcfFormatDateOnly(const CPIMTime& t) {
  return Printf("%04d%02d%02d      ", t.GetYear(), t.GetMonth(), t.GetDay());
}

std::string KcfFormatPeriodBound(const CPIMTime& t) {
  return Printf("%04d%02d%02d03    ", t.GetYear(), t.GetMonth(), t.GetDay());
}

std::string KcfFormatAnniversary(int month, int day) {
  char buf[32];
  int n = std::snprintf(buf, sizeof buf, "    %02d%02d      ", month, day);
  return std::string(buf, static_cast<size_t>(n));
}

// Drops the two filler digits of the stored rule and lowers the weekday by one: "030205" (March,
// week 2, weekday 5) becomes four blanks and "0324".
std::string KcfFormatWeek(std::string_view stored) {
  if (stored.size() < 6) return {};
  std::string out = "    ";
  out.append(stored.substr(0, 2));
  out.push_back(stored[3]);
  out.push_back(static_cast<char>(stored[5] - 1));
  return out;
}

// Reverses KcfFormatWeek, so four blanks and "0324" give "030205". The first four characters are
// not checked and those after the eighth are ignored; *stored is left alone on failure.
bool KcfReadWeek(std::string_view value, std::string* stored) {
  if (value.size() < 8) return false;
  const char m1 = value[4], m2 = value[5], week = value[6], weekday = value[7];
  const bool month = (m1 == '0' && m2 >= '1' && m2 <= '9') || (m1 == '1' && m2 >= '0' && m2 <= '2');
  if (!month || week < '1' || week > '5' || weekday < '0' || weekday > '6') return false;
  *stored = {m1, m2, '0', week, '0', static_cast<char>(weekday + 1)};
  return true;
}

std::string KcfFormatFlag(bool on) { return on ? "*" : " "; }

bool KcfReadFlag(std::string_view value) { return !value.empty() && value[0] == '*'; }

std::string KcfFormatCheckMark(int mark) {
  static const std::string marks[4] = {"", Utf8ToCp932("○"), Utf8ToCp932("×"), Utf8ToCp932("△")};
  return mark >= 1 && mark <= 3 ? marks[mark] : std::string();
}

std::string KcfFormatMark(bool done) { return done ? "01" : "00"; }

// Priority 1 gives "00" and 4 gives "03"; 0 or 5 falls back to "01", the code of priority 2.
std::string KcfFormatPriority(int priority) {
  static const char* const codes[4] = {"00", "01", "02", "03"};
  return priority >= 1 && priority <= 4 ? codes[priority - 1] : "01";
}

std::string KcfFormatDayOff(bool dayOff) { return dayOff ? "02" : "00"; }

std::string KcfFormatHexBytes(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The bytes are taken as unsigned because a negative char would index before the digit table;
  // 0xE3 gives "E3".
  for (unsigned char b : bytes) {
    out.push_back(digits[b >> 4]);
    out.push_back(digits[b & 15]);
  }
  return out;
}

std::string KcfFormatRecordNumber(uint32_t id) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%x", id);
  return buf;
}

// The ids 1 and 26 give "1/1a", the form KcfReadNumberList takes back; no ids give an empty text.
std::string KcfFormatLinks(const std::vector<uint32_t>& ids) {
  std::string out;
  for (size_t i = 0; i < ids.size(); ++i) {
    if (i) out.push_back('/');
    out += KcfFormatRecordNumber(ids[i]);
  }
  return out;
}

std::string KcfFormatColor(uint32_t color) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", color);
  return buf;
}

std::string KcfFormatPosition(int position) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%02d", position);
  return std::string(buf, static_cast<size_t>(n));
}

std::string KcfFormatClassCode() { return "\x81\x40"; }

std::string KcfFormatMemoItem(std::string_view text, bool always) {
  if (text.empty() && !always) return {};
  std::string out = "MEM1:";
  out.append(text);
  out.push_back(kKcfItemEnd);
  out.push_back(kKcfSubRecordEnd);
  return out;
}

void KcfAppendItem(std::string_view code, std::string_view value, std::string& out) {
  out.append(code);
  out.push_back(':');
  out.append(value);
  out.push_back(kKcfItemEnd);
}

void KcfEndSubRecord(std::string& out) { out.push_back(kKcfSubRecordEnd); }

int KcfHexDigit(char c) { return c == ' ' ? 0 : HexDigitValue(c); }

// A blank counts as zero, so "4 " reads as 0x40. On a bad digit out keeps the bytes decoded before
// it, so use it only when the result is true.
bool KcfReadHexBytes(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 2) return false;
  out.reserve(text.size() / 2);
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = KcfHexDigit(text[i]);
    int lo = KcfHexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    out.push_back(static_cast<char>((hi << 4) | lo));
  }
  return true;
}

uint32_t KcfReadHexNumber(std::string_view text, size_t* used, bool* fits) {
  uint32_t value = 0;
  bool within = true;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    int d = KcfHexDigit(text[i]);
    // KcfHexDigit gives 0 for a blank, so the blank needs its own test here to end the number.
    if (d < 0 || text[i] == ' ') break;
    // Above this limit the top four bits are in use and the shift would lose them. Leading zeros
    // do no harm: "000000001" still fits. The loop runs on after an overflow so that *used covers
    // the whole run of digits.
    if (value > 0x0FFFFFFFu) within = false;
    value = (value << 4) | static_cast<uint32_t>(d);
  }
  if (used) *used = i;
  if (fits) *fits = within;
  return within ? value : 0;
}

bool KcfReadHex(std::string_view text, uint32_t* value) {
  // With nothing but blanks the search finds no position, and the minimum turns that into the
  // text's length.
  const size_t from = std::min(text.find_first_not_of(' '), text.size());
  text.remove_prefix(from);
  size_t used = 0;
  bool fits = true;
  *value = KcfReadHexNumber(text, &used, &fits);
  // An empty text passes as 0 (from and used both 0), but three blanks fail, as from is 3 and no
  // digit follows.
  if (fits && used == text.size() && (used > 0 || from == 0)) return true;
  *value = 0;
  return false;
}

bool KcfReadNumberList(std::string_view text, std::vector<uint32_t>& out) {
  // Numbers gather in a local list first, so a bad piece late in the text leaves out untouched.
  std::vector<uint32_t> numbers;
  size_t at = 0;
  while (at < text.size()) {
    // Each number is its hexadecimal digits alone, ended by "/" or by the
    // end: an empty piece, a sign, a blank or any other byte would make a
    // link the text never named ("-1" linking 0 and 1, "1//2" linking 0).
    size_t used = 0;
    bool fits = true;
    const uint32_t n = KcfReadHexNumber(text.substr(at), &used, &fits);
    if (used == 0 || !fits) return false;
    at += used;
    if (at < text.size() && text[at] != '/') return false;
    numbers.push_back(n);
    ++at;  // the "/" after it (a last one ends the list)
  }
  out.insert(out.end(), numbers.begin(), numbers.end());
  return true;
}

bool KcfReadCount(std::string_view text, int* value) {
  *value = -1;
  text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
  if (text.empty()) return false;
  int n = 0;
  for (const char c : text) {
    // Tests before multiplying, so n cannot overflow: with n at 214748364 a 7 is still taken,
    // giving 2147483647, while an 8 is refused.
    if (c < '0' || c > '9' || n > (INT_MAX - (c - '0')) / 10) return false;
    n = n * 10 + (c - '0');
  }
  *value = n;
  return true;
}

bool KcfReadDatePart(std::string_view text, int* value) {
  // An empty text is not treated as blank; it goes on to KcfReadCount, which refuses it and sets
  // *value to -1.
  if (!text.empty() && text.find_first_not_of(' ') == std::string_view::npos) {
    *value = 0;
    return true;
  }
  return KcfReadCount(text, value);
}
