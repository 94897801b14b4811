/*
 * Builds a digest by trimming the front, cutting at the line feed and then limiting the length.
 */
#include "DigestText.h"

#include "CodePage.h"

namespace {

constexpr size_t kDigestMax = 128;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

}  // namespace

std::string MakeDigestText(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  std::string_view rest = text.substr(begin);
  std::string out = rest.empty() ? std::string(" ") : std::string(rest);
  // A CR before the feed stays: "AB\r\nCD" gives "AB\r\n".
  const size_t lf = out.find('\n');
  if (lf != std::string::npos) out.resize(lf);
  if (out.size() > kDigestMax) out.resize(Cp932CutLength(out, kDigestMax));
  out += '\n';
  return out;
}
