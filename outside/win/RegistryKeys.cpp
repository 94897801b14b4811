// How the registry is spelt in its INI file.
//
// Layout. A key path "Software\Velto\KORVSTL" becomes the QSettings group
// "software/velto/korvstl": split at backslashes that are characters of their
// own (never the second byte of a two-byte character such as 表), empty parts
// dropped, ASCII letters folded to lower case so that names match without
// regard to case. A value lives in its key's group under its folded name with
// a leading '.', so that a value and a subkey of the same name never meet
// (QSettings would remove a subkey's values together with a value "a/x").
// Names keep their CP932 bytes one to one as Latin-1 characters; '%', '/'
// and a leading '.' are written %XX first, which keeps both rules above.
//
// Values are text with their type in front, so that the type survives the
// INI file: "sz:<text>" (the text in Unicode), "sz-hex:<bytes>" (a string
// whose bytes do not survive the trip through Unicode), "dword:<8 hex
// digits>", "hex:<bytes as 2 hex digits, comma separated>". An entry in
// another form reads as missing.
#include "RegistryKeys.h"

#include "CodePage.h"
#include "HexDigit.h"

#include <QByteArray>

namespace Registry::keys {
namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
  out += '%';
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

// One key or value name, folded and escaped; the result is plain bytes.
std::string FoldAndEscape(std::string_view name) {
  std::string out;
  size_t pos = 0;
  while (pos < name.size()) {
    const size_t len = Cp932CharLength(name, pos);
    const auto byte = static_cast<unsigned char>(name[pos]);
    if (len == 2) {
      out.append(name.substr(pos, 2));  // a trailing byte is never folded nor escaped
    } else if (byte >= 'A' && byte <= 'Z') {
      out += static_cast<char>(byte - 'A' + 'a');
    } else if (byte == '%' || byte == '/' || (byte == kValueMark && pos == 0)) {
      AppendEscaped(out, byte);
    } else {
      out += static_cast<char>(byte);
    }
    pos += len;
  }
  return out;
}

QString ToKey(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

std::string Unescape(const QString& key) {
  const QByteArray latin1 = key.toLatin1();
  std::string out;
  for (qsizetype i = 0; i < latin1.size(); ++i) {
    if (latin1[i] == '%' && i + 2 < latin1.size() && HexDigitValue(latin1[i + 1]) >= 0 &&
        HexDigitValue(latin1[i + 2]) >= 0) {
      out += static_cast<char>(HexDigitValue(latin1[i + 1]) * 16 + HexDigitValue(latin1[i + 2]));
      i += 2;
    } else {
      out += latin1[i];
    }
  }
  return out;
}

QString GroupOf(const std::string& keyPath) {
  std::string group;
  size_t start = 0;
  size_t pos = 0;
  auto flush = [&](size_t end) {
    if (end > start) {
      if (!group.empty()) group += '/';
      group += FoldAndEscape(std::string_view(keyPath).substr(start, end - start));
    }
  };
  while (pos < keyPath.size()) {
    const size_t len = Cp932CharLength(keyPath, pos);
    if (len == 1 && keyPath[pos] == '\\') {
      flush(pos);
      start = pos + 1;
    }
    pos += len;
  }
  flush(keyPath.size());
  return ToKey(group);
}

QString ValueKey(const std::string& keyPath, const std::string& name) {
  const QString group = GroupOf(keyPath);
  const QString leaf = QChar(kValueMark) + ToKey(FoldAndEscape(name));
  return group.isEmpty() ? leaf : group + QChar('/') + leaf;
}

std::string ToHex(const BYTE* data, size_t size, char separator) {
  std::string out;
  for (size_t i = 0; i < size; ++i) {
    if (i > 0 && separator) out += separator;
    out += kHexDigits[data[i] >> 4];
    out += kHexDigits[data[i] & 0x0F];
  }
  return out;
}

std::optional<std::vector<BYTE>> FromHex(std::string_view text, char separator) {
  std::vector<BYTE> out;
  size_t pos = 0;
  while (pos < text.size()) {
    if (!out.empty() && separator) {
      if (text[pos] != separator) return std::nullopt;
      ++pos;
    }
    if (pos + 2 > text.size()) return std::nullopt;
    const int hi = HexDigitValue(text[pos]), lo = HexDigitValue(text[pos + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<BYTE>(hi * 16 + lo));
    pos += 2;
  }
  return out;
}

}  // namespace Registry::keys
