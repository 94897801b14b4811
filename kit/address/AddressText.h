#pragma once
// Text services behind the database object's field getters and the address
// record's tagged lists. Everything here is CP932 bytes in std::string and
// works on values, not on the record buffer, so the database object keeps its
// own list copies and calls these to read and rewrite them.
//
// Organizer character codes. Text that came from the hand-held organizer may
// hold two-byte codes of the organizer's own for numbers, letters, kana and
// marks (AddressTextCodes.cpp lists them). ConvertCode replaces them by
// ordinary Shift-JIS text; every other byte and two-byte code passes through
// unchanged, and a lead byte as the last byte is copied as it is.
//
// Tagged lists. The address fields TEL1, FAX1 and EMAL each hold one list:
// items separated by ',', each an escaped value followed by its tag. The tag
// runs from the item's last unescaped ':' (telephone and fax) or '(' (e-mail)
// to the item's end: "03\-1234:f,090:fh" or "a@b(f)". In a value a backslash
// makes the next character literal; values are written with a backslash
// before ',' ':' '\' (telephone, fax) or ',' '(' ')' '\' (e-mail). Only
// single-byte characters are escaped: the second byte of a two-byte character
// (often 0x5C) is never a separator or an escape. Items with the same tag are
// the lines of one multi-line entry; an item without a tag is ignored when
// read and dropped when its list is rewritten.
//
// A list text ends at its first NUL or at the end of the string, whichever
// comes first, so a field value with its NUL can be passed as it is.
//
// Out of memory is a value here, as everywhere in the kit: the conversions and
// the readers answer std::nullopt, the rewriters false with the list unchanged.
#include <optional>
#include <string>
#include <string_view>

namespace AddressText {

// The converted text of data (exactly data.size() bytes; NUL bytes inside are
// text like any other), always ending in a NUL: the result holds the bytes of
// the converted block, its size() the block's length with the NUL. An empty
// input gives the one byte "\0". A lead byte followed by a zero byte becomes
// one zero byte.
std::optional<std::string> ConvertCode(std::string_view data);

// The text a field shows: ConvertCode's result up to its first NUL, written
// into out (whose room is used again) in one walk that stops where that text
// ends. False, and out empty, only when out of memory.
bool ConvertCodeText(std::string_view data, std::string& out);
// Whether a text, stored as a field's text, reads back as no text: empty,
// or a lone first byte of a two-byte character (the reading drops a lead
// byte before the NUL). A record whose text is what makes it one is no
// record then, and the readers of files refuse it.
bool ReadsAsNoText(std::string_view text);

// ConvertCode for one-line list display: each CR LF becomes one space (a pair
// at the very start is dropped), and conversion stops before the next
// character once 255 bytes have been written, so at most 257 bytes stand
// before the final NUL (a character is never split).
std::optional<std::string> CutCRLF(std::string_view data);

// The values of the items of list that carry tag (":f", "(h)" ...), unescaped,
// in list order, joined by CR LF. std::nullopt when no item carries the tag.
std::optional<std::string> SetItemFromTelList(std::string_view tag, std::string_view list);
std::optional<std::string> SetItemFromEmailList(std::string_view tag, std::string_view list);

// Rewrite list so that the items of tag hold value: the items of other tags
// keep their text and order, untagged items are dropped, and value's lines
// (split at CR LF, escaped) follow as items of tag. An empty value removes the
// tag's items; a value of nothing but line breaks gives one item with an
// empty value. value ends at its first NUL. list holds no NUL afterwards:
// store it with one appended. False (list untouched) only when out of memory.
bool SetTel(std::string& list, std::string_view value, std::string_view tag);
bool SetFax(std::string& list, std::string_view value, std::string_view tag);
bool SetEmail(std::string& list, std::string_view value, std::string_view tag);

}  // namespace AddressText
