#pragma once
// CPlannerDays: the days of a planner row's items, laid out so that what the
// row shows, and what lies under the pointer, is found without walking the
// items or their pairs.
//
// Each bar is a pair of day numbers (its first and its last day). What a
// pixel column of the row shows comes down to questions of one form: which
// are the last two bars (by arrival) whose first day is at most a and whose
// last day is at least b. Every such question the row asks has b close to a
// (b - a within a band of a few days that the scale sets: the days that fit
// in a few pixels), so the answers are kept for every day a of the items and
// every b in that band, one table per bar class, made in one sweep over the
// days with a Fenwick tree over the last days. Beside them, per day: the
// last bar starting and the last ending there (their end circles), the last
// milestone, the last bar that shows day numbers; and the last bar with a
// name of each (first day, last day, kind), grouped by first day (names).
//
// Classes: kinds 2 (plan), 4 (detail plan) and 5 (period), each with and
// without a record id (only bars with one are hit). A bar whose last day
// comes before its first lies between the two.
//
// Memory: a few bytes a bar while building, then the tables (days spanned x
// band x classes present) and a cell per distinct named (first, last, kind);
// never anything per pair of bars.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class CPlannerDays {
 public:
  struct CItem {
    int64_t first = 0;  // day numbers (CPIMTime::GetJulianDay)
    int64_t last = 0;
    int kind = 0;
    bool hasId = false;
    bool hasName = false;
  };
  // The last two items (by index) of a question; -1 where there are fewer.
  struct CTop {
    int32_t first = -1;
    int32_t second = -1;
    void Add(int32_t index) {
      if (index > first) {
        second = first;
        first = index;
      } else if (index > second && index != first) {
        second = index;
      }
    }
    void Merge(const CTop& other) {
      Add(other.first);
      Add(other.second);
    }
  };
  // A set of classes, bit (1 << class).
  using Classes = unsigned;
  static constexpr int kClassCount = 6;
  // -1 for a kind that is no bar.
  static int ClassOf(int kind, bool hasId);
  static Classes KindClasses(int kind);  // both classes of a kind
  static constexpr Classes kAllBars = (1u << kClassCount) - 1;
  static Classes HitClasses();           // the bars with a record id
  static Classes PlanHitClasses();       // plan bars with a record id

  // Lays out items 0 .. count - 1; questions may then ask b - a from bandLow to bandHigh.
  void Build(size_t count, const std::function<CItem(size_t)>& item, int bandLow, int bandHigh);
  bool Built() const { return m_built; }
  Classes Present() const { return m_present; }
  void Clear();
  // Whether a question (a, b) lies in the band the tables hold.
  bool Answers(int64_t a, int64_t b) const;
  int BandLow() const { return m_bandLow; }
  int BandHigh() const { return m_bandHigh; }

  // The last two bars of the classes with first day <= a and last day >= b (Answers(a, b) must hold).
  CTop Last(Classes classes, int64_t a, int64_t b) const;
  // Per day (-1 when none): the last bar whose first, or last, day it is; the last milestone (hit: with a
  // record id); the last plan or detail-plan bar starting or ending on it (day numbers).
  int32_t LastStarting(int64_t day) const { return At(m_starting, day); }
  int32_t LastEnding(int64_t day) const { return At(m_ending, day); }
  int32_t LastMilestone(int64_t day) const { return At(m_milestones, day); }
  int32_t LastHitMilestone(int64_t day) const { return At(m_hitMilestones, day); }
  int32_t LastNumbered(int64_t day) const { return At(m_numbered, day); }
  // For the last named bar of each (first, last, kind) meeting the days from .. to: fn(first, last, index).
  void ForEachCell(int64_t from, int64_t to, const std::function<void(int64_t, int64_t, int32_t)>& fn) const;

  // For the tests: how many cells and table entries the layout keeps.
  size_t CellCount() const { return m_cells.size(); }

 private:
  int32_t At(const std::vector<int32_t>& days, int64_t day) const {
    return day < m_first || day > m_last ? -1 : days[static_cast<size_t>(day - m_first)];
  }
  struct CCell {
    int32_t last;  // day offset from m_first
    int32_t index;
  };

  bool m_built = false;
  int64_t m_first = 0, m_last = -1;  // the days spanned
  int m_bandLow = 0, m_bandHigh = 0;
  Classes m_present = 0;
  // Per class present: for each day a and each b - a in the band, the last two bars.
  std::vector<CTop> m_tables[kClassCount];
  std::vector<int32_t> m_starting, m_ending, m_milestones, m_hitMilestones, m_numbered;
  // Cells grouped by first day (m_groups[d] .. m_groups[d + 1]), each group by last day.
  std::vector<CCell> m_cells;
  std::vector<uint32_t> m_groups;
};
