/*
 * Loads the selected address records into memory and paints them in one of three page layouts.
 * LoadRecords turns each readable record into an Entry in m_entries, and DrawPage picks the layout
 * by page kind. Each layout takes the entries from its first index on and places them in
 * millimetres from the page edges. Loading must come before drawing, since the pages index
 * m_entries. The face pictures are not kept in the entries: DrawFace reads them by id through
 * m_obj, so that object must stay alive until the last page is drawn.
 */
#include "PIMPrintAddress.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ReadScope.h"
#include "KitStatus.h"
#include "Opelix.h"
#include "PageMm.h"
#include "SelectTips.h"
#include "ULDAObj.h"


#include <algorithm>
#include <functional>

namespace {

constexpr unsigned kAddressTitle = CPrintDC::kCenter | CPrintDC::kSingleLine;
constexpr unsigned kHeading = CPrintDC::kVCenter | CPrintDC::kSingleLine;
// The first index of a page comes from the caller, so its step from page to page has to equal this
// number, or records would be repeated or skipped. Five boxes at a pitch of 52.5 mm take 262.5 mm.
constexpr int kBoxesPerPage = 5;
// The same rule holds here; six cards at a pitch of 42.5 mm take 255 mm.
constexpr int kCardsPerPage = 6;


// A value as the pages keep it: its first 256 bytes.
std::string Cut(const std::string& value) { return textfit::GetOneLineString(value.c_str()); }

std::string OneLine(const std::string& value) {
  std::string s = Cut(value);
  textfit::CrLfToSpc(s);
  return s;
}

}  // namespace

CPIMPrintAddress::CPIMPrintAddress(int32_t printFlag) : m_printFlag(printFlag) {}

// The mode and folder arguments are ignored, because the address folder is fixed in LoadRecords.
bool CPIMPrintAddress::LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int, int32_t) {
  return LoadRecords(obj, db, ids);
}

// Returns false for a null object, for a status that ReadFailed counts as a failure and when GoOn
// ends the load. Entries read before such a stop stay in m_entries, so the return value has to be
// checked, not the count.
bool CPIMPrintAddress::LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids) {
  // Cleared before the null check, so that a load that fails at once does not leave the previous
  // selection to be printed.
  ClearRecords();
  // Kept for DrawFace, which opens the folder again while a card page is drawn.
  m_obj = obj;
  m_db = db;
  if (!obj) return false;
  CReadScope read(*obj, db);  // the records to print, from one snapshot
  CFukuroScope folder(*obj, db, FUKURO_ADDRESS);
  if (!folder.IsOpen()) return !ReadFailed(folder.Status());
  for (uint32_t id : ids) {
    // Asked before each record, so a long load can end between two records.
    if (!GoOn()) return false;
    // Two outcomes are kept apart: a real read failure ends the whole load, while any other status
    // drops just this record and goes on.
    if (const int32_t status = obj->GetTip(db, FUKURO_ADDRESS, static_cast<int32_t>(id)); status != KIT_OK) {
      if (ReadFailed(status)) return false;
      continue;
    }
    int secret = 0;
    obj->GetSecret(&secret);
    // Tested before an entry is made, so a left-out record takes no place: ten ids with two left
    // out give eight entries, which kind 11 prints as five and three.
    if (m_printFlag == 1 && secret == 1) continue;
    Entry e = ReadEntry(obj);
    // ReadEntry sees just the object's current record and cannot know its id; DrawFace needs it to
    // find the picture.
    e.id = static_cast<int32_t>(id);
    m_entries.push_back(std::move(e));
  }
  return true;
}

// Reads whatever record the last GetTip made current, so GetTip must have succeeded just before.
CPIMPrintAddress::Entry CPIMPrintAddress::ReadEntry(CULDAObj* obj) const {
  Entry e;
  // Each call starts with a fresh string, so a getter that writes nothing gives an empty text and
  // not the value of the field before.
  auto get = [](bool (CULDAObj::*getter)(std::string&), CULDAObj* o) {
    std::string v;
    (o->*getter)(v);
    return Cut(v);
  };
  e.name = get(&CULDAObj::GetName, obj);
  e.personalTel = get(&CULDAObj::GetPersonalTel, obj);
  e.personalZip = get(&CULDAObj::GetPersonalZip, obj);
  e.personalFax = get(&CULDAObj::GetPersonalFax, obj);
  // The addresses go through OneLine instead of the lambda, as their line breaks have to be
  // replaced as well.
  std::string address;
  obj->GetPersonalAddress(address);
  e.personalAddress = OneLine(address);
  e.personalCellular = get(&CULDAObj::GetPersonalCellular, obj);
  e.personalEmail = get(&CULDAObj::GetPersonalEmailAddress, obj);
  e.officeFax = get(&CULDAObj::GetOfficeFax, obj);
  e.company = get(&CULDAObj::GetOfficeName, obj);
  e.section = get(&CULDAObj::GetSection, obj);
  e.position = get(&CULDAObj::GetPosition, obj);
  e.officeTel1 = get(&CULDAObj::GetOfficeTel1, obj);
  e.officeTel2 = get(&CULDAObj::GetOfficeTel2, obj);
  e.officeCellular = get(&CULDAObj::GetOfficeCellular, obj);
  e.officePager = get(&CULDAObj::GetOfficePager, obj);
  e.personalPager = get(&CULDAObj::GetPersonalPager, obj);
  e.officeZip = get(&CULDAObj::GetOfficeZip, obj);
  // The string is reused; without the clear, a getter that writes nothing would leave the personal
  // address in the office field.
  address.clear();
  obj->GetOfficeAddress(address);
  e.officeAddress = OneLine(address);
  e.officeEmail = get(&CULDAObj::GetOfficeEmailAddress, obj);
  return e;
}

// Passes the number of loaded entries, not the count in the page, so the layouts stop at the end
// of m_entries. A kind other than these three draws nothing.
void CPIMPrintAddress::DrawPage(const CPrintPage& p) {
  const int count = GetLoadedCount();
  switch (p.kind) {
    case 11: DrawAddressPage(p.dc, p.design, p.index, count, p.paper, p.scale); break;
    case 12: DrawAddressBookPage(p.dc, p.design, p.index, count, p.option, p.paper, p.scale, p.rows); break;
    case 108: DrawCardPage(p.dc, p.design, p.index, count, p.paper, p.scale); break;
    default: break;
  }
}

// Leaves the 100 font selected on return. The boxes, rows and cards drawn afterwards rely on it,
// and TextLine and DrawCard also measure with it, so the title has to come first.
void CPIMPrintAddress::DrawTitle(const CPageMm& pg, const char* titleUtf8) const {
  pg.dc->SelectFont(pg.Font(180));
  pg.Text(Sj(titleUtf8), pg.Mm(pg.L(), pg.T() - 10, pg.R() - 2, pg.B()), kAddressTitle);
  pg.dc->SelectFont(pg.Font(100));
}

// With an anchor of -1000 and a text height of 350, the box runs from -1175 down to -1525, since y
// grows more negative down the page. The height is that of the font selected at the call, so
// changing the font also moves the line.
void CPIMPrintAddress::TextLine(const CPageMm& pg, const std::string& text, double x1, double y, double x2,
                                bool cut) const {
  // A rectangle without height, used just to convert the two x values and the anchor to page
  // units.
  CPrintRect r = pg.Mm(x1, y, x2, y);
  const int h = pg.dc->GetTextHeight();
  const int anchor = r.top;
  r.top = anchor - h / 2;
  r.bottom = anchor - 3 * h / 2;
  // With cut set, the text is shortened to the box; without it the text is written as given, which
  // suits address lines already split to the width.
  cut ? pg.FitText(text, r, CPrintDC::kLeftCell) : pg.Text(text, r, CPrintDC::kLeftCell);
}

// ---- kind 11

void CPIMPrintAddress::DrawAddressPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                       float scale) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  DrawTitle(pg, "アドレス");
  // The count ends a part-filled page: with seven entries and first 5, just entries 5 and 6 are
  // drawn.
  for (int i = first; i < first + kBoxesPerPage && i < count; ++i) {
    // A box is 50 mm high, which leaves 2.5 mm to the next one; the third pair starts 105 mm below
    // the top.
    const double y0 = pg.T() + 52.5 * (i - first);
    DrawPersonalBox(pg, m_entries[static_cast<size_t>(i)], pg.L() + 3, y0);
    // The left box is 89 mm wide from 3 mm, so it ends at 92 mm and 3 mm stay free before this
    // one.
    DrawOfficeBox(pg, m_entries[static_cast<size_t>(i)], pg.L() + 95, y0);
  }
}

namespace {

// The parts every box of kind 11 shares: the grey heading band, its
// heading, six labelled rows, three lower lines and the outline.
void DrawBox(const CPageMm& pg, double x0, double y0, const std::string& heading,
             const std::pair<const char*, std::string> (&rows)[6], const std::string (&lower)[3],
             const std::function<void(const std::string&, double, double, double, bool)>& line) {
  // The fill goes straight to the painter and so needs device coordinates, unlike the helpers of
  // pg. It comes first, because it would cover the heading and the rules if drawn later.
  pg.dc->GetPainter()->fillRect(pg.dc->ToDevice(pg.Mm(x0, y0, x0 + 89, y0 + 7)), QColor(0xC0, 0xC0, 0xC0));
  pg.Line(x0, y0 + 7, x0 + 89, y0 + 7);
  // TextLine is a private member that this free function cannot call, so the callers hand it in as
  // a function.
  line(heading, x0, y0, x0 + 88, true);
  pg.Line(x0, y0 + 8, x0 + 89, y0 + 8);
  // Six rows of 4.5 mm fill the 27 mm from y0 + 8 to the rule at y0 + 35. The label is UTF-8 and
  // converted here, while the value must already be CP932.
  for (int k = 0; k < 6; ++k) {
    const double top = y0 + 8 + 4.5 * k;
    pg.Text(Utf8ToCp932(rows[k].first), pg.Mm(x0, top, x0 + 88.2, top + 4.5), CPrintDC::kLeftCell);
    pg.FitText(rows[k].second, pg.Mm(x0 + 24, top, x0 + 88.2, top + 4.5), CPrintDC::kLeftCell);
  }
  pg.Line(x0, y0 + 35, x0 + 89.2, y0 + 35);
  // Hundredths of a millimetre in whole numbers: 1450 / 3 gives 483, so the lines start at 35.5,
  // 40.33 and 45.16 mm and the last ends at 49.99 mm, just above the bottom rule at 50.
  const int third = (5000 - 3550) / 3;
  for (int k = 0; k < 3; ++k) {
    const double top = y0 + 35.5 + third * k / 100.0;
    pg.FitText(lower[k], pg.Mm(x0, top, x0 + 88.2, top + third / 100.0), CPrintDC::kLeftCell);
  }
  pg.Line(x0, y0, x0, y0 + 50);
  pg.Line(x0, y0 + 50, x0 + 89, y0 + 50, Qt::black, 3);
  pg.Line(x0 + 89, y0, x0 + 89, y0 + 50);
  pg.Line(x0, y0, x0 + 89, y0);
}

}  // namespace

// DrawBox takes exactly six rows and three lower lines, so the places a personal box has no value
// for are filled with a blank.
void CPIMPrintAddress::DrawPersonalBox(const CPageMm& pg, const Entry& e, double x0, double y0) const {
  const std::string sp = Sj("　");
  const std::pair<const char*, std::string> rows[6] = {
      {"　(個)ＴＥＬ", e.personalTel},      {"　(個)ＦＡＸ", e.personalFax},    {"　(個)携帯", e.personalCellular},
      {"　(個)ポケベル", e.personalPager}, {"　(個)E-mail", e.personalEmail}, {"　", sp}};
  const std::string lower[3] = {sp + Sj("〒") + e.personalZip + " " + e.personalAddress, sp, sp};
  DrawBox(pg, x0, y0, sp + e.name, rows, lower,
          [&](const std::string& t, double x1, double y, double x2, bool cut) { TextLine(pg, t, x1, y, x2, cut); });
}

void CPIMPrintAddress::DrawOfficeBox(const CPageMm& pg, const Entry& e, double x0, double y0) const {
  const std::string sp = Sj("　");
  const std::pair<const char*, std::string> rows[6] = {
      {"　(会)ＴＥＬ１", e.officeTel1},   {"　(会)ＴＥＬ２", e.officeTel2},  {"　(会)ＦＡＸ", e.officeFax},
      {"　(会)携帯", e.officeCellular}, {"　(会)ポケベル", e.officePager}, {"　(会)E-mail", e.officeEmail}};
  const std::string lower[3] = {sp + e.section, sp + e.position, sp + Sj("〒") + e.officeZip + " " + e.officeAddress};
  DrawBox(pg, x0, y0, sp + e.company + sp + e.name + sp + e.position, rows, lower,
          [&](const std::string& t, double x1, double y, double x2, bool cut) { TextLine(pg, t, x1, y, x2, cut); });
}

// ---- kind 12

void CPIMPrintAddress::DrawAddressBookPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int option,
                                           int paper, float scale, int rows) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  const double L = pg.L(), T = pg.T(), R = pg.R(), B = pg.B();
  DrawTitle(pg, "アドレス帳");
  pg.Box(L, T, R - 2, B - 5);
  pg.Line(L, T + 5, R - 2, T + 5, Qt::black, 3);
  const bool personal = option == 1;
  const char* heads[4] = {"　名前", personal ? "　（個）Ｔｅｌ" : "　（会）Ｔｅｌ",
                          personal ? "　（会）Ｔｅｌ" : "　（個）Ｔｅｌ", personal ? "　（個）住所" : "　（会）住所"};
  const double headX[4] = {5, 25, 55, 85};
  for (int k = 0; k < 4; ++k) pg.Text(Sj(heads[k]), pg.Mm(L + headX[k], T, R - 2, T + 5), kHeading);
  // The row count comes from the caller, but the frame has a fixed height, so the rows passed in
  // must fit between T + 5 and B - 5.
  for (int i = first; i < first + rows && i < count; ++i) {
    const Entry& e = m_entries[static_cast<size_t>(i)];
    // Rows are 7 mm high below the 5 mm heading band; the third row of a page starts at T + 19.
    const double top = T + 5 + 7.0 * (i - first);
    auto cell = [&](const std::string& text, double x1, double x2) {
      pg.FitText(text, pg.Mm(x1, top, x2, top + 7), CPrintDC::kLeftCell);
    };
    cell(e.name, L + 1, L + 25);
    // The option swaps the two telephone columns but drops neither; the address column below shows
    // just the chosen side.
    cell(personal ? e.personalTel : e.officeTel1, L + 25, L + 55);
    cell(personal ? e.officeTel1 : e.personalTel, L + 55, L + 85);
    cell(Sj("　〒") + (personal ? e.personalZip + " " + e.personalAddress : e.officeZip + " " + e.officeAddress),
         L + 85, R - 3);
    pg.Line(L, top + 7, R - 2, top + 7, Qt::black, 1);
  }
}

// ---- kind 108

void CPIMPrintAddress::DrawCardPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                    float scale) {
  const CPageMm pg{dc, design, paper, scale};
  CPageStateScope state(dc);
  DrawTitle(pg, "アドレス帳");
  for (int i = first; i < first + kCardsPerPage && i < count; ++i) {
    const Entry& e = m_entries[static_cast<size_t>(i)];
    // A card is 40 mm high, leaving 2.5 mm to the next.
    const double y0 = pg.T() + 42.5 * (i - first);
    DrawCard(pg, e, pg.L() + 3, y0, false);
    DrawCard(pg, e, pg.L() + 95, y0, true);
  }
}

void CPIMPrintAddress::DrawCard(const CPageMm& pg, const Entry& e, double x0, double y0, bool office) const {
  pg.Box(x0, y0, x0 + 89, y0 + 40);
  const double right = x0 + 89;
  // The upper lines start 23 mm in, to the right of the picture, which ends at 22.6 mm. The lower
  // lines start at the left edge, as the picture ends 20.7 mm down and they begin at 23.5.
  auto upper = [&](double dy, const std::string& text) { TextLine(pg, text, x0 + 23, y0 + dy, right, true); };
  auto lower = [&](double dy, const std::string& text, bool cut) { TextLine(pg, text, x0 + 1, y0 + dy, right, cut); };
  if (office) {
    upper(1.0, e.company);
    upper(4.0, e.name);
    upper(7.5, e.position);
    upper(11.0, e.section);
    upper(14.5, Sj("（会）ＴＥＬ１：") + e.officeTel1);
    upper(18.0, Sj("（会）ＦＡＸ　：") + e.officeFax);
  } else {
    upper(4.0, e.name);
    upper(7.5, Sj("（個）ＴＥＬ      ：") + e.personalTel);
    upper(11.0, Sj("（個）ＦＡＸ      ：") + e.personalFax);
    upper(14.5, Sj("（個）携帯      ：") + e.personalCellular);
    upper(18.0, Sj("（個）ポケベル：") + e.personalPager);
  }
  lower(23.5, Sj("〒") + (office ? e.officeZip : e.personalZip), true);
  const std::string& address = office ? e.officeAddress : e.personalAddress;
  // The width between the same edges that the lower lines use, so the address is split exactly
  // where its box ends. The y values play no part.
  const int width = pg.Mm(x0 + 1, 0, right, 0).Width();
  const int lines = textfit::GetLineCnt(address, width, *pg.dc);
  lower(26.5, textfit::GetStrSingleLineData(address, 0, width, *pg.dc), false);
  // The card has room for two address lines; of an address that wraps to three, the first two are
  // printed.
  if (lines >= 2) lower(30.0, textfit::GetStrSingleLineData(address, 1, width, *pg.dc), false);
  lower(34.5, (office ? Sj("（会）E-mail：") + e.officeEmail : Sj("（個）E-mail：") + e.personalEmail), true);
  DrawFace(pg, e.id, x0, y0);
}

// Runs for both cards of a record, so the picture is read twice. Whatever goes wrong here leaves
// the card without a picture and does not stop the page.
void CPIMPrintAddress::DrawFace(const CPageMm& pg, int32_t id, double x0, double y0) const {
  if (!m_obj) return;
  // Declared outside the block, because the picture is drawn after the folder scope has ended.
  COpelix face;
  {
    CFukuroScope folder(*m_obj, m_db, FUKURO_ADDRESS);
    if (!folder.IsOpen()) {
      // The result is not needed, as the method returns either way; the call passes the status on
      // to ReadFailed.
      ReadFailed(folder.Status());
      return;
    }
    if (const int32_t status = m_obj->GetTip(m_db, FUKURO_ADDRESS, id); status != KIT_OK) {
      ReadFailed(status);
      return;
    }
    void* data = nullptr;
    uint16_t length = 0;
    if (!m_obj->GetPortrait(&data, &length) || !data || length == 0) return;
    if (!face.Load(data, length)) return;
  }
  // 21.6 x 16.2 mm, 1 mm right of and 4.5 mm below the card's corner.
  pg.dc->DrawPicture(face.Image(), pg.Mm(x0 + 1, y0 + 4.5, x0 + 1 + 21.6, y0 + 4.5 + 16.2));
}
