#pragma once
// The cabinet's plain decisions: layout arithmetic of the panes, hit tests,
// name cutting, vertical labels and the keyboard's targets. Widget-free, so
// tests call them with tables of cases; the panes draw what these compute.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CCabRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const CCabRect&) const = default;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// ---- the shelf list
// The rows of a pane of height h with rows of height rowHeight: the last may
// be partial (clipped to h).
std::vector<CCabRect> ShelfRows(int width, int height, int rowHeight);
// Where a row's sunken frame turns: T ends the top line, B the bottom line;
// right + 1 past the scroll-bar column for the first (T) and last (B) rows.
struct CFrameEdges {
  int t, b;
  bool operator==(const CFrameEdges&) const = default;
};
CFrameEdges RowFrameEdges(int row, int rows, int right, int cy);
// Automatic scrolling while something is dragged over the list: every
// fifth drag-over inside the top or bottom square scrolls by one shelf.
class CAutoScroll {
 public:
  // -1 up, +1 down, 0 nothing, for a drag-over in the top (zone -1), the
  // bottom (zone 1) or neither square (zone 0).
  int Step(int zone);

 private:
  int m_count = 0;
};

// ---- the system shelf: the box under (x, y), 0..7, or -1
int SystemShelfHit(int x, int y, int width, int cy);

// ---- a shelf row
enum class RowState { Shelf = 1, Free = 2, Empty = 3 };
RowState RowStateOf(int shelf, int shelfCount);
struct CBoxRowGeometry {
  CCabRect plate, scroll, board;
};
CBoxRowGeometry BoxRowGeometry(int width, int height, int cy);
// How many spines fit a row of width.
int VisibleSlots(int width);
struct CBoxHit {
  int position = -1;  // -1: no slot
  bool real = false;  // a box, not the free slot
  bool operator==(const CBoxHit&) const = default;
};
// The slot under (x, y) of a row showing boxes from dsp on; boxCount boxes.
CBoxHit BoxHit(int x, int y, const CCabRect& board, RowState state, int dsp, int boxCount);
// What a drop at (x, y) may be.
struct CDropHit {
  bool records = false, shelves = false, boxes = false;
  int position = -1;  // the real box under the point, else -1 (the end)
  bool operator==(const CDropHit&) const = default;
};
CDropHit DropHit(int x, int y, const CBoxRowGeometry& geometry, RowState state, int dsp, int boxCount);
// The display position after a box was appended, or -1 when the new box
// shows already.
int BoxAddedDisplayPos(int boxCount, int visibleSlots, int dsp);
// The display position after the boxes changed, or -1 when it stays.
int ReloadBoxesDisplayPos(int boxCount, int dsp);

// ---- texts
// name (CP932) cut so that measure(result) < maxWidth: characters come off
// the end (a two-byte one whole) and "..." goes after them.
std::string TruncateName(const std::string& name, int maxWidth, const std::function<int(const std::string&)>& measure);
// A vertical label: full-width characters stand upright one below the
// other; a run of half-width characters lies turned by 90 degrees.
struct CLabelPiece {
  std::string text;  // CP932
  bool turned;       // a half-width run
  int y;             // top, from the label's top
  int height;        // its extent down the label
  bool operator==(const CLabelPiece&) const = default;
};
// Pieces that start above bottom; each full-width character takes
// fullHeight, a half-width run its measured width.
std::vector<CLabelPiece> VerticalLabel(const std::string& name, int fullHeight, int bottom,
                                       const std::function<int(const std::string&)>& measureRun);

// ---- keys
// Tab: the box to select next on a shelf of boxCount boxes with box
// selected (-1 none), or -1 for nothing.
int NextBox(int box, int boxCount);
// The display position that shows box, or -1 when it shows already.
int ShowBoxDisplayPos(int box, int dsp, int visibleSlots);
// Page Up (-1) / Page Down (+1): the shelf to select, or -1.
int PageTarget(int direction, int shelf, int box, int shelfCount);
// The shelf display position that makes shelf visible among rows rows
// from dsp, or -1 when it is visible.
int ShowShelfDisplayPos(int shelf, int dsp, int rows);

// ---- the frame
inline constexpr int kMinClientWidth = 289;
inline constexpr int kMinClientHeightWithSystem = 267;
inline constexpr int kMinClientHeightWithout = 137;
inline constexpr int kFirstClientHeight = 527;
inline constexpr int kSystemShelfHeight = 127;
// The display mode a stored "ViewMode" gives: true shows the system shelf.
bool ShowsSystemShelf(int viewMode);
