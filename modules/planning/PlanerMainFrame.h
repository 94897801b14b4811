#pragma once
// CMainFrame: the planning window (kind 2). The plan pane above the picture
// pane in one vertical splitter; the window mode shows the plan pane (1),
// the picture pane (2) or both (3), keeping the split line (CPlanerLayout).
// The menu bar is the active pane's; the tool bar sits at the left edge.
// The frame subscribes to the database's change notices and splits them
// between the panes, relays the host's events and the panes' messages to
// each other, runs the commands of both menu bars, and keeps its settings
// ("MainFrame": windowMode, MainFrameHeightRatio) in the database's
// settings file.
#include "CommandFrame.h"
#include "AdviseRegistration.h"
#include "ChangeList.h"
#include "HostEventSink.h"
#include "PicturePaneOwner.h"
#include "PlanMDIFrame.h"
#include "PlanerLayout.h"

#include <QPointer>

#include <cstdint>
#include <memory>
#include <vector>

class COstra;
class CULDAObj;
class CViewMDIFrame;
class QSplitter;

class CMainFrame : public CCommandFrame, public CHostEventSink, public IPlanFrameOwner, public IPicturePaneOwner {
 public:
  CMainFrame();
  ~CMainFrame() override;

  // Database object, host control, subscriptions, settings and panes. False
  // when the window cannot start.
  bool Init();

  void OnCommand(UINT id);
  bool CommandState(UINT id, bool* enabled, bool* checked);
  // Window-mode switches (commands 32809, 32797, 32810 / 32774).
  void SwitchMode(int mode);
  // The closing: settings, subscriptions, the host told; the window goes.
  void CloseFrame();

  int WindowMode() const { return m_layout.Mode(); }
  const CPlanerLayout& LayoutState() const { return m_layout; }
  CPlanMDIFrame* PlanPane() const { return m_plan; }
  QWidget* PicturePlace() const;
  CViewMDIFrame* PicturePane() const { return m_picture; }
  QSplitter* Splitter() const { return m_splitter; }
  COstra* Ostra() const { return m_ostra; }
  int32_t Database() const { return m_db; }
  CULDAObj* Obj() const { return m_obj.get(); }
  bool PlanPaneActive() const { return m_planActive; }

  // IPlanFrameOwner
  void PlanPaneActivated() override;
  void PlanScaleChanged(const CPIMAxisRecord& record) override;
  void PlanDatePicked(const CPIMTime& day) override;
  void PlanRecordsMoved(int32_t folder, const CSelectTips* ids) override;
  void PlanCommandsChanged() override { UpdateCommands(); }

  // IPicturePaneOwner
  COstra* PaneHost() override { return m_ostra; }
  void PicturePaneActivated() override;
  void PicturePaneResized(int) override {}
  void PictureAxisMoved(const CPIMAxisRecord& axis) override;
  void PictureDayChosen(const CPIMTime& day) override;
  void DocumentsRedated(int32_t folder, const CSelectTips& ids) override;
  void PictureIconModeChanged(int mode) override;
  void PictureTitleChanged(const QString&) override {}
  bool OtherPaneLoading() const override { return m_plan && m_plan->StagesDue(); }

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  // host events
  void OnTimeModeChange() override;
  void OnStartDayChange() override;
  void OnHolidayChange() override;
  void OnDateChange(int32_t year, int32_t month, int32_t day, int32_t mode) override;
  void OnDateRangeChange(int32_t y1, int32_t m1, int32_t d1, int32_t y2, int32_t m2, int32_t d2) override;
  void OnQueryClose() override { CloseFrame(); }
  void OnSecretModeChange() override;
  void OnUIChangeState(int32_t state) override;
  void OnRefresh() override { Refresh(); }

 private:
  void SetTitle();
  void ApplyLayout();
  void PaneAreaResized();
  void ActivatePlan(bool plan);
  void OnAdviseData(int32_t kind, const CTipIDList* list);
  void Refresh();
  // The panes asked for read everything again (a failed open of the
  // database is told, and nothing is read).
  void ReloadPanes(bool plan, bool picture);
  void OtherDatabase();
  void NewPlan();
  void NewUnderPlan(int kind);
  void NewSchedule(bool period);
  void Import();
  void Export();
  // The command itself (OnCommand brackets the ones that read records).
  void RunCommand(UINT id);
  void Print(int kind);
  void Send(int sendKind);
  void ToggleToolBar();
  void Ask(int method, int kind);
  int PictureIconMode() const;
  int CaptionHeight() const;

  std::unique_ptr<CULDAObj> m_obj;
  COstra* m_ostra = nullptr;
  int32_t m_db = 0;
  QWidget* m_central = nullptr;
  QSplitter* m_splitter = nullptr;
  CPlanMDIFrame* m_plan = nullptr;
  CViewMDIFrame* m_picture = nullptr;
  CPlanerLayout m_layout;
  CAdviseRegistration m_advise;
  bool m_planActive = true;
  bool m_toolBarShown = true;
  bool m_closed = false;
  bool m_applying = false;
  int m_iconMode = 3;
};

CCommandFrame* NewPlanerFrame();
