/*
 * Turns bytes into printable characters in groups of three, and back. CharOf alone defines the
 * alphabet: the encoder calls it directly, and the decoder looks characters up in a table built
 * from it, so the two directions cannot drift apart. The encoder appends to its output, while the
 * decoder clears it first.
 */
#include "Kcf3To4.h"

#include <algorithm>
#include <array>

namespace {

// Each range has its own offset into ASCII: 6 + 0x3B is "A", 32 + 0x16 is "6", 38 + 0x3B is "a".
// The value must be below 64.
char CharOf(unsigned value) {
  if (value <= 5) return static_cast<char>(0x30 + value);
  if (value <= 31) return static_cast<char>(0x3B + value);
  if (value <= 37) return static_cast<char>(0x16 + value);
  return static_cast<char>(0x3B + value);
}

const std::array<signed char, 256>& ValueTable() {
  static const std::array<signed char, 256> table = [] {
    std::array<signed char, 256> t{};
    // -1 marks characters outside the alphabet; real values stop at 63 and fit a signed char.
    t.fill(-1);
    for (unsigned v = 0; v < 64; ++v) t[static_cast<unsigned char>(CharOf(v))] = static_cast<signed char>(v);
    return t;
  }();
  return table;
}

}  // namespace

size_t Encoded3To4Length(size_t n) {
  // Five bytes need 4 + 3 = 7 characters.
  static const size_t tail[3] = {0, 2, 3};
  return n / 3 * 4 + tail[n % 3];
}

void Encode3To4(std::string_view bytes, std::string& out) {
  out.reserve(out.size() + Encoded3To4Length(bytes.size()));
  size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    unsigned b0 = static_cast<unsigned char>(bytes[i]);
    unsigned b1 = static_cast<unsigned char>(bytes[i + 1]);
    unsigned b2 = static_cast<unsigned char>(bytes[i + 2]);
    out.push_back(CharOf(b0 & 0x3F));
    out.push_back(CharOf(b1 & 0x3F));
    out.push_back(CharOf(b2 & 0x3F));
    // For "abc" each top pair is 01, so the value is 16 + 4 + 1 = 21, which is "P".
    out.push_back(CharOf(((b0 >> 6) << 4) | ((b1 >> 6) << 2) | (b2 >> 6)));
  }
  size_t rest = bytes.size() - i;
  if (rest == 2) {
    unsigned b0 = static_cast<unsigned char>(bytes[i]);
    unsigned b1 = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(CharOf(b0 & 0x3F));
    out.push_back(CharOf(b1 & 0x3F));
    out.push_back(CharOf(((b0 >> 6) << 4) | ((b1 >> 6) << 2)));
  } else if (rest == 1) {
    unsigned b0 = static_cast<unsigned char>(bytes[i]);
    out.push_back(CharOf(b0 & 0x3F));
    out.push_back(CharOf((b0 >> 6) << 4));
  }
}

std::string Encode3To4(std::string_view bytes) {
  std::string out;
  Encode3To4(bytes, out);
  return out;
}

bool Decode3To4(std::string_view text, std::string& out) {
  out.clear();
  if (text.size() % 4 == 1) return false;
  const auto& table = ValueTable();
  out.reserve(text.size() / 4 * 3 + 2);
  unsigned v[4];
  size_t i = 0;
  while (i < text.size()) {
    size_t n = std::min<size_t>(4, text.size() - i);
    for (size_t k = 0; k < n; ++k) {
      int value = table[static_cast<unsigned char>(text[i + k])];
      if (value < 0) return false;
      v[k] = static_cast<unsigned>(value);
    }
    // The top bits sit in the last character of the group, whatever its size. The length check
    // above rules out a group of one, so this is never v[0] itself.
    unsigned top = v[n - 1];
    // The top-bits character of a short group holds b0 in bits 5-4, b1 in 3-2.
    out.push_back(static_cast<char>(v[0] | (((top >> 4) & 3) << 6)));
    if (n >= 3) out.push_back(static_cast<char>(v[1] | (((top >> 2) & 3) << 6)));
    if (n == 4) out.push_back(static_cast<char>(v[2] | ((top & 3) << 6)));
    i += n;
  }
  return true;
}
