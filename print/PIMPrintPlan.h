#pragma once
// CPIMPrintPlan: the plan layout's charts. Kind 17 draws the plans of one
// month in their ten display rows over a day-numbered header, each plan as
// a coloured bar with its text and its milestones; kind 105 draws the same
// over 3, 6 or 12 months (option 2, 3, other) with month labels and the
// start and end day at each bar. Plans marked secret are left out when the
// print flag is 1, their milestones with them.
#include "PIMTime.h"
#include "PrintLayout.h"
#include "PrintRect.h"

#include <cstdint>
#include <string>

class CPrintDC;
class CULDAObj;
struct CPageMm;

class CPIMPrintPlan : public CPrintLayout {
 public:
  explicit CPIMPrintPlan(int32_t printFlag);

  void DrawPlanMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                         int paper, float scale);
  void DrawPlanPeriodPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                          int paper, int option, float scale);

  bool PrintsKind(int kind) const override { return kind == 17 || kind == 105; }
  void DrawPage(const CPrintPage& page) override;

 private:
  // A text of the page's current font centred on a bar from x1 to x2
  // (hundredths of a millimetre from the chart's left), widened to the
  // text and kept inside the chart's edges less inset.
  void DrawBarText(const CPageMm& pg, const std::string& text, int x1, int x2, int inset, double top,
                   double bottom) const;

  int32_t m_printFlag;
};
