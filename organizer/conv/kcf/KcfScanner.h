#pragma once
// Reading the suite CSV text (see KcfLineWriter.h), the rules every reader
// of the form follows:
// - The line kind is one character, quoted or bare, followed by a comma.
//   "D" is a record, "I"/"i" a field-code line, "M" a box header; any other
//   line is skipped up to its CR LF.
// - A bare field runs up to the next comma, CR LF, 0x1A or the end. A quoted
//   field runs to the next quote followed by a comma, CR LF or 0x1A; any other
//   quote and a CR LF inside are data. While doubled quotes are on, two quotes
//   inside a quoted field stand for one. 0x1F reads as CR LF.
// - A box header's second field names the source; a listed source switches
//   doubled-quote reading on or off for the rest of the text. Its third field
//   is the record count; a header with fewer than three fields is invalid.
// - The text ends at the end mark 0x1A; a text that stops without it (at a
//   NUL or at the end of the bytes) is invalid.
// The scanner never reads past the bytes it was given; a NUL counts as the end.
//
// A record line is left by one step, whoever leaves it (SkipRecord): its
// layout's fields one by one, then what is left of the line. A pass that
// stopped inside a line (a value refused) leaves it by that step from the
// line's start, so that every pass meets the same next line.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CKcfScanner {
 public:
  // doubleQuotes: the reader's own rule (on for output forms 1, 3 and 4).
  // The text ends at its first NUL, which is looked for here.
  CKcfScanner(std::string_view text, bool doubleQuotes);
  // A text known to hold no NUL (its holder kept where the first one is):
  // nothing is looked for, so a reader that makes a scanner for each record
  // of a long text does not walk the rest of it each time.
  static CKcfScanner WithoutNul(std::string_view text, bool doubleQuotes);

  size_t GetPosition() const { return m_pos; }
  void SetPosition(size_t pos) { m_pos = pos < m_end ? pos : m_end; }
  bool GetDoubleQuotes() const { return m_doubleQuotes; }
  void SetDoubleQuotes(bool on) { m_doubleQuotes = on; }

  // At the end of the bytes or at a NUL, without the end mark.
  bool AtEnd() const { return m_pos >= m_end; }
  bool AtEndMark() const { return !AtEnd() && m_text[m_pos] == 0x1A; }
  bool AtLineEnd() const;
  // Consumes a CR LF at the position; false when there is none.
  bool ConsumeLineEnd();

  // The line kind; false (position unchanged) when there is none.
  bool ReadLineKind(char* kind);
  // Moves past line ends and lines without a kind to the next line that has
  // one: kLine with *kind read, kEndMark at the end mark, kEnd when the text
  // stops without it. Every pass over a text walks its lines by this step.
  enum class Next { kLine, kEndMark, kEnd };
  Next NextLine(char* kind);
  // The next field of the line into out; false when the line has no more.
  bool ReadField(std::string& out);
  // Skips to (not past) the line's CR LF, the end mark or the end.
  void SkipLine();
  // Leaves a record line from behind its kind: up to fields fields (a
  // quoted CR LF or 0x1A is data), then the rest of the line by SkipLine.
  void SkipRecord(size_t fields);

  // A field-code line behind its kind: the field numbers (-1 for a code not
  // in the table), consuming the line's CR LF. Returns the record kind.
  int ReadFieldCodes(std::vector<int>& columns);
  // A box header behind its kind. Returns false when it has fewer than three
  // fields; otherwise applies the source rule and stores the record count.
  // The rest of the line is left unread.
  bool ReadBoxHeader(std::string* source, unsigned* count);

  // The bytes looked at for the NUL that ends the text.
  size_t GetBytesSearched() const { return m_searched; }

 private:
  CKcfScanner(std::string_view text, bool doubleQuotes, size_t end);

  std::string_view m_text;
  size_t m_pos = 0;
  size_t m_end = 0;  // the first NUL or the size
  bool m_doubleQuotes;
  size_t m_searched = 0;
};
