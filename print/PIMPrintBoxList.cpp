/*
 * Reads the display string and entry day of the selected records of one box, then draws them as
 * ruled rows, a page at a time. LoadRecords fills three parallel vectors and DrawListPage reads
 * all three with one index, so they must grow together.
 */
#include "PIMPrintBoxList.h"

#include "CodePage.h"
#include "FukuroScope.h"
#include "ReadScope.h"
#include "KitStatus.h"
#include "PageMm.h"
#include "SelectTips.h"
#include "ULDAObj.h"

namespace {


}  // namespace

// Here the folder argument matters: it names the box to read.
bool CPIMPrintBoxList::LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int, int32_t folder) {
  return LoadRecords(obj, db, folder, ids);
}

bool CPIMPrintBoxList::LoadRecords(CULDAObj* obj, int32_t db, int32_t box, const CSelectTips& ids) {
  m_texts.clear();
  m_entryDays.clear();
  m_entryFlags.clear();
  if (!obj) return false;
  CReadScope read(*obj, db);  // the records to print, from one snapshot
  CFukuroScope folder(*obj, db, box);
  if (!folder.IsOpen()) return !ReadFailed(folder.Status());
  for (uint32_t id : ids) {
    if (!GoOn()) return false;
    if (const int32_t status = obj->GetTip(db, box, static_cast<int32_t>(id)); status != KIT_OK) {
      // A read failure ends the load; any other status skips the record before a vector has grown.
      if (ReadFailed(status)) return false;
      continue;
    }
    std::string text;
    obj->GetDisplayString(text);
    m_texts.push_back(text);
    CPIMTime entered;
    // The day is stored even when the record has none, to keep the indexes in step; flag 0 then
    // leaves its cell blank.
    m_entryFlags.push_back(obj->GetEntryDay(entered) ? 1 : 0);
    m_entryDays.push_back(entered);
  }
  return true;
}

void CPIMPrintBoxList::DrawPage(const CPrintPage& p) {
  DrawListPage(p.dc, p.design, p.index, GetLoadedCount(), p.paper, p.scale, p.rows);
}

void CPIMPrintBoxList::DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                    float scale, int rows) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R();
  pg.ListFrame(Utf8ToCp932("ファイルボックスリスト"), {{0, Utf8ToCp932("内容")}, {120, Utf8ToCp932("記入日")}});
  for (int i = first; i < first + rows && i < count; ++i) {
    const size_t k = static_cast<size_t>(i);
    // The fourth row of a page starts at T + 28.
    const double top = T + 7 + 7.0 * (i - first);
    pg.FitText(m_texts[k], pg.Mm(L + 0.5, top, L + 120, top + 7), CPrintDC::kLeftCell);
    if (m_entryFlags[k]) pg.Text(m_entryDays[k].Format("%#PIMDATEONLY"), pg.Mm(L + 120, top, R - 2, top + 7), CPrintDC::kCentredCell);
    pg.Line(L, top + 7, R - 2, top + 7);
  }
}
