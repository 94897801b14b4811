#pragma once
// CPIMPrintActionList: the action-item layout. Kind 9 prints each selected
// item on a page of its own (dates, priority, check mark and the whole memo,
// going on to further pages when it is long); kind 10 prints the items as a
// ruled list, one row each. The items are read once before the first page.
//
// An item that cannot be read, or that is marked secret while the print
// flag is 1, keeps its place in the arrays but prints no page and no row.
#include "MemoPager.h"
#include "PIMTime.h"
#include "PrintLayout.h"
#include "PrintRect.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrintDC;
class CSelectTips;
class CULDAObj;
struct CPageMm;

class CPIMPrintActionList : public CPrintLayout {
 public:
  explicit CPIMPrintActionList(int32_t printFlag);

  // Mode 1 item pages, 2 the list. False, with nothing loaded, when the
  // action folder cannot be opened.
  bool LoadRecords(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode);
  void ClearRecords();

  void DrawItemPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale);
  void DrawItemNextPage(CPrintDC* dc, const CPrintRect& design, int index, int paper, float scale);
  void DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale, int rows);

  // The priority as one full-width mark (CP932): 1 "緊", 2 "Ａ", 3 "Ｂ",
  // any other "Ｃ".
  static std::string PriorityMark(int priority);

  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  bool HasRecord(int index) const override;
  int GetContinued() const override { return m_memo.GetNext(); }
  void ClearContinued() override { m_memo.Clear(); }

  int GetLoadedCount() const { return static_cast<int>(m_memos.size()); }
  int GetMemoLineCount() const { return m_memo.GetLineCount(); }
  int GetMemoLinesPerPage() const { return m_memo.GetLinesPerPage(); }

 private:
  void AddRecord(CULDAObj* obj, int mode);

  std::vector<CPIMTime> m_starts;
  std::vector<int> m_startFlags;
  std::vector<CPIMTime> m_limits;
  std::vector<int> m_limitFlags;
  std::vector<int> m_checks;
  std::vector<int> m_priorities;
  std::vector<std::string> m_memos;
  std::vector<bool> m_printable;
  CMemoPager m_memo;
  int32_t m_printFlag;
};
