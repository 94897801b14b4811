/*
 * Turns raw field slots and numeric codes into short readable text. FieldValueText picks a
 * formatter by the slot's attribute; the formatters share small helpers that view the bytes, cut
 * text at its first NUL and read 32-bit words with the low byte first. Stored text is CP932 and
 * comes out as UTF-8. Values that do not fit their expected form are shown quoted or as hex
 * instead of being dropped. The remaining functions map attribute, kind and folder numbers to
 * names, and no state is kept between calls.
 */
#include "FieldText.h"

#include "FieldAttr.h"
#include "Fukuro.h"
#include "TipFlag.h"

#include "CodePage.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// The view borrows the slot's buffer and is valid no longer than that buffer. A slot without data
// gives an empty view, so the length is not trusted when the pointer is null.
std::string_view Bytes(const TIPFIELD& slot) {
  return slot.data ? std::string_view(reinterpret_cast<const char*>(slot.data), slot.length) : std::string_view();
}

// The text up to its first NUL.
std::string_view TextPart(std::string_view v) { return v.substr(0, v.find('\0')); }

std::string Quoted(std::string_view cp932) { return "\"" + Cp932ToUtf8(cp932) + "\""; }

// Reads four bytes, lowest first: 2C 01 00 00 gives 300. The caller must make sure that at + 4
// does not pass the end, since indexing a string_view is unchecked. The step through uint8_t keeps
// bytes above 7F from being sign-extended over the higher ones.
uint32_t Word(std::string_view v, size_t at) {
  uint32_t w = 0;
  for (size_t b = 0; b < 4; ++b) w |= static_cast<uint32_t>(static_cast<uint8_t>(v[at + b])) << (8 * b);
  return w;
}

std::string Hex(uint32_t v) {
  char s[16];
  std::snprintf(s, sizeof s, "0x%X", v);
  return s;
}

// True for an empty view as well, which is why DateText deals with empty text before asking.
bool AllDigits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// "YYYYMMDDhhmmss" or "YYYYMMDD" as YYYY-MM-DD[ hh:mm:ss]; anything else quoted.
std::string DateText(std::string_view d) {
  if (d.empty()) return "(no date)";
  // Only digits and length are tested, not the calendar: 20271340 would be shown as 2027-13-40.
  // That suits a display of what is stored.
  if (!AllDigits(d) || (d.size() != 8 && d.size() != 14)) return Quoted(d);
  std::string out = std::string(d.substr(0, 4)) + "-" + std::string(d.substr(4, 2)) + "-" + std::string(d.substr(6, 2));
  if (d.size() == 14)
    out += " " + std::string(d.substr(8, 2)) + ":" + std::string(d.substr(10, 2)) + ":" + std::string(d.substr(12, 2));
  return out;
}

std::string CodedDateText(std::string_view v) {
  const std::string_view t = TextPart(v);
  if (t.empty()) return "(no date)";
  // The letter is followed by year, month, day and six more characters. Four blanks for the year
  // mean each year, so "Z    0506" with its tail reads "yearly 05-06". This test must precede the
  // next one, where DateText would meet the blanks and merely quote them.
  if (t.size() == 15 && t[0] == 'Z' && t.substr(1, 4) == "    ")
    return "yearly " + std::string(t.substr(5, 2)) + "-" + std::string(t.substr(7, 2));
  // The last six characters are left out of the result: Z19980506090503 reads "on 1998-05-06".
  if (t.size() == 15 && t[0] == 'Z') return "on " + DateText(t.substr(1, 8));
  // Month, week and weekday are two characters each from position 5; the four before them are not
  // shown. Y1998050204 reads "month 05, week 02, weekday 04".
  if (t.size() == 11 && t[0] == 'Y')
    return "month " + std::string(t.substr(5, 2)) + ", week " + std::string(t.substr(7, 2)) + ", weekday " +
           std::string(t.substr(9, 2));
  return Quoted(t);
}

// The entries of a list table up to the last one in use: an id table's
// free entries are 0, an order table's entries past the count -1.
std::string TableText(std::string_view v, bool ids) {
  // The filler depends on the table, because 0 is a valid position in an order table and so cannot
  // mark a free entry there.
  const uint32_t unused = ids ? 0 : 0xFFFFFFFF;
  std::vector<uint32_t> words;
  for (size_t at = 0; at + 4 <= v.size(); at += 4) words.push_back(Word(v, at));
  // Trims from the end only, so a free entry between used ones stays visible. Ids 5, 0, 7, 0 give
  // "[0x5, 0x0, 0x7] of 4", where the last number is the table's full size.
  size_t used = words.size();
  while (used > 0 && words[used - 1] == unused) --used;
  std::string out = "[";
  for (size_t i = 0; i < used; ++i) {
    if (i) out += ", ";
    out += ids ? Hex(words[i]) : std::to_string(static_cast<int32_t>(words[i]));
  }
  return out + "] of " + std::to_string(words.size());
}

std::string BytesText(const TIPFIELD& slot) {
  const std::string_view v = Bytes(slot);
  // The cabinet list records: counts, positions and their two tables.
  if (slot.code && slot.code[0] == '@') {
    // Must come before the table test, since four bytes also divide by four and a single number
    // would otherwise be printed as a table of one.
    if (v.size() == 4) return std::to_string(static_cast<int32_t>(Word(v, 0)));
    if (v.size() % 4 == 0) return TableText(v, std::strcmp(slot.code, "@FID") == 0);
  }
  // One zero byte counts as nothing stored, unlike a slot with no data, which FieldValueText
  // reports before getting here.
  if (v.size() == 1 && v[0] == '\0') return "(none)";
  return HexBytes(v);
}

// Each entry is 32 bytes: a number in the first four and a name in the other 28. Entries without a
// name are skipped in the list but still counted in the total, so two entries with one named show
// one pair and "(2 entries)".
std::string PrefDataText(std::string_view v) {
  constexpr size_t kEntry = 32;
  std::string out;
  size_t shown = 0;
  for (size_t at = 0; at + kEntry <= v.size(); at += kEntry) {
    const std::string_view name = TextPart(v.substr(at + 4, kEntry - 4));
    if (name.empty()) continue;
    out += (shown++ ? ", " : "") + std::to_string(Word(v, at)) + "=" + Quoted(name);
  }
  return out + " (" + std::to_string(v.size() / kEntry) + " entries)";
}

std::string LinksText(std::string_view v) {
  if (v.size() < 4) return HexBytes(v);
  const uint32_t count = Word(v, 0);
  std::string out = std::to_string(count) + " [";
  // The count comes from the data itself, so the loop also stops where the bytes end. A count of 5
  // in a value of 12 bytes prints 5 followed by the two links that are there.
  for (uint32_t i = 0; i < count && 4 + 4 * (i + 1) <= v.size(); ++i)
    out += (i ? ", " : "") + std::to_string(Word(v, 4 + 4 * i));
  return out + "]";
}

}  // namespace

std::string HexBytes(std::string_view bytes, size_t limit) {
  std::string out;
  char pair[4];
  for (size_t i = 0; i < bytes.size() && i < limit; ++i) {
    // Three characters and the NUL just fill the buffer. Without the cast a byte above 7F could be
    // widened as a negative char and print as eight digits.
    std::snprintf(pair, sizeof pair, "%s%02x", i ? " " : "", static_cast<uint8_t>(bytes[i]));
    out += pair;
  }
  // The size printed is the full one, even when the list is cut: three bytes with a limit of 2
  // give "01 02 ... (3 bytes)".
  if (bytes.size() > limit) out += " ...";
  return out + " (" + std::to_string(bytes.size()) + " bytes)";
}

std::string FieldValueText(const TIPFIELD& slot) {
  const std::string_view v = Bytes(slot);
  // Handles empty slots once for all attributes, so the cases below can count on at least one
  // byte.
  if (!slot.data || slot.length == 0) return "(no value)";
  switch (slot.attribute) {
    case FIELDATTR_TEXT:
    case FIELDATTR_TELLIST:
    case FIELDATTR_MAILLIST:
    case FIELDATTR_NUMBER:
    case FIELDATTR_FLAG: return Quoted(TextPart(v));
    // Two texts lie one after the other, each ended by a NUL. The + 1 steps over the first NUL; if
    // there is none, the first text fills the value and the reading comes out empty.
    case FIELDATTR_TEXTPAIR: {
      const std::string_view first = TextPart(v);
      const std::string_view rest = v.size() > first.size() ? v.substr(first.size() + 1) : std::string_view();
      return Quoted(first) + " reading " + Quoted(TextPart(rest));
    }
    case FIELDATTR_CODEDDATE: return CodedDateText(v);
    case FIELDATTR_DATETIME: return DateText(TextPart(v));
    // Laid out like the text pair, with start and end dates. A missing end is shown as "(no
    // date)", so an open period stays recognisable.
    case FIELDATTR_PERIOD: {
      const std::string_view start = TextPart(v);
      const std::string_view rest = v.size() > start.size() ? v.substr(start.size() + 1) : std::string_view();
      return DateText(start) + " to " + DateText(TextPart(rest));
    }
    case FIELDATTR_KIND: {
      if (v.size() < 2) return HexBytes(v);
      // The kind is 16 bits, low byte first. The shift binds tighter than the or, so the high byte
      // is moved before the two are joined.
      const auto kind = static_cast<uint16_t>(static_cast<uint8_t>(v[0]) | static_cast<uint8_t>(v[1]) << 8);
      const std::string name = TipKindName(kind);
      return Hex(kind) + (name.empty() ? "" : " " + name);
    }
    case FIELDATTR_LONG: return v.size() >= 4 ? std::to_string(static_cast<int32_t>(Word(v, 0))) : HexBytes(v);
    case FIELDATTR_LINKS: return LinksText(v);
    // The bytes are taken in stored order as red, green and blue: FF 80 00 00 gives #FF8000. Four
    // bytes are required, though the fourth is not shown.
    case FIELDATTR_COLOR: {
      if (v.size() < 4) return HexBytes(v);
      char rgb[16];
      std::snprintf(rgb, sizeof rgb, "#%02X%02X%02X", static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]),
                    static_cast<uint8_t>(v[2]));
      return rgb;
    }
    case FIELDATTR_PREFDATA: return PrefDataText(v);
    // Catches plain bytes, print forms and unknown attributes alike, so a new attribute is still
    // shown in some form before it gets a case of its own.
    default: return BytesText(slot);
  }
}

std::string FieldAttrName(uint32_t attribute) {
  switch (attribute) {
    case FIELDATTR_TEXT: return "text";
    case FIELDATTR_TEXTPAIR: return "text+reading";
    case FIELDATTR_TELLIST: return "tel-list";
    case FIELDATTR_MAILLIST: return "mail-list";
    case FIELDATTR_CODEDDATE: return "coded-date";
    case FIELDATTR_DATETIME: return "date-time";
    case FIELDATTR_PERIOD: return "period";
    case FIELDATTR_NUMBER: return "number";
    case FIELDATTR_FLAG: return "flag";
    case FIELDATTR_BYTES: return "bytes";
    case FIELDATTR_KIND: return "kind";
    case FIELDATTR_LONG: return "long";
    case FIELDATTR_LINKS: return "links";
    case FIELDATTR_COLOR: return "colour";
    case FIELDATTR_PRINTFORM: return "print-form";
    case FIELDATTR_PREFDATA: return "pref-data";
    // An unknown attribute is shown by its number, so the result is not empty here, unlike in the
    // two name functions below.
    default: return Hex(attribute);
  }
}

std::string TipKindName(uint16_t kind) {
  switch (kind) {
    case TIPFLAG_PLAN: return "plan";
    case TIPFLAG_MILESTONE: return "milestone";
    case TIPFLAG_DETAILPLAN: return "detail plan";
    case TIPFLAG_DAYSCHEDULE: return "schedule";
    case TIPFLAG_PERIODSCHEDULE: return "period schedule";
    case TIPFLAG_HOLIDAY: return "holiday";
    case TIPFLAG_ANNIVERSARY: return "anniversary";
    case TIPFLAG_ACTION: return "action";
    case TIPFLAG_BOARD: return "board";
    case TIPFLAG_PREFERENCE: return "preference";
    case TIPFLAG_DOCUMENT: return "document";
    // Address and memo kinds are ranges and are tested after the switch, so a kind listed there by
    // its exact value takes precedence over a range.
    default: break;
  }
  if (kind >= TIPFLAG_ADDRESS && kind <= TIPFLAG_ADDRESS_LAST) return "address";
  if (kind >= TIPFLAG_MEMO && kind <= TIPFLAG_MEMO_LAST) return "memo";
  // Empty means the kind has no name; FieldValueText relies on this to print the number alone.
  return {};
}

std::string FukuroRole(int32_t folder) {
  switch (folder) {
    case FUKURO_PLAN: return "plans";
    case FUKURO_DETAILPLAN: return "detail plans";
    case FUKURO_MILESTONE: return "milestones";
    case FUKURO_SCHEDULE: return "all schedules";
    case FUKURO_PERIODSCHEDULE: return "period schedules";
    case FUKURO_DAYSCHEDULE: return "day schedules";
    case FUKURO_DAYREMARK: return "day remarks";
    case FUKURO_CALENDAREXTRA: return "calendar";
    case FUKURO_ANNIVERSARY: return "anniversaries";
    case FUKURO_ADDRESSBOOK: return "address book";
    case FUKURO_ADDRESS: return "addresses";
    case FUKURO_MEMO: return "memos";
    case FUKURO_ACTION: return "actions";
    case FUKURO_DOCUMENT: return "documents";
    case FUKURO_BOARD: return "board";
    case FUKURO_SEARCHWORK: return "search work";
    case FUKURO_SEARCHRESULT: return "search results";
    case FUKURO_CABINETLIST: return "cabinet list";
    case FUKURO_DEFAULTCABINET: return "default cabinet";
    case FUKURO_KEEPCABINET: return "keep cabinet";
    case FUKURO_PREFERENCE: return "preferences";
    case FUKURO_ALARM: return "alarms";
    case FUKURO_RECEIVE: return "received";
    // A folder without a fixed role gives an empty text, so the caller has to test for that before
    // printing it.
    default: return {};
  }
}
