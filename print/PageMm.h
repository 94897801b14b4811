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

#include <algorithm>
#include <cmath>
#include <initializer_list>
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
  // The regular font of at most tenths of a point in which the widest of
  // samples (CP932) fits width (design mm) whole: a cell that must hold any
  // of them gets a smaller font rather than a cut text. Leaves the font
  // selected before it selected.
  QFont FontHolding(int tenths, std::initializer_list<std::string> samples, double width) const {
    const QFont kept = dc->GetPainter()->font();
    const int room = Mm(0, 0, width, 0).Width();
    QFont font = Font(tenths);
    for (int size = tenths; size > 10; --size) {
      font = Font(size);
      dc->SelectFont(font);
      int widest = 0;
      for (const std::string& s : samples) widest = std::max(widest, dc->GetTextWidth(s));
      if (widest <= room) break;
    }
    dc->SelectFont(kept);
    return font;
  }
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

  // The frame of a list or item page: its title (Shift-JIS, 18 pt) above
  // the ruled box, which starts at boxTop (the design top unless given);
  // leaves the page's 10 pt font selected.
  void Frame(const std::string& cp932Title) const { Frame(cp932Title, T()); }
  void Frame(const std::string& cp932Title, double boxTop) const {
    dc->SelectFont(Font(180));
    Text(cp932Title, Mm(L(), T() - 10, R() - 2, B()), CPrintDC::kCenter | CPrintDC::kSingleLine);
    dc->SelectFont(Font(100));
    Box(L(), boxTop, R() - 2, B() - 5);
  }
  // A list column: its left edge in millimetres from the box's left, and
  // its caption (Shift-JIS).
  struct Column {
    double left;
    std::string caption;
  };
  // A list page's frame with its caption row: each column ruled down the
  // box from its left edge to the next one (the last to the box's right),
  // its caption centred in the row.
  void ListFrame(const std::string& cp932Title, std::initializer_list<Column> columns) const {
    Frame(cp932Title);
    Line(L(), T() + 7, R() - 2, T() + 7);
    for (const Column& c : columns) Line(L() + c.left, T(), L() + c.left, B() - 5);
    for (const Column* c = columns.begin(); c != columns.end(); ++c) {
      const double right = c + 1 == columns.end() ? R() - 2 : L() + (c + 1)->left;
      Text(c->caption, Mm(L() + c->left, T(), right, T() + 7),
           CPrintDC::kCenter | CPrintDC::kVCenter | CPrintDC::kSingleLine);
    }
  }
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
