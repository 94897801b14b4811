#pragma once
// CPIMPlanPage: the plan rows of the plan pane. In the all-plans view row
// n shows the plans whose display row is n with their milestones; in the
// detail view row 0 shows one plan with its milestones and row n + 1 that
// plan's detail plans of display row n. The plans come from the plan cache
// over a data window of 12 months each side of the view, re-centred when
// the view leaves it. The plans of the data window are read between events
// (the plan folder is not kept by start: at a million plans the engine
// passes most of it): a reload on the frame's turns (BeginReload, ReloadOn
// until it answers true, FinishReload), a move of the view past the data
// window (a year's jump) and a new plan view on the page's own turns. The
// rows keep what they show until the plans are in. A move reads only the
// months that come in (the plans of the months both windows share stay in
// the cache as they are), and once those plans and their milestones are in,
// the rows keep their plans of the days both views share and add the
// others. A read of the plans or their milestones that fails says so (box
// 785), once for the read, and the rows show what it read: after a move,
// the plans they showed of the days both views share and what came in; the
// next move or reload reads the months whole. Drags of detail plans
// stay inside their plan's dates; when the viewed plan is gone, nothing can
// be dropped in the detail rows.
#include "PlannerRowsPage.h"

#include <functional>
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
  // A reload whose plans are read on the page's own turns.
  void Reload(int planView, int32_t planFolder, int32_t db);
  // A reload on the frame's turns: the plans of the months the rows keep begin to be read, ReloadOn reads
  // on at each turn until it answers true, then FinishReload lays out the rows. False when nothing is left
  // for them (window mode 2, or all of it done at once).
  bool BeginReload(int planView, int32_t planFolder, int32_t db);
  bool ReloadOn();
  void FinishReload();
  // Whether the plans are being read between events (a reload, a move, a new plan view).
  bool ReadingPlans() const;
  // Whether the rows are being filled between events (after a read).
  bool Filling() const { return !m_fill.rows.empty(); }
  // Ends a read under way where it is.
  void StopReload();
  // Tests hold the reading of the plans while gate answers false.
  static void SetReloadGate(std::function<bool()> gate);
  // Tests hold the walk of the plans' milestones while gate answers false.
  static void SetMilestoneGate(std::function<bool()> gate);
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
  CPIMTime Centre() const;
  // Reads the plans of the data window (m_dataFrom .. m_dataTo) on the page's own turns, only the months the
  // cache does not hold when it holds its window whole: true. False when such a read cannot begin (the rows
  // then read them at once, as before).
  bool ReadPlansBetweenEvents();
  void NextTurn();
  // The plans are in: the rows are laid out for them.
  void PlansIn();
  // One turn of the milestones' walk; the rows are filled again when it ends.
  void ReadMilestonesOn();
  // The days whose plans a row kept (a reload after a move): the fill adds the others.
  struct CKeptDays {
    CPIMTime from, to;
  };
  // betweenEvents: the plan rows are filled by FillOn on the next turns (after a read of many plans), not at
  // once.
  int LayoutRows(bool reload, bool betweenEvents);
  // Fills the rows laid out for it for at most budgetMs (0: whole), a row after the other, each showing the
  // plans it has so far; true once they are.
  bool FillOn(int budgetMs);
  // The fill is over: what the rows hold is noted, and a read that failed said.
  void FillEnded();
  // The detail view's rows: the plan, or its detail plans. False when the row could not take one.
  bool FillRow(CPIMPlanner* row, int pageRow, int display);
  bool FindViewedPlan(int* secret, CPIMTime* start, CPIMTime* end, int32_t* id);

  std::unique_ptr<CPIMPlanData> m_plans;
  std::unique_ptr<CPIMDetailPlanData> m_details;
  int m_planView = 1;
  int32_t m_planFolder = 0;
  bool m_planHidden = false;
  CPIMTime m_lower, m_upper;
  QTimer* m_milesTimer = nullptr;
  int m_turns = 0;  // the page's own turns of a read; a new read or a stop ends the last one's
  // The rows 0 .. m_rowsCount - 1 (of the all-plans view, from display row m_firstRow) hold every plan of
  // the days m_rowsFrom .. m_rowsTo with its milestones, as the cache holds them.
  bool m_rowsWhole = false;
  CPIMTime m_rowsFrom, m_rowsTo;
  size_t m_rowsCount = 0;
  // The read under way or just ended is a move: the rows wait for the milestones of the plans that came in.
  bool m_moved = false;
  // The fill under way: the page rows still to fill (the first being filled: begun, at the cache's next plan
  // of its row), the days the rows keep and how many rows keep them, whether it is a reload, whether every
  // row could hold its plans, and the rows laid out.
  struct CPlanFill {
    std::vector<int> rows;
    bool begun = false;
    size_t at = 0;
    bool keeps = false;
    size_t keptItems = 0;
    CKeptDays kept;
    size_t keptRows = 0;
    bool reload = false;
    bool whole = true;
    int count = 0;
  };
  CPlanFill m_fill;
  QTimer* m_fillTimer = nullptr;
};
