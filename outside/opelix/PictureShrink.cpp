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
    m_columnOf.resize(static_cast<size_t>(sw));
    m_columnsIn.assign(static_cast<size_t>(tw), 0);
    m_sums.assign(static_cast<size_t>(tw) * 4, 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  for (int x = 0; x < sw; ++x) {
    const int c = static_cast<int>(static_cast<int64_t>(x) * tw / sw);
    m_columnOf[static_cast<size_t>(x)] = c;
    ++m_columnsIn[static_cast<size_t>(c)];
  }
  m_out = QImage(target, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
}

uint64_t CRowShrink::Held(const QSize& source, const QSize& target) {
  const auto tw = static_cast<uint64_t>(target.width()), th = static_cast<uint64_t>(target.height());
  return static_cast<uint64_t>(source.width()) * sizeof(int) + tw * sizeof(uint32_t) + tw * 4 * sizeof(uint64_t) +
         tw * th * 4;
}

void CRowShrink::Add(const QRgb* line) {
  if (IsNull() || m_row >= m_source.height()) return;
  const int row = static_cast<int>(static_cast<int64_t>(m_row) * m_target.height() / m_source.height());
  if (row != m_targetRow) {
    Emit();
    m_targetRow = row;
  }
  const int sw = m_source.width();
  for (int x = 0; x < sw; ++x) {
    const QRgb p = line[x];
    uint64_t* s = &m_sums[static_cast<size_t>(m_columnOf[static_cast<size_t>(x)]) * 4];
    s[0] += static_cast<uint64_t>(qAlpha(p));
    s[1] += static_cast<uint64_t>(qRed(p));
    s[2] += static_cast<uint64_t>(qGreen(p));
    s[3] += static_cast<uint64_t>(qBlue(p));
  }
  ++m_rowsIn;
  ++m_row;
}

void CRowShrink::Emit() {
  auto* line = reinterpret_cast<QRgb*>(m_out.scanLine(m_targetRow));
  for (int c = 0; c < m_target.width(); ++c) {
    const uint64_t n = static_cast<uint64_t>(m_columnsIn[static_cast<size_t>(c)]) * m_rowsIn;
    const uint64_t* s = &m_sums[static_cast<size_t>(c) * 4];
    const auto avg = [n](uint64_t v) { return static_cast<int>((v + n / 2) / n); };
    line[c] = m_alpha ? qRgba(avg(s[1]), avg(s[2]), avg(s[3]), avg(s[0])) : qRgb(avg(s[1]), avg(s[2]), avg(s[3]));
  }
  std::fill(m_sums.begin(), m_sums.end(), 0);
  m_rowsIn = 0;
}

QImage CRowShrink::Take() {
  if (IsNull() || m_row != m_source.height()) return {};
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
