#pragma once
// GIF files written byte by byte for the tests, with an LZW coder of their
// own: its table grows to 4,096 strings and its codes widen as a decoder's
// do, so that the files exercise every part of a decoder, and codes can be
// written as they stand to make files no writer makes.
#include <QByteArray>
#include <QList>
#include <QRgb>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace opelixtest {

// Codes packed least significant bit first, each as wide as a decoder
// reading them has its codes at that point: the minimum code size plus
// one, widened once its table's next free code reaches the width's limit
// (up to 12 bits), back to the start at each clear code.
inline std::vector<uint8_t> PackCodes(const std::vector<int>& codes, int codeSize) {
  const int clear = 1 << codeSize;
  std::vector<uint8_t> packed;
  uint64_t acc = 0;
  int accBits = 0;
  int bits = codeSize + 1, next = clear + 2;
  bool first = true;
  for (const int code : codes) {
    acc |= static_cast<uint64_t>(code) << accBits;
    accBits += bits;
    while (accBits >= 8) {
      packed.push_back(static_cast<uint8_t>(acc & 0xFF));
      acc >>= 8;
      accBits -= 8;
    }
    if (code == clear) {
      bits = codeSize + 1;
      next = clear + 2;
      first = true;
      continue;
    }
    if (!first && next < 4096) {
      ++next;
      if (next >= (1 << bits) && bits < 12) ++bits;
    }
    first = false;
  }
  if (accBits > 0) packed.push_back(static_cast<uint8_t>(acc & 0xFF));
  return packed;
}

// The LZW codes of pixels (each below 1 << codeSize): a clear code first,
// the end code last. A full table is cleared when clearWhenFull, else kept
// as it is to the end (a decoder then adds nothing more).
inline std::vector<int> LzwCodes(const std::vector<uint8_t>& pixels, int codeSize, bool clearWhenFull = true) {
  const int clear = 1 << codeSize;
  std::vector<int> codes{clear};
  if (pixels.empty()) {
    codes.push_back(clear + 1);
    return codes;
  }
  // Each string's longer strings by their last pixel: a flat table, so that
  // pictures of tens of megapixels are coded in a moment.
  std::vector<int16_t> longer(static_cast<size_t>(4096) << 8, -1);
  int next = clear + 2;
  int prefix = pixels[0];
  for (size_t i = 1; i < pixels.size(); ++i) {
    const int k = pixels[i];
    int16_t& found = longer[static_cast<size_t>(prefix) << 8 | static_cast<size_t>(k)];
    if (found >= 0) {
      prefix = found;
      continue;
    }
    codes.push_back(prefix);
    if (next < 4096) {
      found = static_cast<int16_t>(next++);
    } else if (clearWhenFull) {
      codes.push_back(clear);
      std::fill(longer.begin(), longer.end(), static_cast<int16_t>(-1));
      next = clear + 2;
    }
    prefix = k;
  }
  codes.push_back(prefix);
  codes.push_back(clear + 1);
  return codes;
}

// How a GIF is laid out around its first image.
struct CGifShape {
  int screenWidth = -1, screenHeight = -1;  // -1: the image's own
  int left = 0, top = 0;
  bool interlaced = false;
  bool global = true;  // the colours in a global table
  bool local = false;  // the colours in the image's own table
  int background = 0;
  int transparent = -1;  // a graphic control naming it see-through
  int codeSize = 8;
  bool clearWhenFull = true;
};

// The rows of an interlaced image in the order they are stored.
inline std::vector<int> InterlacedRows(int height) {
  std::vector<int> rows;
  const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
  for (int p = 0; p < 4; ++p) {
    for (int y = start[p]; y < height; y += step[p]) rows.push_back(y);
  }
  return rows;
}

// A GIF of the image given as indices (width x height, row by row) into
// colours (2 to 256 of them; the tables are filled out with black to a
// power of two), its data the packed codes given, or when codes is empty
// the image's own.
inline QByteArray GifFile(const std::vector<uint8_t>& indices, int width, int height, const QList<QRgb>& colours,
                          const CGifShape& shape, const std::vector<uint8_t>& data = {}) {
  int tableBits = 1;
  while ((1 << tableBits) < colours.size()) ++tableBits;
  QByteArray out("GIF89a");
  const auto le16 = [&out](int v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
  };
  const auto table = [&] {
    for (int i = 0; i < (1 << tableBits); ++i) {
      const QRgb c = i < colours.size() ? colours[i] : 0;
      out.append(static_cast<char>(qRed(c)));
      out.append(static_cast<char>(qGreen(c)));
      out.append(static_cast<char>(qBlue(c)));
    }
  };
  le16(shape.screenWidth < 0 ? width : shape.screenWidth);
  le16(shape.screenHeight < 0 ? height : shape.screenHeight);
  out.append(static_cast<char>(shape.global ? 0xF0 | (tableBits - 1) : 0x70));
  out.append(static_cast<char>(shape.background));
  out.append('\0');
  if (shape.global) table();
  if (shape.transparent >= 0) {
    out.append("\x21\xF9\x04\x01\x00\x00", 6);
    out.append(static_cast<char>(shape.transparent));
    out.append('\0');
  }
  out.append(',');
  le16(shape.left);
  le16(shape.top);
  le16(width);
  le16(height);
  out.append(static_cast<char>((shape.local ? 0x80 | (tableBits - 1) : 0) | (shape.interlaced ? 0x40 : 0)));
  if (shape.local) table();
  out.append(static_cast<char>(shape.codeSize));
  std::vector<uint8_t> packed = data;
  if (packed.empty()) {
    std::vector<uint8_t> stored;
    const std::vector<int> rows = InterlacedRows(height);
    for (int k = 0; k < height; ++k) {
      const int y = shape.interlaced ? rows[static_cast<size_t>(k)] : k;
      stored.insert(stored.end(), indices.begin() + static_cast<std::ptrdiff_t>(y) * width,
                    indices.begin() + static_cast<std::ptrdiff_t>(y + 1) * width);
    }
    packed = PackCodes(LzwCodes(stored, shape.codeSize, shape.clearWhenFull), shape.codeSize);
  }
  for (size_t at = 0; at < packed.size(); at += 255) {
    const size_t length = std::min<size_t>(255, packed.size() - at);
    out.append(static_cast<char>(length));
    out.append(reinterpret_cast<const char*>(packed.data() + at), static_cast<qsizetype>(length));
  }
  out.append('\0');
  out.append(';');
  return out;
}

// The codes of a 1 x 1 image that stand for far more: a clear code, one
// pixel, then each new code at once (each string one pixel longer than the
// last) until the table is full, then its last, longest code again and
// again until about bytes of data are written.
inline std::vector<uint8_t> LzwBomb(size_t bytes) {
  std::vector<int> codes{256, 0};
  for (int code = 258; code < 4096; ++code) codes.push_back(code);
  const size_t grown = PackCodes(codes, 8).size();
  for (size_t more = bytes > grown ? (bytes - grown) * 8 / 12 : 0; more > 0; --more) codes.push_back(4095);
  codes.push_back(257);
  return PackCodes(codes, 8);
}

// The codes of an image made of long runs of one index each (the count of
// pixels of each, row after row), coded as an LZW coder codes a run: each
// string one pixel longer than the last until the table is full, then the
// longest again; a clear code before each run. Fast to make at any size.
inline std::vector<int> RunCodes(const std::vector<std::pair<int, uint64_t>>& runs) {
  std::vector<int> codes;
  for (const auto& [index, count] : runs) {
    codes.push_back(256);
    uint64_t left = count;
    int next = 258;  // the next string, next - 256 pixels long
    if (left > 0) {
      codes.push_back(index);
      --left;
    }
    while (left > 0) {
      // The string of this run's index that is left long, or the longest.
      const uint64_t longest = next < 4096 ? static_cast<uint64_t>(next - 256) : 4095 - 256;
      if (left >= longest) {
        codes.push_back(next < 4096 ? next++ : 4095);
        left -= longest;
      } else {
        codes.push_back(left == 1 ? index : static_cast<int>(256 + left));
        left = 0;
      }
    }
  }
  codes.push_back(257);
  return codes;
}

}  // namespace opelixtest
