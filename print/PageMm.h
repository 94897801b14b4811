#pragma once
// The design page of one printed page in millimetres: a layout names its
// boxes in design millimetres from the design rectangle's edges, and this
// maps them onto the paper (0.01 mm, y negative downward, scaled for the
// paper), makes its fonts at the scaled size and draws its ruled lines.
#include "PageGeometry.h"
#include "PrintDC.h"
#include "TextFit.h"
#include "WinTypes.h"

#include <QColor>
#include <QFont>
#include <QPainter>

#include <cmath>
#include <string>

struct CPageMm {
  CPrintDC* dc = nullptr;
  CPrintRect design;
  int paper = 0;
  float scale = 1.0f;

  double L() const { return design.left; }
  double T() const { return design.top; }
  double R() const { return design.right; }
  double B() const { return design.bottom; }

  // A rectangle of design millimetres as the paper takes it.
  CPrintRect Mm(double l, double t, double r, double b) const {
    const CPrintRect raw{static_cast<int>(std::lround(100 * l)), -static_cast<int>(std::lround(100 * t)),
                         static_cast<int>(std::lround(100 * r)), -static_cast<int>(std::lround(100 * b))};
    return pagegeo::GetA4A5SizeRect(paper, raw, scale, design);
  }
  // A line between two design points; width in logical units, scaled when
  // scaledWidth.
  void Line(double x1, double y1, double x2, double y2, const QColor& colour = Qt::black, int width = 2,
            bool scaledWidth = false) const {
    const CPrintRect r = Mm(x1, y1, x2, y2);
    dc->Line(r.left, r.top, r.right, r.bottom, colour,
             scaledWidth ? pagegeo::GetA4A5SizeFont(paper, width, scale) : width);
  }
  void Box(double l, double t, double r, double b) const { dc->Rectangle(Mm(l, t, r, b), Qt::black, 2); }
  // The regular font of tenths of a point, scaled for the page.
  QFont Font(int tenths) const { return CPrintDC::CreatePointFont(pagegeo::GetA4A5SizeFont(paper, tenths, scale)); }
  static QFont BoldItalic(QFont f) {
    f.setBold(true);
    f.setItalic(true);
    return f;
  }
  int Text(const std::string& cp932, const CPrintRect& r, unsigned flags) const {
    return dc->DrawText(cp932, r, flags);
  }
  // The longest beginning of the text that fits the rectangle's width.
  int FitText(const std::string& cp932, const CPrintRect& r, unsigned flags) const {
    return dc->DrawText(textfit::GetDispMoji(cp932, r.Width(), *dc), r, flags);
  }
  // The same, with line breaks turned into spaces first.
  int FitLine(std::string cp932, const CPrintRect& r, unsigned flags) const {
    textfit::CrLfToSpc(cp932);
    return FitText(cp932, r, flags);
  }
  static QColor ToColor(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
};

// Saves the surface's font and text colour and gives them back when the
// page is done.
class CPageStateScope {
 public:
  explicit CPageStateScope(CPrintDC* dc) : m_dc(dc), m_font(dc->SelectFont(dc->GetPainter()->font())), m_colour(dc->GetTextColor()) {}
  ~CPageStateScope() {
    m_dc->SelectFont(m_font);
    m_dc->SetTextColor(m_colour);
  }
  CPageStateScope(const CPageStateScope&) = delete;
  CPageStateScope& operator=(const CPageStateScope&) = delete;

 private:
  CPrintDC* m_dc;
  QFont m_font;
  QColor m_colour;
};
