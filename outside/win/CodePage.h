#pragma once
// Shift-JIS (code page 932) text. Inside the suite text stays CP932 bytes in
// std::string, exactly as records and files hold it; it becomes Unicode only
// at the widget edge (FromCp932 / ToCp932). Byte scans must step over
// two-byte characters: the second byte of many kanji is 0x5C ('\').
#include <cstddef>
#include <string>
#include <string_view>

class QString;

// True for a byte that starts a two-byte CP932 character (0x81-0x9F, 0xE0-0xFC).
bool IsDBCSLeadByte(unsigned char byte);

// Length of the character starting at text[pos]: 2 for a lead byte followed by
// a byte, else 1 (a lead byte as the last byte counts as one); 0 when pos is
// at or past the end.
size_t Cp932CharLength(std::string_view text, size_t pos);

// The longest prefix of text of at most maxBytes bytes that does not split a
// two-byte character.
size_t Cp932CutLength(std::string_view text, size_t maxBytes);
std::string Cp932Cut(std::string_view text, size_t maxBytes);

// True when pos is at a character boundary of text (not inside a two-byte character).
bool Cp932IsCharBoundary(std::string_view text, size_t pos);

// Conversions. Bytes that cannot be converted become U+FFFD (or '?' towards
// CP932); ok, when given, tells whether every byte converted.
std::string Cp932ToUtf8(std::string_view cp932, bool* ok = nullptr);
std::string Utf8ToCp932(std::string_view utf8, bool* ok = nullptr);
QString FromCp932(std::string_view cp932, bool* ok = nullptr);
std::string ToCp932(const QString& text, bool* ok = nullptr);

// A Shift-JIS text from a UTF-8 literal of the source: the suite's own fixed
// texts (names, messages) are written in UTF-8 and held in Shift-JIS.
inline std::string Sj(const char* utf8) { return Utf8ToCp932(utf8); }
inline std::string Sj(const char8_t* utf8) { return Utf8ToCp932(reinterpret_cast<const char*>(utf8)); }
