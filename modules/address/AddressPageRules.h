#pragma once
// Plain rules of the address card's pages: what is saved, which readings are
// valid, how a birthday is stored and checked, how a free-item label is cut
// and where Enter may insert a line break. Text is CP932.
#include <string>
#include <string_view>

// The company name saved with a reading: the reading stands in for an empty
// company name (the kit writes the two parts of the field together).
std::string OfficeSaveName(std::string_view company, std::string_view reading);

// The reading field: at most 16 bytes, cut on a character boundary.
inline constexpr size_t kReadingBytes = 16;
std::string CutReading(std::string_view reading);

// The byte offset of the first character a reading may not hold, or -1. Valid:
// a double-byte character below 0x889F (signs, full-width letters and digits,
// kana, Greek, Cyrillic) and half-width katakana 0xA6-0xDF. Not valid: ASCII,
// the half-width signs 0xA1-0xA5, kanji.
int FirstInvalidReadingChar(std::string_view reading);

// A birthday in parts; 0 for a part not given.
struct BirthdayParts {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const BirthdayParts&) const = default;
};

// The stored text: "YYYYMMDD", blanks for a part not given, and the empty
// text when no part is given.
std::string EncodeBirthday(const BirthdayParts& parts);
// The parts of a stored text; a part that is not all digits (or is short) is 0.
BirthdayParts DecodeBirthday(std::string_view stored);
// A part's field text: "%d", or empty for 0.
std::string BirthdayFieldText(int value);

enum class BirthdayField { Year, Month, Day };
// Whether the field that loses the focus holds a possible value, given the
// other two (0 where empty). A month above 12 is never valid.
bool IsValidBirthdayField(BirthdayField field, const BirthdayParts& parts);
bool IsLeapYear(int year);

// Typing into a birthday field: anything but digits empties it; a full field
// (4 digits for the year, 2 for month and day) moves the focus on.
enum class DigitTyping { Clear, Stay, Advance };
DigitTyping CheckDigitTyping(std::string_view text, int limit);

// A free-item label: the name cut to 17 bytes on a character boundary.
inline constexpr size_t kFreeLabelBytes = 17;
std::string FreeItemLabel(std::string_view name);

// Enter in a free field: the text with CR LF in place of the selection
// [selStart, selEnd), or false when the result would pass the field's limit.
inline constexpr size_t kFreeFieldBytes = 1024;
bool InsertLineBreak(std::string& text, size_t selStart, size_t selEnd,
                     size_t limit = kFreeFieldBytes);

// Appending a found address to the address field: false (field unchanged)
// when the joined text would pass the limit.
inline constexpr size_t kAddressFieldBytes = 1024;
bool AppendAddress(std::string& field, std::string_view found, size_t limit = kAddressFieldBytes);
