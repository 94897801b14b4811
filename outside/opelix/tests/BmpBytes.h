#pragma once
// Bitmap files written byte by byte for the tests: every depth, header and
// coding a bitmap may have, rows from the bottom or from the top, and runs
// coded the way writers code them.
#include <QByteArray>
#include <QList>
#include <QRgb>

#include <cstdint>
#include <functional>
#include <vector>

namespace opelixtest {

struct CBmpShape {
  int bits = 24;
  uint32_t compression = 0;  // 0 none, 1 runs of 8 bits, 2 runs of 4, 3 masks
  int headerSize = 40;       // 12, 40, 108 or 124
  bool topDown = false;
  QList<QRgb> colours;      // the colour table
  int coloursUsed = -1;     // as the header says; -1: the table's length
  uint32_t masks[4] = {};   // red, green, blue, alpha (the last only in 108 and 124)
};

namespace bmpdetail {

inline void Put(QByteArray& b, int at, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) b[at + i] = static_cast<char>(value >> (8 * i));
}

// Runs of one index coded as they come, other pixels as they are: each row
// then an end of line, the last an end of bitmap.
inline std::vector<uint8_t> Runs(const std::vector<uint8_t>& rows, int width, int height, bool four) {
  std::vector<uint8_t> out;
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = rows.data() + static_cast<size_t>(r) * width;
    int x = 0;
    while (x < width) {
      int same = 1;
      while (x + same < width && same < 255 && row[x + same] == row[x]) ++same;
      int differ = 0;  // pixels up to the next run of two
      while (x + differ < width && differ < 254 && (x + differ + 1 >= width || row[x + differ] != row[x + differ + 1]))
        ++differ;
      if (same >= 2 || differ < 3) {
        out.push_back(static_cast<uint8_t>(same));
        out.push_back(four ? static_cast<uint8_t>(row[x] << 4 | row[x]) : row[x]);
        x += same;
        continue;
      }
      out.push_back(0);
      out.push_back(static_cast<uint8_t>(differ));
      size_t bytes = 0;
      for (int i = 0; i < differ; i += four ? 2 : 1, ++bytes) {
        out.push_back(four ? static_cast<uint8_t>(row[x + i] << 4 | (i + 1 < differ ? row[x + i + 1] : 0)) : row[x + i]);
      }
      if (bytes & 1) out.push_back(0);
      x += differ;
    }
    out.push_back(0);
    out.push_back(r + 1 < height ? 0 : 1);
  }
  return out;
}

}  // namespace bmpdetail

// A bitmap of width x height whose pixel at (x, y) (from the top) is
// value(x, y): an index into the colour table up to 8 bits, else the
// stored pixel's bits as they are.
inline QByteArray BmpFile(int width, int height, const CBmpShape& shape,
                          const std::function<uint32_t(int, int)>& value) {
  const bool core = shape.headerSize == 12;
  const bool runs = shape.compression == 1 || shape.compression == 2;
  const int masks = shape.headerSize == 40 && shape.compression == 3 ? 12 : 0;  // after the header
  const int entry = core ? 3 : 4;
  const int offset = 14 + shape.headerSize + masks + entry * static_cast<int>(shape.colours.size());
  const int stride = (width * shape.bits + 31) / 32 * 4;
  // The rows in the order they are stored.
  std::vector<std::vector<uint8_t>> stored;
  std::vector<uint8_t> indices;
  for (int r = 0; r < height; ++r) {
    const int y = shape.topDown ? r : height - 1 - r;
    std::vector<uint8_t> row(static_cast<size_t>(stride), 0);
    for (int x = 0; x < width; ++x) {
      const uint32_t v = value(x, y);
      indices.push_back(static_cast<uint8_t>(v));
      switch (shape.bits) {
        case 1: row[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8)); break;
        case 4: row[x / 2] |= static_cast<uint8_t>((v & 15) << (x % 2 ? 0 : 4)); break;
        default:
          for (int i = 0; i < shape.bits / 8; ++i) row[static_cast<size_t>(x * shape.bits / 8 + i)] = static_cast<uint8_t>(v >> (8 * i));
      }
    }
    stored.push_back(std::move(row));
  }
  std::vector<uint8_t> pixels;
  if (runs) {
    pixels = bmpdetail::Runs(indices, width, height, shape.compression == 2);
  } else {
    for (const std::vector<uint8_t>& row : stored) pixels.insert(pixels.end(), row.begin(), row.end());
  }
  QByteArray b(offset, '\0');
  using bmpdetail::Put;
  b[0] = 'B';
  b[1] = 'M';
  Put(b, 2, static_cast<uint32_t>(offset + static_cast<int>(pixels.size())), 4);
  Put(b, 10, static_cast<uint32_t>(offset), 4);
  Put(b, 14, static_cast<uint32_t>(shape.headerSize), 4);
  if (core) {
    Put(b, 18, static_cast<uint32_t>(width), 2);
    Put(b, 20, static_cast<uint32_t>(height), 2);
    Put(b, 22, 1, 2);
    Put(b, 24, static_cast<uint32_t>(shape.bits), 2);
  } else {
    Put(b, 18, static_cast<uint32_t>(width), 4);
    Put(b, 22, static_cast<uint32_t>(shape.topDown ? -height : height), 4);
    Put(b, 26, 1, 2);
    Put(b, 28, static_cast<uint32_t>(shape.bits), 2);
    Put(b, 30, shape.compression, 4);
    Put(b, 34, static_cast<uint32_t>(pixels.size()), 4);
    Put(b, 46, static_cast<uint32_t>(shape.coloursUsed >= 0 ? shape.coloursUsed : shape.colours.size()), 4);
    if (shape.compression == 3 || shape.headerSize >= 108) {
      for (int i = 0; i < (shape.headerSize >= 108 ? 4 : 3); ++i) Put(b, 54 + 4 * i, shape.masks[i], 4);
    }
  }
  int at = 14 + shape.headerSize + masks;
  for (const QRgb c : shape.colours) {
    b[at] = static_cast<char>(qBlue(c));
    b[at + 1] = static_cast<char>(qGreen(c));
    b[at + 2] = static_cast<char>(qRed(c));
    at += entry;
  }
  b.append(reinterpret_cast<const char*>(pixels.data()), static_cast<qsizetype>(pixels.size()));
  return b;
}

}  // namespace opelixtest
