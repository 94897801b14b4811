#pragma once
// The row mechanics of the one-day view's entry list and period strip, with
// no widget: which entry each row shows, the texts and heights of an entry,
// where its link icons go, how an enlarged entry is placed and how a
// right-button drag changes its height.
//
// Rows are fixed-height windows reused while scrolling; the list always
// keeps one empty row below its last entry, and in secret mode 1 a secret
// entry is passed over without using a row. Texts are CP932 bytes.
#include "WinTypes.h"

#include <cstdint>
#include <string>
#include <vector>

class CPIMTime;

namespace tolven {

inline constexpr int kDailyRowHeight = 33;
inline constexpr int kPeriodRowHeight = 20;
// The longest line an entry shows, in bytes.
inline constexpr size_t kLineBytes = 256;
// The record kind drawn as the "more links" mark.
inline constexpr int kMoreMarkKind = 0x600;
// Icons drawn for links at most (the fourth place holds the "more" mark).
inline constexpr int kLinkSlots = 4;

// ---- arrangement
struct CRowPlan {
  int firstEntry = 0;            // the scroll position after the arrangement
  std::vector<int> rowEntry;     // entry index per row, -1 for a hidden row
  int lastUsedRow = -1;          // the last row that shows an entry, -1 none
  bool upEnabled = false;
  bool downEnabled = false;
};
// rows: how many fit; secret[i]: entry i is secret (ignored unless
// secretMode is 1).
CRowPlan ArrangeRows(int rows, int firstEntry, const std::vector<bool>& secret, int secretMode);
// Rows that fit a list area of height pixels.
inline int RowsThatFit(int height, int rowHeight) { return height > 0 ? height / rowHeight : 0; }
// How far the row windows turn when the scroll position moves from the index
// the first window shows (-1: none) to firstEntry: windows that keep their
// entry keep showing it. Positive: towards the front.
int RotationShift(int firstWindowIndex, int firstEntry);

// ---- entry texts
struct CEntryText {
  std::string text;      // the lines joined by "\n"
  int lineCount = 0;
};
// The memo trimmed, each line cut to kLineBytes without halving a character.
CEntryText EntryText(const std::string& memo);
// "start-end" of times (either mode 2), "start-" without a timed end, ""
// for date-only entries; in the given time mode (2 = 12-hour).
std::string EntryTimeText(const CPIMTime& start, int startMode, const CPIMTime& end, int endMode, int timeMode);
// The height that shows the whole entry: a line per text line, one for the
// time line, and the borders; lineHeight is the font's.
inline int FullHeight(int lineCount, int lineHeight) { return (lineCount + 1) * lineHeight + 9; }
// The first line of a period-strip row: trimmed, up to the first line break,
// cut to kLineBytes; with "(P)" before it when pending, cut again.
std::string PeriodRowText(const std::string& memo);
std::string PeriodLineText(const std::string& rowText, bool pending);
// Black for a period schedule, the holiday colour for holidays and
// anniversaries.
COLORREF PeriodTextColor(uint16_t kind, COLORREF holidayColour);

// ---- link icons
struct CLinkIcon {
  uint16_t kind = 0;       // kMoreMarkKind for the "more" mark
  std::string path;        // a document's file, empty when none (or unsafe)
};
// The icons of an entry's kept links: the first three, and the "more" mark
// when there is a fourth.
std::vector<CLinkIcon> IconSlots(const std::vector<CLinkIcon>& kept);
// The left of icon place p, from the entry's right edge, for n icons; the
// entry list spaces them 16 + 1, the strip 17 from the right.
inline int DailyIconLeft(int n, int p) { return -16 * n + 17 * p; }
inline int PeriodIconLeft(int n, int p) { return -17 * n + 17 * p; }
// The entry list's shift of the icons to the right, so that they clear the
// time line (its text width, from the entry's left): at most 3.
int DailyIconShift(int n, int timeWidth, int left, int right);
struct CPeriodIconShift {
  int shift = 0;
  int textRight = 0;
};
// The strip's shift and the text's right edge for a row text of width w.
CPeriodIconShift PeriodIconShift(int n, int w, int left, int right);
// What is drawn where: the icon of slot (or the "more" mark, slot -1) at
// place.
struct CIconDraw {
  int slot = -1;
  int place = 0;
};
std::vector<CIconDraw> IconDraws(int n, int shift);
// The slot whose drawn icon holds x (from the entry's right edge: x - right),
// -1 when none; y from the entry's top.
int SlotAt(int n, int shift, int xFromRight, int y, bool daily);

// ---- enlarging
struct CSpan {
  int top = 0;
  int height = 0;
};
// Where an entry of height h is placed over its row (rowTop): centred on it,
// never above the client top, ending at the client bottom at most.
CSpan EnlargedSpan(int rowTop, int h, int clientTop, int clientBottom);
// The height while a right-button drag moves from startY to y: a third of
// the way, limited to fullHeight, never below one row.
int DragHeight(int startHeight, int startY, int y, int fullHeight);

}  // namespace tolven
