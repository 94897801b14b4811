#pragma once
// CPIMPrintBoxList: the file-box list (kind 15), one ruled row per selected
// record of a file box, whatever its kind: its one-line display string and
// its entry date. A record that cannot be read is left out; the rows follow
// one another without a gap.
#include "PIMTime.h"
#include "PrintLayout.h"
#include "PrintRect.h"

#include <cstdint>
#include <string>
#include <vector>

class CPrintDC;
class CSelectTips;
class CULDAObj;

class CPIMPrintBoxList : public CPrintLayout {
 public:
  CPIMPrintBoxList() = default;

  // False, with nothing loaded, when the file box cannot be opened.
  bool LoadRecords(CULDAObj* obj, int32_t db, int32_t box, const CSelectTips& ids);
  void DrawListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale, int rows);

  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  int GetPrintCount(int) const override { return GetLoadedCount(); }

  int GetLoadedCount() const { return static_cast<int>(m_texts.size()); }

 private:
  std::vector<std::string> m_texts;
  std::vector<CPIMTime> m_entryDays;
  std::vector<int> m_entryFlags;
};
