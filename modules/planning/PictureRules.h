#pragma once
// What the picture pane decides without a window: where its strips and its
// page lie, which picture size a day column can hold, how many pictures and
// icons per day are worth reading for the page's height, how the documents
// of one day are fitted into rows (and where the mark for the ones left out
// goes), and which document or mark a click hits.
//
// Display modes: 1 list (icons and names), 2 small (32-pixel thumbnails,
// two to a row once the column is 134 pixels wide), 3 medium (64), 4 large
// (96).
#include <QRect>

// ---- pane layout
struct CPicturePaneLayout {
  QRect leftSpin, monthStrip, rightSpin;     // month row
  QRect leftCorner, ruler, rightCorner;      // ruler row
  QRect labels, page, rightMargin;           // body
  QRect pointer;                             // ruler and page together
};
inline constexpr int kPictureMonthRow = 16;
inline constexpr int kPictureRulerRow = 16;
inline constexpr int kPictureLabelWidth = 32;
inline constexpr int kPictureMinPage = 105;
inline constexpr int kPictureSpinWidth = 32;
// The client rectangle's bottom is raised to at least top + 137 first.
CPicturePaneLayout LayoutPicturePane(const QRect& client);

// ---- display modes
// The icon mode lowered for narrow day cells: large below 113 pixels
// becomes medium, medium below 83 small, small below 67 list.
int WidthLoweredMode(int iconMode, int baseWidth);
// The height of one picture cell the read limits count with (the icon mode
// as set, never lowered).
int ReadCellHeight(int iconMode, int baseWidth);
struct CPictureReadLimits {
  int lines = 0;     // icons per day to fetch (0: all)
  int pictures = 0;  // thumbnails per day to read (0: all)
};
CPictureReadLimits PictureReadLimits(int pageHeight, int baseWidth, int iconMode);

struct CPictureModeGeometry {
  int rowHeight = 0;
  int thumb = 0;       // thumbnail size; 16 for the list mode's icons
  int pictureX = 0;    // picture's x in the column
  int nameLeft = 0;    // name box
  int nameWidth = 0;
  int wrap = 0;        // wrap width of the names (0: none)
};
// lineHeight: one text line of the panel's font (the list mode's row).
CPictureModeGeometry PictureModeGeometry(int mode, int columnWidth, int lineHeight);
bool PictureTwoColumns(int mode, int columnWidth);

// ---- row fitting of one day
struct CPictureRowFit {
  int rows = 0;         // rows drawn
  int documents = 0;    // documents drawn
  bool overflow = false;
  // Where the mark stands: its row, and in the two-column mode the right
  // half of that row.
  int markRow = -1;
  bool markRight = false;
};
// Row k spans 3 + k x rowHeight to 3 + (k + 1) x rowHeight of a window
// height pixels high.
CPictureRowFit FitPictureRows(bool twoColumns, int rowHeight, int height, int count);

// ---- what a click at (x in the column, y) hits
struct CPictureHit {
  int document = -1;  // index into the day's documents, -1 for none
  bool mark = false;  // the place that opens the day's dialog
};
CPictureHit PictureHitTest(const CPictureRowFit& fit, bool twoColumns, int rowHeight, int columnWidth, int count,
                           int x, int y);
