#include "ZipText.h"

#include "CodePage.h"

#include <cstdio>

namespace {

// Full-width katakana (CP932 trail byte after 0x83, or a whole 0x81xx sign for
// the marks) of the half-width katakana 0xA1 to 0xDF.
constexpr uint16_t kHalfKana[63] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392,                  // ｡ ｢ ｣ ､ ･ ｦ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387,  // ｧ ｨ ｩ ｪ ｫ ｬ ｭ ｮ
    0x8362, 0x815B,                                                  // ｯ ｰ
    0x8341, 0x8343, 0x8345, 0x8347, 0x8349,                          // ｱ ｲ ｳ ｴ ｵ
    0x834A, 0x834C, 0x834E, 0x8350, 0x8352,                          // ｶ ｷ ｸ ｹ ｺ
    0x8354, 0x8356, 0x8358, 0x835A, 0x835C,                          // ｻ ｼ ｽ ｾ ｿ
    0x835E, 0x8360, 0x8363, 0x8365, 0x8367,                          // ﾀ ﾁ ﾂ ﾃ ﾄ
    0x8369, 0x836A, 0x836B, 0x836C, 0x836D,                          // ﾅ ﾆ ﾇ ﾈ ﾉ
    0x836E, 0x8371, 0x8374, 0x8377, 0x837A,                          // ﾊ ﾋ ﾌ ﾍ ﾎ
    0x837D, 0x837E, 0x8380, 0x8381, 0x8382,                          // ﾏ ﾐ ﾑ ﾒ ﾓ
    0x8384, 0x8386, 0x8388,                                          // ﾔ ﾕ ﾖ
    0x8389, 0x838A, 0x838B, 0x838C, 0x838D,                          // ﾗ ﾘ ﾙ ﾚ ﾛ
    0x838F, 0x8393, 0x814A, 0x814B,                                  // ﾜ ﾝ ﾞ ﾟ
};

// Full-width forms of the ASCII signs that addresses use.
uint16_t WideSign(unsigned char c) {
  switch (c) {
    case '-': return 0x817C;  // －
    case '(': return 0x8169;
    case ')': return 0x816A;
    case '.': return 0x8144;
    case ',': return 0x8143;
    case '/': return 0x815E;
    case '&': return 0x8195;
    case '#': return 0x8194;
    case '~': return 0x8160;  // ～
    default: return 0;
  }
}

void PutWide(std::string& out, uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

bool IsBlankAt(std::string_view s, size_t i, size_t* len) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
    *len = 1;
    return true;
  }
  if (c == 0x81 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x40) {
    *len = 2;
    return true;
  }
  return false;
}

}  // namespace

std::string ParseZipDigits(std::string_view s) {
  std::string digits;
  size_t i = 0;
  bool seenAny = false;
  while (i < s.size()) {
    size_t blank = 0;
    if (IsBlankAt(s, i, &blank)) {
      i += blank;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    const auto t = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (c >= '0' && c <= '9') {
      digits.push_back(static_cast<char>(c));
      i += 1;
    } else if (c == 0x82 && t >= 0x4F && t <= 0x58) {
      digits.push_back(static_cast<char>('0' + (t - 0x4F)));
      i += 2;
    } else if (c == '-' && !digits.empty()) {
      i += 1;
    } else if (c == 0x81 && (t == 0x7C || t == 0x5D || t == 0x5B) && !digits.empty()) {
      i += 2;  // －, ‐ and ー typed between the digits
    } else if (c == 0x81 && t == 0xA7 && !seenAny) {
      i += 2;  // 〒
    } else {
      return {};
    }
    seenAny = true;
  }
  if (digits.size() != 3 && digits.size() != 5 && digits.size() != 7) {
    return {};
  }
  return digits;
}

std::string FormatZipCode(uint32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03u-%04u", code / 10000 % 1000, code % 10000);
  return buf;
}

std::string NormalizeAddress(std::string_view s) {
  std::string out;
  out.reserve(s.size() * 2);
  size_t i = 0;
  while (i < s.size()) {
    size_t blank = 0;
    if (IsBlankAt(s, i, &blank)) {
      i += blank;
      continue;
    }
    const auto c = static_cast<unsigned char>(s[i]);
    const size_t len = Cp932CharLength(s, i);
    if (len == 2) {
      out.append(s.substr(i, 2));
    } else if (c >= '0' && c <= '9') {
      PutWide(out, static_cast<uint16_t>(0x824F + (c - '0')));
    } else if (c >= 'A' && c <= 'Z') {
      PutWide(out, static_cast<uint16_t>(0x8260 + (c - 'A')));
    } else if (c >= 'a' && c <= 'z') {
      PutWide(out, static_cast<uint16_t>(0x8281 + (c - 'a')));
    } else if (const uint16_t w = WideSign(c)) {
      PutWide(out, w);
    } else if (c >= 0xA1 && c <= 0xDF) {
      uint16_t w = kHalfKana[c - 0xA1];
      const auto next = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
      const bool voiceable = (c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE);
      if (next == 0xDE && voiceable) {
        w += 1;  // ｶﾞ -> ガ
        i += 1;
      } else if (next == 0xDF && c >= 0xCA && c <= 0xCE) {
        w += 2;  // ﾊﾟ -> パ
        i += 1;
      } else if (next == 0xDE && c == 0xB3) {
        w = 0x8394;  // ｳﾞ -> ヴ
        i += 1;
      }
      PutWide(out, w);
    } else {
      out.push_back(static_cast<char>(c));
    }
    i += len;
  }
  return out;
}
