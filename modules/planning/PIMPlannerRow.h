#pragma once
// CPIMPlannerRow: everything one planner row decides, apart from its window:
// the items of the row, the date <-> x mapping, overlap marks, hit testing
// and the choice among several hits, the hover mode and balloon text, and
// the drag arithmetic (Track) with its feedback rectangle.
//
// Item kinds: 1 overlap mark, 2 plan bar, 3 milestone mark, 4 detail-plan
// bar, 5 period bar. The marks are kept apart from the other items, each
// after the item whose addition made it: drawn in that order, they paint as
// one list would. The row maps a date to the centre of its cell (day
// scales) or to its share of the month's cell; the axis maps cell left
// edges. Both are kept: the bars are drawn at centres, the pages' rulers at edges.
//
// Hover modes: 0 edge (a press moves one end), 1 move (the whole bar), 2 new
// range (empty ground), 3 milestone, 4 none (outside the band), 5 cancelled
// (no tracking until the next hover). Drag phases: 0 press, 1 move, 2 release.
#include "ColorRef.h"
#include "PIMTime.h"
#include "PIMTimeSpan.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

struct PlannerItemInput {
  int kind = 0;
  CPIMTime start;
  CPIMTime end;
  QString name;
  COLORREF colour = 0;
  int32_t id = 0;
  int32_t folderWord = 0;  // plan bars: the plan's own folder
};

struct PlannerItem {
  int kind = 0;
  CPIMTime start;
  CPIMTime end;
  QString name;
  COLORREF colour = 0;
  int32_t id = 0;
  int reserved = -1;
  int32_t folderWord = 0;
};

// An overlap mark: where a bar meets an earlier one, a line in the earlier bar's colour. A strip of ten
// thousand period schedules makes half a million of them, so a mark keeps only its dates (as CPIMTime's
// count of seconds), its colour and the item it follows; as an item it carries that item's name.
struct PlannerMark {
  int64_t start = 0;
  int64_t end = 0;
  COLORREF colour = 0;
  uint32_t after = 0;  // the index of the item whose addition made it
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
  // (name trimmed and cut) and marks overlaps with earlier bars.
  void AddItem(const PlannerItemInput& input);
  int FindItemById(int32_t id, int from) const;
  // The bars and milestones, in the order they came (marks are not among them).
  const std::vector<PlannerItem>& Items() const { return m_data->items; }
  // The overlap marks, in the order they were made (by the item they follow).
  const std::deque<PlannerMark>& Marks() const { return m_data->marks; }
  // A mark as the item it stands for (kind 1, record id 0).
  PlannerItem MarkItem(const PlannerMark& mark) const;
  // Rows given the same items (the period strip's rows) hold them once: a row copies them only when it
  // changes them.
  void ShareItems(const CPIMPlannerRow& other) { m_data = other.m_data; }
  // After a long fill: gives back what the item lists reserved for growth.
  void FitItems();

  // ---- mapping and hits
  int XOfDate(const CPIMTime& date) const;
  CPIMTime DateAtX(int x) const;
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

  int32_t m_folder = 0;
  int m_barY = 0;
  int m_row = 0;
  QRect m_band;
  QRect m_client;
  PlannerScale m_scale;
  struct CItems {
    std::vector<PlannerItem> items;
    // Grown by blocks: a strip's half a million marks are never moved to a larger block.
    std::deque<PlannerMark> marks;
    // Rows of thousands of plans: the first item of each record id, and the indices of the bars an added
    // item is checked against for overlaps (overlap marks and milestones are never checked), so adding
    // an item does not walk every mark made before it.
    std::unordered_map<int32_t, int> firstById;
    std::vector<size_t> bars;
    // The bars a new item in start order can still overlap (in item order), and the start below which
    // bars left them (passed: some did).
    std::vector<size_t> open;
    CPIMTime passedBefore;
    bool passed = false;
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
