/*
 * Averages a picture down to a smaller one with running sums per target column. Add sums a source
 * row into the target row it falls in; when that differs from the one being summed, Emit first
 * writes out the averages and clears the sums. Take writes the last target row and hands the
 * result over. ShrinkToTrueColour drives these steps for a picture already decoded.
 */
#include "PictureShrink.h"

#include <algorithm>
#include <new>

namespace {

// Rows converted to 32 bits at a time: a few hundred kilobytes for the
// widest pictures the decoders take.
constexpr int kStripRows = 32;

}  // namespace

CRowShrink::CRowShrink(const QSize& source, const QSize& target, bool alpha)
    : m_source(source), m_target(target), m_alpha(alpha) {
  if (source.isEmpty() || target.isEmpty() || target.width() > source.width() || target.height() > source.height())
    return;
  const int sw = source.width(), tw = target.width();
  try {
    m_columnsIn.assign(static_cast<size_t>(tw), 0);
    m_sums.assign(static_cast<size_t>(tw) * 4, 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  // Shares the columns out by whole-number division: 5 into 2 gives targets 0, 0, 0, 1, 1, so runs
  // of 3 and 2. As the target is no wider than the source, no run is empty.
  for (int x = 0; x < sw; ++x) ++m_columnsIn[static_cast<size_t>(static_cast<int64_t>(x) * tw / sw)];
  // Made last, since IsNull looks only at this image: an earlier return leaves the shrink null.
  m_out = QImage(target, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

uint64_t CRowShrink::Held(const QSize& target) {
  const auto tw = static_cast<uint64_t>(target.width()), th = static_cast<uint64_t>(target.height());
  return tw * sizeof(uint32_t) + tw * 4 * sizeof(uint64_t) + tw * th * 4;
}

void CRowShrink::Add(const QRgb* line) {
  if (IsNull() || m_row >= m_source.height()) return;
  const int row = static_cast<int>(static_cast<int64_t>(m_row) * m_target.height() / m_source.height());
  // The target is no taller than the source, so this number grows by at most one a row and no
  // target row is skipped.
  if (row != m_targetRow) {
    Emit();
    m_targetRow = row;
  }
  // A target column's source pixels lie side by side: each run is summed
  // in registers, then added once.
  const QRgb* p = line;
  uint64_t* s = m_sums.data();
  for (const uint32_t run : m_columnsIn) {
    uint64_t a = 0, r = 0, g = 0, b = 0;
    for (const QRgb* end = p + run; p != end; ++p) {
      a += qAlpha(*p);
      r += qRed(*p);
      g += qGreen(*p);
      b += qBlue(*p);
    }
    s[0] += a;
    s[1] += r;
    s[2] += g;
    s[3] += b;
    s += 4;
  }
  ++m_rowsIn;
  ++m_row;
}

void CRowShrink::Emit() {
  auto* line = reinterpret_cast<QRgb*>(m_out.scanLine(m_targetRow));
  for (int c = 0; c < m_target.width(); ++c) {
    const uint64_t n = static_cast<uint64_t>(m_columnsIn[static_cast<size_t>(c)]) * m_rowsIn;
    const uint64_t* s = &m_sums[static_cast<size_t>(c) * 4];
    // Adding half of n rounds to nearest: a sum of 7 over 2 pixels gives 4.
    const auto avg = [n](uint64_t v) { return static_cast<int>((v + n / 2) / n); };
    line[c] = m_alpha ? qRgba(avg(s[1]), avg(s[2]), avg(s[3]), avg(s[0])) : qRgb(avg(s[1]), avg(s[2]), avg(s[3]));
  }
  std::fill(m_sums.begin(), m_sums.end(), 0);
  m_rowsIn = 0;
}

QImage CRowShrink::Take() {
  if (IsNull() || m_row != m_source.height()) return {};
  // No further row comes to push out the last target row.
  Emit();
  return std::move(m_out);
}

QImage ShrinkToTrueColour(const QImage& picture, const QSize& size) {
  if (picture.isNull()) return {};
  const bool alpha = picture.hasAlphaChannel();
  CRowShrink shrink(picture.size(), size, alpha);
  if (shrink.IsNull()) return {};
  const QImage::Format work = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  for (int top = 0; top < picture.height(); top += kStripRows) {
    const int rows = std::min(kStripRows, picture.height() - top);
    // The strip's rows in the stored depth, then in 32 bits: the palette or
    // grey ramp is applied here, a strip at a time.
    const QImage strip = picture.copy(0, top, picture.width(), rows).convertToFormat(work);
    if (strip.isNull()) return {};
    for (int r = 0; r < rows; ++r) shrink.Add(reinterpret_cast<const QRgb*>(strip.constScanLine(r)));
  }
  return shrink.Take();
}

uint64_t ShrinkToTrueColourHeld(const QSize& from, const QSize& size) {
  // For a picture 1000 pixels wide the strip counts 1000 x 32 x 4 = 128,000 bytes.
  return static_cast<uint64_t>(std::max(0, from.width())) * kStripRows * 4 + CRowShrink::Held(size);
}
