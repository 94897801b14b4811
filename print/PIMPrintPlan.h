#pragma once
// CPIMPrintPlan: the plan layout's charts. Kind 17 draws the plans of one
// month in their ten display rows over a day-numbered header, each plan as
// a coloured bar with its text and its milestones; kind 105 draws the same
// over 3, 6 or 12 months (option 2, 3, other) with month labels and the
// start and end day at each bar. Kind 18 lists the selected plans, one row
// each with its period and name. Plans marked secret are left out when the
// print flag is 1 (on the charts their milestones with them), and so are
// plans that cannot be read. Kinds 20 and 106 chart one plan with its
// milestones and detail plans over a month or over 3, 6 or 12 months; in
// secret mode a secret plan shows none of these, and secret milestones and
// detail plans are left out.
#include "PIMTime.h"
#include "PrintLayout.h"
#include "PrintRect.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CPrintDC;
class CSelectTips;
class CULDAObj;
struct CPageMm;

class CPIMPrintPlan : public CPrintLayout {
 public:
  explicit CPIMPrintPlan(int32_t printFlag);
  ~CPIMPrintPlan() override;

  void DrawPlanMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                         int paper, float scale);
  void DrawPlanPeriodPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year, int month,
                          int paper, int option, float scale);

  // False, with the list empty, when the plans folder cannot be opened.
  bool LoadPlanList(CULDAObj* obj, int32_t db, const CSelectTips& ids);
  void ClearPlanList();
  void DrawPlanListPage(CPrintDC* dc, const CPrintRect& design, int first, int count, int paper, float scale,
                        int rows);

  // Reads the plan of id; false (and an empty plan, which draws nothing)
  // when it cannot be read or is hidden.
  bool ReadPlan(CULDAObj* obj, int32_t db, int32_t id);
  // Plan id 0 keeps the plan read before.
  void DrawDetailPlanMonthPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int32_t id,
                               int paper, float scale, CPIMTime from);
  void DrawDetailPlanPeriodPage(CULDAObj* obj, int32_t db, CPrintDC* dc, const CPrintRect& design, int year,
                                int month, int32_t id, int paper, int option, float scale);

  bool PrintsKind(int kind) const override { return kind == 17 || kind == 105 || kind == 18 || kind == 20 || kind == 106; }
  // Within a job the charts' plans are read once (read again only for a
  // page past the fifteen months read), and a charted plan's milestones and
  // detail plans once for all its pages.
  void BeginJob(CPrintWork* work) override;
  void EndJob() override;
  bool LoadSelection(CULDAObj* obj, int32_t db, const CSelectTips& ids, int mode, int32_t folder) override;
  void DrawPage(const CPrintPage& page) override;
  int GetPrintCount(int) const override { return static_cast<int>(m_listTexts.size()); }

 private:
  struct CJobReads;
  // What a page reads through obj: the reads kept by the job, or fresh ones
  // for a page drawn on its own.
  CJobReads& Reads();
  bool IsHiddenRecord(CULDAObj* obj, int32_t db, int32_t folder, int32_t id) const;
  // The plans a chart of days from first shows, row by row, the secret ones
  // left out in secret mode: drawPlan(row, plan), then drawMilestone(row,
  // day, milestone) for each of its milestones inside the days.
  template <class DrawPlan, class DrawMilestone>
  void ForShownPlans(CULDAObj* obj, int32_t db, const CPIMTime& first, int days, DrawPlan drawPlan,
                     DrawMilestone drawMilestone);
  // The read plan's milestones and detail plans that a chart of days from
  // first shows, the hidden ones left out: draw(day, milestone) and
  // draw(row, detail plan).
  template <class Draw>
  void ForShownMilestones(CULDAObj* obj, int32_t db, const CPIMTime& first, int days, Draw draw);
  template <class Draw>
  void ForShownDetailPlans(CULDAObj* obj, int32_t db, const CPIMTime& first, int days, Draw draw);
  // The frame and day header of a one-month chart; the column width.
  int DrawMonthFrame(CULDAObj* obj, int32_t db, const CPageMm& pg, const CPIMTime& first,
                     const std::string& title) const;

  bool m_planRead = false;
  CPIMTime m_planStart;
  CPIMTime m_planEnd;
  std::string m_planText;
  uint32_t m_planColor = 0;
  int32_t m_planFolder = 0;
  std::vector<CPIMTime> m_listStarts;
  std::vector<CPIMTime> m_listEnds;
  std::vector<std::string> m_listTexts;
  std::unique_ptr<CJobReads> m_reads;
  bool m_inJob = false;
  int32_t m_printFlag;
};
