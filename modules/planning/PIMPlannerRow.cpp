/*
 * Holds the bars and milestones of a planner row in a block that rows can share, maps days to
 * pixels and back, and turns pointer positions into new dates. Changes to the items go through
 * OwnItems or a fresh block, either of which drops the day layout that hit tests ask for through
 * Days. A drag runs in a fixed order: UpdateHover picks the item and the mode, BeginPress sets the
 * anchor and limits from them, Track works out m_newStart and m_newEnd, and Changed compares these
 * with the hover item. SetScale has to come first, as it gives the mapping its cell width and
 * origin.
 */
#include "PIMPlannerRow.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "PlanerRules.h"
#include "PlannerDays.h"

#include <algorithm>
#include <cstdlib>

namespace {

int DaysIn(const CPIMTime& t) { return CPIMTime::GetDaysInMonth(t.GetYear(), t.GetMonth()); }

QString Formatted(const CPIMTime& t, const char* format) { return QString::fromStdString(Cp932ToUtf8(t.Format(format))); }

// Counts from a to b, so it is negative when b is the earlier day. Track relies on this sign.
int64_t DaysFrom(const CPIMTime& a, const CPIMTime& b) { return b.GetJulianDay() - a.GetJulianDay(); }

CPIMTimeSpan DaySpan(int64_t n) { return CPIMTimeSpan(n, 0, 0, 0); }

CPIMTime MinusDays(const CPIMTime& t, CPIMTimeSpan span) { return t.CalculateDate(-static_cast<long>(span.GetDays())); }

bool Blank(unsigned char b) { return b == ' ' || (b >= '\t' && b <= '\r'); }

// A new item's name trimmed of blanks (the ideographic space too) and cut to its first kMaxName characters.
// Most names need neither: they are taken as they are.
std::string TrimmedName(const std::string& name) {
  // The test works on bytes, which is enough to rule the slow path out: a name of at most kMaxName
  // bytes has no more characters than that. A last byte 0x40 may end an ideographic space (0x81
  // 0x40), but also another double-byte character or a plain @, so such names take the conversion
  // below, which tells them apart.
  const bool plain = name.size() <= static_cast<size_t>(CPIMPlannerRow::kMaxName) &&
                     (name.empty() || (!Blank(static_cast<unsigned char>(name.front())) &&
                                       name.compare(0, 2, "\x81\x40") != 0 &&
                                       !Blank(static_cast<unsigned char>(name.back())) && name.back() != '\x40'));
  if (plain) return name;
  return ToCp932(FromCp932(name).trimmed().left(CPIMPlannerRow::kMaxName));
}

// One limit for all rows of the process; it is a function static so that SetItemLimit and the rows
// reach the same variable.
size_t& ItemLimit() {
  static size_t limit = CPIMPlannerRow::kMaxItems;
  return limit;
}

}  // namespace

void CPIMPlannerRow::SetItemLimit(size_t limit) { ItemLimit() = limit; }

CPIMPlannerRow::CPIMPlannerRow() {
  // Wide default bounds, so that a drag is not held back before SetBounds is called.
  m_lower = CPIMTime(1901, 1, 1, 0, 0, 0);
  m_upper = CPIMTime(2099, 12, 31, 0, 0, 0);
  // Gives the mapping a real date to start from until SetScale arrives; the base width is still 0
  // then, and DateAtX answers this day.
  m_scale.rangeStart = m_scale.rangeEnd = m_lower;
}

CPIMTime CPIMPlannerRow::Day(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

void CPIMPlannerRow::SetRow(int32_t folder, int barY, int row) {
  m_folder = folder;
  m_barY = barY;
  m_row = row;
  // The band reaches further above the bar line for period rows and further below it for the
  // others: with barY 100 it runs from 88 to 105 for a period row and from 94 to 110 otherwise.
  const bool period = folder == FUKURO_PERIODSCHEDULE;
  m_band = WinRect(m_client.left(), barY - (period ? 12 : 6), m_client.left() + m_client.width(), barY + (period ? 5 : 10));
}

void CPIMPlannerRow::SetScale(const PlannerScale& scale, const QRect& client) {
  m_scale = scale;
  m_client = client;
  // The hover band is cut from the client rectangle, so it is worked out again with the row's own
  // values.
  SetRow(m_folder, m_barY, m_row);
}

void CPIMPlannerRow::SetBounds(const CPIMTime& lower, const CPIMTime& upper) {
  if (lower.GetTime() == 0 || upper.GetTime() == 0) return;
  m_lower = Day(lower);
  m_upper = Day(upper);
}

CPIMPlannerRow::CItems& CPIMPlannerRow::OwnItems() {
  // Copy on write: another row still reads the shared block, so this row changes a copy and the
  // other keeps its items and its day layout. Indexes stay valid across the copy, as the order is
  // the same.
  if (m_data.use_count() > 1) m_data = std::make_shared<CItems>(*m_data);
  // The layout describes the items before the change. Writing to the items without passing here
  // would leave hit tests answering from old days.
  m_data->days.reset();
  return *m_data;
}

bool CPIMPlannerRow::AddItem(const PlannerItemInput& input) {
  int64_t first = input.start.GetJulianDay(), last = input.end.GetJulianDay();
  // Only the day numbers are put in order; start and end are stored as they came. A bar from the
  // 9th to the 5th is hit from the 5th to the 9th.
  if (last < first) std::swap(first, last);
  const auto entry = [&](std::string name) {
    return CEntry{input.start.GetTime(), input.end.GetTime(), std::move(name), input.colour, input.id, input.folderWord,
                  static_cast<int32_t>(first), static_cast<int32_t>(last), static_cast<int8_t>(input.kind)};
  };
  if (input.id != 0) {
    // An update keeps the item's index, so firstById needs no change. It also comes before the
    // limit test, so a full row still takes new data for the items it has. The name is stored as
    // given here, without the trimming a new item gets.
    const int at = FindItemById(input.id, 0);
    if (at >= 0) {
      OwnItems().items[static_cast<size_t>(at)] = entry(input.name);
      return true;
    }
  }
  if (m_data->items.size() >= ItemLimit()) return false;
  CItems& d = OwnItems();
  d.items.push_back(entry(TrimmedName(input.name)));
  d.firstById.Add(input.id, static_cast<int>(d.items.size() - 1));
  return true;
}

size_t CPIMPlannerRow::KeepItems(int64_t firstDay, int64_t lastDay) {
  // A milestone stays with the bar before it (its plan, whatever the milestone's own day).
  bool barKept = false;
  const auto keeps = [&](const CEntry& e) {
    // The answer for a bar is remembered for the milestones behind it, so the items must be asked
    // in order, once each. Milestones ahead of the first bar are let go. With days 10 to 20 asked
    // for, a bar from 5 to 12 stays and so does its milestone on day 8.
    if (e.kind != kMilestone) barKept = e.lastDay >= firstDay && e.firstDay <= lastDay;
    return barKept;
  };
  auto kept = std::make_shared<CItems>();
  if (m_data.use_count() > 1) {
    for (const CEntry& e : m_data->items)
      if (keeps(e)) kept->items.push_back(e);
  } else {
    // Taken out in place: a strip of a million is not copied.
    kept->items = std::move(m_data->items);
    // The captures are by reference, so barKept is one variable even if the algorithm copies its
    // predicate.
    std::erase_if(kept->items, [&](const CEntry& e) { return !keeps(e); });
  }
  // Positions have shifted, so the id index is built anew; the new block starts without a day
  // layout, and Days makes one when asked.
  for (size_t i = 0; i < kept->items.size(); ++i) kept->firstById.Add(kept->items[i].id, static_cast<int>(i));
  m_data = std::move(kept);
  return m_data->items.size();
}

void CPIMPlannerRow::MergeItemsFrom(size_t kept) {
  const auto before = [](const CEntry& a, const CEntry& b) {
    return a.start < b.start || (a.start == b.start && a.end < b.end);
  };
  CItems& d = OwnItems();
  std::vector<CEntry>& items = d.items;
  // With nothing before the split or nothing after it there is only one run, already in order.
  if (kept == 0 || kept >= items.size()) return;
  const auto mid = items.begin() + static_cast<std::ptrdiff_t>(kept);
  const bool milestones = std::any_of(items.begin(), items.end(), [](const CEntry& e) { return e.kind == kMilestone; });
  if (!milestones) {
    // Each run is sorted, so if the first new bar does not come before the last kept one, the
    // whole is in order already.
    if (!before(items[kept], items[kept - 1])) return;
    // The merge is stable: of two bars with equal start and end, the kept one stays ahead.
    std::inplace_merge(items.begin(), mid, items.end(), before);
  } else {
    // A bar goes with the milestones after it: the two runs are merged bar by bar, each taking its milestones
    // along, those kept first where two bars start and end together.
    std::vector<CEntry> merged;
    merged.reserve(items.size());
    size_t a = 0, b = kept;
    const auto take = [&](size_t& at, size_t end) {
      // The first item is moved without a look at its kind, so each call makes progress and the
      // loops below end. The end limit stops a group from running out of the kept run into the new
      // one.
      do merged.push_back(std::move(items[at++]));
      while (at < end && items[at].kind == kMilestone);
    };
    while (a < kept && b < items.size()) {
      if (before(items[b], items[a]))
        take(b, items.size());
      else
        take(a, kept);
    }
    while (a < kept) take(a, kept);
    while (b < items.size()) take(b, items.size());
    items = std::move(merged);
  }
  // The merge moved items to new indexes, so the old index is thrown away rather than patched.
  d.firstById = CPlannerIds();
  for (size_t i = 0; i < items.size(); ++i) d.firstById.Add(items[i].id, static_cast<int>(i));
}

void CPIMPlannerRow::ReserveItems(size_t count) {
  CItems& d = OwnItems();
  // Room is capped at the item limit, as AddItem refuses to append past it.
  d.items.reserve(std::min(d.items.size() + count, ItemLimit()));
  d.firstById.Reserve(d.items.capacity());
}

void CPIMPlannerRow::FitItems() {
  if (m_data.use_count() > 1) return;  // the owner of the shared lists fits them
  // A reserve a little too large is kept rather than the items copied to give it back.
  std::vector<CEntry>& items = m_data->items;
  // For 800 items a spare of up to 100 places is kept; from 101 the list asks to be shrunk.
  if (items.capacity() - items.size() > items.size() / 8) items.shrink_to_fit();
}

PlannerItem CPIMPlannerRow::Item(size_t index) const {
  const CEntry& e = m_data->items[index];
  return {e.kind, CPIMTime(e.start), CPIMTime(e.end), e.name, e.colour, e.id, -1, e.folderWord};
}

PlannerItem CPIMPlannerRow::MarkItem(const PlannerMark& mark) const {
  PlannerItem item;
  item.kind = kOverlap;
  item.start = CPIMTime(mark.start);
  item.end = CPIMTime(mark.end);
  // The mark carries only an index, which is checked against the present list; past its end the
  // name stays empty.
  if (mark.after < m_data->items.size()) item.name = m_data->items[mark.after].name;
  item.colour = mark.colour;
  return item;
}

void CPIMPlannerRow::ScaleBand(int* low, int* high) const {
  // The questions span the days within a few pixels of a column (up to 7), and reach two days past it.
  const int u = std::max(m_scale.baseWidth, 1);
  // With day cells 7 pixels hold 7 / u days; with month cells a day is about u / 31 pixels wide,
  // hence 7 * 31 / u. A day cell 3 pixels wide gives 2 + 2 = 4 and a band from -5 to 2; a month
  // cell of 62 gives 3 + 2 = 5 and a band from -6 to 2.
  const int days = DayCells() ? 7 / u + 2 : 7 * 31 / u + 2;
  *low = -(days + 1);
  *high = 2;
}

const CPlannerDays& CPIMPlannerRow::Days(int bandLow, int bandHigh) const {
  // The layout lives in the item block, so rows sharing their items share it too. The reference
  // handed out must not be kept across a change of the items or a call for a wider band, since
  // both can replace the layout.
  std::shared_ptr<CPlannerDays>& days = m_data->days;
  if (days && days->BandLow() <= bandLow && days->BandHigh() >= bandHigh) return *days;
  // A wider band keeps the one before, so that scales taken in turn do not lay the days out each time.
  if (days) {
    bandLow = std::min(bandLow, days->BandLow());
    bandHigh = std::max(bandHigh, days->BandHigh());
  }
  auto made = std::make_shared<CPlannerDays>();
  const std::vector<CEntry>& items = m_data->items;
  made->Build(
      items.size(),
      [&items](size_t i) {
        const CEntry& e = items[i];
        return CPlannerDays::CItem{e.firstDay, e.lastDay, e.kind, e.id != 0, !e.name.empty()};
      },
      bandLow, bandHigh);
  // Stored only once built: if the build throws, the layout before it stays in place.
  days = std::move(made);
  return *days;
}

int CPIMPlannerRow::FindItemById(int32_t id, int from) const {
  // The index knows the first item of an id, so it serves only searches from the start. A later
  // start, or id 0, which many items may carry, needs the walk.
  if (id != 0 && from <= 0) return m_data->firstById.Find(id);
  for (int i = std::max(from, 0); i < static_cast<int>(m_data->items.size()); ++i) {
    if (m_data->items[static_cast<size_t>(i)].id == id) return i;
  }
  return -1;
}

int CPIMPlannerRow::XOfDate(const CPIMTime& d) const {
  const int u = m_scale.baseWidth, ox = m_scale.startOffset;
  const CPIMTime& o = m_scale.rangeStart;
  // The centre of the day's cell: with u = 20 and no offset, the third day after the range start
  // lies at 3 * 20 + 10 = 70.
  if (DayCells()) return static_cast<int>(DaysFrom(o, d)) * u + u / 2 + ox;
  const int dim = DaysIn(d);
  const int months = (12 * d.GetYear() + d.GetMonth()) - (12 * o.GetYear() + o.GetMonth());
  // The day's share of its month cell, moved back by half a day's width. With u = 62 and no
  // offset, the 15th of a 31-day month in the first cell gives 62 * 15 / 31 - 1 = 29, and the same
  // day one cell on gives 91 if that month has 31 days too.
  return u * d.GetDay() / dim + u * months - (u / dim) / 2 + ox;
}

int CPIMPlannerRow::XOfDay(int64_t dayNumber) const {
  const int64_t from = m_scale.rangeStart.GetJulianDay();
  if (DayCells()) {
    const int64_t x = (dayNumber - from) * m_scale.baseWidth + m_scale.baseWidth / 2 + m_scale.startOffset;
    // Far days are held to half the int range, so that callers can add or take a few pixels
    // without overflow.
    return static_cast<int>(std::clamp<int64_t>(x, INT32_MIN / 2, INT32_MAX / 2));
  }
  return XOfDate(Day(m_scale.rangeStart).CalculateDate(static_cast<long>(dayNumber - from)));
}

std::vector<int> CPIMPlannerRow::XOfDays(int64_t first, size_t count) const {
  std::vector<int> xs(count);
  if (DayCells() || count == 0) {
    for (size_t i = 0; i < count; ++i) xs[i] = XOfDay(first + static_cast<int64_t>(i));
    return xs;
  }
  // Month cells: the calendar is walked day by day from the first, not worked out again for each.
  const CPIMTime o = m_scale.rangeStart;
  const CPIMTime start = Day(o).CalculateDate(static_cast<long>(first - o.GetJulianDay()));
  int year = start.GetYear(), month = start.GetMonth(), day = start.GetDay();
  int dim = CPIMTime::GetDaysInMonth(year, month);
  const int u = m_scale.baseWidth, base = 12 * o.GetYear() + o.GetMonth();
  for (size_t i = 0; i < count; ++i) {
    // This has to stay the same sum as in XOfDate, integer divisions included, or days laid out in
    // a series would miss those mapped one at a time.
    xs[i] = u * day / dim + u * (12 * year + month - base) - (u / dim) / 2 + m_scale.startOffset;
    if (++day > dim) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
      // The length is looked up again only when the month turns, since it scales the days of the
      // cell.
      dim = CPIMTime::GetDaysInMonth(year, month);
    }
  }
  return xs;
}

CPIMTime CPIMPlannerRow::DateAtX(int x) const {
  const int u = m_scale.baseWidth;
  const CPIMTime o = Day(m_scale.rangeStart);
  // Before a scale is set there is no width to divide by.
  if (u <= 0) return o;
  const int a = x - m_scale.startOffset;
  if (DayCells()) return o.CalculateDate(a / u);
  const CPIMTime month = CPIMTime(o.GetYear(), o.GetMonth(), 1, 0, 0, 0).CalculateMonth(a / u);
  // The rest within the cell is turned into days after the 1st. With u = 62 and an offset of 29
  // pixels, 31 * 29 / 62 = 14, so the 15th, which is the day XOfDate puts at 29.
  return month.CalculateDate(DaysIn(month) * (a % u) / u);
}

int CPIMPlannerRow::HitTest(int x, int, int start) const {
  const int64_t day = Day(DateAtX(x)).GetJulianDay();
  for (int i = std::max(start, 0); i < static_cast<int>(m_data->items.size()); ++i) {
    const CEntry& it = m_data->items[static_cast<size_t>(i)];
    // An item must cover the day under x before its pixels are looked at; items without a record
    // id cannot be hit.
    if (it.id == 0 || !(it.firstDay <= day && day <= it.lastDay)) continue;
    if (it.kind == kMilestone) {
      // Milestones are hit on day scales only, within 2 pixels of the centre of their day.
      if (DayCells() && std::abs(x - XOfDay(it.firstDay)) <= 2) return i;
    } else if (it.kind == kPlan || it.kind == kDetail || it.kind == kPeriod) {
      if (XOfDay(it.firstDay) - 2 <= x && x <= XOfDay(it.lastDay) + 2) return i;
    }
  }
  return -1;
}

int CPIMPlannerRow::LastHit(unsigned classes, int x, int64_t day) const {
  // Bars met by the day and reached: first day's x at most x + 2, last day's x at least x - 2.
  int64_t a = day, b = day;
  while (XOfDay(a) > x + 2 && a > day - 62) --a;
  while (XOfDay(a + 1) <= x + 2 && a < day + 62) ++a;
  while (XOfDay(b) < x - 2 && b < day + 62) ++b;
  while (XOfDay(b - 1) >= x - 2 && b > day - 62) --b;
  // The bar must also cover the day itself, so the limits are widened to include it. With u = 20,
  // no offset and x = 25, the day is 1 with its centre at 30: a drops to 0 and b stays 1, so a bar
  // starting on day 1 is not reached yet. The searches above go at most 62 days either way, which
  // bounds the work on narrow cells.
  a = std::min(a, day);
  b = std::max(b, day);
  int low = 0, high = 0;
  ScaleBand(&low, &high);
  const int t = static_cast<int>(b - a);
  // On narrow cells b - a can pass the band of the scale, so the layout is asked for one that
  // holds this question.
  return Days(std::min(low, t), std::max(high, t)).Last(classes, a, b).first;
}

int CPIMPlannerRow::ChooseHit(int x) const {
  if (m_data->items.empty()) return -1;
  const int64_t day = Day(DateAtX(x)).GetJulianDay();
  const int bar = LastHit(CPlannerDays::HitClasses(), x, day);
  int milestone = -1;
  if (DayCells() && std::abs(x - XOfDay(day)) <= 2) {
    int low = 0, high = 0;
    ScaleBand(&low, &high);
    milestone = Days(low, high).LastHitMilestone(day);
  }
  const int last = std::max(bar, milestone);
  // Walking the hits in order, a later one takes the choice, except that a plan bar never takes it from a
  // milestone: a plan bar that came last yields to a milestone when no other bar came after that milestone.
  if (last >= 0 && last == bar && m_data->items[static_cast<size_t>(bar)].kind == kPlan && milestone >= 0) {
    // Asks for the last hit that is not a plan bar. With a milestone at index 4 and a plan bar at
    // 6, the milestone wins; if a detail bar at 5 is hit too, it has already taken the choice from
    // the milestone, and the plan bar at 6 stays.
    const int other = LastHit(CPlannerDays::HitClasses() & ~CPlannerDays::PlanHitClasses(), x, day);
    if (milestone > other) return milestone;
  }
  return last;
}

int CPIMPlannerRow::UpdateHover(int x, int y) {
  x = std::clamp(x, m_client.left(), m_client.left() + m_client.width());
  if (!m_band.contains(x, y)) {
    // The hover item and index are left as they were; only the mode says that nothing is under the
    // pointer.
    m_hoverMode = kNone;
    m_hoverText.clear();
    return x;
  }
  const CPIMTime d = Day(DateAtX(x));
  const int xd = XOfDate(d);
  const int hit = ChooseHit(x);
  if (hit < 0) {
    m_hoverMode = kNewRange;
    m_hoverIndex = -1;
    m_hoverText = Formatted(d, "%#PIMDATE");
    return xd;
  }
  m_hover = Item(static_cast<size_t>(hit));
  m_hoverIndex = hit;
  // The time of day is dropped from a period's end in the hover copy; the item in the row is
  // unchanged.
  if (m_hover.kind == kPeriod) m_hover.end = Day(m_hover.end);
  const CPIMTime s = Day(m_hover.start), e = Day(m_hover.end);
  if (m_hover.kind == kMilestone) {
    m_hoverMode = kMilestoneMove;
    m_hoverText = Formatted(s, "%#PIMDATE");
  } else if (xd - 7 <= x && x < xd + 7 && (d == s || d == e)) {
    // An end is grabbed within 7 pixels of the centre of the bar's first or last day: with xd =
    // 70, from 63 to 76. Elsewhere on the bar a press moves the whole of it.
    m_hoverMode = kEdge;
    m_hoverText = Formatted(d, "%#PIMDATE");
  } else {
    m_hoverMode = kMove;
    const QString from = Formatted(s, "%#PIMDATE");
    const QString weekday = Formatted(e, "%PIMDAYOFWEEK");
    // The end is shortened by what it shares with the start: day alone in the same month, month
    // and day in the same year, the full date otherwise.
    if (s.GetYear() == e.GetYear() && s.GetMonth() == e.GetMonth()) {
      m_hoverText = from + QString::asprintf("～%2d日(", e.GetDay()) + weekday + ")";
    } else if (s.GetYear() == e.GetYear()) {
      m_hoverText = from + QString::asprintf("～%2d月%2d日(", e.GetMonth(), e.GetDay()) + weekday + ")";
    } else {
      m_hoverText = from + "～" + Formatted(e, "%#PIMDATE");
    }
  }
  return xd;
}

CPlannerPress CPIMPlannerRow::BeginPress(int x, int y, bool shift, const CPIMTime& latest, const CPIMTime& earliest) {
  // False keeps the hover item and mode, which the rest of the press is built on.
  Reset(false);
  m_rowAtPress = m_row;
  m_lastX = x;
  m_lastY = y;
  m_moved = 0;
  m_tracking = true;
  CPlannerPress press;
  const CPIMTime d = Day(DateAtX(x));
  const CPIMTime hs = Day(m_hover.start), he = Day(m_hover.end);
  switch (m_hoverMode) {
    case kEdge:
      // The anchor is the end that stays put, so grabbing the first day anchors the last, and the
      // limit is then the earliest child date. On a one-day bar both ends match and the first test
      // decides.
      m_anchor = d == hs ? he : hs;
      m_childLimit = d == hs ? Day(earliest) : Day(latest);
      break;
    case kMove:
      m_frozenSpan = 0;
      m_anchor = d;
      // Moving to another row is allowed in view mode 1, and in view mode 2 except from row 0.
      m_vertical = (m_scale.viewMode == 1 || (m_scale.viewMode == 2 && m_row != 0)) && m_hover.kind != kMilestone;
      if (shift && m_hover.kind != kPeriod) {
        press.horizontal = false;
        // With Shift held from the start the bar keeps its dates: Track then measures from the
        // anchor to itself, a shift of 0 days.
        m_frozen = true;
      }
      break;
    case kNewRange:
      // Empty ground: the range drawn belongs to no bar. What the last bar
      // hovered left behind is forgotten, and the range shows in the new
      // range's own colour, cyan on detail rows, blue on the others.
      m_hover = PlannerItem();
      m_hover.reserved = -1;
      m_hover.kind = m_folder == FUKURO_PERIODSCHEDULE ? kPeriod : kPlan;
      m_anchor = d;
      m_feedbackColour = m_folder == FUKURO_DETAILPLAN ? 0xFFFF00 : 0xFF0000;
      m_hover.colour = m_feedbackColour;
      if (m_anchor < m_lower || m_anchor > m_upper) {
        // Track answers false in this mode, so the refused press cannot grow into a range.
        m_hoverMode = kCancelled;
        m_newStart = m_newEnd = m_anchor;
        press.refused = true;
      }
      break;
    case kMilestoneMove:
      m_anchor = hs;
      // Replaces m_lower and m_upper with the plan's dates. Reset does not bring the old ones
      // back; they hold until SetBounds or another milestone's press sets them.
      LimitToParentPlan();
      break;
    default:
      break;
  }
  press.vertical = m_vertical;
  press.kind = m_hover.kind;
  // Phase 0 fills in the starting dates, so a release without any move compares equal in Changed.
  if (!press.refused) Track(x, y, 0);
  return press;
}

void CPIMPlannerRow::ClampNewRange(CPIMTime* cur) {
  // The end that crossed a bound is put on it, and cur with it, so that the date kept in m_mouse
  // agrees with the range shown.
  if (m_newStart < m_lower) {
    m_newStart = m_lower;
    *cur = m_lower;
  } else if (m_newEnd > m_upper) {
    m_newEnd = m_upper;
    *cur = m_upper;
  }
}

bool CPIMPlannerRow::Track(int x, int, int phase) {
  if (m_hoverMode == kCancelled || !m_tracking) return false;
  CPIMTime cur = Day(DateAtX(x));
  const CPIMTime hs = Day(m_hover.start), he = Day(m_hover.end);
  switch (m_hoverMode) {
    case kNewRange:
      if (phase == 0) {
        m_newStart = m_newEnd = m_anchor;
      } else {
        // The anchor may end up on either side: from the 10th, a pointer on the 7th gives the 7th
        // to the 10th.
        m_newStart = std::min(m_anchor, cur);
        m_newEnd = std::max(m_anchor, cur);
        ClampNewRange(&cur);
      }
      break;
    case kEdge:
      if (phase == 0) {
        m_newStart = hs;
        m_newEnd = he;
      } else {
        // Past the other end the range turns over.
        m_newStart = std::min(m_anchor, cur);
        m_newEnd = std::max(m_anchor, cur);
        // An end may not pass the plan's milestones and detail plans.
        if (m_anchor == hs) {
          // The last day is being dragged: with the latest child on the 15th, pulling the end back
          // to the 12th leaves it on the 15th. The other branch holds the start in the same way.
          m_newEnd = std::max(m_newEnd, m_childLimit);
        } else {
          m_newStart = std::min(m_newStart, m_childLimit);
        }
        ClampNewRange(&cur);
      }
      break;
    case kMove:
      if (phase == 0) {
        m_newStart = hs;
        m_newEnd = he;
      } else {
        const CPIMTime t = m_frozen ? m_anchor : cur;
        // The span is anchor minus pointer, so it is negative for a move to the right: from the
        // 10th to the 13th it is -3, and taking it away adds 3 days to both ends. While frozen it
        // is 0 and m_frozenSpan carries the shift instead.
        m_span = DaySpan(DaysFrom(t, m_anchor));
        m_newStart = MinusDays(MinusDays(hs, m_span), m_frozenSpan);
        m_newEnd = MinusDays(MinusDays(he, m_span), m_frozenSpan);
        // Against a bound the bar keeps its length.
        if (m_newStart < m_lower) {
          m_newStart = m_lower;
          // The span is worked back from the bound, and the other end moved by the same days. A
          // bar from the 5th pulled 4 days earlier against a lower bound on the 3rd gets a span of
          // 2.
          m_span = DaySpan(DaysFrom(m_newStart, hs));
          m_newEnd = MinusDays(he, m_span);
        } else if (m_newEnd > m_upper) {
          m_newEnd = m_upper;
          m_span = DaySpan(DaysFrom(m_newEnd, he));
          m_newStart = MinusDays(hs, m_span);
        }
      }
      break;
    case kMilestoneMove:
      if (phase == 0) {
        m_newStart = m_newEnd = hs;
        m_span = DaySpan(DaysFrom(m_newStart, m_anchor));
      } else if (phase == 1) {
        // std::clamp needs its lower limit not above its upper one; if the bounds are reversed,
        // both become m_lower.
        m_newStart = m_newEnd = std::clamp(cur, m_lower, std::max(m_lower, m_upper));
      } else {
        // The release keeps the date of the last move and does not read x again for it.
        m_span = DaySpan(DaysFrom(m_newStart, m_anchor));
      }
      break;
    default:
      return false;
  }
  m_mouse = cur;
  if (phase != 1) return false;
  const QRect rect = FeedbackRect(m_newStart, m_newEnd);
  m_feedback = rect;
  // Moves that leave the rectangle where it was answer false; true tells the caller that the
  // feedback has changed.
  if (rect == m_previous) return false;
  m_previous = rect;
  m_feedbackColour = m_hover.colour;
  return true;
}

void CPIMPlannerRow::LimitToParentPlan() {
  // Walks back from the hovered milestone to the nearest plan bar, passing over other kinds.
  // Without one the bounds stay as they are, so the order of the items matters here.
  for (int i = m_hoverIndex - 1; i >= 0; --i) {
    const CEntry& it = m_data->items[static_cast<size_t>(i)];
    if (it.kind == kPlan) {
      m_lower = Day(CPIMTime(it.start));
      m_upper = Day(CPIMTime(it.end));
      return;
    }
  }
}

QRect CPIMPlannerRow::FeedbackRect(const CPIMTime& start, const CPIMTime& end) const {
  const int x1 = XOfDate(start), x2 = XOfDate(end), y = m_barY;
  if (m_hover.kind == kMilestone) return WinRect(x1 - 6, y - 4, x1 + 6, y + 4);
  const int cl = m_client.left(), cr = m_client.left() + m_client.width();
  // Wholly left of the client there is nothing to show; wholly right of it the rectangle shrinks
  // to no width at the right edge.
  if (x1 < cl && x2 < cl) return QRect();
  if (x1 >= cr && x2 >= cr) return WinRect(cr, y - 3, cr, y + 3);
  // An end in view gets 3 pixels beyond its day's centre, one out of view stops at the client's
  // edge. With a client from 0 to 500, ends at -40 and 120 give 0 to 123.
  const int left = m_client.contains(x1, y) ? x1 - 3 : cl;
  const int right = m_client.contains(x2, y) ? x2 + 3 : cr;
  return WinRect(left, y - 3, right, y + 3);
}

void CPIMPlannerRow::Reset(bool clearHover) {
  m_feedback = m_previous = QRect();
  m_tracking = false;
  m_moved = 3;
  m_newStart = m_newEnd = CPIMTime();
  m_frozen = false;
  m_vertical = false;
  m_span = m_frozenSpan = 0;
  if (clearHover) {
    m_hover = PlannerItem();
    m_hover.reserved = -1;
    m_hoverIndex = -1;
    m_hoverMode = kNone;
  }
}

bool CPIMPlannerRow::FreezeHorizontal(bool frozen) {
  if (frozen && !m_frozen && m_hoverMode == kMove) {
    m_frozen = true;
    // The shift so far is set aside, so the bar stays where it is while the pointer goes on
    // moving.
    m_frozenSpan = m_span;
    m_span = 0;
    return true;
  }
  if (!frozen && m_frozen) {
    m_frozen = false;
    // The shift is handed back as the current span; the next Track measures it afresh from the
    // pointer, so the bar then catches up with it.
    m_span = m_frozenSpan;
    m_frozenSpan = 0;
    return true;
  }
  return false;
}

bool CPIMPlannerRow::Changed(int targetRow) const {
  if (m_hoverMode == kNewRange) return false;
  // Compared by days, so times of day in the item do not count as a change; a move to another row
  // counts even with the same dates.
  return m_newStart != Day(m_hover.start) || m_newEnd != Day(m_hover.end) || targetRow != m_rowAtPress;
}
