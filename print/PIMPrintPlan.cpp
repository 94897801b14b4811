/*
 * Draws plan charts of one month or of three, six or twelve months, the matching charts for the
 * detail plans of one plan, and a ruled plan list. DrawPage picks the drawing by the page's kind;
 * a chart draws its frame first and then hands callbacks to the ForShown functions, which choose
 * the records that fall on the page. Those take their records from CJobReads, which is kept from
 * BeginJob to EndJob and starts empty on every use outside a job. ReadPlan must set the plan
 * before its milestones and detail plans are looked up, and LoadSelection must fill the list
 * before a list page is drawn.
 */
#include "PIMPrintPlan.h"

#include "CodePage.h"
#include "DateLabelStyle.h"
#include "PIMDetailPlanData.h"
#include "PIMPlanData.h"
#include "PageMm.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ReadScope.h"
#include "KitStatus.h"
#include "SelectTips.h"
#include "ULDAObj.h"
#include "WindowRange.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr unsigned kPlanTitle = CPrintDC::kSingleLine;
constexpr unsigned kHeader = CPrintDC::kSingleLine | CPrintDC::kCenter;
constexpr unsigned kBarText = CPrintDC::kSingleLine | CPrintDC::kVCenter | CPrintDC::kCenter | CPrintDC::kNoPrefix;
constexpr int kRowPitch = 1900;  // 0.01 mm between display rows
// The text band is the middle third of a row's 1900, and the bar line lies on its lower edge. On
// the month chart, where row 0 starts at 200, its line is at 1467 and that of row 1 at 3367.
constexpr int kBandTop = 633;
constexpr int kBandBottom = 1267;


// Whole days from a to b, the remainder dropped.
int DaysBetween(const CPIMTime& a, const CPIMTime& b) { return static_cast<int>((b - a).GetTotalSeconds() / 86400); }

// The chart's geometry in hundredths of a millimetre from the design
// rectangle's top-left corner.
struct Chart {
  // Held by reference, so a Chart must not outlive the page object it was built on.
  const CPageMm& pg;
  // The design width less 2 mm, in hundredths; texts are kept inside it.
  int width;  // C

  CPrintRect Rect(int x1, int y1, int x2, int y2) const {
    return pg.Mm(pg.L() + x1 / 100.0, pg.T() + y1 / 100.0, pg.L() + x2 / 100.0, pg.T() + y2 / 100.0);
  }
  void Line(int x1, int y1, int x2, int y2, const QColor& colour, int w, bool scaled = false) const {
    pg.Line(pg.L() + x1 / 100.0, pg.T() + y1 / 100.0, pg.L() + x2 / 100.0, pg.T() + y2 / 100.0, colour, w, scaled);
  }
  // A text's width and height in design hundredths.
  int TextWidth(const std::string& text) const {
    // Measured in the font selected at the moment, so select the font first. Dividing by the scale
    // brings the printed size back to design units, and the floor of 0.01 keeps a zero scale from
    // dividing by zero.
    return static_cast<int>(pg.dc->GetTextWidth(text) / std::max(0.01f, pg.scale));
  }
  int TextHeight() const { return static_cast<int>(pg.dc->GetTextHeight() / std::max(0.01f, pg.scale)); }
  // A milestone: its text under the bar line and its square mark.
  void Milestone(const std::string& text, uint32_t colour, int xm, int line, int box, int textTop, int inset) const {
    // The box is centred on xm and at least as wide as the mark. Only a text wider than the mark
    // is moved in from the edges: with xm 200, a text of 600, a mark of 300 and an inset of 150,
    // left goes from -100 to 150.
    const int tw = TextWidth(text);
    int w = std::max(box, tw);
    int left = xm - w / 2;
    if (tw > box) {
      if (left < inset) left = inset;
      else if (left + w > width - inset) left = width - inset - w;
    }
    const int h = TextHeight();
    const CPrintRect r = Rect(left, line + textTop, left + w, line + textTop + h);
    pg.FitText(text, r, kBarText);
    // The mark stays on xm even where the text was moved, so it still shows the right day.
    const CPrintRect mark = Rect(xm - box / 2, line - box / 2, xm + box / 2, line + box / 2);
    // The fill goes straight to the painter and so needs device coordinates. The outline comes
    // after it, or the fill would cover its inner half.
    pg.dc->GetPainter()->fillRect(pg.dc->ToDevice(mark), CPageMm::ToColor(colour));
    pg.dc->Rectangle(mark, Qt::black, 2);
  }
};

// A text of the page's current font centred on a bar from x1 to x2
// (hundredths of a millimetre from the chart's left), widened to the text
// and kept inside the chart's edges less inset.
void DrawBarText(const CPageMm& pg, const std::string& text, int x1, int x2, int inset, double top, double bottom) {
  // Must be the same width the calling page computes, since x1 and x2 are measured against it.
  const Chart chart{pg, (pg.design.Width() - 2) * 100};
  const int tw = chart.TextWidth(text);
  int left = x1;
  int right = x2;
  // Also true when the insets have left x2 before x1. With x1 150, x2 650, a text of 900 and an
  // inset of 150, left comes to -50 and is moved to 150, so right becomes 1050.
  if (tw > x2 - x1) {
    left = x1 + ((x2 - x1) / 2 - tw / 2);
    right = left + tw;
    if (left < 0) {
      left = inset;
      right = left + tw;
    } else if (right > chart.width) {
      right = chart.width - inset;
      left = right - tw;
    }
  }
  pg.FitText(text, pg.Mm(pg.L() + left / 100.0, pg.T() + top, pg.L() + right / 100.0, pg.T() + bottom), kBarText);
}

// The months of a period chart side by side across its width, each month's
// share divided among its days.
struct MonthScale {
  const Chart& chart;
  const CPIMTime first;
  const int n;  // months
  // A whole number; what the division leaves over stays blank at the right edge, e.g. 18800 over 3
  // months gives 6266 and leaves 2.
  const int M;  // a month's width
  std::vector<int> monthDays;
  int total = 0;  // days

  // Steps month by month from the first, so monthDays[0] belongs to the first month and total is
  // the length of the whole chart in days.
  MonthScale(const Chart& c, const CPIMTime& from, int months) : chart(c), first(from), n(months), M(c.width / months) {
    CPIMTime m = first;
    for (int k = 1; k <= n; ++k, m = m.CalculateMonth(1)) {
      monthDays.push_back(m.GetDaysInMonth());
      total += monthDays.back();
    }
  }
  // The bars' inset from their days' edges.
  int Inset() const { return (chart.width / total) / 3; }
  // The month captions between y1 and y2, the year with the first month
  // and with every January.
  void DrawCaptions(int y1, int y2) const {
    CPIMTime m = first;
    for (int k = 1; k <= n; ++k, m = m.CalculateMonth(1)) {
      char text[32];
      if (k == 1 || m.GetMonth() == 1) {
        // The string Sj returns lives until the end of the statement, so the format pointer stays
        // valid during the call.
        std::snprintf(text, sizeof text, Sj("%4d年 %2d月").c_str(), m.GetYear(), m.GetMonth());
      } else {
        std::snprintf(text, sizeof text, Sj("%2d月").c_str(), m.GetMonth());
      }
      chart.pg.Text(text, chart.Rect((k - 1) * M, y1, k * M, y2), kHeader);
    }
  }
  // Where day k from the first day stands: its month's share of the width.
  int Position(int k) const {
    // Walks the months until k falls within one, counting the last day's right edge as part of
    // that month. With 31, 28 and 31 days and M 6266, k 31 gives 31 * 202 = 6262 and k 32 gives
    // 6266 + 223 = 6489.
    int before = 0;
    for (int i = 0; i < n; ++i) {
      if (before + monthDays[static_cast<size_t>(i)] >= k)
        return i * M + (k - before) * (M / monthDays[static_cast<size_t>(i)]);
      before += monthDays[static_cast<size_t>(i)];
    }
    // Reached only for k past the last day; DrawBar caps its end at total and so does not come
    // here.
    return chart.width;
  }
  // A bar with its text over the row band from top to line, and its start
  // and end days under the line in font small; label is the font left
  // selected.
  void DrawBar(const std::string& text, const CPIMTime& start, const CPIMTime& end, uint32_t colour, int top,
               int line, const QFont& small, const QFont& label) const {
    const CPageMm& pg = chart.pg;
    const int C = chart.width;
    const int t = Inset();
    // s is negative for a bar that began before the chart, and e is the day after the last one.
    // With the chart starting on the 1st, a bar from the 3rd to the 5th has s 2 and e 5, three
    // days wide.
    const int s = DaysBetween(first, start);
    const int e = DaysBetween(first, end) + 1;
    const int x1 = Position(std::max(0, s)) + t;
    const int x2 = Position(std::min(total, e)) - t;
    // Drawn and measured in the label font, so it has to come before the small font is selected.
    DrawBarText(pg, text, x1, x2, t, top / 100.0, line / 100.0);
    chart.Line(x1, line, x2, line, CPageMm::ToColor(colour), 80, true);
    pg.dc->SelectFont(small);
    // Taken after the small font is selected: h is the height of the day numbers, which stand from
    // h / 2 to 3h / 2 under the line.
    const int h = chart.TextHeight();
    // A start before the chart gets no number, since the bar's left end is then only the chart's
    // edge. Otherwise the number stands left of the bar, or is pushed in at the left edge.
    if (s >= 0) {
      const std::string day = start.Format("%#d");
      const int tw = chart.TextWidth(day);
      int left = x1 - tw;
      if (left <= 0) left = tw / 2;
      pg.Text(day, chart.Rect(left, line + h / 2, left + tw, line + h / 2 + h), kBarText);
    }
    // The end number is left out in the same way when the bar runs on past the chart.
    if (e <= total) {
      const std::string day = end.Format("%#d");
      const int tw = chart.TextWidth(day);
      int left = x2;
      int right = x2 + tw;
      // At the right edge the number is centred in a box one and a half times its width that ends
      // at C. With tw 200, C 18800 and x2 18700, the box runs from 18500 to 18800.
      if (right >= C) {
        left = C - tw * 3 / 2;
        right = C;
      }
      pg.Text(day, chart.Rect(left, line + h / 2, right, line + h / 2 + h), kBarText);
    }
    // The next bar's text is measured in the selected font, so the label font has to be back by
    // then.
    pg.dc->SelectFont(label);
  }
};

}  // namespace

// The records a job's charts read once for all their pages: the plans of
// the charts, and the milestones and detail plans of the plan charted.
struct CPIMPrintPlan::CJobReads {
  std::unique_ptr<CPIMPlanData> plans;
  // The records are good for this database only; a page for another one reads them anew.
  int32_t plansDb = 0;
  // A flag of its own, because an empty list is a valid result: a plan without milestones is not
  // read again on its next page.
  bool milesRead = false;
  int32_t milesDb = 0;
  // With milesDb this is the key of the milestones; another plan's folder makes them stale. The
  // detail plans are keyed the same way.
  int32_t milesFolder = 0;
  std::vector<std::unique_ptr<CPIMPlanData::T_mileData>> miles;
  std::unique_ptr<CPIMDetailPlanData> details;
  int32_t detailsDb = 0;
  int32_t detailsFolder = 0;
};

// m_reads is allocated here, and replaced but not emptied later, so Reads can dereference it
// without a test. A printFlag of 1 leaves secret records out.
CPIMPrintPlan::CPIMPrintPlan(int32_t printFlag) : m_reads(std::make_unique<CJobReads>()), m_printFlag(printFlag) {}

// Defined here, where CJobReads is a complete type, as the unique_ptr needs that to delete it.
CPIMPrintPlan::~CPIMPrintPlan() = default;

// Starts from an empty cache, so a job does not print records read before it began.
void CPIMPrintPlan::BeginJob(CPrintWork* work) {
  CPrintLayout::BeginJob(work);
  m_reads = std::make_unique<CJobReads>();
  m_inJob = true;
}

// Lets go of the records, which can be many, and goes back to reading anew for each use.
void CPIMPrintPlan::EndJob() {
  CPrintLayout::EndJob();
  m_reads = std::make_unique<CJobReads>();
  m_inJob = false;
}

// Outside a job every call throws away what the last one returned. A caller must take the
// reference once, keep it for its whole run and not call this again while using it.
CPIMPrintPlan::CJobReads& CPIMPrintPlan::Reads() {
  if (!m_inJob) m_reads = std::make_unique<CJobReads>();
  return *m_reads;
}

// For the list, p.index is the first record of the page. The detail month chart takes its month
// from p.from, where the other charts take year and month. A kind not named here draws nothing.
void CPIMPrintPlan::DrawPage(const CPrintPage& p) {
  if (p.kind == 18) DrawPlanListPage(p.dc, p.design, p.index, GetPrintCount(0), p.paper, p.scale, p.rows);
  if (p.kind == 17) DrawPlanMonthPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.paper, p.scale);
  if (p.kind == 105) DrawPlanPeriodPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.paper, p.option, p.scale);
  if (p.kind == 20) DrawDetailPlanMonthPage(p.obj, p.db, p.dc, p.design, p.id, p.paper, p.scale, p.from);
  if (p.kind == 106) {
    DrawDetailPlanPeriodPage(p.obj, p.db, p.dc, p.design, p.year, p.month, p.id, p.paper, p.option, p.scale);
  }
}

void CPIMPrintPlan::DrawPlanMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year,
                                      int month, int paper, float scale) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const int C = (design.Width() - 2) * 100;
  const Chart chart{pg, C};

  char title[64];
  std::snprintf(title, sizeof title, "%2d%s%2d", year, Sj("年").c_str(), month);
  const CPIMTime first(year, month, 1, 0, 0, 0);
  const int days = CPIMTime::GetDaysInMonth(year, month);
  // w is the width of a day column. The frame is drawn even without an obj, which then gives an
  // empty chart.
  const int w = DrawMonthFrame(obj, db, pg, first, Sj("＜プラン－") + title + Sj("月＞"));
  // The font DrawMonthFrame left selected; the plan texts use it, and it is put back after each
  // milestone.
  const QFont regular = dc->GetPainter()->font();
  if (!obj) return;

  const QFont small = pg.Font(100);
  auto bottomOf = [](int row) { return 200 + kRowPitch * row + kBandBottom; };
  ForShownPlans(
      obj, db, first, days,
      [&](int row, const CPIMPlanData::T_planData& plan) {
        // Cuts the plan to the month. With w 606, a plan from the 3rd to the 5th has s 2 and e 5
        // and runs from 1362 to 2880, 150 inside its first and last day.
        const int s = std::max(0, DaysBetween(first, plan.start));
        const int e = std::min(days, DaysBetween(first, plan.end) + 1);
        const int x1 = s * w + 150;
        const int x2 = e * w - 150;
        const int top = 200 + kRowPitch * row + kBandTop;
        DrawBarText(pg, plan.memo, x1, x2, 150, top / 100.0, bottomOf(row) / 100.0);
        chart.Line(x1, bottomOf(row), x2, bottomOf(row), CPageMm::ToColor(plan.color), 80, true);
      },
      [&](int row, int m, const CPIMPlanData::T_mileData& mile) {
        // Selected before the call below, whose TextHeight argument is measured in the current
        // font.
        dc->SelectFont(small);
        chart.Milestone(mile.memo, mile.color, m * w + w / 2, bottomOf(row), 300, chart.TextHeight() / 2, 150);
        dc->SelectFont(regular);
      });
}

void CPIMPrintPlan::DrawPlanPeriodPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year,
                                       int month, int paper, int option, float scale) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const int C = (design.Width() - 2) * 100;
  const int H = design.Height() * 100;
  const Chart chart{pg, C};
  // Any option other than 2 and 3 means a year.
  const int n = option == 2 ? 3 : option == 3 ? 6 : 12;

  dc->SelectFont(pg.Font(180));
  pg.Text(Sj(n == 3 ? "＜全体プラン（３ヶ月）＞" : n == 6 ? "＜全体プラン（６ヶ月）＞" : "＜全体プラン（年間）＞"),
          chart.Rect(0, -1100, C, -300), kPlanTitle);
  dc->Rectangle(chart.Rect(0, -400, C, 300), Qt::black, 2);
  // The year chart has the narrowest months and so takes a smaller font for captions and bar
  // texts.
  const QFont label = pg.Font(option == 4 ? 100 : 140);
  dc->SelectFont(label);

  const MonthScale months(chart, CPIMTime(year, month, 1, 0, 0, 0), n);
  const int M = months.M;
  months.DrawCaptions(-300, 200);
  dc->Rectangle(chart.Rect(0, 300, C, H - 500), Qt::black, 2);
  for (int k = 1; k < n; ++k) chart.Line(k * M, -400, k * M, H - 500, Qt::black, 2);
  // Cuts each of the three months into thirds. Every third line falls on a month line or a few
  // hundredths beside it.
  if (option == 2) {
    for (int j = 1; j <= 8; ++j) chart.Line(j * (C / 9), 300, j * (C / 9), H - 500, Qt::black, 1);
  }
  if (!obj) return;

  const CPIMTime& first = months.first;
  const int total = months.total;
  const int t = months.Inset();
  const QFont small = pg.Font(100);
  // The rows start 500 higher than on the month chart: row 0 has its text from 333 and its line at
  // 967, under the box edge at 300.
  auto bottomOf = [](int row) { return -300 + kRowPitch * row + kBandBottom; };
  ForShownPlans(
      obj, db, first, total,
      [&](int row, const CPIMPlanData::T_planData& plan) {
        const int top = -300 + kRowPitch * row + kBandTop;
        months.DrawBar(plan.memo, plan.start, plan.end, plan.color, top, bottomOf(row), small, label);
      },
      [&](int row, int day, const CPIMPlanData::T_mileData& mile) {
        dc->SelectFont(small);
        // Position gives the day's left edge and t moves the mark into the day. The text starts
        // one and a half heights down, just under the day numbers DrawBar puts below the same
        // line.
        chart.Milestone(mile.memo, mile.color, months.Position(day) + t, bottomOf(row), 200, chart.TextHeight() * 3 / 2,
                        t);
        dc->SelectFont(label);
      });
}

// ---- plan list

bool CPIMPrintPlan::LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int, int32_t) {
  // The mode and the folder are not used; the ids are looked up in the plan folder.
  return LoadPlanList(obj, db, ids);
}

// The three vectors run in parallel, one entry per plan, so they must be cleared and filled
// together.
void CPIMPrintPlan::ClearPlanList() {
  m_listStarts.clear();
  m_listEnds.clear();
  m_listTexts.clear();
}

// False for a null obj, a failed read or a stopped job. A stop or failure part way leaves the
// records read so far in the list.
bool CPIMPrintPlan::LoadPlanList(CULDAObj* obj, int32_t db, const CSelectTips& ids) {
  ClearPlanList();
  if (!obj) return false;
  CReadScope read(*obj, db);  // the records to print, from one snapshot
  CFukuroScope folder(*obj, db, FUKURO_PLAN);
  // A folder that is not open still counts as success, with an empty list, when ReadFailed does
  // not take its status for a failure.
  if (!folder.IsOpen()) return !ReadFailed(folder.Status());
  for (uint32_t id : ids) {
    if (!GoOn()) return false;
    // Loads the record the getters below read from. An id passed over here leaves no gap, so the
    // list can be shorter than the selection.
    if (const int32_t status = obj->GetTip(db, FUKURO_PLAN, static_cast<int32_t>(id)); status != KIT_OK) {
      if (ReadFailed(status)) return false;
      continue;
    }
    int secret = 0;
    obj->GetSecret(&secret);
    if (m_printFlag == 1 && secret == 1) continue;
    CPIMTime start;
    CPIMTime end;
    int mode = 0;
    obj->GetStartTime(start, &mode);
    obj->GetEndTime(end, &mode);
    std::string text;
    obj->GetMemo(text);
    m_listStarts.push_back(start);
    m_listEnds.push_back(end);
    m_listTexts.push_back(text);
  }
  return true;
}

void CPIMPrintPlan::DrawPlanListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                     float scale, int rows) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), C = design.Width() - 2, H = design.Height();
  constexpr unsigned kCentred = CPrintDC::kSingleLine | CPrintDC::kVCenter | CPrintDC::kCenter;
  dc->SelectFont(pg.Font(180));
  pg.Text(Sj("プランリスト"), pg.Mm(L, T - 10, L + C, T + H), kHeader);
  dc->SelectFont(pg.Font(100));
  pg.Box(L, T, L + C, T + H - 5);
  pg.Line(L, T + 7, L + C, T + 7);
  pg.Text(Sj("期間日付"), pg.Mm(L, T, L + 50, T + 7), kCentred);
  pg.Text(Sj("プラン名"), pg.Mm(L + 50, T, L + C, T + 7), kCentred);
  pg.Line(L + 50, T, L + 50, T + H - 5);
  // Bounded by the page, the count and the records really loaded. With first 30, 30 rows, a count
  // of 45 and 42 loaded, the page shows 30 to 41.
  const int last = std::min({first + rows, count, static_cast<int>(m_listTexts.size())});
  for (int i = first; i < last; ++i) {
    const size_t k = static_cast<size_t>(i);
    // Rows are 7 mm high and start under a heading row of the same height.
    const double top = T + 7 + 7.0 * (i - first);
    pg.Text(m_listStarts[k].Format("%Y/%m/%d") + Sj(" － ") + m_listEnds[k].Format("%Y/%m/%d"),
            pg.Mm(L, top, L + 50, top + 7), kCentred);
    pg.FitText(m_listTexts[k], pg.Mm(L + 50.5, top, L + C, top + 7),
               CPrintDC::kSingleLine | CPrintDC::kVCenter | CPrintDC::kNoPrefix);
    // The last row of a full page gets no rule under it; on a part-filled page the last record
    // does.
    if (i + 1 != first + rows) pg.Line(L, top + 7, L + C, top + 7);
  }
}

// ---- month frame

int CPIMPrintPlan::DrawMonthFrame(CULDAObj* obj, int32_t db, const CPageMm& pg, const CPIMTime& first,
                                  const std::string& title) const {
  CPrintDC* dc = pg.dc;
  const int C = (pg.design.Width() - 2) * 100;
  const int H = pg.design.Height() * 100;
  const Chart chart{pg, C};
  dc->SelectFont(pg.Font(180));
  pg.Text(title, chart.Rect(0, -1100, C, -300), kPlanTitle);
  dc->Rectangle(chart.Rect(0, -500, C, H - 500), Qt::black, 2);
  chart.Line(0, 200, C, 200, Qt::black, 2);
  const int days = first.GetDaysInMonth();
  // Whole hundredths, so the columns can end short of the frame: 18800 over 31 days gives 606 and
  // leaves 14.
  const int w = C / std::max(1, days);
  for (int i = 1; i < days; ++i) chart.Line(i * w, -500, i * w, H - 500, Qt::black, 1);

  // Day numbers in the colours of their dates.
  const QFont regular = pg.Font(140);
  // SetTextColor returns the colour it replaces, which is set again after the day numbers.
  const QColor kept = dc->SetTextColor(Qt::black);
  const CDateLabelStyle style{regular, CPageMm::BoldItalic(regular), kept};
  CPIMTime day = first;
  for (int i = 0; i < days; ++i, day = day.CalculateDate(1)) {
    // Runs before the month pages test obj, so a null obj is passed on here when there is none.
    style.Select(dc, db, obj, day);
    char number[16];
    std::snprintf(number, sizeof number, "%2d", i + 1);
    pg.Text(number, chart.Rect(i * w, -400, (i + 1) * w, 200), kHeader);
  }
  // Both month pages read the painter's font right after this call and use it for their bar texts,
  // so it must not stay at the style of the last day.
  dc->SelectFont(regular);
  dc->SetTextColor(kept);
  return w;
}

// ---- detail plans

bool CPIMPrintPlan::IsHiddenRecord(CULDAObj* obj, int32_t db, int32_t folder, int32_t id) const {
  // Without the flag nothing can be hidden, which saves a read per record.
  if (m_printFlag != 1) return false;
  CFukuroScope scope(*obj, db, folder);
  // A record that cannot be checked counts as hidden, so it is not printed by mistake; ReadFailed
  // is told the status either way.
  if (!scope.IsOpen()) {
    ReadFailed(scope.Status());
    return true;
  }
  // Replaces the current record of obj, so callers must hold copies of what they still need.
  if (const int32_t status = obj->GetTip(db, folder, id); status != KIT_OK) {
    ReadFailed(status);
    return true;
  }
  int secret = 0;
  obj->GetSecret(&secret);
  return secret == 1;
}

// Goes row by row and calls drawPlan for a plan, then drawMilestone for its milestones in the days
// shown. Milestones of a plan that is passed over are not drawn. drawMilestone gets the day
// counted from 0.
template <class DrawPlan, class DrawMilestone>
void CPIMPrintPlan::ForShownPlans(CULDAObj* obj, int32_t db, const CPIMTime& first, int days, DrawPlan drawPlan,
                                  DrawMilestone drawMilestone) {
  const CPIMTime last = first.CalculateDate(days - 1);
  CJobReads& reads = Reads();
  // The plan folder is not kept by start: the engine passes every plan that ends before the months read (a
  // million for some), in reads of a few hundred records looked at, the job asked between them. A widening
  // keeps the months read and reads only those that come in.
  auto load = [this, db](CPIMPlanData& plans, const CPIMTime& from, const CPIMTime& to) {
    // False means the move could not begin, and the caller then falls back on DataInit or
    // SearchCondition.
    if (!plans.BeginMove(db, from, to)) return false;
    // A result of 1 means there is more to read. A stopped job ends the load but still returns
    // true, which is why the callers ask GoOn again afterwards.
    while (plans.LoadOn(0) == 1) {
      if (GoOn()) continue;
      plans.EndLoad();
      break;
    }
    return true;
  };
  if (!reads.plans || reads.plansDb != db) {
    // The pages of a job go forward: the fifteen months read reach from the
    // first page on.
    reads.plans = std::make_unique<CPIMPlanData>();
    reads.plans->Create(obj, nullptr);
    // The argument is the middle month of the fifteen, so seven months on puts the page's month
    // first: for a page of April the middle is November and the last month June of the next year.
    const windowrange::CWindow months = windowrange::FifteenMonths(first.CalculateMonth(7));
    if (!load(*reads.plans, months.start, months.end)) reads.plans->DataInit(db, first.CalculateMonth(7));
    reads.plansDb = db;
    if (!GoOn()) return;
  }
  CPIMPlanData& plans = *reads.plans;
  if (first < plans.GetWindowStart() || last > plans.GetWindowEnd()) {
    // A page past the months read widens them by fifteen months more.
    const CPIMTime from = std::min(first, plans.GetWindowStart()), to = last.CalculateMonth(14);
    // from never moves later than the start already read, so a widening forward keeps the earlier
    // months.
    if (!load(plans, from, to)) plans.SearchCondition(0, from, to);
    if (!GoOn()) return;
  }
  for (int row = 0; row < CPIMPlanData::kRows; ++row) {
    // A row runs by start: the plans of the page are among those starting by
    // its last day.
    for (const auto& plan : plans.Row(row)) {
      if (!GoOn()) return;
      if (last < plan->start) break;
      if (plan->end < first || (m_printFlag == 1 && plan->secret == 1)) continue;
      drawPlan(row, *plan);
      for (const auto& mile : plan->milestones) {
        const int day = DaysBetween(first, mile->date);
        // Milestones carry their own dates and can lie outside the page while their plan is on it.
        if (day < 0 || day >= days) continue;
        drawMilestone(row, day, *mile);
      }
    }
  }
}

// Uses m_planFolder, so ReadPlan must have run for the plan charted.
template <class Draw>
void CPIMPrintPlan::ForShownMilestones(CULDAObj* obj, int32_t db, const CPIMTime& first, int days, Draw draw) {
  CJobReads& reads = Reads();
  if (!reads.milesRead || reads.milesDb != db || reads.milesFolder != m_planFolder) {
    reads.miles.clear();
    CPIMPlanData::ReadMilestonesOf(*obj, db, m_planFolder, reads.miles);
    reads.milesRead = true;
    reads.milesDb = db;
    reads.milesFolder = m_planFolder;
  }
  for (const auto& mile : reads.miles) {
    const int day = DaysBetween(first, mile->date);
    // The day is tested first, as IsHiddenRecord may open the folder and read the record; only
    // milestones on the page cost that.
    if (day < 0 || day >= days || IsHiddenRecord(obj, db, FUKURO_MILESTONE, mile->tipID)) continue;
    draw(day, *mile);
  }
}

template <class Draw>
void CPIMPrintPlan::ForShownDetailPlans(CULDAObj* obj, int32_t db, const CPIMTime& first, int days, Draw draw) {
  CJobReads& reads = Reads();
  // Read once for a plan and kept for its further pages; only the search below is made anew for
  // each page.
  if (!reads.details || reads.detailsDb != db || reads.detailsFolder != m_planFolder) {
    reads.details = std::make_unique<CPIMDetailPlanData>();
    reads.details->Create(db, obj);
    reads.details->DataInit(m_planFolder);
    reads.detailsDb = db;
    reads.detailsFolder = m_planFolder;
  }
  CPIMDetailPlanData& details = *reads.details;
  const CPIMTime last = first.CalculateDate(days - 1);
  for (int row = 0; row < CPIMDetailPlanData::kRows; ++row) {
    // Sets the row and days that the GetData loop then runs through, so it must come before the
    // loop for each row.
    details.SearchCondition(row, first, last);
    CPIMDetailPlanData::T_detailPlanData* d = nullptr;
    while (details.GetData(&d) && d) {
      if (!GoOn()) return;
      if (DaysBetween(first, d->end) + 1 < 0 || IsHiddenRecord(obj, db, FUKURO_DETAILPLAN, d->tipID)) continue;
      draw(row, *d);
    }
  }
}

bool CPIMPrintPlan::ReadPlan(CULDAObj* obj, int32_t db, int32_t id) {
  if (!obj) return false;
  CFukuroScope folder(*obj, db, FUKURO_PLAN);
  if (!folder.IsOpen()) {
    ReadFailed(folder.Status());
    return false;
  }
  // A plan another program removed, or one hidden, leaves an empty plan
  // rather than whatever record the buffer held; one that cannot be read
  // ends the job (ReadFailure).
  m_planRead = false;
  m_planFolder = 0;
  if (const int32_t status = obj->GetTip(db, FUKURO_PLAN, id); status != KIT_OK) {
    ReadFailed(status);
    return false;
  }
  int secret = 0;
  obj->GetSecret(&secret);
  // Leaves m_planRead false, so the detail charts print their frame only and give nothing of the
  // plan away.
  if (m_printFlag == 1 && secret == 1) return false;
  int mode = 0;
  obj->GetStartTime(m_planStart, &mode);
  obj->GetEndTime(m_planEnd, &mode);
  m_planText.clear();
  obj->GetMemo(m_planText);
  m_planColor = 0;
  obj->GetColor(&m_planColor);
  // The folder under which the plan's milestones and detail plans are looked up, and the key of
  // their cached reads.
  obj->GetParentPlanFukuro(&m_planFolder);
  // Set last, once all the plan's fields are in place.
  m_planRead = true;
  return true;
}

void CPIMPrintPlan::DrawDetailPlanMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design,
                                            int32_t id, int paper, float scale, CPIMTime from) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  // An id of 0 keeps the plan read by an earlier page, so a page with the id must have come first.
  if (id != 0) ReadPlan(obj, db, id);
  const int C = (design.Width() - 2) * 100;
  const Chart chart{pg, C};
  const CPIMTime first(from.GetYear(), from.GetMonth(), 1, 0, 0, 0);
  const int days = first.GetDaysInMonth();
  char title[64];
  std::snprintf(title, sizeof title, "%2d%s%2d", first.GetYear(), Sj("年").c_str(), first.GetMonth());
  const int w = DrawMonthFrame(obj, db, pg, first, Sj("＜詳細プラン－") + title + Sj("月＞"));
  const QFont regular = dc->GetPainter()->font();
  if (!obj || !m_planRead) return;

  const CPIMTime planMonth(m_planStart.GetYear(), m_planStart.GetMonth(), 1, 0, 0, 0);
  const int e0 = DaysBetween(first, m_planEnd) + 1;
  // The plan's bar is left out on months before the one it starts in and on those after its end.
  if (e0 >= 0 && !(first < planMonth)) {
    const int x1 = std::max(0, DaysBetween(first, m_planStart)) * w + 150;
    const int x2 = std::min(days, e0) * w - 150;
    DrawBarText(pg, m_planText, x1, x2, 150, 5, 12);
    chart.Line(x1, 1200, x2, 1200, CPageMm::ToColor(m_planColor), 80, true);
  }

  const QFont small = pg.Font(100);
  // The milestones sit on the plan's own line at 1200, above the detail rows.
  ForShownMilestones(obj, db, first, days, [&](int m, const CPIMPlanData::T_mileData& mile) {
    dc->SelectFont(small);
    chart.Milestone(mile.memo, mile.color, m * w + w / 2, 1200, 300, chart.TextHeight() / 2, 150);
    dc->SelectFont(regular);
  });

  ForShownDetailPlans(obj, db, first, days, [&](int row, const CPIMDetailPlanData::T_detailPlanData& d) {
    const int e = DaysBetween(first, d.end) + 1;
    const int x1 = std::max(0, DaysBetween(first, d.start)) * w + 150;
    const int x2 = std::min(days, e) * w - 150;
    // Detail rows start at the plan's line and are 1700 high: the line of row 0 is at 2900 and
    // that of row 1 at 4600. The text takes the band from 600 below the row's top.
    const int rowTop = 1200 + 1700 * row;
    const int rowBottom = rowTop + 1700;
    DrawBarText(pg, d.memo, x1, x2, 150, (rowTop + 600) / 100.0, rowBottom / 100.0);
    // Half the thickness of the plan's bar, which sets the detail plans apart from it.
    chart.Line(x1, rowBottom, x2, rowBottom, CPageMm::ToColor(d.color), 40);
  });
}

void CPIMPrintPlan::DrawDetailPlanPeriodPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design,
                                             int year, int month, int32_t id, int paper, int option, float scale) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  // Unlike the month chart this reads the plan on every page, so the id must be given each time.
  ReadPlan(obj, db, id);
  const int C = (design.Width() - 2) * 100;
  const int H = design.Height() * 100;
  const Chart chart{pg, C};
  const int n = option == 2 ? 3 : option == 3 ? 6 : 12;

  dc->SelectFont(pg.Font(180));
  pg.Text(Sj(n == 3 ? "＜詳細プラン（３ヶ月）＞" : n == 6 ? "＜詳細プラン（６ヶ月）＞" : "＜詳細プラン（年間）＞"),
          chart.Rect(0, -1100, C, -300), kPlanTitle);
  dc->Rectangle(chart.Rect(0, -500, C, H - 500), Qt::black, 2);
  chart.Line(0, 200, C, 200, Qt::black, 2);
  const MonthScale months(chart, CPIMTime(year, month, 1, 0, 0, 0), n);
  const int M = months.M;
  for (int k = 1; k < n; ++k) chart.Line(k * M, -500, k * M, H - 500, Qt::black, 1);
  if (option == 2) {
    for (int j = 1; j <= 8; ++j) chart.Line(j * (C / 9), 200, j * (C / 9), H - 500, Qt::black, 1);
  }
  // Selected before the captions and handed to DrawBar as the font to go back to.
  const QFont label = pg.Font(option == 4 ? 100 : 140);
  dc->SelectFont(label);
  months.DrawCaptions(-400, 200);
  // The frame and captions are already drawn, so a removed or hidden plan leaves an empty chart.
  if (!obj || !m_planRead) return;

  const CPIMTime& first = months.first;
  const int total = months.total;
  const int t = months.Inset();
  const QFont small = pg.Font(100);
  const CPIMTime planMonth(m_planStart.GetYear(), m_planStart.GetMonth(), 1, 0, 0, 0);
  // The same test as on the month chart, made against the first day of the whole period.
  if (DaysBetween(first, m_planEnd) + 1 >= 0 && !(first < planMonth)) {
    months.DrawBar(m_planText, m_planStart, m_planEnd, m_planColor, 500, 1200, small, label);
  }

  ForShownMilestones(obj, db, first, total, [&](int day, const CPIMPlanData::T_mileData& mile) {
    dc->SelectFont(small);
    chart.Milestone(mile.memo, mile.color, months.Position(day) + t, 1200, 200, chart.TextHeight() * 3 / 2, t);
    dc->SelectFont(label);
  });

  ForShownDetailPlans(obj, db, first, total, [&](int row, const CPIMDetailPlanData::T_detailPlanData& d) {
    const int rowTop = 1200 + 1700 * row;
    // The same rows as on the month chart, but DrawBar also puts the start and end days under the
    // line.
    months.DrawBar(d.memo, d.start, d.end, d.color, rowTop + 600, rowTop + 1700, small, label);
  });
}
