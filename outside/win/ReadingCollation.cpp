#include "ReadingCollation.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace {

constexpr int kHiraganaBase = 0x829F;  // ぁ: index 0 of the kana run

// The plain large kana of each position of the run ぁ..ん (ァ..ン likewise).
constexpr std::array<uint8_t, 83> MakeKanaFold() {
  std::array<uint8_t, 83> t{};
  for (int i = 0; i < 83; ++i) t[i] = static_cast<uint8_t>(i);
  for (int i : {0, 2, 4, 6, 8}) t[i] = static_cast<uint8_t>(i + 1);  // ぁぃぅぇぉ
  for (int i = 11; i <= 33; i += 2) t[i] = static_cast<uint8_t>(i - 1);  // が..ぢ
  t[34] = 35;  // っ
  t[36] = 35;  // づ
  t[38] = 37;  // で
  t[40] = 39;  // ど
  for (int base : {46, 49, 52, 55, 58}) {  // は行: voiced and semi-voiced
    t[base + 1] = static_cast<uint8_t>(base);
    t[base + 2] = static_cast<uint8_t>(base);
  }
  t[66] = 67;  // ゃ
  t[68] = 69;  // ゅ
  t[70] = 71;  // ょ
  t[77] = 78;  // ゎ
  return t;
}
constexpr std::array<uint8_t, 83> kKanaFold = MakeKanaFold();

constexpr int Kana(int index) { return kHiraganaBase + kKanaFold[index]; }

constexpr std::array<uint16_t, 96> MakeAscii() {
  std::array<uint16_t, 96> t{};
  constexpr uint16_t signs[] = {
      0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x814C,  //  !"#$%&'
      0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,  // ()*+,-./
  };
  for (int i = 0; i < 16; ++i) t[i] = signs[i];
  for (int i = 0; i < 10; ++i) t[0x10 + i] = static_cast<uint16_t>(0x824F + i);  // 0-9
  constexpr uint16_t mid[] = {0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148, 0x8197};  // :;<=>?@
  for (int i = 0; i < 7; ++i) t[0x1A + i] = mid[i];
  for (int i = 0; i < 26; ++i) {
    t[0x21 + i] = static_cast<uint16_t>(0x8260 + i);  // A-Z
    t[0x41 + i] = static_cast<uint16_t>(0x8260 + i);  // a-z, as capitals
  }
  constexpr uint16_t brackets[] = {0x816D, 0x818F, 0x816E, 0x814F, 0x8151, 0x814D};  // [\]^_`
  for (int i = 0; i < 6; ++i) t[0x3B + i] = brackets[i];
  constexpr uint16_t tail[] = {0x816F, 0x8162, 0x8170, 0x8160, 0x81A1};  // {|}~ DEL
  for (int i = 0; i < 5; ++i) t[0x5B + i] = tail[i];
  return t;
}
constexpr std::array<uint16_t, 96> kAscii = MakeAscii();

// Half-width 0xA0..0xDF; kana as indexes into the kana run (+0x1000 marks a
// plain code instead).
constexpr std::array<uint16_t, 64> MakeHalfWidth() {
  std::array<uint16_t, 64> t{};
  constexpr uint16_t signs[] = {0x8140, 0x8142, 0x8175, 0x8176, 0x8141, 0x8145};  // ｡｢｣､･
  for (int i = 0; i < 6; ++i) t[i] = signs[i];
  constexpr uint8_t kana[] = {
      81,                                          // ｦ
      1, 3, 5, 7, 9, 67, 69, 71, 35,               // ｧｨｩｪｫｬｭｮｯ
      0,                                           // ｰ (set below)
      1, 3, 5, 7, 9, 10, 12, 14, 16, 18,           // ｱ..ｺ
      20, 22, 24, 26, 28, 30, 32, 35, 37, 39,      // ｻ..ﾄ
      41, 42, 43, 44, 45, 46, 49, 52, 55, 58,      // ﾅ..ﾎ
      61, 62, 63, 64, 65, 67, 69, 71,              // ﾏ..ﾖ
      72, 73, 74, 75, 76, 78, 82,                  // ﾗ..ﾝ
  };
  for (size_t i = 0; i < std::size(kana); ++i) t[6 + i] = static_cast<uint16_t>(Kana(kana[i]));
  t[0x10] = 0x815B;  // ｰ
  t[0x3E] = 0x814A;  // ﾞ
  t[0x3F] = 0x814B;  // ﾟ
  return t;
}
constexpr std::array<uint16_t, 64> kHalfWidth = MakeHalfWidth();

constexpr bool IsLead(unsigned c) { return (c >= 0x80 && c <= 0x9F) || c >= 0xE0; }

}  // namespace

int NextReadingCode(const char** p) {
  const auto* s = reinterpret_cast<const unsigned char*>(*p);
  const unsigned c = s[0];
  if (c == 0) {
    return 0;
  }
  if (IsLead(c)) {
    const unsigned t = s[1];
    if (t == 0) {
      *p += 1;  // a lone lead byte at the end is the end
      return 0;
    }
    *p += 2;
    if (c == 0x82 && t >= 0x81 && t <= 0x9A) return static_cast<int>(0x8200 + t - 0x21);
    if (c == 0x82 && t >= 0x9F && t <= 0xF1) return Kana(static_cast<int>(t - 0x9F));
    if (c == 0x83 && t >= 0x40 && t <= 0x93 && t != 0x7F) {
      return Kana(static_cast<int>(t - 0x40 - (t > 0x7F ? 1 : 0)));
    }
    if (c == 0x83 && t >= 0xBF && t <= 0xD6) return static_cast<int>(0x8300 + t - 0x20);
    if (c == 0x84 && t >= 0x70 && t <= 0x91 && t != 0x7F) {
      return static_cast<int>(0x8400 + (t > 0x7F ? t - 1 : t) - 0x30);
    }
    return static_cast<int>(c * 256 + t);
  }
  *p += 1;
  if (((c >= 0xB6 && c <= 0xC4) || (c >= 0xCA && c <= 0xCE)) && (s[1] == 0xDE || s[1] == 0xDF)) {
    *p += 1;  // ｶﾞ folds like ｶ, and like が
  }
  if (c < 0x20) return static_cast<int>(0x1000 + c);
  if (c < 0x80) return kAscii[c - 0x20];
  return kHalfWidth[c - 0xA0];  // 0xA0..0xDF: the other bytes are lead bytes
}

int CompareReading(const char* a, const char* b) {
  for (;;) {
    const int ca = NextReadingCode(&a);
    const int cb = NextReadingCode(&b);
    if (ca != cb) {
      return ca - cb;
    }
    if (ca == 0) {
      return 0;
    }
  }
}
