// Shift-JIS (CP932) byte rules and conversions through glibc iconv.
//
// Each thread keeps its own pair of converters (an iconv_t is not safe to share
// between threads), reset before every use. A byte or sequence that cannot be
// converted never stops a conversion: it becomes U+FFFD towards Unicode or '?'
// towards CP932, one replacement per bad byte or character, and ok says so.
#include "CodePage.h"

#include <QString>

#include <cerrno>
#include <iconv.h>

namespace {

class CConverter {
 public:
  CConverter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~CConverter() {
    if (m_cd != kInvalid) iconv_close(m_cd);
  }
  CConverter(const CConverter&) = delete;
  CConverter& operator=(const CConverter&) = delete;

  bool Valid() const { return m_cd != kInvalid; }

  // Converts in, writing replacement for each unconvertible unit. skipBad says
  // how many input bytes one bad unit spans, given the bytes from it onwards.
  template <typename SkipBad>
  std::string Convert(std::string_view in, std::string_view replacement, SkipBad skipBad, bool* ok) {
    std::string out;
    bool clean = true;
    if (!Valid()) {
      if (ok) *ok = in.empty();
      return out;
    }
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    out.reserve(in.size() * 2 + 8);
    char buffer[1024];
    size_t pos = 0;
    while (pos < in.size()) {
      char* src = const_cast<char*>(in.data() + pos);
      size_t srcLeft = in.size() - pos;
      char* dst = buffer;
      size_t dstLeft = sizeof buffer;
      size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
      int err = errno;
      out.append(buffer, static_cast<size_t>(dst - buffer));
      pos = in.size() - srcLeft;
      if (r != static_cast<size_t>(-1)) continue;
      if (err == E2BIG) continue;
      // EILSEQ (a byte or character without a mapping) or EINVAL (a sequence
      // cut off by the end of the text): replace it and go on after it.
      clean = false;
      out.append(replacement);
      pos += skipBad(in.substr(pos));
      iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state (none for these encodings, but harmless).
    char* dst = buffer;
    size_t dstLeft = sizeof buffer;
    iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buffer, static_cast<size_t>(dst - buffer));
    if (ok) *ok = clean;
    return out;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  iconv_t m_cd;
};

CConverter& ToUtf8Converter() {
  thread_local CConverter converter("UTF-8", "CP932");
  return converter;
}

CConverter& FromUtf8Converter() {
  thread_local CConverter converter("CP932", "UTF-8");
  return converter;
}

// Length of the UTF-8 sequence that starts at the front of text, as far as it is
// well formed; a stray byte counts as one.
size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t want = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF8 ? 4 : 1;
  size_t n = 1;
  while (n < want && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) ++n;
  return n;
}

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";  // U+FFFD

}  // namespace

bool IsDBCSLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

size_t Cp932CharLength(std::string_view text, size_t pos) {
  if (pos >= text.size()) return 0;
  if (IsDBCSLeadByte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size()) return 2;
  return 1;
}

size_t Cp932CutLength(std::string_view text, size_t maxBytes) {
  if (maxBytes >= text.size()) return text.size();
  size_t pos = 0;
  while (pos < text.size()) {
    size_t len = Cp932CharLength(text, pos);
    if (pos + len > maxBytes) break;
    pos += len;
  }
  return pos;
}

std::string Cp932Cut(std::string_view text, size_t maxBytes) {
  return std::string(text.substr(0, Cp932CutLength(text, maxBytes)));
}

bool Cp932IsCharBoundary(std::string_view text, size_t pos) {
  if (pos > text.size()) return false;
  size_t at = 0;
  while (at < pos) at += Cp932CharLength(text, at);
  return at == pos;
}

std::string Cp932ToUtf8(std::string_view cp932, bool* ok) {
  // A bad byte pair is replaced one byte at a time, so that a lead byte before
  // an ASCII byte does not swallow it.
  return ToUtf8Converter().Convert(cp932, kReplacementUtf8, [](std::string_view) { return size_t{1}; }, ok);
}

std::string Utf8ToCp932(std::string_view utf8, bool* ok) {
  return FromUtf8Converter().Convert(utf8, "?", Utf8SequenceLength, ok);
}

QString FromCp932(std::string_view cp932, bool* ok) {
  return QString::fromStdString(Cp932ToUtf8(cp932, ok));
}

std::string ToCp932(const QString& text, bool* ok) {
  // toUtf8 turns an unpaired surrogate into '?' without a word; that is a loss
  // the caller must hear about.
  bool paired = true;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      ++i;
    } else if (c.isSurrogate()) {
      paired = false;
    }
  }
  const QByteArray utf8 = text.toUtf8();
  std::string out = Utf8ToCp932(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())), ok);
  if (ok && !paired) *ok = false;
  return out;
}
