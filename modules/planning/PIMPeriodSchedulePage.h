#pragma once
// CPIMPeriodSchedulePage: the strip of period schedules in the plan pane.
// Rows of 25 pixels (bar line 18) each show every period schedule of the
// view, overlaps marked; the schedules come from the fifteen-month cache,
// re-centred when the view leaves its 12-months-each-side data window. A
// reload reads the data window between events (BeginReload, then ReloadOn
// at each turn until it answers true), then fills the rows on the turns
// after it. A move of the view past the data window (a year's jump that
// brings a crowded month back) reads the months that come in between events
// too, on turns of the page's own, and keeps those the cache holds unread
// (a crowded month kept by the jump costs it nothing to read): the rows
// keep what they show until the new months are in, then keep their
// schedules of the days both views share and add the others. A
// read that cannot read the folder says so (box 785), once for the read,
// and the rows show what it read.
//
// The read keeps its place in the period folder of the window's database
// object from turn to turn; a command that reads through the same object (a
// print, an export, an import, a send) sets it aside for its length
// (HoldReads) and has it begun again after (ReleaseReads), instead of
// waiting for it to end.
// Drags move along the axis only.
#include "PlannerRowsPage.h"

#include <functional>
#include <memory>
#include <vector>

class CPIMPeriodScheduleData;
class CTipIDList;

class CPIMPeriodSchedulePage : public CPlannerRowsPage {
 public:
  static constexpr int kRowHeight = 25;
  static constexpr int kBarY = 18;

  CPIMPeriodSchedulePage(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link, int secretMode, int windowMode,
                         QWidget* parent);
  ~CPIMPeriodSchedulePage() override;

  // Cache and balloon; the schedules come with the first reload.
  bool Create(const PlannerScale& scale);
  void SetRange(const PlannerScale& scale);
  void BeginReload(int secretMode, int32_t db);
  // Reads on for one slice; true once the rows are filled.
  bool ReloadOn();
  // Ends a reload under way where it is.
  void StopReload();
  // Whether the data window is being read (by a reload or a move), or the rows filled from it.
  bool Reading() const;
  // Sets a read under way aside for a command that reads through the
  // window's database object, and begins it again once the command is over
  // (a read asked for meanwhile waits for then too).
  void HoldReads();
  void ReleaseReads();
  // Tests hold the reload's reading while gate answers false.
  static void SetReloadGate(std::function<bool()> gate);
  void RecordsMoved(int32_t folder, const CSelectTips* ids);
  void ApplyChanges(int kind, const CTipIDList* list);
  void SetSecretMode(int mode);
  bool DragStep() override;
  int LayoutRows(bool reload);
  const CPIMPeriodScheduleData& Cache() const { return *m_cache; }

  // IPIMPlannerPage
  void NewRecordRequested(CPIMPlanner* row, const CPIMTime& start, const CPIMTime& end, int32_t folder,
                          int targetRowPlusOne) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  int TargetRowAt(int) const override { return 0; }
  QString BalloonDate(const CPIMTime& end) const override;
  int BalloonY() const override { return kRowHeight * m_target + 6; }

 private:
  CPIMTime Centre() const;
  // The window's read is over: the rows are laid out for it (filled on the next turns when betweenEvents),
  // and a read that failed is said.
  void ReadEnded(bool betweenEvents);
  // betweenEvents: the rows are filled by FillOn on the next turns, not at once.
  int LayoutRows(bool reload, bool betweenEvents);
  // Fills the rows laid out for it for at most budgetMs (0: whole); true once they are.
  bool FillOn(int budgetMs);
  // Reads the data window (m_dataFrom .. m_dataTo) between events on the page's own turns (or once a
  // command's hold is over): true. whole: every month again (everything may have changed); else only the
  // months the cache does not hold. False when such a read cannot begin: the window was read at once.
  bool ReadWindowBetweenEvents(bool whole);
  void NextTurn();
  std::unique_ptr<CPIMPeriodScheduleData> m_cache;
  std::vector<CPIMPlanner*> m_filling;  // the rows being filled, the one that reads first
  int m_turns = 0;         // the page's own turns of a read; a new read or a stop ends the last one's
  bool m_held = false;     // a command reads through the database object
  bool m_readDue = false;  // the data window is to be read when it is over
  bool m_wholeDue = false;  // and read whole
  // The rows hold every schedule of the view from m_rowsFrom to m_rowsTo, as the cache holds them.
  bool m_rowsWhole = false;
  CPIMTime m_rowsFrom, m_rowsTo;
  // The fill under way: its view; the days whose schedules the first row kept (kept of them); whether a row
  // could not hold a schedule.
  struct CFill {
    CPIMTime from, to;
    bool keeps = false;
    CPIMTime keptFrom, keptTo;
    size_t kept = 0;
    bool failed = false;
  };
  CFill m_fill;
};
