/*
 * Moves one position forward through a text it views but does not own, so the caller must keep the
 * bytes alive. NextLine finds a line and leaves the position on the comma behind its kind; from
 * there ReadField takes one comma and one value per call, and the other line readers are built on
 * it. The end is fixed at construction, while a box header can change the quote rule for what
 * follows.
 */
#include "KcfScanner.h"

#include <cstring>

#include "KcfTables.h"
#include "KcfValues.h"

CKcfScanner::CKcfScanner(std::string_view text, bool doubleQuotes)
    : m_text(text), m_doubleQuotes(doubleQuotes) {
  const void* nul = std::memchr(text.data(), '\0', text.size());
  m_end = nul ? static_cast<size_t>(static_cast<const char*>(nul) - text.data()) : text.size();
  // The NUL itself counts as looked at: for two characters and a NUL, m_end is 2 and this is 3.
  m_searched = nul ? m_end + 1 : text.size();
}

CKcfScanner::CKcfScanner(std::string_view text, bool doubleQuotes, size_t end)
    : m_text(text), m_end(end), m_doubleQuotes(doubleQuotes) {}

CKcfScanner CKcfScanner::WithoutNul(std::string_view text, bool doubleQuotes) {
  return CKcfScanner(text, doubleQuotes, text.size());
}

bool CKcfScanner::AtLineEnd() const {
  return m_pos + 1 < m_end && m_text[m_pos] == '\r' && m_text[m_pos + 1] == '\n';
}

bool CKcfScanner::ConsumeLineEnd() {
  if (!AtLineEnd()) return false;
  m_pos += 2;
  return true;
}

bool CKcfScanner::ReadLineKind(char* kind) {
  if (AtEnd() || AtEndMark() || AtLineEnd()) return false;
  size_t p = m_pos;
  if (m_text[p] == ',') ++p;
  char k = 0;
  if (p + 2 < m_end && m_text[p] == '"' && m_text[p + 2] == '"') {
    k = m_text[p + 1];
    p += 3;
  } else if (p < m_end && m_text[p] != '"') {
    k = m_text[p];
    p += 1;
  } else {
    return false;
  }
  // Both outputs are set after this last test, so a refusal leaves them untouched. For "D","x" the
  // position becomes 3, the comma ReadField expects.
  if (p >= m_end || m_text[p] != ',') return false;
  *kind = k;
  m_pos = p;
  return true;
}

// Cannot loop forever: SkipLine runs when the position is not at a stop, so it moves by at least
// one byte.
CKcfScanner::Next CKcfScanner::NextLine(char* kind) {
  for (;;) {
    if (AtEnd()) return Next::kEnd;
    if (AtEndMark()) return Next::kEndMark;
    if (ConsumeLineEnd()) continue;
    if (ReadLineKind(kind)) return Next::kLine;
    SkipLine();
  }
}

bool CKcfScanner::ReadField(std::string& out) {
  out.clear();
  if (AtEnd() || AtEndMark() || AtLineEnd()) return false;
  if (m_text[m_pos] == ',') ++m_pos;
  auto endsField = [&](size_t p) {
    return p >= m_end || m_text[p] == ',' || m_text[p] == 0x1A ||
           (m_text[p] == '\r' && p + 1 < m_end && m_text[p + 1] == '\n');
  };
  if (m_pos < m_end && m_text[m_pos] == '"') {
    ++m_pos;
    while (m_pos < m_end) {
      char c = m_text[m_pos];
      if (c == '"') {
        // Tested before the doubled quote, so that "" followed by a comma is an empty value. With
        // doubling on, "a""b" yields a"b.
        if (m_pos + 1 >= m_end || endsField(m_pos + 1)) {
          ++m_pos;  // the closing quote; a quote at the very end closes too
          return true;
        }
        if (m_doubleQuotes && m_text[m_pos + 1] == '"') {
          out.push_back('"');
          m_pos += 2;
          continue;
        }
      }
      if (c == 0x1F)
        out.append("\r\n");
      else
        out.push_back(c);
      ++m_pos;
    }
    // The position is now at the end, so the next NextLine returns kEnd and the caller learns that
    // the end mark was missing.
    return true;  // the text ended inside the field
  }
  while (!endsField(m_pos)) {
    char c = m_text[m_pos++];
    if (c == 0x1F)
      out.append("\r\n");
    else
      out.push_back(c);
  }
  return true;
}

void CKcfScanner::SkipLine() {
  while (!AtEnd() && !AtEndMark() && !AtLineEnd()) ++m_pos;
}

void CKcfScanner::SkipRecord(size_t fields) {
  std::string value;
  // Field reading steps over a quoted CR LF, where SkipLine alone would stop and take the rest of
  // the value for a new line.
  for (size_t read = 0; read < fields && ReadField(value); ++read) {
  }
  SkipLine();
}

int CKcfScanner::ReadFieldCodes(std::vector<int>& columns) {
  columns.clear();
  // An unknown code still takes its place as -1, so later columns keep matching the record's
  // values.
  std::string field;
  while (ReadField(field)) columns.push_back(KcfFindField(field));
  ConsumeLineEnd();
  return KcfKindOfCodes(columns);
}

bool CKcfScanner::ReadBoxHeader(std::string* source, unsigned* count) {
  std::string fields[3];
  for (std::string& f : fields)
    if (!ReadField(f)) return false;
  // Applied after all three fields are read, so these were read under the old rule. An unlisted
  // source gives -1 and leaves the rule alone.
  int doubled = KcfSourceDoubleQuotes(fields[1]);
  if (doubled >= 0) m_doubleQuotes = doubled == 1;
  if (source) *source = fields[1];
  if (count) *count = KcfReadHexNumber(fields[2]);
  return true;
}
