/*
 * Holds the address list's decisions as functions without state, each result depending on its
 * arguments alone. Readings are cut to a two-byte key and then placed by half-open ranges, lower
 * bound included and upper excluded, in the order CompareReading gives. The remaining functions
 * work on raw CP932 bytes: line breaks, cell length and company names.
 */
#include "AddressRules.h"

#include "CodePage.h"
#include "ReadingCollation.h"

namespace {
// The index is the row number, so the order matters. Up to row 8 each upper bound is the next
// row's lower one; moving a boundary means changing both entries.
constexpr KanaRowBounds kRows[kKanaRowCount] = {
    {"\x82\xA0", "\x82\xA0", "\x82\xA9"},  // あ: あ..か
    {"\x82\xA9", "\x82\xA9", "\x82\xB3"},  // か: か..さ
    {"\x82\xB3", "\x82\xB3", "\x82\xBD"},  // さ: さ..た
    {"\x82\xBD", "\x82\xBD", "\x82\xC8"},  // た: た..な
    {"\x82\xC8", "\x82\xC8", "\x82\xCD"},  // な: な..は
    {"\x82\xCD", "\x82\xCD", "\x82\xDC"},  // は: は..ま
    {"\x82\xDC", "\x82\xDC", "\x82\xE2"},  // ま: ま..や
    {"\x82\xE2", "\x82\xE2", "\x82\xE7"},  // や: や..ら
    {"\x82\xE7", "\x82\xE7", "\x82\xED"},  // ら: ら..わ
    {"\x82\xED", "\x82\xED", "\x83\x9F"},  // わ: わ..Α
    {"ABC", "\x82\x60", "\x82\x9F"},       // ABC: Ａ..ぁ
    {"\x91\xBC", "", ""},                  // 他
};

bool InRange(const std::string& key, const char* lower, const char* upper) {
  return CompareReading(key.c_str(), lower) >= 0 && CompareReading(key.c_str(), upper) < 0;
}
}  // namespace

const KanaRowBounds& KanaRow(int row) {
  // A row outside 0 to 11, such as -1 or 12, gets the entry of row 他 instead of reading past the
  // table.
  return kRows[row >= 0 && row < kKanaRowCount ? row : kOtherRow];
}

std::string ReadingKey(std::string_view reading) {
  return std::string(reading.substr(0, 2));
}

int RowOfKey(const std::string& key) {
  for (int row = 0; row < kOtherRow; ++row) {
    if (InRange(key, kRows[row].lower, kRows[row].upper)) {
      return row;
    }
  }
  return kOtherRow;
}

int ClassifyReading(std::string_view reading) {
  // The tests below depend on their order: the last one takes everything below 亜 that the first
  // three let through, so it must not come earlier.
  const std::string key = ReadingKey(reading);
  if (InRange(key, "\x82\xA0", kOtherRowPass1Lower)) return 0;  // あ..Α
  if (InRange(key, "\x82\x60", "\x82\x9F")) return 1;           // Ａ..ぁ
  if (!key.empty() && static_cast<unsigned char>(key[0]) == 0xB0) return 0;  // ｰ
  if (CompareReading(key.c_str(), kOtherRowPass1Upper) < 0) return 2;
  return -1;
}

std::string FlattenLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // "A", CR LF, "B", CR becomes "A B ": the pair gives one space and its LF is skipped, and the
  // last CR gives the other.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      out.push_back(' ');
      ++i;
    } else if (text[i] == '\r' && i + 1 == text.size()) {
      out.push_back(' ');
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

std::string JoinLines(std::string_view text) {
  // Text without a line feed comes back as it is, so "A" and a closing CR keeps the CR here, while
  // FlattenLines would turn it into a space.
  if (text.find('\n') == std::string_view::npos) {
    return std::string(text);
  }
  return FlattenLines(text);
}

std::string ListCellText(std::string_view value) {
  // A cut between the two bytes of a character would leave a broken lead byte.
  return Cp932Cut(value, kListCellBytes);
}

bool IsCompanyMember(std::string_view name, std::string_view reading,
                     std::string_view selectedName, std::string_view selectedReading) {
  return name == selectedName &&
         (reading == selectedReading || reading.empty() || selectedReading.empty());
}

bool IsBlankCompanyName(std::string_view name) {
  size_t i = 0;
  // A full-width space takes two bytes, so the index moves by 1 or 2. A lone first half at the end
  // matches neither case and makes the name not blank.
  while (i < name.size()) {
    if (name[i] == ' ') {
      ++i;
    } else if (name.substr(i, 2) == "\x81\x40") {
      i += 2;
    } else {
      return false;
    }
  }
  return true;
}
