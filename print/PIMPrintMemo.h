#pragma once
// CPIMPrintMemo: the memo layout. Kind 13 prints each selected memo on its
// own pages (a header with title and check mark, and a body of wrapped text,
// organizer ink in bands, an organizer picture or a bitmap); text and ink
// that do not fit go on to further pages. Kind 14 prints the memos as a
// ruled list. The records are read once before the first page, and a text
// memo is wrapped once, on its first page; the ink,
// picture and bitmap fields are read while their page is drawn.
#include "BitmapMemoField.h"
#include "PrintLayout.h"
#include "PrintRect.h"
#include "TextFit.h"

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

class CInkData;
class CPrintDC;
class CSelectTips;
class CULDAObj;
class QWidget;

class CPIMPrintMemo : public CPrintLayout {
 public:
  explicit CPIMPrintMemo(QWidget* owner);

  // Mode 1 record pages, 2 list pages. False, with nothing loaded, when the
  // memo folder cannot be opened.
  bool LoadMemos(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode);
  void ClearMemos();
  // Appends the record in the current-record buffer.
  int AddMemo(CULDAObj* obj, int mode);

  void DrawMemoPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int index, int paper,
                    float scale);
  void DrawMemoNextPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int index, int paper,
                        float scale);
  void DrawMemoListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale,
                        int rows);

  // The layout protocol.
  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  int GetContinued() const override { return m_nextStart; }
  void ClearContinued() override { m_nextStart = 0; }

  int GetLoadedCount() const { return static_cast<int>(m_ids.size()); }
  int GetTotal() const { return m_total; }
  int GetPerPage() const { return m_perPage; }

 protected:
  // Draws band k of the ink into the band image and copies it onto the page.
  virtual void DrawInkBand(CPrintDC* dc, int bandHeight, int bandWidth, QImage& band, CInkData& ink, int k, int left,
                   int top);

 private:
  struct Page;
  bool ReadField(CULDAObj* obj, int32_t db, int index, std::vector<uint8_t>& bytes);
  void DrawBody(Page& page, CULDAObj* obj, int32_t db, int index, bool first);
  void DrawTextBody(Page& page, int index, bool first);
  void DrawInkBody(Page& page, const std::vector<uint8_t>& bytes, bool first);
  void DrawImageBody(Page& page, const std::vector<uint8_t>& bytes);
  void DrawBitmapBody(Page& page, const std::vector<uint8_t>& bytes);

  QWidget* m_owner;
  std::vector<int> m_checks;
  std::vector<uint16_t> m_kinds;  // 0 for a record that could not be read
  std::vector<int32_t> m_ids;
  std::vector<std::string> m_titles;
  std::vector<std::string> m_texts;
  int m_nextStart = 0;
  textfit::CWrappedLines m_lines;  // the text memo being printed, wrapped on its first page
  int m_total = 0;
  int m_perPage = 0;
  int m_bandIndex = 0;
};


