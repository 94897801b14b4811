#pragma once
// CPIMPlannerRow: everything one planner row decides, apart from its window:
// the items of the row, the date <-> x mapping, hit testing and the choice
// among several hits, the hover mode and balloon text, and the drag
// arithmetic (Track) with its feedback rectangle.
//
// Item kinds: 1 overlap mark, 2 plan bar, 3 milestone mark, 4 detail-plan
// bar, 5 period bar. The row keeps the bars and milestones as they came;
// overlap marks (a 1-pixel line where a later bar meets an earlier one, in
// the earlier bar's colour) are never kept pair by pair: a strip of period
// schedules lasting weeks over years has billions of pairs. What the row
// shows of them, a run of pixels where a mark lies on top, is worked out for
// the columns painted from the items' days (CPlannerDays, CPlannerShown), as
// are the hits under the pointer; so a row of a million bars opens, hovers and repaints
// at the cost of the pixels it shows.
//
// The row maps a date to the centre of its cell (day scales) or to its share
// of the month's cell; the axis maps cell left edges. Both are kept: the bars
// are drawn at centres, the pages' rulers at edges. Bars meet by their days
// (a bar covers its first to its last day), as they are drawn.
//
// Hover modes: 0 edge (a press moves one end), 1 move (the whole bar), 2 new
// range (empty ground), 3 milestone, 4 none (outside the band), 5 cancelled
// (no tracking until the next hover). Drag phases: 0 press, 1 move, 2 release.
#include "ColorRef.h"
#include "PIMTime.h"
#include "PlannerIds.h"
#include "PIMTimeSpan.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPlannerDays;

struct PlannerItemInput {
  int kind = 0;
  CPIMTime start;
  CPIMTime end;
  std::string name;  // Shift-JIS, as the records hold it
  COLORREF colour = 0;
  int32_t id = 0;
  int32_t folderWord = 0;  // plan bars: the plan's own folder
};

struct PlannerItem {
  int kind = 0;
  CPIMTime start;
  CPIMTime end;
  std::string name;  // Shift-JIS
  COLORREF colour = 0;
  int32_t id = 0;
  int reserved = -1;
  int32_t folderWord = 0;
};

// An overlap mark as the row shows it: the pixel columns left to right on
// the bar line where the mark of bar `after` with an earlier bar lies on top,
// the dates the two bars share, the earlier bar's colour.
struct PlannerMark {
  int64_t start = 0;  // CPIMTime counts
  int64_t end = 0;
  COLORREF colour = 0;
  uint32_t after = 0;  // the index of the item whose addition made it
  int left = 0;
  int right = 0;
};

struct PlannerScale {
  int dateScale = 0x10001;
  int baseWidth = 0;
  int startOffset = 0;
  CPIMTime rangeStart;
  CPIMTime rangeEnd;
  int viewMode = 0;
};

// What a press asks of the page: the drag-start notice, or a refusal.
struct CPlannerPress {
  bool refused = false;  // a new range outside the bounds (the row sends Escape)
  bool horizontal = true;
  bool vertical = false;
  int kind = 0;  // the hover item's kind
};

class CPIMPlannerRow {
 public:
  enum Kind { kOverlap = 1, kPlan = 2, kMilestone = 3, kDetail = 4, kPeriod = 5 };
  enum Hover { kEdge = 0, kMove = 1, kNewRange = 2, kMilestoneMove = 3, kNone = 4, kCancelled = 5 };
  static constexpr int kMaxName = 256;
  // The most items a row holds: past it the row says it cannot make its
  // display (a folder read this far has long outgrown the screen's use).
  static constexpr size_t kMaxItems = 2000000;
  // Tests hold a row to fewer.
  static void SetItemLimit(size_t limit);

  CPIMPlannerRow();

  void SetRow(int32_t folder, int barY, int row);
  void SetScale(const PlannerScale& scale, const QRect& client);
  void SetClient(const QRect& client) { m_client = client; }
  // Ignored unless both dates are set (non-zero).
  void SetBounds(const CPIMTime& lower, const CPIMTime& upper);
  int32_t Folder() const { return m_folder; }
  int BarY() const { return m_barY; }
  int DisplayRow() const { return m_row; }
  const QRect& HoverBand() const { return m_band; }
  const QRect& Client() const { return m_client; }
  const PlannerScale& Scale() const { return m_scale; }
  const CPIMTime& Lower() const { return m_lower; }
  const CPIMTime& Upper() const { return m_upper; }

  // ---- items
  void ClearItems() { m_data = std::make_shared<CItems>(); }
  // Updates an item with the same record id in place; otherwise appends
  // (name trimmed and cut). False, with nothing added, when the row already
  // holds the most it may (kMaxItems); throws std::bad_alloc when memory runs out.
  bool AddItem(const PlannerItemInput& input);
  int FindItemById(int32_t id, int from) const;
  // The bars and milestones, in the order they came.
  size_t ItemCount() const { return m_data->items.size(); }
  PlannerItem Item(size_t index) const;
  int ItemKind(size_t index) const { return m_data->items[index].kind; }
  COLORREF ItemColour(size_t index) const { return m_data->items[index].colour; }
  const std::string& ItemName(size_t index) const { return m_data->items[index].name; }
  // A mark as the item it stands for (kind 1, record id 0, the name of the bar that made it).
  PlannerItem MarkItem(const PlannerMark& mark) const;
  // Keeps the bars that meet the days from firstDay to lastDay (day numbers), each with the milestones after
  // it (its plan's), in their order and lets the others go: a row whose view moves keeps what it holds of the
  // days both views share. Answers how many items it kept. Throws std::bad_alloc when memory runs out.
  size_t KeepItems(int64_t firstDay, int64_t lastDay);
  // Puts the bars from index kept on (added after KeepItems, in (start, end) order, as those kept are) among
  // those before it by start and end, after those that start and end together, each bar with the milestones
  // after it: the row then holds them in the order a fill of them all would have. Throws std::bad_alloc when
  // memory runs out.
  void MergeItemsFrom(size_t kept);
  // Rows given the same items (the period strip's rows) hold them once: a row copies them only when it
  // changes them.
  void ShareItems(const CPIMPlannerRow& other) { m_data = other.m_data; }
  // Before a long fill: room for count more items, so that a strip's million are never moved to a larger block.
  void ReserveItems(size_t count);
  // After a long fill: gives back what the item lists reserved for growth.
  void FitItems();
  // The items' days laid out for questions with b - a from bandLow to bandHigh (made, or made again
  // wider, when they are not); throws std::bad_alloc when memory runs out.
  const CPlannerDays& Days(int bandLow, int bandHigh) const;
  // The band the current scale's questions need (the days a few pixels hold).
  void ScaleBand(int* low, int* high) const;
  // An item's first and last day numbers (a bar ending before it starts lies between the two).
  int64_t FirstDay(size_t index) const { return m_data->items[index].firstDay; }
  int64_t LastDay(size_t index) const { return m_data->items[index].lastDay; }

  // ---- mapping and hits
  int XOfDate(const CPIMTime& date) const;
  int XOfDay(int64_t dayNumber) const;
  // The x of count days from day number first, one after the other.
  std::vector<int> XOfDays(int64_t first, size_t count) const;
  CPIMTime DateAtX(int x) const;
  // The first item at or after start under x (item by item).
  int HitTest(int x, int y, int start) const;
  // The hit chosen among all at x: a milestone wins over a plan bar, else the last hit.
  int ChooseHit(int x) const;

  // ---- hover
  // Updates the hover mode, item and text for a pointer at (x, y) (x is
  // limited to the client first); answers the day's x for the balloon.
  int UpdateHover(int x, int y);
  int HoverMode() const { return m_hoverMode; }
  void SetHoverMode(int mode) { m_hoverMode = mode; }
  int HoverIndex() const { return m_hoverIndex; }
  const PlannerItem& HoverItem() const { return m_hover; }
  const QString& HoverText() const { return m_hoverText; }

  // ---- drag
  // The press in hover modes 0 to 3. earliest/latest: the child extent of
  // a plan (for other bars the bar's own start and end). shift: Shift held.
  CPlannerPress BeginPress(int x, int y, bool shift, const CPIMTime& latest, const CPIMTime& earliest);
  bool Track(int x, int y, int phase);
  // For a milestone: the plan bar before it in the row gives the bounds.
  void LimitToParentPlan();
  QRect FeedbackRect(const CPIMTime& start, const CPIMTime& end) const;
  void Reset(bool clearHover);
  // Shift pressed or released during a move: true when the freeze changed.
  bool FreezeHorizontal(bool frozen);
  // At the release: whether dates or row changed (never for a new range).
  bool Changed(int targetRow) const;

  bool Tracking() const { return m_tracking; }
  void SetTracking(bool on) { m_tracking = on; }
  int MovedState() const { return m_moved; }
  void SetMovedState(int state) { m_moved = state; }
  const CPIMTime& Anchor() const { return m_anchor; }
  const CPIMTime& MouseDate() const { return m_mouse; }
  const CPIMTime& NewStart() const { return m_newStart; }
  const CPIMTime& NewEnd() const { return m_newEnd; }
  CPIMTimeSpan Span() const { return m_span; }
  CPIMTimeSpan FrozenSpan() const { return m_frozenSpan; }
  bool Frozen() const { return m_frozen; }
  bool VerticalAllowed() const { return m_vertical; }
  const QRect& Feedback() const { return m_feedback; }
  COLORREF FeedbackColour() const { return m_feedbackColour; }
  int RowAtPress() const { return m_rowAtPress; }
  void SetLastPointer(int x, int y) {
    m_lastX = x;
    m_lastY = y;
  }
  int LastX() const { return m_lastX; }
  int LastY() const { return m_lastY; }

  static CPIMTime Day(const CPIMTime& t);

 private:
  void ClampNewRange(CPIMTime* cur);
  bool DayCells() const { return (m_scale.dateScale & 0x10000) != 0; }
  // The item under x by its days: bars met by the day and reached within 2 pixels of their ends.
  int LastHit(unsigned classes, int x, int64_t day) const;

  int32_t m_folder = 0;
  int m_barY = 0;
  int m_row = 0;
  QRect m_band;
  QRect m_client;
  PlannerScale m_scale;
  // One item as the row keeps it: 72 bytes and the name's bytes past 15.
  struct CEntry {
    int64_t start;
    int64_t end;
    std::string name;
    COLORREF colour;
    int32_t id;
    int32_t folderWord;
    int32_t firstDay;
    int32_t lastDay;
    int8_t kind;
  };
  struct CItems {
    std::vector<CEntry> items;
    // The first item of each record id, so that an arriving record is found without a walk.
    CPlannerIds firstById;
    // The items' days as the painting and hit tests ask them: made when first asked, dropped on change.
    mutable std::shared_ptr<CPlannerDays> days;
  };
  // The row's own copy of its items, made when they are shared.
  CItems& OwnItems();
  std::shared_ptr<CItems> m_data = std::make_shared<CItems>();

  PlannerItem m_hover;
  int m_hoverIndex = -1;
  int m_hoverMode = kNone;
  QString m_hoverText;

  bool m_tracking = false;
  int m_moved = 3;
  CPIMTime m_anchor, m_mouse, m_newStart, m_newEnd, m_lower, m_upper, m_childLimit;
  CPIMTimeSpan m_span, m_frozenSpan;
  bool m_frozen = false;
  bool m_vertical = false;
  int m_rowAtPress = 0;
  int m_lastX = 0, m_lastY = 0;
  QRect m_feedback, m_previous;
  COLORREF m_feedbackColour = 0;
};
