/*
 * Works out the picture pane's geometry from plain numbers, with no state between calls. The row
 * fit of a day comes first, and its result is handed to the hit test, which must get the same row
 * height and column count to agree with what was drawn.
 */
#include "PictureRules.h"

#include <algorithm>

CPicturePaneLayout LayoutPicturePane(const QRect& client) {
  const int l = client.left(), t = client.top(), r = client.left() + client.width();
  // A client 100 pixels high is still laid out 137 high, so the page runs past the bottom instead
  // of shrinking.
  const int b = std::max(client.top() + client.height(), t + kPictureMonthRow + kPictureRulerRow + kPictureMinPage);
  const int x1 = l + kPictureLabelWidth, xr = r - 16;
  const int y1 = t + kPictureMonthRow, y2 = y1 + kPictureRulerRow;
  auto box = [](int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); };
  CPicturePaneLayout p;
  p.leftSpin = box(l, t, l + kPictureSpinWidth, y1);
  p.monthStrip = box(l + kPictureSpinWidth, t, r - kPictureSpinWidth, y1);
  p.rightSpin = box(r - kPictureSpinWidth, t, r, y1);
  p.leftCorner = box(l, y1, x1, y2);
  p.ruler = box(x1, y1, xr, y2);
  p.rightCorner = box(xr, y1, r, y2);
  p.labels = box(l, y2, x1, b);
  p.page = box(x1, y2, xr, b);
  p.rightMargin = box(xr, y2, r, b);
  p.pointer = box(x1, y1, xr, b);
  return p;
}

// The tests run downward so one call can drop several steps: mode 4 at width 100 stops at 3, at
// width 60 it ends at 1.
int WidthLoweredMode(int iconMode, int baseWidth) {
  int mode = iconMode;
  if (mode == 4 && baseWidth < 113) mode = 3;
  if (mode == 3 && baseWidth < 83) mode = 2;
  if (mode == 2 && baseWidth < 67) mode = 1;
  return mode;
}

int ReadCellHeight(int iconMode, int baseWidth) {
  if (iconMode == 4 && baseWidth >= 113) return 133;
  if ((iconMode == 4 && baseWidth >= 83) || (iconMode == 3 && baseWidth >= 83)) return 101;
  return 69;
}

// Height 500, width 70 and mode 2 give 500 / 69 + 5 = 12 pictures, doubled to 24 for two columns,
// and 500 / 12 + 2 = 43 lines. Limits of 100 pictures or 256 lines and above become 0, which means
// all.
CPictureReadLimits PictureReadLimits(int pageHeight, int baseWidth, int iconMode) {
  const int h = std::max(pageHeight, 0);
  int count = h / ReadCellHeight(iconMode, baseWidth) + 5;
  if (iconMode == 2) count *= 2;
  const int lines = h / 12 + 2;
  return {lines < 256 ? lines : 0, count < 100 ? count : 0};
}

bool PictureTwoColumns(int mode, int columnWidth) { return mode == 2 && columnWidth / 67 >= 2; }

CPictureModeGeometry PictureModeGeometry(int mode, int columnWidth, int lineHeight) {
  switch (mode) {
    case 2: return {69, 32, 18, 7, 67, 59};
    case 3: return {101, 64, 7, 7, 83, 75};
    case 4: return {133, 96, 9, 7, 113, 105};
    default: return {std::max(lineHeight, 1), 16, 0, 18, std::max(columnWidth - 2 - 18, 0), 0};
  }
}

// One column, rows of 101, height 300 and 5 documents: two rows fit whole and the third has 95
// pixels, so three are placed, two are drawn and the mark takes row 2. Two columns, rows of 69,
// height 150 and 7 documents: two rows fit, three documents are drawn and the mark takes the right
// half of row 1.
CPictureRowFit FitPictureRows(bool twoColumns, int rowHeight, int height, int count) {
  CPictureRowFit fit;
  if (count <= 0 || rowHeight <= 0) return fit;
  const int per = twoColumns ? 2 : 1;
  const int rows = (count + per - 1) / per;
  int placed = 0;
  bool lastPartial = false;
  for (int k = 0; k < rows; ++k) {
    const int top = 3 + k * rowHeight, bottom = top + rowHeight;
    if (bottom <= height) {
      ++placed;
      continue;
    }
    // At least 32 visible pixels count as a place, even for the last document, which then gives
    // way to the mark.
    if (!twoColumns && height - top >= 32) {
      ++placed;
      lastPartial = true;
      // A row that only partly fits is only ever followed by the mark.
      if (k + 1 < rows) {
        break;
      }
      continue;
    }
    break;
  }
  if (placed == rows && !lastPartial) {
    fit.rows = rows;
    fit.documents = count;
    return fit;
  }
  fit.overflow = true;
  if (twoColumns) {
    // The last row keeps its left document and gives its right half to the mark.
    fit.rows = placed;
    fit.documents = placed > 0 ? 2 * placed - 1 : 0;
    fit.markRow = placed > 0 ? placed - 1 : 0;
    fit.markRight = placed > 0;
    return fit;
  }
  // In one column the mark takes the place of the last placed row (or of
  // the first row when not even one fits).
  fit.rows = std::max(placed - 1, 0);
  fit.documents = fit.rows;
  fit.markRow = fit.rows;
  return fit;
}

CPictureHit PictureHitTest(const CPictureRowFit& fit, bool twoColumns, int rowHeight, int columnWidth, int count,
                           int x, int y) {
  CPictureHit hit;
  if (rowHeight <= 0 || y < 2) return hit;
  const int row = (y - 2) / rowHeight;
  if (twoColumns) {
    if (row >= fit.rows) return hit;
    const bool right = x >= columnWidth / 2 + 2;
    // The right half of the last row reports the mark even without overflow, together with its
    // document if there is one: 4 documents in 2 rows give mark and document 3.
    if (right && row == fit.rows - 1) {
      hit.mark = true;
      if (!fit.overflow && 2 * row + 1 < count) hit.document = 2 * row + 1;
      return hit;
    }
    const int index = 2 * row + (right ? 1 : 0);
    if (index < count) hit.document = index;
    return hit;
  }
  if (row < fit.rows && row < count) {
    hit.document = row;
  } else if (fit.overflow && row == fit.rows) {
    hit.mark = true;
  }
  return hit;
}
