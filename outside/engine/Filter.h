#pragma once
// Filter strings of the record engine (TipSearch): a search expression over
// one record, parsed once into a tree and then evaluated on each record the
// read passes. Filter text never becomes SQL; its values are only compared
// with the record's bytes.
//
// Grammar (blanks are spaces; "_*" any number of them, "_+" at least one):
//   filter    := expr
//   expr      := primary (join primary)*
//   primary   := "(" expr ")" | term
//   term      := "(" CODE _+ OPERATOR _* "(" cond (join cond)* ")" ")"
//   cond      := "(" CMP _* '"' VALUE '"' ")"
//   join      := _* ("&&" | "||") _*
//   CODE      := four characters A-Z 0-9 (a field code, or IDID: the record id)
//   OPERATOR  := ACSPeriodBegin | ACSPeriodEnd | ACSCtime | ACSYString
//              | ACSStringBinary | ACSYStringBinary | ACSBit
//   CMP       := ">=" | "<=" | ">" | "==" | "?="
//   VALUE     := Shift-JIS text without NUL, whole characters only, in which
//                the characters '"' and '\' are written '\"' and '\\'; 8 or
//                14 digits for the date operators, "0" or "1" for ACSBit.
//                Escapes are read at character boundaries: the second byte
//                0x5C of a two-byte character (表, ソ) is never one, and a
//                '\' before any other character is malformed.
// Joins evaluate left to right with no precedence ("a || b && c" is
// "(a || b) && c"); parentheses group. Nesting deeper than kMaxDepth, an empty
// text, a NUL byte and anything else outside the grammar are malformed.
//
// Evaluation. A record without the field does not match a term on it; an
// empty value fails every comparison, "?=" included. What a term compares:
//   ACSPeriodBegin / ACSPeriodEnd: the start / end text of a period value
//     (DateKey.h), normalised to 14 digits (a date-only start as 000000, a
//     date-only end as 235959); a value that is no date fails. A period
//     without an end ends on its start: ACSPeriodEnd then compares the start
//     as an end (a date-only start ends at its day's last second).
//   ACSCtime: the text of a date-time field, normalised as a start.
//   ACSStringBinary, ACSBit: the text of the field (its bytes up to the first
//     NUL).
//   ACSYString, ACSYStringBinary: the reading of a name field "name\0reading\0"
//     (the bytes between its first and second NUL). ACSYString orders readings
//     as the address book does (ReadingCollation.h: kana forms, width and case
//     fold together); ACSYStringBinary and "?=" look at the bytes.
// Date comparisons: a 14-digit condition value is one second; an 8-digit one
// stands for its whole day, so ">=" compares with the day's first second
// (000000), "<=" and ">" with its last (235959), and "==" holds for any second
// of the day. Text compares byte by byte as unsigned bytes; "?=" holds
// when the value occurs in the text starting and ending on character
// boundaries (a two-byte character is never matched by half); with a date
// operator it looks in the stored date text as it stands. IDID compares
// as a number when both sides are decimal digits.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filter_detail {
struct Node;
}

class CFilter {
 public:
  // Deepest nesting of parentheses the parser accepts.
  static constexpr int kMaxDepth = 64;

  // nullptr and *status = ENGERR_BADFILTER (EngineStatus.h) on malformed text;
  // otherwise *status = ENG_OK. status may be null.
  static std::unique_ptr<CFilter> Parse(std::string_view text, int32_t* status);

  // lookup(code) gives the record's stored value bytes for a field code (as
  // stored, NUL bytes included), or std::nullopt when the record has no such
  // field. For "IDID" it gives the record id as decimal text.
  using FieldLookup = std::function<std::optional<std::string_view>(std::string_view code)>;
  bool Matches(const FieldLookup& lookup) const;

  // Conservative bounds on the normalised 14-digit start and end of the TIME
  // period that every matching record satisfies (beginMin <= start <=
  // beginMax, endMin <= end <= endMax; bounds are inclusive). A field is empty
  // when the filter gives no such bound; a "||" join keeps a bound only when
  // both sides give one. Only conditions that a record fails when that side of
  // its TIME cannot be normalised give a bound, so an index may leave such a
  // record out of any range bounded on that side.
  struct PeriodBounds {
    std::optional<std::string> beginMin, beginMax, endMin, endMax;
  };
  PeriodBounds TimeBounds() const;
  // True when the filter is nothing but bounds on the TIME start (">=",
  // "<=" and "==" of ACSPeriodBegin joined by "&&"): a record matches
  // exactly when its normalised start lies within TimeBounds().
  bool OnlyBoundsTheStart() const;

  // False when a record whose stored form is body cannot match: the filter
  // asks that some field hold one of a few words ("?="), and body holds
  // none of their bytes anywhere. True says nothing; the record is then
  // looked into. (A "?=" only matches bytes the record holds as they stand.)
  bool MayMatchBytes(std::string_view body) const;

  ~CFilter();
  CFilter(const CFilter&) = delete;
  CFilter& operator=(const CFilter&) = delete;

 private:
  explicit CFilter(std::unique_ptr<filter_detail::Node> root);
  std::unique_ptr<filter_detail::Node> m_root;
  // Words of which every matching record holds one; none when the filter
  // asks no such thing.
  std::optional<std::vector<std::string>> m_words;
};
