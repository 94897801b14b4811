#include "PictureShrink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Rows converted to 32 bits at a time: a few hundred kilobytes for the
// widest pictures the decoders take.
constexpr int kStripRows = 32;

}  // namespace

QImage ShrinkToTrueColour(const QImage& picture, const QSize& size) {
  if (picture.isNull() || size.isEmpty() || size.width() > picture.width() || size.height() > picture.height())
    return {};
  const bool alpha = picture.hasAlphaChannel();
  const QImage::Format work = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  const int sw = picture.width(), sh = picture.height();
  const int tw = size.width(), th = size.height();
  QImage out(size, work);
  if (out.isNull()) return {};

  // Each source column falls into exactly one target column (and each row
  // into one target row), so every source pixel counts once and a plain
  // area is its own colour exactly.
  std::vector<int> columnOf(static_cast<size_t>(sw));
  std::vector<uint32_t> columnsIn(static_cast<size_t>(tw), 0);
  for (int x = 0; x < sw; ++x) {
    const int c = static_cast<int>(static_cast<int64_t>(x) * tw / sw);
    columnOf[static_cast<size_t>(x)] = c;
    ++columnsIn[static_cast<size_t>(c)];
  }
  // Sums of premultiplied channels (alpha, red, green, blue) per target
  // column; a 64-bit sum holds any number of rows.
  std::vector<uint64_t> sums(static_cast<size_t>(tw) * 4, 0);
  uint32_t rowsIn = 0;
  int targetRow = 0;

  const auto emit = [&](int row) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
    for (int c = 0; c < tw; ++c) {
      const uint64_t n = static_cast<uint64_t>(columnsIn[static_cast<size_t>(c)]) * rowsIn;
      const uint64_t* s = &sums[static_cast<size_t>(c) * 4];
      const auto avg = [n](uint64_t v) { return static_cast<int>((v + n / 2) / n); };
      line[c] = alpha ? qRgba(avg(s[1]), avg(s[2]), avg(s[3]), avg(s[0])) : qRgb(avg(s[1]), avg(s[2]), avg(s[3]));
    }
    std::fill(sums.begin(), sums.end(), 0);
    rowsIn = 0;
  };

  for (int top = 0; top < sh; top += kStripRows) {
    const int rows = std::min(kStripRows, sh - top);
    // The strip's rows in the stored depth, then in 32 bits: the palette or
    // grey ramp is applied here, a strip at a time.
    const QImage strip = picture.copy(0, top, sw, rows).convertToFormat(work);
    if (strip.isNull()) return {};
    for (int r = 0; r < rows; ++r) {
      const int y = top + r;
      const int row = static_cast<int>(static_cast<int64_t>(y) * th / sh);
      if (row != targetRow) {
        emit(targetRow);
        targetRow = row;
      }
      const auto* line = reinterpret_cast<const QRgb*>(strip.constScanLine(r));
      for (int x = 0; x < sw; ++x) {
        const QRgb p = line[x];
        uint64_t* s = &sums[static_cast<size_t>(columnOf[static_cast<size_t>(x)]) * 4];
        s[0] += static_cast<uint64_t>(qAlpha(p));
        s[1] += static_cast<uint64_t>(qRed(p));
        s[2] += static_cast<uint64_t>(qGreen(p));
        s[3] += static_cast<uint64_t>(qBlue(p));
      }
      ++rowsIn;
    }
  }
  emit(targetRow);
  return out;
}
