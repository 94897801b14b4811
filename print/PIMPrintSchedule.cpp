/*
 * Draws the schedule pages: month, week, day and period charts, which read the database through
 * obj while they draw, and item and list pages, which show records that LoadSelection has copied
 * into parallel arrays before. DrawPage chooses the drawing by kind. An item or a long day can
 * take several pages, so the memo pager, the link position, the record page count and the day row
 * position carry over from one page call to the next. ClearContinued puts them back before another
 * record starts. Charts stop early when GoOn says no.
 */
#include "PIMPrintSchedule.h"

#include "AnniversaryNames.h"
#include "CodePage.h"
#include "DateLabelStyle.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HolidayDay.h"
#include "ReadScope.h"
#include "KitStatus.h"
#include "MemoPager.h"
#include "PIMPrintCalendar.h"
#include "PIMTimeFormat.h"
#include "PageMm.h"
#include "PeriodFilter.h"
#include "PrintServices.h"
#include "QuenbyApp.h"
#include "ScheduleDayCells.h"
#include "ScheduleWalk.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WidestTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The flag value that makes a record a day schedule. On item and list pages another non-zero value
// is drawn as a period, and 0 marks a place whose record could not be read.
constexpr uint16_t kDaySchedule = 0x201;
constexpr int kMonthEntries = 5;
// Lanes are 5 mm apart below T + 17, so the eighth bar lies at T + 57, just inside the band that
// ends at T + 58.
constexpr int kWeekLanes = 8;
constexpr int kWeekSlots = 12;
constexpr int kWeekSeparators = 10;
// Rows on one page of a day. Periods are not limited but day entries stop at kDayEntries, so 3
// periods and 24 entries make 27 rows: 25 on the first page and 2 on the next.
constexpr int kDayRows = 25;
constexpr int kDayEntries = 24;
// The remarks box is 53 mm high, which gives lines of 5.3 mm. Remarks after the tenth are not
// drawn.
constexpr int kRemarkLines = 10;

constexpr unsigned kScheduleTitle = CPrintDC::kCenter | CPrintDC::kSingleLine;
constexpr unsigned kCentredText = CPrintDC::kCenter | CPrintDC::kSingleLine | CPrintDC::kNoPrefix;
constexpr unsigned kLeftText = CPrintDC::kLeft | CPrintDC::kSingleLine | CPrintDC::kNoPrefix;
constexpr unsigned kRightText = CPrintDC::kRight | CPrintDC::kSingleLine | CPrintDC::kNoPrefix;


// Hundredths of a millimetre to millimetres: lengths are divided into equal
// parts in whole hundredths, truncating, and drawn from there.
double Mm(int hundredths) { return hundredths / 100.0; }
// Rounds instead of truncating, because a decimal length is seldom exact in binary: 0.29 * 100
// comes out just under 29 and would lose a hundredth.
int Units(double mm) { return static_cast<int>(std::lround(mm * 100)); }

CPageMm PageOf(CPrintDC* dc, const CPrintRect& design, int paper, float scale) { return {dc, design, paper, scale}; }

// Midnight of the day. The charts divide the seconds between this and a record's time by 86400 to
// get a day column, so the time part has to be zero.
CPIMTime DateOf(int year, int month, int day) { return CPIMTime(year, month, day, 0, 0, 0); }


// Entries packed into lanes in the order handled: an entry takes the lowest
// lane in which no entry placed before holds its start or its end, or none
// (Place answers the lane count) when every lane has one. An entry that
// found no lane is not kept: it decides no later entry's lane, and a page of
// tens of thousands of entries is not checked against each of them again.
class CLanes {
 public:
  // A frame too low for one lane can give a negative count. It becomes no lanes at all; Place then
  // answers 0, which still passes the callers' test for "no lane".
  explicit CLanes(int lanes) : m_lanes(static_cast<size_t>(std::max(0, lanes))) {}

  // Both ends count as held, so an entry starting at the very moment another ends goes to a
  // different lane. Entries over days 1 to 5, 3 to 8 and 6 to 9, in this order, get lanes 0, 1 and
  // 0.
  int Place(const CPIMTime& start, const CPIMTime& end) {
    for (size_t lane = 0; lane < m_lanes.size(); ++lane) {
      std::vector<Span>& spans = m_lanes[lane];
      const bool taken = std::any_of(spans.begin(), spans.end(), [&](const Span& p) {
        return (p.start <= start && start <= p.end) || (p.start <= end && end <= p.end);
      });
      if (taken) continue;
      spans.push_back({start, end});
      return static_cast<int>(lane);
    }
    // One past the last lane means no room. Callers compare with >= and draw nothing for that
    // entry.
    return static_cast<int>(m_lanes.size());
  }

 private:
  struct Span {
    CPIMTime start, end;
  };
  std::vector<std::vector<Span>> m_lanes;
};

}  // namespace

// The names object is made here once, so BeginJob, EndJob and Anniversaries use it without a null
// check.
CPIMPrintSchedule::CPIMPrintSchedule(int32_t printFlag)
    : m_anniversaries(std::make_unique<CAnniversaryNames>()), m_printFlag(printFlag) {}

// Defined in this file because the unique_ptr needs the full CAnniversaryNames type to delete it.
CPIMPrintSchedule::~CPIMPrintSchedule() = default;

// Drops names kept from earlier, so that a job starts with a fresh read. An m_anniversariesDb of 0
// stands for nothing kept.
void CPIMPrintSchedule::BeginJob(CPrintWork* work) {
  CPrintLayout::BeginJob(work);
  m_inJob = true;
  m_anniversariesDb = 0;
  m_anniversaries->Clear();
}

// Releases what the job kept. With m_dayRowContinue at 0 the next day page reads its rows anew
// instead of going on in the emptied list.
void CPIMPrintSchedule::EndJob() {
  CPrintLayout::EndJob();
  m_inJob = false;
  m_anniversariesDb = 0;
  m_anniversaries->Clear();
  m_dayRows = {};
  m_dayRowContinue = 0;
}

// Null means either that there is no obj or that the read did not finish; callers ask GoOn to tell
// a stopped job from names that are merely unavailable. The result belongs to this object and
// changes with the next read or clear, so it is not to be kept beyond the page.
const CAnniversaryNames* CPIMPrintSchedule::Anniversaries(CULDAObj* obj, int32_t db) {
  if (!obj) return nullptr;
  // Within a job the folder is read once, on the job's first page that
  // names days; a page drawn on its own reads it for itself.
  if (!m_inJob || m_anniversariesDb != db) {
    if (!m_anniversaries->Read(*obj, db, [this] { return GoOn(); })) return nullptr;
    // Outside a job the database is not noted, so names read for a single page are never taken for
    // a job's kept ones.
    m_anniversariesDb = m_inJob ? db : 0;
  }
  return m_anniversaries.get();
}

// ---- the layout protocol

bool CPIMPrintSchedule::LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t) {
  return LoadRecords(obj, db, ids, mode);
}

// DrawItemPage only counts m_recordPage up. Without this reset before a new record, DrawPage would
// draw that record's first page as a continuation, with the memo and links going on from the
// record before.
void CPIMPrintSchedule::ClearContinued() {
  m_memo.Clear();
  m_linkContinue = 0;
  m_recordPage = 0;
  m_dayRowContinue = 0;
}

// The guard for each use of the parallel arrays by index. Kind 0 is what AddEmptyRecord stores, so
// a record that could not be read counts as absent although it has its place.
bool CPIMPrintSchedule::HasRecord(int index) const {
  return index >= 0 && index < GetLoadedCount() && m_kinds[static_cast<size_t>(index)] != 0;
}

// Meaningful only after the record's first page is drawn, because drawing sets the memo's line
// counts and m_linksPerPage. An absent record still counts as one page.
int CPIMPrintSchedule::GetRecordPages(int index) const {
  if (!HasRecord(index)) return 1;
  // Rounds up: 50 links at 36 a page give (50 + 35) / 36 = 2 pages, and no links still give 1. A
  // capacity of zero, as before the first drawing or on a very low page, also answers 1 and avoids
  // a division by zero.
  auto pagesOf = [](int n, int perPage) { return perPage <= 0 ? 1 : std::max(1, (n + perPage - 1) / perPage); };
  // The links a page really holds decide their pages, so that the last
  // continuation page is never an empty one.
  return std::max(pagesOf(m_memo.GetLineCount(), m_memo.GetLinesPerPage()),
                  pagesOf(m_links[static_cast<size_t>(index)].count, m_linksPerPage));
}

// p.index means a record for kind 7 but the first row for kind 8. A kind not listed draws nothing.
void CPIMPrintSchedule::DrawPage(const CPrintPage& p) {
  switch (p.kind) {
    case 101:
      DrawMonthPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.calendar, p.paper, p.scale);
      break;
    case 102:
      DrawWeekPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.day, p.paper, p.scale);
      break;
    case 103:
      DrawDayPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.day, p.paper, p.scale);
      break;
    case 7: {
      if (!HasRecord(p.index)) break;
      const bool day = m_kinds[static_cast<size_t>(p.index)] == kDaySchedule;
      // The page count decides between the first page and a continuation, so the caller repeats
      // the same index until the record's pages are done.
      const bool first = m_recordPage == 0;
      if (day) {
        first ? DrawDayItemPage(p.dc, p.design, p.index, p.paper, p.scale)
              : DrawDayItemNextPage(p.dc, p.design, p.index, p.paper, p.scale);
      } else {
        first ? DrawPeriodItemPage(p.dc, p.design, p.index, p.paper, p.scale)
              : DrawPeriodItemNextPage(p.dc, p.design, p.index, p.paper, p.scale);
      }
      break;
    }
    case 8:
      DrawListPage(p.dc, p.design, p.index, GetLoadedCount(), p.paper, p.scale, p.rows);
      break;
    case 104:
      // Option 1 is the month chart; any other option gives the week starting at the given day.
      if (p.option == 1) {
        DrawPeriodMonthPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.paper, p.scale);
      } else {
        DrawPeriodWeekPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.day, p.paper, p.scale);
      }
      break;
    default:
      break;
  }
}

// ---- month page

void CPIMPrintSchedule::DrawMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year,
                                      int month, CPIMPrintCalendar* calendar, int paper, float scale) {
  const CPageMm pg = PageOf(dc, design, paper, scale);
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R(), B = pg.B();

  // Grid: the heading row and six weeks of seven days.
  pg.Box(L + 5, T + 25, R - 1, B - 5);
  pg.Line(L + 5, T + 31, R - 1, T + 31);
  // Truncated to whole hundredths: 200 mm gives rows of 33.33 mm, and the 0.02 mm left over falls
  // to the last row, which ends at the box itself.
  const int gridRow = (Units(B - 5) - Units(T + 31)) / 6;
  for (int k = 1; k <= 5; ++k) pg.Line(L + 5, T + 31 + Mm(k * gridRow), R - 1, T + 31 + Mm(k * gridRow));
  const int colW = (Units(R - 1) - Units(L + 5)) / 7;
  for (int k = 1; k <= 6; ++k) pg.Line(L + 5 + Mm(k * colW), T + 25, L + 5 + Mm(k * colW), B - 5);

  dc->SelectFont(pg.Font(180));
  char title[64];
  std::snprintf(title, sizeof title, "%d%s%d%s", year, Sj("年").c_str(), month, Sj("月）").c_str());
  pg.Text(Sj("スケジュール（") + title, pg.Mm(L, T + 8, R, T + 25), CPrintDC::kCentredCell);

  if (calendar) {
    // This rectangle counts in hundredths of a millimetre with heights negative downwards, unlike
    // the pg calls, which take positive millimetres.
    const CPrintRect cal{Units(L + 5), -Units(T + 4), Units(R - 1), -Units(B - 5)};
    calendar->DrawMonth(month, year, cal, cal, dc, 2, paper, design, scale);
    // The entries are black whatever colour the calendar drawing leaves behind.
    dc->SetTextColor(Qt::black);
  }

  const QFont regular = pg.Font(100);
  const QFont boldItalic = CPageMm::BoldItalic(regular);
  dc->SelectFont(regular);

  // Text rows start 1 mm below the grid's first line and are a little lower than the grid rows,
  // since the same bottom is shared. The gap shrinks from 1 mm in the first week to about 0.17 mm
  // in the sixth, so text stays within its own row.
  const int rowH = (Units(B - 5) - Units(T + 32)) / 6;
  const int lineH = rowH / 6;
  const int first = CPIMTime(year, month, 1, 0, 0, 0).GetDayOfWeek();
  const int start = GetPrintServices().GetStartDayOfWeek();
  // Column of the 1st, counted from the configured first day of the week. With a week starting on
  // day 1 and a month starting on day 0, 0 - 1 + 7 puts the 1st in the last column, 6.
  int column = first >= start ? first - start : first - start + 7;
  int row = 0;

  // The month is read once, each folder in one walk: a cell holds its first
  // five entries, periods first, and counts the rest.
  const int n = CPIMTime::GetDaysInMonth(year, month);
  const CPIMTime firstDay = DateOf(year, month, 1);
  std::vector<CDayCell> cells(static_cast<size_t>(n));
  const CAnniversaryNames* anniversaries = nullptr;
  if (obj) {
    // Periods must be read before day entries, because the room for days is what the periods
    // leave: 2 periods leave 3 lines. The subtraction is unsigned, so it depends on ReadPeriods
    // keeping no more than kMonthEntries in a cell.
    CScheduleDayCells read(*obj, db, firstDay, n, m_printFlag == 1, [this] { return GoOn(); });
    // A hidden period keeps its line, so that the day entries below leave
    // one empty line for it.
    if (!read.ReadPeriods(kMonthEntries) ||
        !read.ReadDays([](const CDayCell& c) { return kMonthEntries - c.periods.size(); }, true)) {
      // Ends the page with the frame, title and calendar already drawn but no entries.
      return;
    }
    // Copied out because the reader lives only inside this block while the drawing loop comes
    // after it.
    cells = read.Cells();
    anniversaries = Anniversaries(obj, db);
    // Missing names alone do not stop the page; it goes on without anniversaries unless the job
    // itself was stopped.
    if (!anniversaries && !GoOn()) return;
  }
  CPIMTime day = firstDay;
  for (int d = 1; d <= n; ++d, day = day.CalculateDate(1)) {
    const CDayCell& cell = cells[static_cast<size_t>(d - 1)];
    const double rowTop = T + 32 + Mm(row * rowH);
    const double cellLeft = L + 5 + Mm(column * colW);
    const double cellRight = cellLeft + Mm(colW);
    if (const std::string* anniversary = anniversaries ? anniversaries->NameOf(day) : nullptr) {
      dc->SelectFont(regular);
      pg.FitText(*anniversary, pg.Mm(cellLeft, rowTop, cellRight - 5, rowTop + Mm(rowH / 5)), kCentredText);
    }
    const double x1 = cellLeft + 0.30 + 0.02 * column;
    const double x2 = x1 + Mm(colW) - 1.2;
    auto lineRect = [&](int k) { return pg.Mm(x1, rowTop + Mm(k * lineH), x2, rowTop + Mm((k + 1) * lineH)); };

    const int periodLines = static_cast<int>(cell.periods.size());
    const int unseen = cell.unseen;
    // The day is cut: "他n件" stands at the end of its last line, whose
    // entry gives way to it.
    std::string cutMark;
    // Stays 0 when nothing was cut, so the last line then keeps its full width.
    int cutWidth = 0;
    if (unseen > 0) {
      cutMark = Sj("他") + std::to_string(unseen) + Sj("件");
      dc->SelectFont(regular);
      cutWidth = dc->GetTextWidth(cutMark) + Units(0.5);
    }
    auto entryRect = [&](int k) {
      CPrintRect r = lineRect(k);
      // Only the last line shares its space with the mark; the lines above it keep the full width.
      if (k == kMonthEntries && unseen > 0) r.right -= cutWidth;
      return r;
    };

    int line = 1;
    dc->SelectFont(boldItalic);
    for (const CDayCellEntry& e : cell.periods) {
      // A hidden period does not advance line, so the visible ones close up and the empty lines
      // gather below them.
      if (e.hidden) continue;
      pg.FitLine(e.memo, entryRect(line++), kLeftText);
    }
    dc->SelectFont(regular);
    line = periodLines + 1;
    for (const CDayCellEntry& e : cell.days) {
      if (e.hidden) continue;
      std::string text = e.memo;
      // A start mode of 2 is what marks a time of day to print; otherwise the memo stands alone.
      if (e.startMode == 2) text = PIMTimeFormat("%PIMTIME", e.start) + " " + text;
      pg.FitLine(text, entryRect(line++), kLeftText);
    }
    if (unseen > 0) pg.Text(cutMark, lineRect(kMonthEntries), kRightText);
    // Wraps to the next week. A 31-day month starting in column 6 ends in row 5, which is why the
    // grid has six rows.
    if (++column == 7) {
      column = 0;
      ++row;
    }
  }
}

// ---- week page

void CPIMPrintSchedule::DrawWeekPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year,
                                     int month, int day, int paper, float scale) {
  const CPageMm pg = PageOf(dc, design, paper, scale);
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R(), B = pg.B();
  // The week is the seven days from this date, whatever weekday it is.
  const CPIMTime first = DateOf(year, month, day);

  dc->SelectFont(pg.Font(180));
  pg.Text(Sj("週間スケジュール（") + first.Format("%Y") + Sj("～）"), pg.Mm(L, T - 5, R - 2, B - 5), kScheduleTitle);

  const double left = L + 8;
  const int colW = (Units(R - 1) - Units(left)) / 7;
  // Each edge is computed from the left margin rather than from its neighbour, so headings, bars
  // and separators that use the same index meet exactly.
  auto colLeft = [&](int c) { return left + Mm(c * colW); };
  auto band = [&](double top, double bottom) {
    pg.Box(left, top, R - 1, bottom);
    for (int k = 1; k <= 6; ++k) pg.Line(colLeft(k), top, colLeft(k), bottom);
  };

  // Day headings in the colours of their dates.
  band(T + 3, T + 9);
  {
    const QFont regular = pg.Font(140);
    // The previous colour is taken here, handed to the style as a colour to use, and set back
    // after the headings so that day colours do not leak into the rows below.
    const QColor saved = dc->SetTextColor(Qt::black);
    const CDateLabelStyle style{regular, CPageMm::BoldItalic(regular), saved};
    CPIMTime d = first;
    for (int c = 0; c < 7; ++c, d = d.CalculateDate(1)) {
      style.Select(dc, db, obj, d);
      char heading[64];
      std::snprintf(heading, sizeof heading, Sj("%2d／%2d(%s)").c_str(), d.GetMonth(), d.GetDay(),
                    d.GetDayOfWeekString().c_str());
      pg.Text(heading, pg.Mm(colLeft(c), T + 3, colLeft(c + 1), T + 9), CPrintDC::kCentredCell);
    }
    dc->SetTextColor(saved);
  }

  // Anniversaries.
  dc->SelectFont(pg.Font(100));
  band(T + 10, T + 16);
  const CAnniversaryNames* anniversaries = Anniversaries(obj, db);
  // A stopped job ends the page here; names that could not be read otherwise only leave this band
  // empty.
  if (obj && !anniversaries && !GoOn()) return;
  if (anniversaries) {
    CPIMTime d = first;
    for (int c = 0; c < 7; ++c, d = d.CalculateDate(1)) {
      if (const std::string* name = anniversaries->NameOf(d))
        pg.FitText(*name, pg.Mm(colLeft(c), T + 11, colLeft(c + 1), T + 16), kCentredText);
    }
  }

  // Period schedules in lanes: a lane holds records that do not meet. They
  // are placed as the walk meets them; only a placed one's text is read.
  band(T + 17, T + 58);
  if (obj) {
    CLanes lanes(kWeekLanes);
    const bool walked = WalkPeriods(*obj, db, first, first.CalculateDate(6), [this] { return GoOn(); },
                                    [&](const CScheduleEntry& e) {
      // Tested before Place, so a hidden period takes no lane and leaves no gap that would show it
      // exists.
      if (IsHidden(e.secret)) return;
      const int lane = lanes.Place(e.start, e.end);
      if (lane >= kWeekLanes) return;
      // Day columns, the last one exclusive and both clamped to the week. In a week from the 10th,
      // a period from the 8th to the 12th starts at -2, clamped to 0, and ends at 2 + 1 = 3, so
      // its bar covers columns 0 to 2, less 2 mm at each end.
      const int64_t firstCol = std::max<int64_t>(0, (e.start - first).GetTotalSeconds() / 86400);
      const int64_t lastCol = std::min<int64_t>(7, (e.end - first).GetTotalSeconds() / 86400 + 1);
      const double x1 = left + Mm(static_cast<int>(firstCol) * colW) + 2;
      const double x2 = left + Mm(static_cast<int>(lastCol) * colW) - 2;
      const double y1 = T + 17;
      const double y2 = T + 17 + 5.0 * (lane + 1);
      // The text box reaches from the top of the band down to the bar and is aligned to the
      // bottom, so the text stands right above its own bar. PeriodMemo gets no id and depends on
      // the record obj holds, so it has to be called here, while the walk stands on this entry.
      pg.FitLine(PeriodMemo(*obj), pg.Mm(x1, y1, x2, y2),
                 CPrintDC::kCenter | CPrintDC::kBottom | CPrintDC::kSingleLine | CPrintDC::kNoPrefix);
      pg.Line(x1, y2, x2, y2, CPageMm::ToColor(static_cast<COLORREF>(e.color)), 80, true);
    });
    // An unfinished walk ends the page before the day schedules are read.
    if (!walked) return;
  }

  // Day schedules in twelve slots a day, the secret ones left out when
  // hidden: the week is read in one walk, each day keeping the twelve it
  // shows.
  pg.Box(left, T + 59, R - 1, B - 5);
  // Goes on to the seventh edge, unlike the bands above: the column width is truncated, so that
  // edge can lie slightly left of the box.
  for (int k = 1; k <= 7; ++k) pg.Line(colLeft(k), T + 59, colLeft(k), B - 5);
  if (!obj) return;
  CScheduleDayCells read(*obj, db, first, 7, m_printFlag == 1, [this] { return GoOn(); });
  if (!read.ReadDays([](const CDayCell&) { return size_t{kWeekSlots}; }, false)) return;
  const int slot = (Units(B - 5) - Units(T + 61)) / kWeekSlots;
  // A slot holds the longest times line there is whole: the font is made
  // smaller for it where 10 pt would cut the end time (the 12-hour form).
  const std::string time = WidestTime(dc, [](const CPIMTime& t) { return PIMTimeFormat("%PIMTIME", t); });
  const std::string longestTimes = time + Sj("　～　") + time;
  // The width passed is that of the text box below, the column less 0.5 mm, so a font that holds
  // the longest times here holds them in each slot.
  dc->SelectFont(pg.FontHolding(100, {longestTimes}, Mm(colW) - 0.5));
  for (int c = 0; c < 7; ++c) {
    int used = 0;
    for (const CDayCellEntry& e : read.Cells()[static_cast<size_t>(c)].days) {
      const double top = T + 61.5 + Mm(used * slot);
      // Stays empty without a start time, and an end time is added only to a start time. The line
      // break still follows, so the memo keeps to the slot's second line.
      std::string times;
      if (e.startMode == 2) {
        times = PIMTimeFormat("%PIMTIME", e.start);
        if (e.endMode == 2) times += Sj("　～　") + PIMTimeFormat("%PIMTIME", e.end);
      }
      const CPrintRect r = pg.Mm(colLeft(c) + 0.5, top, colLeft(c) + Mm(colW), top + Mm(slot));
      std::string memo = e.memo;
      // A slot has one line for the times and one for the memo, so line breaks inside the memo
      // must go before it is cut to the width.
      textfit::CrLfToSpc(memo);
      pg.Text(times + "\n" + textfit::GetDispMoji(memo, r.Width(), *dc), r, CPrintDC::kNoPrefix);
      if (used < kWeekSeparators) {
        const double y = top + Mm(slot) - 0.3;
        pg.Line(colLeft(c), y, colLeft(c) + Mm(colW), y, Qt::black, 1);
      }
      ++used;
    }
  }
}

// ---- one-day page

std::vector<CPIMPrintSchedule::DayRow> CPIMPrintSchedule::ReadDayRows(CULDAObj* obj, int32_t db,
                                                                      const CPIMTime& day) const {
  // A row is stored as its times, a line break and its memo, and DrawDayPage splits it at the
  // first break. If reading stops, the rows gathered so far are returned.
  std::vector<DayRow> rows;
  if (!obj) return rows;
  // Every period of the day has its row (a hidden one an empty row); the
  // day's first entries follow, the hidden ones passed over.
  const bool walked = WalkPeriods(*obj, db, day, day, [this] { return GoOn(); }, [&](const CScheduleEntry& p) {
    if (IsHidden(p.secret)) {
      // The flag keeps the row's place without text, so the rows after it do not move up.
      rows.push_back({{}, true});
      return;
    }
    // Both dates are printed, since a period can begin or end on a day other than this one; clock
    // times are added only where the mode is 2.
    std::string text = p.start.Format("%PIMDATE");
    if (p.startMode == 2) text += PIMTimeFormat("%PIMTIME", p.start);
    text += Sj("　～　") + p.end.Format("%PIMDATE");
    if (p.endMode == 2) text += PIMTimeFormat("%PIMTIME", p.end);
    rows.push_back({text + "\n" + PeriodMemo(*obj), false});
  });
  if (!walked) return rows;
  CScheduleDayCells read(*obj, db, day, 1, m_printFlag == 1, [this] { return GoOn(); });
  if (!read.ReadDays([](const CDayCell&) { return size_t{kDayEntries}; }, false)) return rows;
  for (const CDayCellEntry& e : read.Cells().front().days) {
    std::string text;
    if (e.startMode == 2) {
      text = PIMTimeFormat("%PIMTIME", e.start);
      if (e.endMode == 2) text += Sj("　～　") + PIMTimeFormat("%PIMTIME", e.end);
    }
    // The break is added even when there are no times, because without it the memo would be drawn
    // in the line meant for the times.
    rows.push_back({text + "\n" + e.memo, false});
  }
  return rows;
}

// Draws one page of a day. After it, a non-zero m_dayRowContinue means that rows remain and that a
// call with the same date draws them. With 27 rows the first call draws 0 to 24 and leaves 25, and
// the second draws 25 and 26 and leaves 0.
void CPIMPrintSchedule::DrawDayPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year,
                                    int month, int day, int paper, float scale) {
  const CPageMm pg = PageOf(dc, design, paper, scale);
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R(), B = pg.B();
  const CPIMTime date = DateOf(year, month, day);

  dc->SelectFont(pg.Font(180));
  pg.Text(Sj("１日スケジュール"), pg.Mm(L, T - 10, R - 2, B), kScheduleTitle);
  pg.Box(L + 5, T, R - 5, B - 68);
  pg.Line(L + 5, T + 8, R - 5, T + 8);
  pg.Text(date.Format("%#PIMDATE"), pg.Mm(L + 5, T + 1, R - 5, T + 8), kScheduleTitle);
  const int rowH = (Units(B - 68) - Units(T + 8)) / kDayRows;
  for (int k = 1; k < kDayRows; ++k) pg.Line(L + 5, T + 8 + Mm(k * rowH), R - 5, T + 8 + Mm(k * rowH));

  // Rows that do not fit the frame go on to a further page of the same
  // day rather than over the remarks below it.
  dc->SelectFont(pg.Font(100));
  // A day of many thousand rows takes as many pages: it is read once, on
  // its first page, and its further pages go on from what was read.
  if (m_dayRowContinue == 0 || m_dayRowsDate != date) {
    // Rows left over from another date are dropped, so this day starts at its own first row.
    m_dayRowContinue = 0;
    m_dayRows = ReadDayRows(obj, db, date);
    m_dayRowsDate = date;
  }
  const std::vector<DayRow>& rows = m_dayRows;
  const int from = m_dayRowContinue;
  const int to = std::min(static_cast<int>(rows.size()), from + kDayRows);
  for (int i = from; i < to; ++i) {
    const DayRow& row = rows[static_cast<size_t>(i)];
    // Skipped without closing the gap, because the height is computed from i and not from the rows
    // drawn.
    if (row.empty) continue;
    const double top = T + 8.5 + Mm((i - from) * rowH);
    const CPrintRect r = pg.Mm(L + 5.5, top, R - 5.5, top + Mm(rowH));
    // The times contain no break of their own, so the first one found is the separator even when
    // the memo has several lines.
    const size_t split = row.text.find('\n');
    std::string memo = row.text.substr(split + 1);
    textfit::CrLfToSpc(memo);
    pg.Text(row.text.substr(0, split) + "\n" + textfit::GetDispMoji(memo, r.Width(), *dc), r, CPrintDC::kNoPrefix);
  }
  const bool firstPage = from == 0;
  m_dayRowContinue = to < static_cast<int>(rows.size()) ? to : 0;
  // Frees the rows as soon as the day is done. The local rows refers to this same vector, so it
  // must not be used below this line.
  if (m_dayRowContinue == 0) m_dayRows = {};

  dc->SelectFont(pg.Font(160));
  pg.Text(Sj("＜備考＞"), pg.Mm(L + 5, B - 68, R - 5, B - 58), CPrintDC::kLeftCell & ~CPrintDC::kNoPrefix);
  pg.Box(L + 5, B - 58, R - 5, B - 5);
  // The heading and the box appear on each page of the day, but the remarks are read and drawn
  // only on the first.
  if (firstPage) DrawRemarks(pg, obj, db, date, B - 58);
}

// Finds the day's remark record, then turns its linked records into texts. Texts are appended to
// out, which is not emptied here. work must not be null; it is emptied first and then holds the
// linked ids.
void CPIMPrintSchedule::LoadDayRemarks(CULDAObj* obj, int32_t db, CSelectTips* work, std::vector<std::string>* out,
                                       const CPIMTime& day) const {
  work->RemoveAll();
  if (!obj || !out) return;
  CReadScope read(*obj, db);  // the remark and its linked records from one snapshot
  CFukuroScope folder(*obj, db, FUKURO_DAYREMARK);
  if (!folder.IsOpen()) return;
  // The folder keeps its records in the order they were written, not by day: the search names the day alone.
  if (obj->TipSearch(db, FUKURO_DAYREMARK, DayBeginFilter(day).c_str(), 0) != KIT_OK) return;
  bool found = false;
  for (;;) {
    // Each turn takes the next record of the search. The loop ends when no more can be read or the
    // id is 0, and records of another kind are passed over.
    if (obj->ReadTip(db, FUKURO_DAYREMARK, 1) != KIT_OK) break;
    int32_t id = 0;
    obj->GetTipID(&id);
    if (id == 0) break;
    uint16_t kind = 0;
    if (!obj->GetTipFlag(&kind) || kind != kDaySchedule) continue;
    CPIMTime start;
    int mode = 0;
    if (!obj->GetStartTime(start, &mode)) break;
    if (start == day) {
      // The ids are copied out and the search is left before any linked record is read, because
      // those reads go through the same obj. The first matching record decides; later ones for the
      // day are not looked at.
      obj->GetLinkData(*work);
      found = true;
      break;
    }
  }
  if (!found) return;
  for (uint32_t id : *work) {
    // A linked record that cannot be read is left out and the others still print.
    if (obj->GetTip(db, 0, static_cast<int32_t>(id)) != KIT_OK) continue;
    int secret = 0;
    obj->GetSecret(&secret);
    if (IsHidden(static_cast<unsigned>(secret))) continue;
    std::string text;
    obj->GetDisplayString(text);
    out->push_back(text);
  }
}

void CPIMPrintSchedule::DrawRemarks(const CPageMm& pg, CULDAObj* obj, int32_t db, const CPIMTime& day,
                                    double top) const {
  std::vector<std::string> remarks;
  CSelectTips work;
  LoadDayRemarks(obj, db, &work, &remarks, day);
  pg.dc->SelectFont(pg.Font(100));
  const double L = pg.L(), R = pg.R();
  const int lineH = (Units(pg.B() - 5) - Units(top)) / kRemarkLines;
  // Remarks beyond the box are dropped here; they do not go on to a further page.
  const int n = std::min(static_cast<int>(remarks.size()), kRemarkLines);
  for (int i = 0; i < n; ++i) {
    const CPrintRect r = pg.Mm(L + 5.5, top + 0.5 + Mm(i * lineH), R - 5.5, top + 0.5 + Mm((i + 1) * lineH));
    pg.FitText(Sj("■  ") + remarks[static_cast<size_t>(i)], r, CPrintDC::kNoPrefix);
  }
}

// ---- selected records

size_t CPIMPrintSchedule::GetLinkCellBytes() const {
  const size_t inPlace = std::string().capacity();  // a short text lives in its string
  // Counts what is allocated, by capacity, and not what is in use. A text with a capacity of 30
  // held outside its string adds 31 bytes with its terminator, on top of the string object counted
  // with the cell.
  size_t bytes = m_links.capacity() * sizeof(ScheduleLinkCell);
  for (const ScheduleLinkCell& cell : m_links) {
    bytes += cell.texts.capacity() * sizeof(std::string);
    for (const std::string& text : cell.texts)
      if (text.capacity() > inPlace) bytes += text.capacity() + 1;
  }
  return bytes;
}

// One index means the same record in all these arrays, so they are emptied together; a new array
// has to be added here, in Reserve, in AddEmptyRecord and where records are filled.
void CPIMPrintSchedule::ClearRecords() {
  m_links.clear();
  m_memos.clear();
  m_starts.clear();
  m_ends.clear();
  m_checks.clear();
  m_kinds.clear();
  m_startModes.clear();
  m_endModes.clear();
}

// Fills one place per selected id, in the order of ids, so an index on a page matches the
// selection. False means no obj, a stopped job or a failed read, and the arrays may then hold only
// some of the records.
bool CPIMPrintSchedule::LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode) {
  ClearRecords();
  if (!obj) return false;
  CReadScope read(*obj, db);  // the records to print, from one snapshot
  CFukuroScope folder(*obj, db, FUKURO_SCHEDULE);
  // A folder that does not open for a reason other than a failed read counts as an empty selection
  // and answers true.
  if (!folder.IsOpen()) return !ReadFailed(folder.Status());
  Reserve(static_cast<size_t>(ids.GetSize()));
  for (uint32_t id : ids) {
    if (!GoOn()) return false;
    // A record another program removed keeps its place, empty, so that no
    // page shows whatever record the buffer held before.
    if (const int32_t status = obj->GetTip(db, FUKURO_SCHEDULE, static_cast<int32_t>(id)); status != KIT_OK) {
      if (ReadFailed(status)) return false;
      AddEmptyRecord();
      continue;
    }
    // The record's own fields and its link ids must be taken now, because reading the linked
    // records below replaces what obj holds.
    AddRecord(obj, mode);
    CSelectTips links;
    obj->GetLinkData(links);
    // A record's cell holds the texts it has: most schedules link nothing.
    ScheduleLinkCell cell;
    // The limit is applied before hidden and unreadable links are left out, so a cell can hold
    // fewer texts than this.
    const int n = std::min(links.GetSize(), ScheduleLinkCell::kMaxLinks);
    for (int i = 0; i < n; ++i) {
      if (const int32_t status = obj->GetTip(db, 0, static_cast<int32_t>(links[i])); status != KIT_OK) {
        // A failed read gives up the whole load, while a link that is merely not available is
        // passed over.
        if (ReadFailed(status)) return false;
        continue;
      }
      int secret = 0;
      obj->GetSecret(&secret);
      if (IsHidden(static_cast<unsigned>(secret))) continue;
      std::string text;
      obj->GetDisplayString(text);
      cell.texts.push_back(std::move(text));
    }
    cell.texts.shrink_to_fit();
    // Counts the texts kept, not the links of the record, since item pages and their page count
    // are worked out from it.
    cell.count = static_cast<int>(cell.texts.size());
    m_links.push_back(std::move(cell));
  }
  return true;
}

// Each id adds one entry to each array whether it can be read or not, so the size of the selection
// is enough and the arrays need not grow while loading.
void CPIMPrintSchedule::Reserve(size_t n) {
  m_links.reserve(n);
  m_memos.reserve(n);
  m_starts.reserve(n);
  m_ends.reserve(n);
  m_checks.reserve(n);
  m_kinds.reserve(n);
  m_startModes.reserve(n);
  m_endModes.reserve(n);
}

// Copies the record obj holds now. Every array but m_links gets its entry here; LoadRecords adds
// the links once it has read them. A value that cannot be read keeps its default, so the arrays
// stay in step.
void CPIMPrintSchedule::AddRecord(CULDAObj* obj, int mode) {
  std::string memo;
  obj->GetMemo(memo);
  // Mode 2 keeps the memo as a single line; other modes keep its line breaks, which the item page
  // can lay out over several lines.
  if (mode == 2) {
    memo = textfit::GetOneLineString(memo.c_str());
    textfit::CrLfToSpc(memo);
  }
  m_memos.push_back(memo);
  CPIMTime start;
  int startMode = 0;
  obj->GetStartTime(start, &startMode);
  m_starts.push_back(start);
  m_startModes.push_back(startMode);
  uint16_t kind = 0;
  obj->GetTipFlag(&kind);
  m_kinds.push_back(kind);
  CPIMTime end;
  int endMode = 0;
  obj->GetEndTime(end, &endMode);
  m_ends.push_back(end);
  m_endModes.push_back(endMode);
  int check = 0;
  obj->GetCheck(&check);
  m_checks.push_back(check);
}

// Fills m_links as well, unlike AddRecord, because LoadRecords goes straight on to the next id.
// Kind 0 is what HasRecord and the list page test to pass over this place.
void CPIMPrintSchedule::AddEmptyRecord() {
  m_memos.emplace_back();
  m_starts.emplace_back();
  m_startModes.push_back(0);
  m_kinds.push_back(0);
  m_ends.emplace_back();
  m_endModes.push_back(0);
  m_checks.push_back(0);
  m_links.emplace_back();
}

// ---- item pages

void CPIMPrintSchedule::DrawDayItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale) {
  DrawItemPage(dc, design, index, paper, scale, true, true);
}
void CPIMPrintSchedule::DrawDayItemNextPage(CPrintDC* dc, const CPrintRect& design, int index, int paper,
                                            float scale) {
  DrawItemPage(dc, design, index, paper, scale, true, false);
}
void CPIMPrintSchedule::DrawPeriodItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper,
                                           float scale) {
  DrawItemPage(dc, design, index, paper, scale, false, true);
}
void CPIMPrintSchedule::DrawPeriodItemNextPage(CPrintDC* dc, const CPrintRect& design, int index, int paper,
                                               float scale) {
  DrawItemPage(dc, design, index, paper, scale, false, false);
}

// Draws one page of a record for all four item forms: dayHeader chooses the heading and first
// chooses between starting and going on. The memo fills the upper half and the links the lower,
// each keeping its own position, so one may be finished while the other still needs pages.
void CPIMPrintSchedule::DrawItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale,
                                     bool dayHeader, bool first) {
  if (!HasRecord(index)) return;
  const CPageMm pg = PageOf(dc, design, paper, scale);
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R(), B = pg.B();
  dc->SelectFont(pg.Font(180));
  pg.Text(Sj("スケジュール"), pg.Mm(L, T - 10, R - 2, B), kScheduleTitle);
  dc->SelectFont(pg.Font(100));
  // Whole millimetres with an integer division: a bottom of 287.5 gives 143. The memo and the link
  // table both start from this value, so they cannot overlap.
  const double middle = static_cast<int>(B) / 2;
  pg.Box(L, T + 2.5, R - 2, middle);
  pg.Line(L, T + 9.5, R - 2, T + 9.5);
  DrawItemHeader(pg, index, dayHeader);
  DrawItemMemo(pg, index, middle, first);
  DrawItemLinks(pg, index, middle, first);
  pg.Text(Sj("貼付データ"), pg.Mm(L + 10, middle + 5, R - 2, middle + 10), CPrintDC::kCentredCell & ~CPrintDC::kCenter);
  // Counted after drawing, so the next call for this record takes the continuation form. An absent
  // record returned above and counts nothing.
  ++m_recordPage;
}

// A day schedule has one date with its times in fixed places, and the mark between them is drawn
// even when a time is missing. A period has two dates, so its text is joined and centred as one
// piece.
void CPIMPrintSchedule::DrawItemHeader(const CPageMm& pg, int index, bool dayHeader) const {
  const size_t i = static_cast<size_t>(index);
  const double L = pg.L(), T = pg.T(), R = pg.R();
  auto cell = [&](const std::string& text, double x1, double x2) { pg.Text(text, pg.Mm(x1, T + 2.5, x2, T + 9.5), CPrintDC::kCentredCell); };
  if (dayHeader) {
    cell(m_starts[i].Format("%PIMDATEONLY"), L + 20, L + 60);
    if (m_startModes[i] == 2) cell(PIMTimeFormat("%#PIMTIME", m_starts[i]), L + 110, L + 130);
    cell(Sj("～"), L + 137, L + 144);
    if (m_endModes[i] == 2) cell(PIMTimeFormat("%#PIMTIME", m_ends[i]), L + 154, L + 174);
    return;
  }
  std::string text = m_starts[i].Format("%PIMDATEONLY");
  if (m_startModes[i] == 2) text += PIMClockText(m_starts[i]);
  text += Sj("　～　") + m_ends[i].Format("%PIMDATEONLY");
  if (m_endModes[i] == 2) text += PIMClockText(m_ends[i]);
  cell(text, L, R - 2);
}

void CPIMPrintSchedule::DrawItemMemo(const CPageMm& pg, int index, double middle, bool first) {
  const std::string& memo = m_memos[static_cast<size_t>(index)];
  const CPrintRect box = pg.Mm(pg.L() + 1, pg.T() + 9.5, pg.R() - 2, middle);
  // The pager remembers where the text stopped, so DrawNext only makes sense after DrawFirst for
  // the same memo. The box is the same on each page.
  first ? m_memo.DrawFirst(pg, memo, box) : m_memo.DrawNext(pg, memo, box, false);
}

void CPIMPrintSchedule::DrawItemLinks(const CPageMm& pg, int index, double middle, bool first) {
  const double L = pg.L(), R = pg.R(), B = pg.B();
  const double U = middle + 10;
  // Whole rows of 7 mm above the bottom margin. With B at 287 the middle is 143 and U is 153, so
  // 129 mm give 18 rows and room for 36 links.
  const int rows = static_cast<int>((B - 5) - U) / 7;
  pg.Box(L, U, R - 2, U + 7.0 * rows);
  const int half = (Units(R - 2) - Units(L)) / 2;
  pg.Line(L + Mm(half), U, L + Mm(half), U + 7.0 * rows, Qt::black, 1);
  for (int k = 1; k <= rows; ++k) pg.Line(L, U + 7.0 * k, R - 2, U + 7.0 * k, Qt::black, 1);
  // Set even when the record has no links, because GetRecordPages divides by it after the first
  // page.
  m_linksPerPage = 2 * rows;

  const ScheduleLinkCell& cell = m_links[static_cast<size_t>(index)];
  int k = first ? 0 : m_linkContinue;
  // On a continuation page a position of 0 means the links are finished and only the memo goes on.
  // Without this the links would be printed again from the first; the empty table stays.
  if (!first && k == 0) return;
  // Fills left to right, then down: slot 3 is the right cell of the second row. With 50 links and
  // 36 places the first page draws 0 to 35 and leaves 36, and the second draws the rest and leaves
  // 0.
  for (int slot = 0; k < cell.count && slot < 2 * rows; ++k, ++slot) {
    const int row = slot / 2;
    const int c = slot % 2;
    const CPrintRect r = pg.Mm(L + Mm(c * half) + 0.5, U + 7.0 * row, L + Mm((c + 1) * half), U + 7.0 * (row + 1));
    pg.FitText(Sj("■　") + cell.texts[static_cast<size_t>(k)], r, CPrintDC::kLeftCell);
  }
  m_linkContinue = k < cell.count ? k : 0;
}

// ---- list page

void CPIMPrintSchedule::DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                     float scale, int rows) {
  const CPageMm pg = PageOf(dc, design, paper, scale);
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R();
  pg.ListFrame(Sj("スケジュールリスト"), {{0, Sj("チェック")}, {15, Sj("設定日時")}, {91, Sj("内容")}});

  // The date column holds the longest date and time text there is whole.
  const std::string date = WidestTime(dc, [](const CPIMTime& t) { return t.Format(Sj("%y年%m月%d日").c_str()); });
  const std::string clock = WidestTime(dc, [](const CPIMTime& t) { return PIMClockText(t); });
  const QFont regular = dc->GetPainter()->font();
  // Two forms are measured, a period with two dates and a day schedule with one, because their
  // separators differ in width. The 76 mm are the column from 15 to 91.
  const QFont dateFont =
      pg.FontHolding(100, {date + clock + Sj("～") + date + clock, date + clock + Sj("　～　") + clock}, 76);
  int row = 0;
  // The last page of the list can hold fewer records than rows.
  const int last = std::min(first + rows, count);
  for (int i = first; i < last; ++i) {
    const size_t k = static_cast<size_t>(i);
    // A record that could not be read is left out of the table.
    if (m_kinds[k] == 0) continue;
    // Placed by row and not by i, so a record left out leaves no gap: with the second record
    // unreadable, the third stands in the second row, at T + 14.
    const double top = T + 7 + 7.0 * row;
    if (m_checks[k]) pg.Text(Sj("レ"), pg.Mm(L, top, L + 15, top + 7), CPrintDC::kCentredCell);
    std::string when = m_starts[k].Format(Sj("%y年%m月%d日").c_str());
    if (m_startModes[k] == 2) when += PIMClockText(m_starts[k]);
    if (m_kinds[k] == kDaySchedule) {
      // A day schedule ends on the day it starts, so only the end time can follow the mark.
      when += Sj("　～　");
    } else {
      when += Sj("～") + m_ends[k].Format(Sj("%y年%m月%d日").c_str());
    }
    if (m_endModes[k] == 2) when += PIMClockText(m_ends[k]);
    dc->SelectFont(dateFont);
    pg.Text(when, pg.Mm(L + 15, top, L + 91, top + 7), CPrintDC::kCentredCell);
    // Back to the regular font, since the date font may have been made smaller and the memo does
    // not need that.
    dc->SelectFont(regular);
    pg.FitText(m_memos[k], pg.Mm(L + 91.5, top, R - 2, top + 7), CPrintDC::kLeftCell);
    if (i + 1 < first + rows) pg.Line(L, top + 7, R - 2, top + 7);
    ++row;
  }
}

// ---- period schedule pages

void CPIMPrintSchedule::DrawPeriodMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design,
                                            int year, int month, int paper, float scale) {
  char title[64];
  std::snprintf(title, sizeof title, "%2d%s%2d%s", year, Sj("年").c_str(), month, Sj("月").c_str());
  // The month and week charts share one drawing and differ in the number of days, the title and
  // whether labels carry the month and weekday.
  DrawPeriodPage(obj, db, PageOf(dc, design, paper, scale), DateOf(year, month, 1),
                 CPIMTime::GetDaysInMonth(year, month), Sj("期間スケジュール（月間）－") + title, false);
}

void CPIMPrintSchedule::DrawPeriodWeekPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design,
                                           int year, int month, int day, int paper, float scale) {
  DrawPeriodPage(obj, db, PageOf(dc, design, paper, scale), DateOf(year, month, day), 7,
                 Sj("期間スケジュール（週間）－") + std::to_string(year) + Sj("年"), true);
}

// Works in hundredths of a millimetre from the left and top margin. Title and labels lie at
// negative heights above the margin, and the chart frame begins at 300. Title, frames and day
// labels are drawn even without obj; only the periods need it.
void CPIMPrintSchedule::DrawPeriodPage(CULDAObj* obj, int32_t db, const CPageMm& pg, const CPIMTime& first, int days,
                                       const std::string& title, bool weekLabels) {
  CPrintDC* dc = pg.dc;
  CPageStateScope state(dc);
  const int C = (pg.design.Width() - 2) * 100;
  const int H = pg.design.Height() * 100;
  auto rect = [&](int x1, int y1, int x2, int y2) {
    return pg.Mm(pg.L() + Mm(x1), pg.T() + Mm(y1), pg.L() + Mm(x2), pg.T() + Mm(y2));
  };
  auto line = [&](int x1, int y1, int x2, int y2, const QColor& colour, int width, bool scaled = false) {
    pg.Line(pg.L() + Mm(x1), pg.T() + Mm(y1), pg.L() + Mm(x2), pg.T() + Mm(y2), colour, width, scaled);
  };

  dc->SelectFont(pg.Font(180));
  pg.Text(title, rect(0, -1100, C, -300), kScheduleTitle);
  // Truncated: a design 190 wide gives C = 18800, and 31 days give columns of 606, which leaves 14
  // hundredths free at the right edge.
  const int w = C / days;
  dc->Rectangle(rect(0, -400, C, 300), Qt::black, 2);
  for (int i = 1; i < days; ++i) line(i * w, -400, i * w, 300, Qt::black, 1);

  // Day labels in the colours of their dates.
  const QFont regular = pg.Font(140);
  const QColor kept = dc->SetTextColor(Qt::black);
  const CDateLabelStyle style{regular, CPageMm::BoldItalic(regular), kept};
  CPIMTime d = first;
  for (int i = 0; i < days; ++i, d = d.CalculateDate(1)) {
    style.Select(dc, db, obj, d);
    char label[64];
    if (weekLabels) {
      std::snprintf(label, sizeof label, Sj("%2d／%2d(%s)").c_str(), d.GetMonth(), d.GetDay(),
                    d.GetDayOfWeekString().c_str());
    } else {
      std::snprintf(label, sizeof label, "%2d", d.GetDay());
    }
    pg.Text(label, rect(i * w, -300, (i + 1) * w, 200), kScheduleTitle);
  }
  dc->SetTextColor(kept);

  dc->Rectangle(rect(0, 300, C, H - 500), Qt::black, 2);
  for (int i = 1; i < days; ++i) line(i * w, 300, i * w, H - 500, Qt::black, 1);
  dc->SelectFont(pg.Font(100));
  if (!obj) return;

  // Lanes of 5 mm between the top of the frame at 300 and its bottom at H - 500. With H at 27000
  // this gives 26200 / 500 = 52 lanes, and periods that find none are not drawn.
  const int laneCount = (H - 500 - 300) / 500;
  // The entries are placed as the walk meets them; only a placed one's text
  // is read, and none is held.
  CLanes lanes(laneCount);
  WalkPeriods(*obj, db, first, first.CalculateDate(days - 1), [this] { return GoOn(); }, [&](const CScheduleEntry& e) {
    // A hidden period is passed over before it takes a lane, so nothing on the chart gives it
    // away.
    if (IsHidden(e.secret)) return;
    const int lane = lanes.Place(e.start, e.end);
    if (lane >= laneCount) return;
    // First day column and, below, the column after the last, both clamped to the chart. In a
    // 31-day month a period from the 30th to the 5th of the next month gives s = 29 and end = 31,
    // since 35 + 1 is cut to the number of days.
    const int s = std::max<int>(0, static_cast<int>((e.start - first).GetTotalSeconds() / 86400));
    const int end = std::min<int>(days, static_cast<int>((e.end - first).GetTotalSeconds() / 86400) + 1);
    const int x1 = s * w + 200;
    const int x2 = end * w - 200;
    const int bottom = 300 + 500 * (lane + 1);
    std::string text = PeriodMemo(*obj);
    textfit::CrLfToSpc(text);
    // The measured width includes the page scale, while rect takes unscaled lengths, so it is
    // divided out. The lower limit avoids a division by zero.
    const int tw = static_cast<int>(dc->GetTextWidth(text) / std::max(0.01f, pg.scale));
    int left = x1;
    int right = x2;
    // A text wider than its bar gets half its width more on each side, so it stays centred over
    // the bar and may reach over neighbouring days.
    if (tw > x2 - x1) {
      left -= tw / 2;
      right += tw / 2;
    }
    if (left < 0) {
      left = 200;
      right = std::min(C, left + tw);
    } else if (right > C) {
      // Moved back inside the right edge. With columns of 606 and C at 18800, a bar from 17774 to
      // 18586 with a text of 2000 widens to 16774 and 19586, and then becomes 16600 to 18600.
      right = C - 200;
      left = std::max(0, right - tw);
    }
    // The box starts at the top of the frame and the text sits at its bottom, right above the bar.
    // FitText still has to deal with a text wider than the whole chart.
    pg.FitText(text, rect(left, 300, right, bottom),
               CPrintDC::kSingleLine | CPrintDC::kBottom | CPrintDC::kCenter | CPrintDC::kNoPrefix);
    line(x1, bottom, x2, bottom, CPageMm::ToColor(static_cast<COLORREF>(e.color)), 80, true);
  });
}
