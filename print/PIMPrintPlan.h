#pragma once
// CPIMPrintPlan: the plan layout's charts. Kind 17 draws the plans of one
// month in their ten display rows over a day-numbered header, each plan as
// a coloured bar with its text and its milestones; kind 105 draws the same
// over 3, 6 or 12 months (option 2, 3, other) with month labels and the
// start and end day at each bar. Kind 18 lists the selected plans, one row
// each with its period and name. Plans marked secret are left out when the
// print flag is 1 (on the charts their milestones with them), and so are
// plans that cannot be read.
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

class CPIMPrintPlan : public CPrintLayout {
 public:
  explicit CPIMPrintPlan(int32_t printFlag);

  void DrawPlanMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                         int paper, float scale);
  void DrawPlanPeriodPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                          int paper, int option, float scale);

  // False, with the list empty, when the plans folder cannot be opened.
  bool LoadPlanList(CULDAObj* obj, int32_t db, const CSelectTips& ids);
  void ClearPlanList();
  void DrawPlanListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale,
                        int rows);

  bool PrintsKind(int kind) const override { return kind == 17 || kind == 105 || kind == 18; }
  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  int GetPrintCount(int) const override { return static_cast<int>(m_listTexts.size()); }

 private:
  // A text of the page's current font centred on a bar from x1 to x2
  // (hundredths of a millimetre from the chart's left), widened to the
  // text and kept inside the chart's edges less inset.
  void DrawBarText(const CPageMm& pg, const std::string& text, int x1, int x2, int inset, double top,
                   double bottom) const;

  std::vector<CPIMTime> m_listStarts;
  std::vector<CPIMTime> m_listEnds;
  std::vector<std::string> m_listTexts;
  int32_t m_printFlag;
};
