/*
 * Computes where things lie in the cabinet's panes, which slot a point hits, how names are cut and
 * which shelf or box a key leads to. The functions work on plain numbers and strings; only
 * CAutoScroll keeps state between calls. Many return -1 for "no target" or "leave the position as
 * it is", so callers test the result before using it.
 */
#include "SarnetRules.h"

#include <algorithm>

// c is the height still free and b what remains below the next row. Height 210 with rowHeight 60
// gives 0-64, 66-130, 132-196 and a partial row 198-262, clipped to 210. At height 200 only 2
// would be left, too little for a fourth row.
std::vector<CCabRect> ShelfRows(int width, int height, int rowHeight) {
  std::vector<CCabRect> rows;
  int c = height;
  int bottom = 0;
  for (;;) {
    const int b = c - rowHeight - 4;
    if (!(b >= 0 || c > 4)) break;
    CCabRect r;
    r.left = 2;
    r.right = width - 2;
    r.top = rows.empty() ? 0 : bottom + 2;
    r.bottom = rows.empty() ? rowHeight + 4 : bottom + rowHeight + 6;
    bottom = r.bottom;
    rows.push_back(r);
    if (b <= 2) break;
    c = b - 2;
  }
  if (!rows.empty()) rows.back().bottom = std::min(rows.back().bottom, height);
  return rows;
}

// With right 200, cy 17 and three rows: {201, 179}, {179, 179}, {179, 201}. A single row gets 201
// twice.
CFrameEdges RowFrameEdges(int row, int rows, int right, int cy) {
  const int inner = right - cy - 4;
  return {row == 0 ? right + 1 : inner, row == rows - 1 ? right + 1 : inner};
}

// Calls in zone 0 count too, so the first scroll may come on any of the first five calls in a
// square.
int CAutoScroll::Step(int zone) {
  if (++m_count > 1000) m_count = 0;
  if (zone == 0 || m_count % 5 != 0) return 0;
  return zone;
}

// Both ends are inclusive and the first match wins, so x = 38 is box 0. The last two boxes are
// measured from the right edge.
int SystemShelfHit(int x, int y, int width, int cy) {
  if (y < cy + 15 || y > cy + 106) return -1;
  const int bounds[][2] = {{8, 38},   {38, 68},   {68, 98}, {98, 128}, {128, 158}, {158, 198},
                           {width - 74, width - 44}, {width - 44, width - 4}};
  for (int i = 0; i < 8; ++i)
    if (x >= bounds[i][0] && x <= bounds[i][1]) return i;
  return -1;
}

RowState RowStateOf(int shelf, int shelfCount) {
  if (shelf < shelfCount) return RowState::Shelf;
  return shelf == shelfCount ? RowState::Free : RowState::Empty;
}

CBoxRowGeometry BoxRowGeometry(int width, int height, int cy) {
  return {{2, 2, width - 102, cy + 6}, {width - 100, 2, width, cy + 6}, {2, cy + 9, width, height - 2}};
}

// Width 289 gives 9, since 36 + 30 * 8 = 276 still fits in 287; below 38 it is 0.
int VisibleSlots(int width) {
  int k = 0;
  while (36 + 30 * k <= width - 2) ++k;
  return k;
}

// With left 2, dsp 2 and four boxes, box 2 covers 2-31, box 3 covers 32-61 and the free slot,
// position 4, covers 62-101.
CBoxHit BoxHit(int x, int y, const CCabRect& board, RowState state, int dsp, int boxCount) {
  if (state == RowState::Empty || y < board.top || y > board.top + 94) return {};
  const int slotCount = state == RowState::Shelf ? boxCount - dsp + 1 : 1;  // boxes from dsp and the free slot
  const int first = state == RowState::Shelf ? dsp : boxCount;
  int left = board.left;
  for (int k = 0; k < slotCount; ++k) {
    const int position = first + k;
    const bool real = state == RowState::Shelf && position < boxCount;
    int width = real ? 30 : 40;
    if (k == 0 && !real) width = 40;  // the display position stands on the free slot
    if (x >= left && x < left + width) return {position, real};
    left += width;
  }
  return {};
}

CDropHit DropHit(int x, int y, const CBoxRowGeometry& g, RowState state, int dsp, int boxCount) {
  CDropHit hit;
  if (state == RowState::Empty) return hit;
  if (g.plate.Contains(x, y)) {
    hit.shelves = true;
    hit.boxes = state == RowState::Shelf;
    return hit;
  }
  if (!g.board.Contains(x, y)) return hit;
  if (state == RowState::Free) {
    hit.shelves = true;
    return hit;
  }
  const CBoxHit box = BoxHit(x, y, g.board, state, dsp, boxCount);
  hit.shelves = hit.boxes = true;
  if (box.real) {
    hit.records = true;
    hit.position = box.position;
  }
  return hit;
}

// boxCount includes the new box, and one slot is kept for the free one. Ten boxes, 9 slots and dsp
// 0 give 2.
int BoxAddedDisplayPos(int boxCount, int visibleSlots, int dsp) {
  if (dsp + visibleSlots - 2 < boxCount - 1) return std::max(boxCount - visibleSlots + 1, 0);
  return -1;
}

int ReloadBoxesDisplayPos(int boxCount, int dsp) { return dsp >= boxCount && dsp != 0 ? std::max(boxCount - 1, 0) : -1; }

namespace {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The byte length of the character at i.
size_t CharLength(const std::string& s, size_t i) {
  // A lead byte that ends the string counts as one byte, so callers never step past the end.
  return IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size() ? 2 : 1;
}

}  // namespace

// If every character is 10 wide and maxWidth is 60, "ABCDEF" becomes "AB...": 50 fits, 60 does
// not.
std::string TruncateName(const std::string& name, int maxWidth, const std::function<int(const std::string&)>& measure) {
  if (measure(name) < maxWidth) return name;
  std::vector<size_t> starts;
  for (size_t i = 0; i < name.size(); i += CharLength(name, i)) starts.push_back(i);
  while (!starts.empty()) {
    const std::string cut = name.substr(0, starts.back()) + "...";
    starts.pop_back();
    if (measure(cut) < maxWidth) return cut;
  }
  return "...";
}

// A piece that starts above bottom is kept whole and may reach below it.
std::vector<CLabelPiece> VerticalLabel(const std::string& name, int fullHeight, int bottom,
                                       const std::function<int(const std::string&)>& measureRun) {
  std::vector<CLabelPiece> pieces;
  int y = 0;
  size_t i = 0;
  while (i < name.size() && y < bottom) {
    if (CharLength(name, i) == 2) {
      pieces.push_back({name.substr(i, 2), false, y, fullHeight});
      y += fullHeight;
      i += 2;
      continue;
    }
    size_t end = i;
    while (end < name.size() && CharLength(name, end) == 1) ++end;
    const std::string run = name.substr(i, end - i);
    const int extent = measureRun(run);
    pieces.push_back({run, true, y, extent});
    y += extent;
    i = end;
  }
  return pieces;
}

int NextBox(int box, int boxCount) {
  if (boxCount <= 0) return -1;
  const int next = box + 1 >= boxCount ? 0 : box + 1;
  return next == box ? -1 : next;
}

int ShowBoxDisplayPos(int box, int dsp, int visibleSlots) {
  if (box < dsp) return box;
  if (box >= dsp + visibleSlots - 1) return std::max(box - visibleSlots + 2, 0);
  return -1;
}

// With a box selected, the first press selects its own shelf; after that the target moves and
// wraps at both ends.
int PageTarget(int direction, int shelf, int box, int shelfCount) {
  if (shelf < 0 || shelfCount <= 1) return -1;
  if (box >= 0) return shelf;
  const int target = shelf + direction;
  if (target < 0) return shelfCount - 1;
  return target >= shelfCount ? 0 : target;
}

int ShowShelfDisplayPos(int shelf, int dsp, int rows) {
  if (shelf < dsp) return shelf;
  if (rows > 0 && shelf >= dsp + rows) return shelf - rows + 1;
  return -1;
}

bool ShowsSystemShelf(int viewMode) { return viewMode != 4; }
