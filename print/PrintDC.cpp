/*
 * Maps logical coordinates to device pixels and draws text, lines, outlines and pictures through
 * the caller's painter. ToDevice places things, while PixelsPerUnitX and PixelsPerUnitY scale pen
 * widths and turn measured pixels back into logical units, so the map mode must be set before
 * drawing or measuring. The font lives in the painter, but the text colour is held here and
 * reaches the painter only inside DrawText.
 */
#include "PrintDC.h"

#include "CodePage.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kHimetricPerInch = 2540.0;

}  // namespace

CPrintDC::CPrintDC(QPainter* painter)
    : m_painter(painter),
      m_dpiX(painter && painter->device() ? painter->device()->logicalDpiX() : 96),
      m_dpiY(painter && painter->device() ? painter->device()->logicalDpiY() : 96) {}

CPrintDC::MapMode CPrintDC::SetMapMode(MapMode mode) {
  const MapMode old = m_mode;
  m_mode = mode;
  return old;
}

// Rounds to the nearest pixel whatever the map mode: 21000 (210 mm) at 600 dpi is 4960.6, so 4961.
int CPrintDC::HimetricToDpX(int himetric) const {
  return static_cast<int>(std::lround(himetric * m_dpiX / kHimetricPerInch));
}

int CPrintDC::HimetricToDpY(int himetric) const {
  return static_cast<int>(std::lround(himetric * m_dpiY / kHimetricPerInch));
}

double CPrintDC::PixelsPerUnitX() const { return m_mode == kHiMetric ? m_dpiX / kHimetricPerInch : 1.0; }
double CPrintDC::PixelsPerUnitY() const { return m_mode == kHiMetric ? m_dpiY / kHimetricPerInch : 1.0; }

QPointF CPrintDC::ToDevice(int x, int y) const {
  // Negating y turns upward growth into the painter's downward one: at 254 dpi (1000, -2000)
  // becomes (100, 200).
  if (m_mode == kHiMetric) return QPointF(x * PixelsPerUnitX(), -y * PixelsPerUnitY());
  return QPointF(x, y);
}

QRectF CPrintDC::ToDevice(const CPrintRect& r) const {
  // Normalized, so a rectangle given with its edges swapped still has a positive width and height.
  return QRectF(ToDevice(r.left, r.top), ToDevice(r.right, r.bottom)).normalized();
}

QFont CPrintDC::CreatePointFont(int tenthsOfPoint, Face face) {
  QFont font;
  switch (face) {
    case Face::PGothic: font.setFamilies({"IPAPGothic", "IPAGothic"}); break;
    case Face::Gothic: font.setFamilies({"IPAGothic", "IPAPGothic"}); break;
    case Face::PMincho: font.setFamilies({"IPAPMincho", "IPAMincho"}); break;
  }
  // 105 gives 10.5 points; zero or less becomes 0.1, since Qt refuses a size that is not positive.
  font.setPointSizeF(std::max(1, tenthsOfPoint) / 10.0);
  return font;
}

QFont CPrintDC::SelectFont(const QFont& font) {
  const QFont old = m_painter->font();
  m_painter->setFont(font);
  return old;
}

QColor CPrintDC::SetTextColor(const QColor& colour) {
  const QColor old = m_textColour;
  m_textColour = colour;
  return old;
}

int CPrintDC::DrawText(const std::string& cp932, const CPrintRect& r, unsigned flags) {
  int align = 0;
  // kCenter wins over kRight, and below kVCenter over kBottom; the vertical flags count only
  // together with kSingleLine.
  align |= (flags & kCenter) ? Qt::AlignHCenter : (flags & kRight) ? Qt::AlignRight : Qt::AlignLeft;
  if (flags & kSingleLine) {
    align |= (flags & kVCenter) ? Qt::AlignVCenter : (flags & kBottom) ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    align |= Qt::AlignTop;
  }
  if (flags & kWordBreak) align |= Qt::TextWordWrap;
  if (flags & kNoClip) align |= Qt::TextDontClip;
  QString text = FromCp932(cp932);
  // Qt would start a new line at a line feed, so breaks become spaces here.
  if (flags & kSingleLine) text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  if (!(flags & kNoPrefix)) text.remove(QLatin1Char('&'));
  m_painter->save();
  m_painter->setPen(m_textColour);
  QRectF bounds;
  m_painter->drawText(ToDevice(r), align, text, &bounds);
  m_painter->restore();
  // The bounds are in device pixels: 60 of them at 600 dpi come back as 254 units of 0.01 mm.
  return static_cast<int>(std::lround(bounds.height() / PixelsPerUnitY()));
}

void CPrintDC::Line(int x1, int y1, int x2, int y2, const QColor& colour, int width) {
  m_painter->save();
  QPen pen(colour);
  // The default width 2 is 0.47 pixels at 600 dpi and is raised to 1. The horizontal scale serves
  // for lines of every direction.
  pen.setWidthF(std::max(1.0, width * PixelsPerUnitX()));
  m_painter->setPen(pen);
  m_painter->drawLine(ToDevice(x1, y1), ToDevice(x2, y2));
  m_painter->restore();
}

void CPrintDC::DrawPicture(const QImage& image, const CPrintRect& r) {
  m_painter->drawImage(ToDevice(r), image);
}

void CPrintDC::Rectangle(const CPrintRect& r, const QColor& colour, int width) {
  m_painter->save();
  QPen pen(colour);
  pen.setWidthF(std::max(1.0, width * PixelsPerUnitX()));
  m_painter->setPen(pen);
  // Without this a brush left set on the painter would fill the rectangle.
  m_painter->setBrush(Qt::NoBrush);
  m_painter->drawRect(ToDevice(r));
  m_painter->restore();
}

int CPrintDC::GetTextWidth(std::string_view cp932) const {
  // Given the device, the metrics follow its resolution and not the screen's, so widths match what
  // is drawn.
  const QFontMetricsF metrics(m_painter->font(), m_painter->device());
  return static_cast<int>(std::lround(metrics.horizontalAdvance(FromCp932(cp932)) / PixelsPerUnitX()));
}

int CPrintDC::GetTextHeight() const {
  const QFontMetricsF metrics(m_painter->font(), m_painter->device());
  return static_cast<int>(std::lround(metrics.height() / PixelsPerUnitY()));
}
