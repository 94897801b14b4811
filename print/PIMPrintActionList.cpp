/*
 * Loads the selected action items into parallel arrays and draws them either as one item per page,
 * with the memo running on to further pages, or as rows of a ruled list. Loading must come first,
 * since the drawing methods read only the arrays and never the database. An index means the same
 * item in each array, and HasRecord tells whether that item may be printed. Between pages of one
 * item the only state carried over is the continuation line in m_memo, which decides whether the
 * next page starts the item or continues it.
 */
#include "PIMPrintActionList.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ReadScope.h"
#include "KitStatus.h"
#include "PageMm.h"
#include "SelectTips.h"
#include "ULDAObj.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {



}  // namespace

CPIMPrintActionList::CPIMPrintActionList(int32_t printFlag) : m_printFlag(printFlag) {}

std::string CPIMPrintActionList::PriorityMark(int priority) {
  switch (priority) {
    case 1: return Sj("緊");
    case 2: return Sj("Ａ");
    case 3: return Sj("Ｂ");
    default: return Sj("Ｃ");
  }
}

// Leaves the memo's continuation line alone; ClearContinued resets that separately.
void CPIMPrintActionList::ClearRecords() {
  m_starts.clear();
  m_startFlags.clear();
  m_limits.clear();
  m_limitFlags.clear();
  m_checks.clear();
  m_priorities.clear();
  m_memos.clear();
  m_printable.clear();
}

// The folder argument is ignored: the items always come from FUKURO_ACTION.
bool CPIMPrintActionList::LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t) {
  return LoadRecords(obj, db, ids, mode);
}

// A false return can leave the records read so far in the arrays, because they are cleared only at
// the start of a load.
bool CPIMPrintActionList::LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode) {
  ClearRecords();
  if (!obj) return false;
  CReadScope read(*obj, db);  // the records to print, from one snapshot
  CFukuroScope folder(*obj, db, FUKURO_ACTION);
  // A folder that does not open counts as an empty, successful load unless its status is a read
  // failure.
  if (!folder.IsOpen()) return !ReadFailed(folder.Status());
  obj->SetTipID(0);
  for (uint32_t id : ids) {
    if (!GoOn()) return false;
    const int32_t status = obj->GetTip(db, FUKURO_ACTION, static_cast<int32_t>(id));
    // A read failure ends the whole load, while any other status than KIT_OK costs only this item
    // its page or row.
    if (ReadFailed(status)) return false;
    const bool read = status == KIT_OK;
    int secret = 0;
    if (read) obj->GetSecret(&secret);
    // Entries stay aligned with the selection; an item another program
    // removed (or one hidden) keeps empty ones rather than the buffer's last
    // record.
    if (!read || (m_printFlag == 1 && secret == 1)) {
      // All the arrays must grow by one here, as in AddRecord, or later items would show each
      // other's dates and memos.
      m_starts.emplace_back();
      m_startFlags.push_back(0);
      m_limits.emplace_back();
      m_limitFlags.push_back(0);
      m_checks.push_back(0);
      m_priorities.push_back(0);
      m_memos.emplace_back();
      m_printable.push_back(false);
      continue;
    }
    AddRecord(obj, mode);
  }
  return true;
}

void CPIMPrintActionList::AddRecord(CULDAObj* obj, int mode) {
  std::string memo;
  obj->GetMemo(memo);
  // A list row has room for one line only; item pages keep the line breaks for the pager to wrap.
  if (mode == 2) {
    memo = textfit::GetOneLineString(memo.c_str());
    textfit::CrLfToSpc(memo);
  }
  m_memos.push_back(memo);
  int priority = 0;
  obj->GetPriority(&priority);
  m_priorities.push_back(priority);
  CPIMTime limit;
  // The date is stored even when there is none, to keep the arrays aligned; flag 0 makes its cell
  // print blank.
  m_limitFlags.push_back(obj->GetLimitDay(limit) ? 1 : 0);
  m_limits.push_back(limit);
  CPIMTime start;
  m_startFlags.push_back(obj->GetDisplayStart(start) ? 1 : 0);
  m_starts.push_back(start);
  int check = 0;
  obj->GetCheck(&check);
  m_checks.push_back(check);
  m_printable.push_back(true);
}

// The range check comes first, so a negative or too large index is answered with false and never
// reaches the array.
bool CPIMPrintActionList::HasRecord(int index) const {
  return index >= 0 && index < GetLoadedCount() && m_printable[static_cast<size_t>(index)];
}

void CPIMPrintActionList::DrawPage(const CPrintPage& p) {
  if (p.kind == 10) {
    DrawListPage(p.dc, p.design, p.index, GetLoadedCount(), p.paper, p.scale, p.rows);
  } else if (p.kind == 9) {
    // A continuation line of 0 means a fresh item. A value left over from another item would skip
    // this one's heading and first lines, so it has to be 0 before the index moves on.
    m_memo.GetNext() == 0 ? DrawItemPage(p.dc, p.design, p.index, p.paper, p.scale)
                          : DrawItemNextPage(p.dc, p.design, p.index, p.paper, p.scale);
  }
}

void CPIMPrintActionList::DrawItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale) {
  if (!HasRecord(index)) return;
  const size_t i = static_cast<size_t>(index);
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R(), B = pg.B();
  pg.Frame(Sj("アクションアイテム"));
  pg.Line(L, T + 7, R - 2, T + 7);
  pg.Line(L, T + 14, L + 15, T + 14);
  pg.Line(L + 15, T, L + 15, T + 14);
  for (double x : {60, 75, 120, 135, 150, 165}) pg.Line(L + x, T, L + x, T + 7);
  // Offsets are in millimetres from the frame's top left corner, each cell 7 high; a negative x2
  // stretches the cell to the right edge.
  auto cell = [&](const std::string& text, double x1, double x2, double top = 0) {
    pg.Text(text, pg.Mm(L + x1, T + top, x2 < 0 ? R - 2 : L + x2, T + top + 7), CPrintDC::kCentredCell);
  };
  cell(Sj("開始日"), 0, 15);
  cell(Sj("期限日"), 60, 75);
  cell(Sj("重要度"), 120, 135);
  cell(Sj("チェック"), 150, 165);
  cell(Sj("内容"), 0, 15, 7);
  cell(m_startFlags[i] ? m_starts[i].Format("%#PIMDATEONLY") : std::string(), 15, 60);
  cell(m_limitFlags[i] ? m_limits[i].Format("%#PIMDATEONLY") : std::string(), 75, 120);
  cell(PriorityMark(m_priorities[i]), 135, 150);
  if (m_checks[i]) cell(Sj("レ"), 165, -1);
  m_memo.DrawFirst(pg, m_memos[i], pg.Mm(L + 1, T + 15, R - 3, B - 5));
}

void CPIMPrintActionList::DrawItemNextPage(CPrintDC* dc, const CPrintRect& design, int index, int paper,
                                           float scale) {
  if (!HasRecord(index)) return;
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R(), B = pg.B();
  pg.Frame(Sj("アクションアイテム"));
  pg.Line(L, T + 7, L + 15, T + 7);
  pg.Line(L + 15, T, L + 15, T + 7);
  pg.Text(Sj("内容"), pg.Mm(L, T, L + 15, T + 7), CPrintDC::kCentredCell);
  // This heading is one row, not two, so the box starts at T + 8 instead of T + 15 and holds more
  // lines; hence the remeasuring. Its left and right edges match the first page's.
  m_memo.DrawNext(pg, m_memos[static_cast<size_t>(index)], pg.Mm(L + 1, T + 8, R - 3, B - 5), true);
}

void CPIMPrintActionList::DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                       float scale, int rows) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R();
  // Every column but the memo is as wide as its widest text in the page's
  // font (its caption, a date), and never narrower than the design's; the
  // memo takes the rest. So no date runs into the next column.
  dc->SelectFont(pg.Font(100));
  // Undoes the page scale to get design millimetres, 100 units each: a text 750 wide at scale 0.5
  // gives 750 / 0.5 / 100 + 2 = 17, which widens a 15 mm column. The lower bound keeps a zero
  // scale from dividing by zero.
  const auto widthMm = [&](const std::string& text) {
    return dc->GetTextWidth(text) / std::max(0.01f, scale) / 100.0 + 2;  // a millimetre each side
  };
  const auto columnMm = [&](double design, const std::vector<std::string>& texts) {
    double w = design;
    for (const std::string& t : texts) w = std::max(w, widthMm(t));
    return w;
  };
  // Fixed samples with two-digit months and days, in the format the rows use, so the widths do not
  // depend on which items are loaded.
  std::vector<std::string> dates;
  for (const CPIMTime& d : {CPIMTime(2028, 12, 28, 0, 0, 0), CPIMTime(2000, 10, 30, 0, 0, 0)})
    dates.push_back(d.Format("%Y/%m/%d"));
  const double check = columnMm(15, {Sj("チェック"), Sj("レ")});
  const double priority = columnMm(15, {Sj("重要度"), Sj("緊"), Sj("Ａ")});
  std::vector<std::string> start = dates, due = dates;
  start.push_back(Sj("開始日"));
  due.push_back(Sj("期限日"));
  // Each x is the left edge of the next column, summed from the widths before it; with no column
  // widened they are 15, 30, 50 and 70.
  const double x1 = check, x2 = x1 + priority, x3 = x2 + columnMm(20, start), x4 = x3 + columnMm(20, due);
  pg.ListFrame(Sj("アクションリスト"),
               {{0, Sj("チェック")}, {x1, Sj("重要度")}, {x2, Sj("開始日")}, {x3, Sj("期限日")}, {x4, Sj("内容")}});

  // Counts the rows drawn, apart from the record index, so a skipped item leaves no gap: with
  // first 36 and item 37 unprintable, item 38 takes k = 1 and its top is T + 14.
  int k = 0;
  // The page covers a fixed span of records, so skipped items make it shorter rather than pulling
  // in items from the next page.
  for (int i = first; i < first + rows && i < count; ++i) {
    if (!HasRecord(i)) continue;
    const size_t n = static_cast<size_t>(i);
    const double top = T + 7 + 7.0 * k;
    auto cell = [&](const std::string& text, double left, double right) {
      pg.Text(text, pg.Mm(L + left, top, L + right, top + 7), CPrintDC::kCentredCell);
    };
    if (m_checks[n]) cell(Sj("レ"), 0, x1);
    cell(PriorityMark(m_priorities[n]), x1, x2);
    cell(m_startFlags[n] ? m_starts[n].Format("%Y/%m/%d") : std::string(), x2, x3);
    cell(m_limitFlags[n] ? m_limits[n].Format("%Y/%m/%d") : std::string(), x3, x4);
    pg.FitText(m_memos[n], pg.Mm(L + x4 + 0.5, top, R - 2, top + 7), CPrintDC::kLeftCell);
    pg.Line(L, top + 7, R - 2, top + 7);
    ++k;
  }
}
