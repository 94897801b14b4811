#pragma once
// CPIMPlanPage: the plan rows of the plan pane. In the all-plans view row
// n shows the plans whose display row is n with their milestones; in the
// detail view row 0 shows one plan with its milestones and row n + 1 that
// plan's detail plans of display row n. The plans come from the plan cache
// over a data window of 12 months each side of the view, re-centred when
// the view leaves it. Drags of detail plans stay inside their plan's dates;
// when the viewed plan is gone, nothing can be dropped in the detail rows.
#include "PlannerRowsPage.h"

#include <memory>

class CPIMDetailPlanData;
class CPIMPlanData;
class QTimer;
class CTipIDList;

class CPIMPlanPage : public CPlannerRowsPage {
 public:
  CPIMPlanPage(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link, int planView, int32_t planFolder,
               int rowHeight, int secretMode, int windowMode, QWidget* parent);
  ~CPIMPlanPage() override;

  // Caches and balloon; false when one cannot be made.
  bool Create();
  void SetRange(const PlannerScale& scale, int rowHeight);
  void SetRows(int firstRow, int rowHeight);
  void Reload(int planView, int32_t planFolder, int32_t db);
  // Reload in two turns: the plans of the fifteen months, then (FinishReload) the months the rows keep and
  // the rows. False when nothing is left for FinishReload (window mode 2, or all of it done at once).
  bool BeginReload(int planView, int32_t planFolder, int32_t db);
  void FinishReload();
  void SetPlanView(int planView, int32_t planFolder);
  void RecordsMoved(int32_t folder, const CSelectTips* ids);
  void ApplyChanges(int kind, const CTipIDList* list);
  void SetSecretMode(int mode);
  bool DragStep() override;
  int LayoutRows(bool reload);
  void UpdateBounds();

  int FirstRow() const { return m_firstRow; }
  const CPIMTime& Lower() const { return m_lower; }
  const CPIMTime& Upper() const { return m_upper; }
  const CPIMTime& DataFrom() const { return m_dataFrom; }
  const CPIMTime& DataTo() const { return m_dataTo; }
  // True while the plans' milestones are still being read (between events).
  bool MilestonesDue() const;
  const CPIMPlanData& Plans() const { return *m_plans; }

  // IPIMPlannerPage
  void DragStarted(CPIMPlanner* row, bool horizontal, bool vertical, int kind) override;
  void NewRecordRequested(CPIMPlanner* row, const CPIMTime& start, const CPIMTime& end, int32_t folder,
                          int targetRowPlusOne) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  int AdjustTarget(int row) const override { return m_planView == 2 && row == 0 ? 1 : row; }
  QString BalloonDate(const CPIMTime& end) const override;
  int BalloonY() const override { return m_rowHeight * m_target + m_barY - 6; }

 private:
  void LoadCaches();
  // One turn of the milestones' walk; the rows are filled again when it ends.
  void ReadMilestonesOn();
  void FillRow(CPIMPlanner* row, int pageRow, int display);
  bool FindViewedPlan(int* secret, CPIMTime* start, CPIMTime* end, int32_t* id);

  std::unique_ptr<CPIMPlanData> m_plans;
  std::unique_ptr<CPIMDetailPlanData> m_details;
  int m_planView = 1;
  int32_t m_planFolder = 0;
  bool m_planHidden = false;
  CPIMTime m_lower, m_upper;
  QTimer* m_milesTimer = nullptr;
};
