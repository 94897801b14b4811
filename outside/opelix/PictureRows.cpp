/*
 * Gathers a decoder's rows either straight into the final image or through one row buffer that a
 * CRowShrink averages. The decoder fills what Row returns and then calls Put, once for each row.
 * Take gives nothing until Put has counted the full height.
 */
#include "PictureRows.h"

#include "PictureShrink.h"

#include <algorithm>
#include <new>

CPictureRows::CPictureRows(const QSize& from, const QSize& to, bool alpha) : m_height(from.height()) {
  if (from.isEmpty()) return;
  if (!to.isValid()) {
    m_whole = QImage(from, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return;
  }
  m_shrink = std::make_unique<CRowShrink>(from, to, alpha);
  if (m_shrink->IsNull()) return;
  try {
    m_row.resize(static_cast<size_t>(from.width()));
  } catch (const std::bad_alloc&) {
    // Without a row buffer there is nowhere to fill: with the shrink dropped and m_whole still
    // null, Made answers false.
    m_shrink.reset();
  }
}

CPictureRows::~CPictureRows() = default;

uint64_t CPictureRows::Held(const QSize& from, const QSize& to) {
  const auto width = static_cast<uint64_t>(std::max(0, from.width()));
  if (!to.isValid()) return width * static_cast<uint64_t>(std::max(0, from.height())) * 4;
  // The row handed over, and what the shrink keeps.
  return width * sizeof(QRgb) + CRowShrink::Held(to);
}

bool CPictureRows::Made() const { return m_shrink ? !m_shrink->IsNull() && !m_row.empty() : !m_whole.isNull(); }

QRgb* CPictureRows::Row() {
  if (m_shrink) return m_row.data();
  return reinterpret_cast<QRgb*>(m_whole.scanLine(m_y));
}

void CPictureRows::Put() {
  // Calls past the last row change nothing.
  if (m_y >= m_height) return;
  ++m_y;
  if (m_shrink) m_shrink->Add(m_row.data());
}

QImage CPictureRows::Take() {
  if (m_y < m_height) return {};
  return m_shrink ? m_shrink->Take() : std::move(m_whole);
}
