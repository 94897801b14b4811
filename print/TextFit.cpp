/*
 * Wraps and cuts CP932 text by whole characters. One scan finds the byte offsets where lines
 * start; the wrapped-lines class keeps them for repeated lookups, while the line count and the
 * single-line function scan afresh at each call.
 */
#include "TextFit.h"

#include "CodePage.h"
#include "TextMeasure.h"

#include <string_view>
#include <vector>

namespace textfit {
namespace {

constexpr char kCr = '\r';
constexpr char kLf = '\n';
constexpr size_t kOneLineBytes = 256;

// The first byte of every line after the first, in order.
std::vector<size_t> LineBreaks(std::string_view text, int width, const CTextMeasure& measure) {
  std::vector<size_t> starts;
  size_t lineStart = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == kCr && pos + 1 < text.size() && text[pos + 1] == kLf) {
      pos += 2;
      lineStart = pos;
      // A text ending in CR LF gets an empty last line: a letter and CR LF make two lines.
      starts.push_back(pos);
      continue;
    }
    const size_t n = Cp932CharLength(text, pos);
    // With characters 10 wide and a width of 30, the third reaches the width and moves down. The
    // first test keeps one character on each line, without which the scan would never advance.
    if (pos > lineStart && measure.GetTextWidth(text.substr(lineStart, pos + n - lineStart)) >= width) {
      lineStart = pos;
      starts.push_back(pos);
      continue;  // measured again as the first of its line
    }
    pos += n;
  }
  return starts;
}

}  // namespace

void CWrappedLines::Wrap(const std::string& text, int width, const CTextMeasure& measure) {
  m_starts = LineBreaks(text, width, measure);
  m_size = text.size();
  m_width = width;
  m_wrapped = true;
}

std::string CWrappedLines::GetLine(const std::string& text, int line) const {
  if (m_size == 0 || line < 0 || static_cast<size_t>(line) > m_starts.size()) return {};
  const size_t from = line == 0 ? 0 : m_starts[line - 1];
  const size_t to = static_cast<size_t>(line) < m_starts.size() ? m_starts[line] : m_size;
  return text.substr(from, to - from);
}

int GetLineCnt(const std::string& text, int width, const CTextMeasure& measure) {
  if (text.empty()) return 0;
  return static_cast<int>(LineBreaks(text, width, measure).size()) + 1;
}

std::string GetStrSingleLineData(const std::string& text, int line, int width, const CTextMeasure& measure) {
  if (text.empty() || line < 0) return {};
  CWrappedLines lines;
  lines.Wrap(text, width, measure);
  return lines.GetLine(text, line);
}

// The whole beginning is measured each time, not a sum of character widths. A first character
// wider than width gives an empty text.
std::string GetDispMoji(const std::string& text, int width, const CTextMeasure& measure) {
  const std::string_view view(text);
  size_t pos = 0;
  while (pos < view.size()) {
    const size_t n = Cp932CharLength(view, pos);
    const int w = measure.GetTextWidth(view.substr(0, pos + n));
    if (w == width) return text.substr(0, pos + n);
    if (w > width) return text.substr(0, pos);
    pos += n;
  }
  return text;
}

std::string GetOneLineString(const char* text) {
  if (!text) return {};
  const std::string_view view(text);
  return std::string(view.substr(0, Cp932CutLength(view, kOneLineBytes)));
}

void CrLfToSpc(std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // The pair is tested first so that it makes one space; LF CR makes two.
    if (text[i] == kCr && i + 1 < text.size() && text[i + 1] == kLf) {
      out.push_back(' ');
      ++i;
    } else if (text[i] == kCr || text[i] == kLf) {
      out.push_back(' ');
    } else {
      out.push_back(text[i]);
    }
  }
  text.swap(out);
}

}  // namespace textfit
