#pragma once
// CPlannerShown: what a planner row shows in an area at its scale, worked
// out from its items' days (CPlannerDays) column by column, so that its cost
// follows the pixels painted, not the items or their pairs.
//
// The row's layout draws every bar in the order it came, each followed by an
// overlap mark with every earlier bar it meets, then the names. Painting
// that for real is the same as painting, in the same order:
// - the items that lie on top somewhere: the last bar over each column (the
//   last thick one too, where thin detail bars share the row), the last bar
//   with an end circle at each x, the last milestone of each day, the last
//   bar with day numbers at each x. Every other item is covered wholly by a
//   later one of the same shape;
// - the marks, only where a mark lies on top: on the bar line, a column's
//   last op is a mark of the last bar reaching it when that bar meets an
//   earlier bar reaching it too (the mark of the latest such earlier bar);
//   at the area's edges a bar whose end circle falls outside (and is not
//   drawn) may still lay its marks two pixels in;
// - one name for each place: a name is drawn unless a later one would be
//   drawn over it (overlapping names are unreadable), bar names above the
//   bars, milestone names below them.
// The area is taken to span the row's client, and the scale's range to
// cover it, as the pages give them.
#include "ColorRef.h"
#include "PIMPlannerRow.h"

#include <QRect>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CPlannerShown {
 public:
  // A name and where it is centred.
  struct CName {
    int32_t item;
    int mid;
  };
  // The width a name takes when painted (Shift-JIS bytes); none: names are left out.
  using Measure = std::function<int(const std::string&)>;

  // Throws std::bad_alloc when memory runs out.
  CPlannerShown(const CPIMPlannerRow& row, const QRect& area, const Measure& measure);

  // To draw in this order, whole (as the layout draws an item); the milestones whose name is drawn with them.
  const std::vector<int32_t>& Items() const { return m_items; }
  bool MilestoneNamed(int32_t item) const;
  // Then the marks, then the bar names.
  const std::vector<PlannerMark>& Marks() const { return m_marks; }
  const std::vector<CName>& Names() const { return m_names; }

 private:
  std::vector<int32_t> m_items;
  std::vector<int32_t> m_namedMilestones;  // sorted
  std::vector<PlannerMark> m_marks;
  std::vector<CName> m_names;
};

// The overlap marks a row shows over its client at its scale, left to right.
std::vector<PlannerMark> ShownMarks(const CPIMPlannerRow& row);
