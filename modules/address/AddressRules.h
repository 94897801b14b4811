#pragma once
// Plain decisions of the address list: the key and kana row of a reading, the
// class of a company reading, the texts a list cell shows, and which records
// belong to the selected company. Text is CP932.
#include <string>
#include <string_view>

// The kana rows of the list (0..11) and their reading bounds.
struct KanaRowBounds {
  const char* tab;    // the tab's label, CP932
  const char* lower;  // first key of the row (empty for row 他)
  const char* upper;  // first key after the row (empty for row 他)
};
inline constexpr int kKanaRowCount = 12;
inline constexpr int kOtherRow = 11;  // 他: every key outside rows 0..10
const KanaRowBounds& KanaRow(int row);

// Row 他 is read in two reading ranges: [empty, Ａ) and [Α, 亜).
inline constexpr const char* kOtherRowPass0Upper = "\x82\x60";  // Ａ
inline constexpr const char* kOtherRowPass1Lower = "\x83\x9F";  // Α
inline constexpr const char* kOtherRowPass1Upper = "\x88\x9F";  // 亜

// The key of a reading: its first two bytes (a single-byte first character
// carries the next byte with it); empty for an empty reading.
std::string ReadingKey(std::string_view reading);

// The row of a key: the first of rows 0..10 whose bounds hold it, else 他.
int RowOfKey(const std::string& key);

// 0 kana (or a reading led by the half-width ｰ), 1 Latin letters, 2 digits,
// signs, Greek, Cyrillic and the empty reading, -1 kanji.
int ClassifyReading(std::string_view reading);

// Line breaks of a field shown on one line. FlattenLines: every CR LF pair
// becomes one space and a CR at the very end a space (other CRs and lone LFs
// stay). JoinLines does the same, but only when the text holds a line feed.
std::string FlattenLines(std::string_view text);
std::string JoinLines(std::string_view text);

// A list cell: the value cut to its first 256 bytes on a character boundary.
inline constexpr size_t kListCellBytes = 256;
std::string ListCellText(std::string_view value);

// Whether a record with this company belongs to the selected company: the
// names equal byte for byte, and the readings equal or either one is empty.
bool IsCompanyMember(std::string_view name, std::string_view reading,
                     std::string_view selectedName, std::string_view selectedReading);

// True when the company name is empty or only blanks (half-width and
// full-width spaces).
bool IsBlankCompanyName(std::string_view name);
