#pragma once
// CPlanMDIFrame: the long-term plan pane of the planning window. From top
// to bottom: a caption strip with the pane's title, the grip between two
// spin buttons, the date ruler, the plan rows (CPIMPlanPage), the period
// schedules (CPIMPeriodSchedulePage) and the one-day schedules
// (CPIMDayScheduleMonth); labels down the left, the plan rows' scroll bar
// down the right. The pane owns the date axis its pages are laid out on
// and turns mouse, wheel and keys into axis gestures (CPIMAxisGesture).
// The grid, rulers, month bar and labels are painted into a back buffer;
// the pages paint themselves over it. Requests of the pages (open, new,
// day picked, records moved) become host calls or go to the main frame,
// always the pane's own (IPlanFrameOwner).
//
// Settings, section "PlanningFrame": the five axis keys (not written
// while only the picture pane is shown), modePlanView, fukuroID and
// planDrawMode; damaged values give the defaults.
#include "PIMAxisGesture.h"
#include "PIMDateAxis.h"
#include "PlanPaneLink.h"
#include "PlanerRules.h"

#include <QPixmap>
#include <QWidget>

#include <cstdint>
#include <memory>

class COstra;
class CPIMDayScheduleMonth;
class CPIMPeriodSchedulePage;
class CPIMPlanPage;
class CPIMSmoothMoveGrip;
class CTipIDList;
class CULDAObj;
class QLabel;
class QScrollBar;
class QTimer;
class QToolButton;

// What the plan pane tells the main frame that owns it.
class IPlanFrameOwner {
 public:
  virtual ~IPlanFrameOwner() = default;
  virtual void PlanPaneActivated() = 0;
  // The view moved: the picture pane follows.
  virtual void PlanScaleChanged(const CPIMAxisRecord& record) = 0;
  // A day was picked: the picture pane marks it too.
  virtual void PlanDatePicked(const CPIMTime& day) = 0;
  // Records moved to other dates (ids null: everything); the main frame routes it.
  virtual void PlanRecordsMoved(int32_t folder, const CSelectTips* ids) = 0;
  // The draw mode or plan view changed: the menus follow.
  virtual void PlanCommandsChanged() = 0;
};

class CPlanMDIFrame : public QWidget, public IPlanPaneLink {
 public:
  static constexpr int kCaption = 18;
  static constexpr int kDefaultDrawMode = 101;

  CPlanMDIFrame(CULDAObj* obj, COstra* host, int32_t db, int windowMode, IPlanFrameOwner* owner, QWidget* parent);
  ~CPlanMDIFrame() override;

  // Settings, pages and controls, then the first load; false when a page cannot be made.
  bool CreatePane();

  // ---- what the main frame asks
  void SetPaneHeight(int height) { m_maxTrack = height; }
  void ResetDateScale();
  void SetWindowMode(int mode);
  // The plans, the day lists and the period strip, each on a turn of the event loop of its own.
  void Reload();
  // True while a reload's pages, the plans or their milestones, or the period strip are still being read.
  bool Loading() const;
  // True while a reload's pages are still being read.
  bool StagesDue() const { return m_stage != EStage::Done; }
  // Ends the reads under way where they are (before the database object they go through goes).
  void StopLoading();
  // Sets aside the reads that hold a folder of the database object open from turn to turn, for a command
  // that reads through the same object, and begins them again once it is over (PIMPeriodSchedulePage.h).
  // Meanwhile the pages read nothing through it: a reload's turns under way, a reload asked for and a
  // change notice that the command's box lets in are kept, and the pages are read again once it is over (a
  // page's read would set its search on a folder the command walks, and move the walk's place in it).
  void HoldReads();
  void ReleaseReads();
  void JumpYear(bool back);
  void GoToDate(int year, int month, int day, int mode);
  void ShowDateRange(int y1, int m1, int d1, int y2, int m2, int d2);
  void OnStartDayChange();
  void OnHolidayChange() { Redraw(); }
  void OnSecretModeChange();
  void OnRecordsChanged(int kind, const CTipIDList* list);
  void SyncDateScale(const CPIMAxisRecord& record);
  void SetCurrentDate(const CPIMTime& day);
  void Redraw();
  void SetTimeMode(int mode) { m_timeMode = mode; }
  void SetDrawMode(int mode);
  // 1 all plans; 2 asks for a plan in the plan selection first.
  void ChoosePlanView(int view);
  void SetPlanView(int view, int32_t folder);
  // Routes a "records moved" notice to the pages.
  void RecordsMovedToPages(int32_t folder, const CSelectTips* ids);
  // Stores the settings (the main frame's close).
  void SaveSettings();

  // ---- state, for the main frame and tests
  int DrawMode() const { return m_drawMode; }
  int PlanView() const { return m_planView; }
  int32_t PlanFolder() const { return m_planFolder; }
  int WindowMode() const { return m_windowMode; }
  int FirstRow() const { return m_firstRow; }
  QString Title() const { return m_title; }
  const CPIMDateAxis& Axis() const { return m_axis; }
  CPIMDateAxis& Axis() { return m_axis; }
  const planer::CPlanPaneLayout& Layout() const { return m_layout; }
  // True while the axis moves on by itself, tick by tick (a drag held past the pages).
  bool AxisTicking() const;
  CPIMPlanPage* PlanPage() const { return m_planPage; }
  CPIMPeriodSchedulePage* PeriodPage() const { return m_periodPage; }
  CPIMDayScheduleMonth* DayPage() const { return m_dayPage; }
  // The pane's page origin in its own coordinates (tests aim at days with it).
  int XOfDate(const CPIMTime& day) const { return m_layout.pageLeft + m_axis.DateToX(day); }

  // IPlanPaneLink
  bool NewRecord(int32_t folder, const CPIMTime& start, const CPIMTime& end, int32_t parent, int createFlag) override;
  bool OpenRecord(int kind, const CSelectTips& ids) override;
  void DayPicked(const CPIMTime& day) override;
  void RecordsMoved(int32_t folder, const CSelectTips* ids) override;
  void ItemDragStarted(bool horizontal, bool vertical, int kind) override;
  void ItemDragCancelled() override;
  void PageChanged() override { Redraw(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ReadSettings();
  // The pane hears every press of object and of the widgets under it.
  void WatchPresses(QObject* object);
  void DoLayout();
  void PlaceChildren();
  void OnRange();
  void AfterGesture(int redrawsBefore);
  CPIMAxisGesture::Area AreaAt(const QPoint& at) const;
  void SetFirstRow(int row);
  void UpdateScrollBar();
  void PaintBuffer();
  void PaintGrid(QPainter& p);
  void PaintLabels(QPainter& p);
  void UpdateTitle();
  int HeldButtons(Qt::MouseButtons buttons) const;
  CPIMTime Today() const;

  CULDAObj* m_obj;
  COstra* m_host;
  int32_t m_db;
  int m_windowMode;
  IPlanFrameOwner* m_owner;
  CPIMDateAxis m_axis;
  CPIMAxisGesture m_gesture;
  planer::CPlanPaneLayout m_layout;
  QLabel* m_caption = nullptr;
  QToolButton* m_leftSpin = nullptr;
  QToolButton* m_rightSpin = nullptr;
  QScrollBar* m_scroll = nullptr;
  CPIMSmoothMoveGrip* m_grip = nullptr;
  CPIMPlanPage* m_planPage = nullptr;
  CPIMPeriodSchedulePage* m_periodPage = nullptr;
  CPIMDayScheduleMonth* m_dayPage = nullptr;
  QTimer* m_timer = nullptr;
  QPixmap m_buffer;
  QString m_title;
  int m_maxTrack = 200;
  int m_drawMode = kDefaultDrawMode;
  int m_planView = 1;
  int32_t m_planFolder = 0;
  int m_rowCount = 10;
  int m_firstRow = 0;
  int m_firstWeekday = 1;
  int m_secretMode = 0;
  int m_timeMode = 1;
  int m_redraws = 0;
  bool m_created = false;
  int m_loadGeneration = 0;
  // Where a reload is: each stage one turn of the event loop, the period strip's read several.
  enum class EStage { Shown, Plans, PlanRows, Days, Periods, Done };
  EStage m_stage = EStage::Done;
  void NextStage(int generation, const CPIMTime& today);
  bool m_settingsRead = false;
  bool m_held = false;       // a command reads through the database object
  bool m_reloadDue = false;  // the pages are to be read again when it is over
};
