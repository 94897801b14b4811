/*
 * Loads memos and draws them either in full, one memo over as many pages as it needs, or as a list
 * of rows. LoadMemos keeps title, text and check mark in parallel vectors; bitmap, image and ink
 * data are read again by ReadField when a page is drawn. For full memos m_nextStart links the
 * pages: each body sets it to where the next page begins, or to 0 at the end, and DrawPage uses it
 * to choose between a first and a further page. The pages of a memo must therefore be drawn in
 * order on the same object.
 */
#include "PIMPrintMemo.h"

#include "CodePage.h"
#include "FukuroScope.h"
#include "ReadScope.h"
#include "InkData.h"
#include "OImageData.h"
#include "PageGeometry.h"
#include "PageMm.h"
#include "PrintDC.h"
#include "SelectTips.h"
#include "TextFit.h"
#include "ULDAObj.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kMemoFolder = 0x300B;
constexpr uint16_t kTextMemo = 0x501;
constexpr uint16_t kBitmapMemo = 0x502;
constexpr uint16_t kImageMemo = 0x503;
constexpr uint16_t kInkMemo = 0x504;
// Treated just like kTextMemo when drawn.
constexpr uint16_t kTextMemo2 = 0x505;

constexpr unsigned kLabel = CPrintDC::kCenter | CPrintDC::kVCenter | CPrintDC::kSingleLine;
constexpr unsigned kValue = CPrintDC::kNoPrefix | CPrintDC::kVCenter | CPrintDC::kSingleLine;  // 0x824



}  // namespace

// One page being drawn: the surface, the design rectangle and the scale,
// and millimetre helpers relative to the page.
// One page being drawn: the design page and the body rectangle of its memo.
struct CPIMPrintMemo::Page : CPageMm {
  CPrintRect body;  // scaled, logical units

  // The top of the memo frame, 2.5 mm above the page's T; the header rows and the body are
  // measured from it.
  double F() const { return T() - 2.5; }
  // A text cut to the longest beginning that fits the box.
  void CutText(const std::string& cp932, const CPrintRect& r) const { FitText(cp932, r, kValue); }
};

CPIMPrintMemo::CPIMPrintMemo(QWidget* owner) : m_owner(owner) {}

// One index addresses all five vectors, so they are emptied together.
void CPIMPrintMemo::ClearMemos() {
  m_checks.clear();
  m_kinds.clear();
  m_ids.clear();
  m_titles.clear();
  m_texts.clear();
}

bool CPIMPrintMemo::LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t) {
  return LoadMemos(obj, db, ids, mode);
}

// The position of a memo equals the position of its id in the selection, as a memo that cannot be
// found still gets a slot. False means a null object, a read failure or a stop by GoOn, and the
// vectors may then be partly filled.
bool CPIMPrintMemo::LoadMemos(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode) {
  ClearMemos();
  if (!obj) return false;
  CReadScope read(*obj, db);  // the records to print, from one snapshot
  CFukuroScope folder(*obj, db, kMemoFolder);
  if (!folder.IsOpen()) return !ReadFailed(folder.Status());
  for (uint32_t id : ids) {
    if (!GoOn()) return false;
    m_ids.push_back(static_cast<int32_t>(id));
    uint16_t kind = 0;
    const int32_t status = obj->GetTip(db, kMemoFolder, static_cast<int32_t>(id));
    // Tested first, so that a failed read ends the load and is not taken for a removed memo.
    if (ReadFailed(status)) return false;
    // Kind 0 marks the empty slot; both memo page methods draw nothing for it.
    if (status != 0 || !obj->GetTipFlag(&kind)) {
      // A memo another program removed is kept in its place, empty, so
      // that no page draws another record's content for it.
      m_kinds.push_back(0);
      m_checks.push_back(0);
      m_titles.emplace_back();
      m_texts.emplace_back();
      continue;
    }
    m_kinds.push_back(kind);
    AddMemo(obj, mode);
  }
  return true;
}

// Adds to three of the vectors; the caller has already added the id and the kind, and the five
// must end up equally long. Mode 2 reduces the text to one short line for a list, while other
// modes keep it whole for wrapping.
int CPIMPrintMemo::AddMemo(CULDAObj* obj, int mode) {
  std::string text;
  obj->GetMemo(text);
  if (mode == 2) {
    text = textfit::GetOneLineString(text.c_str());
    textfit::CrLfToSpc(text);
  }
  std::string title;
  obj->GetFilename(title);
  title = textfit::GetOneLineString(title.c_str());
  textfit::CrLfToSpc(title);
  int check = 0;
  obj->GetCheck(&check);
  m_texts.push_back(std::move(text));
  m_titles.push_back(std::move(title));
  m_checks.push_back(check);
  return static_cast<int>(m_texts.size()) - 1;
}

void CPIMPrintMemo::DrawPage(const CPrintPage& page) {
  if (page.kind == 13) {
    // A value other than 0 was left by the page before and means that its memo goes on.
    if (m_nextStart == 0) {
      DrawMemoPage(page.obj, page.db, page.dc, page.design, page.index, page.paper, page.scale);
    } else {
      DrawMemoNextPage(page.obj, page.db, page.dc, page.design, page.index, page.paper, page.scale);
    }
  } else if (page.kind == 14) {
    DrawMemoListPage(page.dc, page.design, page.index, page.count, page.paper, page.scale, page.rows);
  }
}

void CPIMPrintMemo::DrawMemoPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int index,
                                 int paper, float scale) {
  // Reset before the checks, so a memo that cannot be drawn is not continued from an old position.
  m_nextStart = 0;
  if (!dc || index < 0 || index >= GetLoadedCount() || m_kinds[index] == 0) return;
  Page p{{dc, design, paper, scale}, {}};
  const QFont before = dc->GetPainter()->font();
  p.Frame(Sj("メモ"), p.F());

  const double L = p.L(), F = p.F(), R = p.R(), B = p.B();
  p.Line(L, F + 7, R - 2, F + 7);
  p.Line(L, F + 14, L + 15, F + 14);
  p.Line(L + 15, F, L + 15, F + 14);
  p.Line(L + 150, F, L + 150, F + 7);
  p.Line(L + 165, F, L + 165, F + 7);
  p.Text(Sj("タイトル"), p.Mm(L, F, L + 15, F + 7), kLabel);
  p.Text(Sj("チェック"), p.Mm(L + 150, F, L + 165, F + 7), kLabel);
  p.Text(Sj("内容"), p.Mm(L, F + 7, L + 15, F + 14), kLabel);
  p.CutText(m_titles[index], p.Mm(L + 16, F, L + 150, F + 7));
  if (m_checks[index] != 0) p.Text(Sj("レ"), p.Mm(L + 165, F, R - 2, F + 7), kLabel);

  // The body starts half a millimetre below the rule at F + 14.
  p.body = p.Mm(L + 1, F + 14.5, R - 3, B - 6);
  DrawBody(p, obj, db, index, true);
  dc->SelectFont(before);
}

void CPIMPrintMemo::DrawMemoNextPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int index,
                                     int paper, float scale) {
  if (!dc || index < 0 || index >= GetLoadedCount() || m_kinds[index] == 0) {
    // Ends the memo; with the old value left in place, DrawPage would go on asking for further
    // pages.
    m_nextStart = 0;
    return;
  }
  Page p{{dc, design, paper, scale}, {}};
  const QFont before = dc->GetPainter()->font();
  p.Frame(Sj("メモ"), p.F());
  const double L = p.L(), F = p.F(), R = p.R(), B = p.B();
  p.Line(L, F + 7, L + 15, F + 7);
  p.Line(L + 15, F, L + 15, F + 7);
  p.Text(Sj("内容"), p.Mm(L, F, L + 15, F + 7), kLabel);
  // Without the title row this body is taller than that of the first page, so the text and ink
  // methods work out the page capacity anew each time.
  p.body = p.Mm(L + 1, F + 8, R - 3, B - 5);
  DrawBody(p, obj, db, index, false);
  dc->SelectFont(before);
}

// Fetches the data of a bitmap, image or ink memo by its stored id. False covers a null object, a
// folder or record that does not open, another kind and an empty field; bytes is then empty.
bool CPIMPrintMemo::ReadField(CULDAObj* obj, int32_t db, int index, std::vector<uint8_t>& bytes) {
  bytes.clear();
  if (!obj) return false;
  CFukuroScope folder(*obj, db, kMemoFolder);
  if (!folder.IsOpen()) {
    ReadFailed(folder.Status());
    return false;
  }
  if (const int32_t status = obj->GetTip(db, kMemoFolder, m_ids[index]); status != 0) {
    ReadFailed(status);
    return false;
  }
  void* data = nullptr;
  uint16_t length = 0;
  bool ok = false;
  switch (m_kinds[index]) {
    case kBitmapMemo: ok = obj->GetBitmapData(&data, &length); break;
    case kImageMemo: ok = obj->GetImageData(&data, &length); break;
    case kInkMemo: ok = obj->GetInkData(&data, &length); break;
    default: break;
  }
  if (!ok || !data || length == 0) return false;
  const auto* p = static_cast<const uint8_t*>(data);
  // Copied, because the folder scope ends when the method returns and the caller decodes the data
  // after that.
  bytes.assign(p, p + length);
  return true;
}

void CPIMPrintMemo::DrawBody(Page& page, CULDAObj* obj, int32_t db, int index, bool first) {
  const uint16_t kind = m_kinds[index];
  // Text was loaded with the record, so no read is needed here.
  if (kind == kTextMemo || kind == kTextMemo2) {
    DrawTextBody(page, index, first);
    return;
  }
  std::vector<uint8_t> bytes;
  const bool read = (kind == kBitmapMemo || kind == kImageMemo || kind == kInkMemo) && ReadField(obj, db, index, bytes);
  // Ink is handled before the reset below, since DrawInkBody still needs m_nextStart. An ink memo
  // whose read fails falls through to the reset and so ends.
  if (kind == kInkMemo && read) {
    DrawInkBody(page, bytes, first);
    return;
  }
  m_nextStart = 0;  // pictures never go on to a further page
  if (!read || !first) return;
  if (kind == kImageMemo) DrawImageBody(page, bytes);
  if (kind == kBitmapMemo) DrawBitmapBody(page, bytes);
}

void CPIMPrintMemo::DrawTextBody(Page& page, int index, bool first) {
  CPrintDC* dc = page.dc;
  const std::string& text = m_texts[index];
  // At least 1, as it is a divisor below.
  const int c = std::max(1, dc->GetTextHeight());
  // A page holds at least one line, so a long memo always comes to its end.
  m_perPage = std::max(1, std::abs(page.body.Height()) / c);
  // A further page reuses the wrapping while it still belongs to this text and width; m_nextStart
  // is a line number and has a meaning only within the same wrapping.
  if (first || !m_lines.IsWrapped(text, page.body.Width())) m_lines.Wrap(text, page.body.Width(), *dc);
  m_total = m_lines.GetCount();
  const int from = first ? 0 : m_nextStart;
  const int to = std::min(from + m_perPage, m_total);
  int top = page.body.top;
  for (int line = from; line < to; ++line) {
    std::string s = m_lines.GetLine(text, line);
    textfit::CrLfToSpc(s);
    const int h = dc->DrawText(s, {page.body.left, top, page.body.right, page.body.bottom}, CPrintDC::kNoPrefix);
    // Down the page is negative. A line for which DrawText reports no height still moves on by one
    // text height.
    top -= h > 0 ? h : c;
  }
  // With 120 lines and 50 to a page, the first page sets 50; the next finds 50 < 70 and sets 100;
  // the third finds 50 < 20 false and sets 0. Exactly 100 lines end after two pages, without an
  // empty third.
  if (first) {
    m_nextStart = m_total > m_perPage ? m_perPage : 0;
  } else {
    m_nextStart = m_perPage < m_total - m_nextStart ? m_nextStart + m_perPage : 0;
  }
}

void CPIMPrintMemo::DrawInkBody(Page& page, const std::vector<uint8_t>& bytes, bool first) {
  CPrintDC* dc = page.dc;
  // Saved before m_nextStart is cleared, so each early return below ends the memo.
  const int start = first ? 0 : m_nextStart;
  m_nextStart = 0;
  if (bytes.size() > 0xFFFF) return;
  CInkData ink;
  if (ink.InkDataSet(bytes.data(), static_cast<uint16_t>(bytes.size())) != CInkData::kDone) return;
  // From here on positions are in device pixels, which is why the body is converted and its top
  // negated. Each way out after this line has to put the old mode back.
  const CPrintDC::MapMode oldMode = dc->SetMapMode(CPrintDC::kText);
  const int left = dc->HimetricToDpX(page.body.left);
  const int top = dc->HimetricToDpY(-page.body.top);
  const int width = dc->HimetricToDpX(page.body.Width());
  const int height = dc->HimetricToDpY(std::abs(page.body.Height()));
  const int h = std::max(1, pagegeo::GetA4A5SizeFont(page.paper, 50, page.scale));
  if (width <= 4) {
    dc->SetMapMode(oldMode);
    return;
  }
  ink.SetLineSize(width, h);
  {
    QImage scratch(width, h, QImage::Format_RGB32);
    QPainter measure(&scratch);
    // The scratch image is never shown; it just gives CalcHeight a painter to measure the whole
    // ink with. The line size must be set before this.
    m_total = ink.CalcHeight(&measure, 0, 0);
  }
  // Rounded down to whole ink lines, so that no line is split between pages: 1000 pixels with
  // lines of 60 give 960.
  m_perPage = (height / h) * h;
  // A page is painted in up to two bands of half its height, or in one band as high as the ink if
  // that is shorter. If not even one line fits, the height is 0 and nothing is drawn.
  const int bandHeight = std::min(m_total, m_perPage / 2);
  if (bandHeight > 0) {
    QImage band(width, bandHeight, QImage::Format_RGB32);
    if (first) m_bandIndex = 0;
    // DrawInkBand reads this as the ink row at the top of the page, so it must hold the current
    // start during the loop and move on only afterwards.
    m_nextStart = start;
    for (int drawn = 0;;) {
      DrawInkBand(dc, bandHeight, width, band, ink, m_bandIndex, left, top);
      ++drawn;
      if (m_total - bandHeight * (m_bandIndex + 1) < 1) break;
      // Raised before the test for two bands, so the next page goes on with the following band.
      // For ink 2000 high and 960 to a page, the first page draws bands 0 and 1, leaves the index
      // at 2 and sets the next start to 960.
      ++m_bandIndex;
      if (drawn == 2) break;
    }
    m_nextStart = start + m_perPage < m_total ? start + m_perPage : 0;
  }
  dc->SetMapMode(oldMode);
}

// An even k goes to the upper half of the page, an odd one to the lower half.
void CPIMPrintMemo::DrawInkBand(CPrintDC* dc, int bandHeight, int bandWidth, QImage& band, CInkData& ink, int k,
                                int left, int top) {
  // The same image serves both bands; unless refilled, it would show the strokes of the first
  // again in the second.
  band.fill(Qt::white);
  {
    QPainter painter(&band);
    painter.setClipRect(QRect(0, 0, bandWidth, bandHeight));
    // Moves the ink up so the wanted part falls inside the band: with a start of 960, a band
    // height of 480 and an odd k, by 1440. The clip is set before this, so that it stays with the
    // band and does not move with the ink.
    painter.translate(0, -(m_nextStart + (k % 2) * bandHeight));
    int used = 0;
    ink.ImageSetToDC(&painter, &used, nullptr, 0, 0, 0);
  }
  dc->GetPainter()->drawImage(QPoint(left, top + (k % 2) * bandHeight), band);
}

void CPIMPrintMemo::DrawImageBody(Page& page, const std::vector<uint8_t>& bytes) {
  if (bytes.size() > 0xFFFF) return;
  COImageData decoder;
  if (decoder.ImgDataSet(bytes.data(), static_cast<uint16_t>(bytes.size())) != 1) return;
  const QImage image = decoder.ToImage();
  if (image.isNull()) return;
  CPrintDC* dc = page.dc;
  // Each image pixel becomes three device pixels times the scale, so 100 pixels at scale 0.5 are
  // 150 wide. Just the corner comes from the body, not the size.
  const QRect target(dc->HimetricToDpX(page.body.left), dc->HimetricToDpY(-page.body.top),
                     static_cast<int>(3 * image.width() * page.scale), static_cast<int>(3 * image.height() * page.scale));
  dc->GetPainter()->drawImage(target, image);
}

void CPIMPrintMemo::DrawBitmapBody(Page& page, const std::vector<uint8_t>& bytes) {
  // Data that gives no image leaves the body empty, with the frame and title already drawn.
  const QImage image = BitmapMemoImage(bytes.data(), bytes.size());
  if (image.isNull()) return;
  CPrintDC* dc = page.dc;
  const QRect target(dc->HimetricToDpX(page.body.left), dc->HimetricToDpY(-page.body.top),
                     static_cast<int>(3 * image.width() * page.scale), static_cast<int>(3 * image.height() * page.scale));
  dc->GetPainter()->drawImage(target, image);
}

void CPIMPrintMemo::DrawMemoListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper,
                                     float scale, int rows) {
  if (!dc) return;
  Page p{{dc, design, paper, scale}, {}};
  const QFont before = dc->GetPainter()->font();
  p.ListFrame(Sj("メモリスト"), {{0, Sj("チェック")}, {15, Sj("タイトル")}, {60, Sj("内容")}});
  const double L = p.L(), T = p.T(), R = p.R();
  // The count comes from the caller here, so it is also limited by what was loaded to keep the
  // index inside the vectors.
  const int last = std::min({first + rows, count, GetLoadedCount()});
  for (int i = first; i < last; ++i) {
    const double y = T + 7 + 7.0 * (i - first);
    if (m_checks[i] != 0) p.Text(Sj("レ"), p.Mm(L + 0.5, y, L + 15.5, y + 7), kLabel);
    p.CutText(m_titles[i], p.Mm(L + 15.5, y, L + 60.5, y + 7));
    p.CutText(m_texts[i], p.Mm(L + 60.5, y, R - 2, y + 7));
    // The row that fills the page gets no rule below it; on a part-filled page the last memo does.
    if (i + 1 != first + rows) p.Line(L + 0.5, y + 7, R - 2, y + 7);
  }
  dc->SelectFont(before);
}
