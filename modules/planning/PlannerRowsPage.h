#pragma once
// CPlannerRowsPage: what the plan page and the period-schedule page share:
// a stack of planner rows of one height, the balloon the rows share, and
// the coordination of a drag that the rows start (which row the pointer is
// over, the dates the dragged item would take, the feedback shown in the
// target row, the balloon naming those dates). Requests of the rows go to
// the pane through its link; their mouse input goes on to the pane, which
// scrolls the axis at the edges during a drag.
#include "PIMBalloon.h"
#include "PIMMoveNotice.h"
#include "PIMPlannerPage.h"
#include "PIMPlannerRow.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class COstra;
class CPIMPlanner;
class CULDAObj;
class IPlanPaneLink;

class CPlannerRowsPage : public QWidget, public IPIMPlannerPage {
 public:
  CPlannerRowsPage(COstra* host, int32_t db, CULDAObj* obj, IPlanPaneLink* link, QWidget* parent);
  ~CPlannerRowsPage() override;

  bool CreateBalloon();
  void SetMoveNotice(CPIMMoveNotice notice) { m_notice = std::move(notice); }
  void SetWindowMode(int mode) { m_windowMode = mode; }
  // Follows the pointer during a drag; true when the feedback changed.
  virtual bool DragStep();
  bool DragActive() const { return m_dragActive; }
  const std::vector<CPIMPlanner*>& Rows() const { return m_rows; }
  int RowHeight() const { return m_rowHeight; }
  CPIMBalloon& Balloon() { return m_balloon; }
  // The last drag balloon's text (UTF-8), for those who check what it said.
  const QString& DragBalloonText() const { return m_balloonText; }

  // IPIMPlannerPage
  void DragStarted(CPIMPlanner* row, bool horizontal, bool vertical, int kind) override;
  void OpenRequested(CPIMPlanner* row, int windowKind, const CSelectTips& ids) override;
  void EscapePressed(CPIMPlanner* row) override;
  void RowMouse(CPIMPlanner* row, const QMouseEvent& event) override;
  void RowWheel(CPIMPlanner* row, const QWheelEvent& event) override;

 protected:
  // Makes a row; null (after the box naming the area) when it cannot be made.
  CPIMPlanner* MakeRow(int32_t folder, int barY, int viewMode, const QRect& rect, const char* name,
                       const char* failureText);
  // Keeps n rows, deleting the rest.
  void TrimRows(int n);
  virtual int TargetRowAt(int y) const;
  // The plan page keeps drops off its plan row in the detail view.
  virtual int AdjustTarget(int row) const { return row; }
  virtual QString BalloonDate(const CPIMTime& end) const = 0;  // the text in the end's parentheses
  virtual int BalloonY() const = 0;
  void ShowDragBalloon();
  void HideBalloon();
  void keyPressEvent(QKeyEvent* event) override;
  // Ctrl's release ends the pane's key zoom.
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  COstra* m_host;
  int32_t m_db;
  CULDAObj* m_obj;
  IPlanPaneLink* m_link;
  CPIMMoveNotice m_notice;
  CPIMBalloon m_balloon;
  std::vector<CPIMPlanner*> m_rows;
  int m_rowHeight = 32;
  int m_barY = 16;
  int m_windowMode = 3;
  int m_secret = 0;
  int m_firstRow = 0;
  PlannerScale m_scale;
  CPIMTime m_dataFrom, m_dataTo;
  bool m_layoutAllowed = false;
  // drag coordination
  int m_source = -1;
  int m_target = 0;
  bool m_dragActive = false;
  CPIMTime m_dragStart, m_dragEnd;
  QRect m_feedback;
  COLORREF m_feedbackColour = 0;
  int m_dragKind = 0;
  bool m_vertical = false;
  QPoint m_last;
  QString m_balloonText;
};
