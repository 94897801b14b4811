#include "PictureRows.h"

#include <algorithm>

CPictureRows::CPictureRows(const QSize& from, const QSize& to, bool alpha)
    : m_alpha(alpha), m_whole(!to.isValid()), m_width(from.width()), m_height(from.height()) {
  if (from.isEmpty()) return;
  const QImage::Format format = alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  if (m_whole) {
    m_out = QImage(from, format);
    return;
  }
  if (to.isEmpty() || to.width() > from.width() || to.height() > from.height()) return;
  const int tw = to.width();
  m_row.resize(static_cast<size_t>(m_width));
  m_columnsIn.assign(static_cast<size_t>(tw), 0);
  for (int x = 0; x < m_width; ++x) ++m_columnsIn[static_cast<size_t>(static_cast<int64_t>(x) * tw / m_width)];
  m_sums.assign(static_cast<size_t>(tw) * 4, 0);
  m_out = QImage(to, format);
}

uint64_t CPictureRows::Held(const QSize& from, const QSize& to) {
  const auto area = [](const QSize& s) {
    return static_cast<uint64_t>(std::max(0, s.width())) * static_cast<uint64_t>(std::max(0, s.height()));
  };
  if (!to.isValid()) return area(from) * 4;
  const auto width = static_cast<uint64_t>(std::max(0, from.width()));
  const auto across = static_cast<uint64_t>(std::max(0, to.width()));
  // The row handed over; the sums and the column counts; the picture made.
  return width * sizeof(QRgb) + across * (4 * sizeof(uint64_t) + sizeof(uint32_t)) + area(to) * 4;
}

QRgb* CPictureRows::Row() {
  if (m_whole) return reinterpret_cast<QRgb*>(m_out.scanLine(m_y));
  return m_row.data();
}

void CPictureRows::Put() {
  if (m_y >= m_height) return;
  const int y = m_y++;
  if (m_whole) return;
  const int th = m_out.height();
  const int row = static_cast<int>(static_cast<int64_t>(y) * th / m_height);
  if (row != m_targetRow) {
    Emit();
    m_targetRow = row;
  }
  // The source columns of each target column lie side by side: summed
  // there, then added once.
  const QRgb* p = m_row.data();
  uint64_t* s = m_sums.data();
  for (const uint32_t columns : m_columnsIn) {
    uint64_t a = 0, r = 0, g = 0, b = 0;
    for (const QRgb* end = p + columns; p < end; ++p) {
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
  if (m_y == m_height) Emit();
}

void CPictureRows::Emit() {
  auto* line = reinterpret_cast<QRgb*>(m_out.scanLine(m_targetRow));
  const int tw = m_out.width();
  for (int c = 0; c < tw; ++c) {
    const uint64_t n = static_cast<uint64_t>(m_columnsIn[static_cast<size_t>(c)]) * m_rowsIn;
    const uint64_t* s = &m_sums[static_cast<size_t>(c) * 4];
    const auto avg = [n](uint64_t v) { return static_cast<int>((v + n / 2) / n); };
    line[c] = m_alpha ? qRgba(avg(s[1]), avg(s[2]), avg(s[3]), avg(s[0])) : qRgb(avg(s[1]), avg(s[2]), avg(s[3]));
  }
  std::fill(m_sums.begin(), m_sums.end(), 0);
  m_rowsIn = 0;
}

QImage CPictureRows::Take() {
  if (m_y < m_height) return {};
  return std::move(m_out);
}
