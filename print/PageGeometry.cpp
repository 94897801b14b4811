/*
 * Works out where the design page lies on the paper and how far it is scaled. DesignRect places it
 * from the margins, PageScale derives the scale from that rectangle, and the GetA4A5 functions
 * apply it. BodyRect and FooterRect return unscaled rectangles, which still have to go through
 * GetA4A5SizeRect, as RowsPerPage does.
 */
#include "PageGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace pagegeo {

bool IsAcceptedPaper(int paper) { return paper == kPaperA4 || paper == kPaperA4Small || paper == kPaperB5; }

bool IsLandscapeKind(int kind) {
  switch (kind) {
    case 17:
    case 20:
    case 101:
    case 102:
    case 104:
    case 105:
    case 106: return true;
    default: return false;
  }
}

int DesignWidth(int kind) { return IsLandscapeKind(kind) ? 280 : 200; }
int DesignHeight(int kind) { return IsLandscapeKind(kind) ? 200 : 280; }

CPrintRect DesignRect(int kind, int marginLeft, int marginTop) {
  CPrintRect r;
  // Whole-number division drops part millimetres: a margin of 1550 gives 15 + 14 = 29.
  r.left = marginLeft / 100 + kInsetMM;
  r.top = marginTop / 100 + kInsetMM;
  r.right = r.left + DesignWidth(kind);
  r.bottom = r.top + DesignHeight(kind);
  return r;
}

float PageScale(int horzSize, int vertSize, int marginRight, int marginBottom, const CPrintRect& design) {
  const int availRight = horzSize - marginRight / 100;
  const int availBottom = vertSize - marginBottom / 100;
  const float across = static_cast<float>(availRight - design.left) / static_cast<float>(design.Width());
  const float down = static_cast<float>(availBottom - design.top) / static_cast<float>(design.Height());
  // The smaller ratio keeps both directions on the paper; it is not capped at 1, so a roomy page
  // enlarges the design.
  return std::min(across, down);
}

CPrintRect GetA4A5SizeRect(int paper, const CPrintRect& r, float scale, const CPrintRect& design) {
  if (!IsAcceptedPaper(paper)) return r;
  const int ox = 100 * design.left;
  const int oy = 100 * design.top;
  CPrintRect out;
  out.left = static_cast<int>(static_cast<float>(r.left - ox) * scale) + ox;
  out.right = static_cast<int>(static_cast<float>(r.right - ox) * scale) + ox;
  // y is negative, so adding oy gives the offset from the design's top edge, which stays fixed
  // while the rest scales. With oy 2400 and scale 0.5, -3400 becomes -1000, then -500, then -2900.
  out.top = static_cast<int>(static_cast<float>(r.top + oy) * scale) - oy;
  out.bottom = static_cast<int>(static_cast<float>(r.bottom + oy) * scale) - oy;
  return out;
}

int GetA4A5SizeFont(int paper, int size, float scale) {
  if (!IsAcceptedPaper(paper)) return size;
  return static_cast<int>(static_cast<float>(size) * scale);
}

int GetA4A5NumSize(int paper, int size, float scale) { return GetA4A5SizeFont(paper, size, scale); }

CPrintRect BodyRect(const CPrintRect& design) {
  // The bottom edge equals FooterRect's top, so the two must change together.
  return {100 * design.left, -(100 * design.top + 700), 100 * (design.right - 2), -(100 * design.bottom - 500)};
}

CPrintRect FooterRect(const CPrintRect& design) {
  return {100 * design.left, -(100 * design.bottom - 500), 100 * design.right, -100 * design.bottom};
}

int RowsPerPage(int paper, const CPrintRect& design, float scale) {
  const CPrintRect body = GetA4A5SizeRect(paper, BodyRect(design), scale, design);
  const int row = GetA4A5SizeFont(paper, kRowHeight, scale);
  // Truncation can bring a tiny scaled row to 0, which must not reach the division.
  if (row <= 0) return 0;
  // At scale 1 a portrait body is 26800 high, giving 38 whole rows of 700.
  return std::abs(body.Height()) / row;
}

}  // namespace pagegeo
