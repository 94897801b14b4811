#pragma once
// Wrapping and cutting CP932 text to a width, measured on a CTextMeasure.
//
// Wrap rule (GetLineCnt, GetStrSingleLineData): walk the text character by
// character (a lead byte takes the next byte with it); CR LF ends a line and
// stays at its end; any other character (a lone CR or LF too) is measured
// with the line so far, and when the line would reach the width or more it
// starts the next line instead, except that a line always holds at least one
// whole character, so a width narrower than one character still ends.
#include <cstddef>
#include <string>
#include <vector>

class CTextMeasure;

namespace textfit {

// A text's lines at one width, wrapped once: a long memo printed over many
// pages is measured once, not again for every line it prints.
class CWrappedLines {
 public:
  void Wrap(const std::string& text, int width, const CTextMeasure& measure);
  bool IsWrapped(const std::string& text, int width) const {
    return m_wrapped && m_width == width && m_size == text.size();
  }
  int GetCount() const { return m_size == 0 ? 0 : static_cast<int>(m_starts.size()) + 1; }
  // Line `line` of the text it was wrapped from (empty beyond the last).
  std::string GetLine(const std::string& text, int line) const;

 private:
  std::vector<size_t> m_starts;  // the first byte of every line after the first
  size_t m_size = 0;
  int m_width = 0;
  bool m_wrapped = false;
};

int GetLineCnt(const std::string& text, int width, const CTextMeasure& measure);
std::string GetStrSingleLineData(const std::string& text, int line, int width, const CTextMeasure& measure);
// The longest beginning that fits: a beginning as wide as width exactly
// still fits (one unit more than the wrap rule allows, which callers expect).
std::string GetDispMoji(const std::string& text, int width, const CTextMeasure& measure);
// The text cut to its first 256 bytes without splitting a character; empty
// for null.
std::string GetOneLineString(const char* text);
// Every line break becomes one space: CR LF, and a lone CR or LF.
void CrLfToSpc(std::string& text);

}  // namespace textfit
