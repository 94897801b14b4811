#include "PIMPrintDocumentList.h"

#include "CodePage.h"
#include "DocumentPath.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ReadScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "PageMm.h"
#include "SelectTips.h"
#include "ULDAObj.h"
#include "WidestTime.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>

#include <algorithm>
#include <cstdio>

namespace {

std::string DateText(int y, int m, int d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", y, m, d);
  return text;
}

}  // namespace

CPIMPrintDocumentList::CPIMPrintDocumentList(int32_t printFlag) : m_printFlag(printFlag) {}

void CPIMPrintDocumentList::ClearRecords() {
  m_names.clear();
  m_types.clear();
  m_updates.clear();
  m_displayDates.clear();
}

bool CPIMPrintDocumentList::LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int, int32_t) {
  return LoadRecords(obj, db, ids);
}

bool CPIMPrintDocumentList::LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids) {
  ClearRecords();
  if (!obj) return false;
  CReadScope read(*obj, db);  // the records to print, from one snapshot
  CFukuroScope folder(*obj, db, FUKURO_DOCUMENT);
  if (!folder.IsOpen()) return !ReadFailed(folder.Status());
  // Where the files lie, looked up once: a look-up that fails is a failure,
  // never a folder without the files (which would print them without their
  // type and date).
  std::string documents;
  if (!obj->GetDBLocation(db, 2, documents)) return !ReadFailed(ENGERR_IO);
  for (uint32_t id : ids) {
    if (!GoOn()) return false;
    if (const int32_t status = obj->GetTip(db, FUKURO_DOCUMENT, static_cast<int32_t>(id)); status != KIT_OK) {
      if (ReadFailed(status)) return false;
      continue;
    }
    int secret = 0;
    obj->GetSecret(&secret);
    if (m_printFlag == 1 && secret == 1) continue;
    AddRecord(obj, documents);
  }
  return true;
}

void CPIMPrintDocumentList::AddRecord(CULDAObj* obj, const std::string& documents) {
  std::string name;
  obj->GetFilename(name);
  std::string type;
  std::string date;
  std::string path;
  // Only a file inside the database's document folder is looked at; a name
  // that leads elsewhere is described by its name alone.
  if (DocumentFilePathIn(*obj, documents, &path)) {
    GetFileTypeAndDate(path, &type, &date);
  } else {
    GetFileTypeAndDate(name, &type, nullptr);
  }
  m_types.push_back(type);
  m_updates.push_back(date);
  std::string shown = textfit::GetOneLineString(name.c_str());
  textfit::CrLfToSpc(shown);
  m_names.push_back(shown);
  CPIMTime display;
  m_displayDates.push_back(obj->GetDisplayDate(display)
                               ? DateText(display.GetYear(), display.GetMonth(), display.GetDay())
                               : std::string(" "));
}

bool CPIMPrintDocumentList::GetFileTypeAndDate(const std::string& path, std::string* type, std::string* date) {
  const QString file = FromCp932(path);
  const QString suffix = QFileInfo(file).suffix();
  if (type) {
    const QList<QMimeType> known = suffix.isEmpty() ? QList<QMimeType>() : QMimeDatabase().mimeTypesForFileName(file);
    if (known.isEmpty()) {
      // Not a registered extension: the extension names the type.
      *type = suffix.isEmpty() ? Sj("ﾌｧｲﾙ") : ToCp932(suffix) + Sj(" ﾌｧｲﾙ");
    } else {
      *type = ToCp932(known.front().comment());
      if (type->empty()) *type = Sj("ﾌｧｲﾙ");
    }
  }
  const QFileInfo info(file);
  if (date) date->clear();
  if (!info.exists()) return false;
  const QDate changed = info.lastModified().toLocalTime().date();
  if (date) *date = DateText(changed.year(), changed.month(), changed.day());
  return true;
}

void CPIMPrintDocumentList::DrawPage(const CPrintPage& p) {
  DrawListPage(p.dc, p.design, p.index, GetLoadedCount(), p.paper, p.scale, p.rows);
}

void CPIMPrintDocumentList::DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                         float scale, int rows) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R();
  pg.ListFrame(Sj("書類リスト"),
               {{0, Sj("ファイル名")}, {107, Sj("ファイルの種類")}, {157, Sj("更新日")}, {177, Sj("表示日")}});
  // Both dates are written whole and centred between their column's rules, half a millimetre in from each,
  // with a millimetre to spare: in a smaller font where the widest date there is would not fit at 10 pt (the
  // digits of a proportional font differ in width). (Centred in a cell that ends half a millimetre past the
  // next rule, as the columns were once drawn, a date ran into that rule or over both.)
  const double updateLeft = L + 157.5, updateRight = L + 176.5, shownLeft = L + 177.5, shownRight = R - 2.5;
  const std::string widest =
      WidestTime(dc, [](const CPIMTime& t) { return DateText(t.GetYear(), t.GetMonth(), t.GetDay()); });
  const QFont regular = dc->GetPainter()->font();
  const QFont dateFont =
      pg.FontHolding(100, {widest}, std::min(updateRight - updateLeft, shownRight - shownLeft) - 1);
  for (int i = first; i < first + rows && i < count; ++i) {
    const size_t k = static_cast<size_t>(i);
    const double top = T + 7 + 7.0 * (i - first);
    // The name and the type are cut to what stands clear of the next column's rule.
    pg.FitText(m_names[k], pg.Mm(L + 0.5, top, L + 106.5, top + 7), CPrintDC::kLeftCell);
    pg.FitText(m_types[k], pg.Mm(L + 107.5, top, L + 156.5, top + 7), CPrintDC::kLeftCell);
    dc->SelectFont(dateFont);
    pg.Text(m_updates[k], pg.Mm(updateLeft, top, updateRight, top + 7), CPrintDC::kCentredCell);
    pg.Text(m_displayDates[k], pg.Mm(shownLeft, top, shownRight, top + 7), CPrintDC::kCentredCell);
    dc->SelectFont(regular);
    pg.Line(L, top + 7, R - 2, top + 7);
  }
}
