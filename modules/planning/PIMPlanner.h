#pragma once
// CPIMPlanner: one row of the long-term plan view (plans with their
// milestones, detail plans, or period schedules) as a window. What it
// decides lives in CPIMPlannerRow; the window paints it, shows the hover
// balloon, turns mouse and keys into drags and, at the release, writes the
// change through the record movers. It tells its page (IPIMPlannerPage)
// about drags, requests and cancels, and forwards its mouse input there.
#include "PIMMoveNotice.h"
#include "PIMPlannerRow.h"

#include <QWidget>

#include <cstdint>
#include <string>
#include <unordered_map>

class COstra;
class QFontMetrics;
class CPIMBalloon;
class CULDAObj;
class IPIMPlannerPage;

class CPIMPlanner : public QWidget {
 public:
  CPIMPlanner(COstra* host, int32_t db, CULDAObj* obj, int32_t folder, int barY, int viewMode, CPIMBalloon* balloon,
              QWidget* parent);

  void SetPage(IPIMPlannerPage* page) { m_page = page; }
  void SetMoveNotice(CPIMMoveNotice notice) { m_notice = std::move(notice); }
  void SetRow(int32_t folder, int barY, int row) { m_row.SetRow(folder, barY, row); }
  void SetScale(const PlannerScale& scale) { m_row.SetScale(scale, rect()); }
  void SetDatabase(int32_t db) { m_db = db; }
  void SetBounds(const CPIMTime& lower, const CPIMTime& upper) { m_row.SetBounds(lower, upper); }
  void ClearItems() {
    m_row.ClearItems();
    m_saidNoMemory = false;
  }
  // False (after the box, shown once for the items given since the last ClearItems) when the item cannot be
  // made; the row goes on.
  bool AddItem(const PlannerItemInput& input);
  // CPIMPlannerRow::KeepItems and MergeItemsFrom; when memory runs out the row holds no items and says so
  // (as AddItem does): false.
  bool KeepItems(int64_t firstDay, int64_t lastDay, size_t* kept);
  bool MergeItemsFrom(size_t kept);
  int FindItemById(int32_t id, int from) const { return m_row.FindItemById(id, from); }
  CPIMTime DateAtX(int x) const { return m_row.DateAtX(x); }
  int HitTest(int x, int y, int start) const { return m_row.HitTest(x, y, start); }
  // Paints into painter (printing, memory images) or, without one, asks for a repaint of area.
  int Draw(QPainter* painter, const QRect& area, int drawIndex);
  void UpdateHover(int x, int y);

  // Runs Track at the last pointer; hands out the dates (the mouse date
  // alone for an edge or a new range), the feedback and its colour.
  bool GetDragResult(CPIMTime* start, CPIMTime* end, QRect* rect, COLORREF* colour, int targetRow);
  void SetFeedback(const QRect& rect, COLORREF colour);
  void Reset(bool clearHover) { m_row.Reset(clearHover); }

  const CPIMPlannerRow& Row() const { return m_row; }
  CPIMPlannerRow& Row() { return m_row; }
  bool BalloonVisible() const { return m_balloonVisible; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void Paint(QPainter& p, const QRect& area);
  void Forward(QMouseEvent* event);
  void LeftPress(QMouseEvent* event);
  void LeftRelease(QMouseEvent* event);
  void Commit();
  void HideBalloon(const QPoint& at);
  void Cancel();
  // "The planner's display cannot be made": at once, or on the loop's next turn (from a paint).
  void SayNoMemory();
  void SayNoMemoryLater();
  int NameWidth(const QFontMetrics& metrics, const std::string& name);

  COstra* m_host;
  int32_t m_db;
  CULDAObj* m_obj;
  CPIMBalloon* m_balloon;
  IPIMPlannerPage* m_page = nullptr;
  CPIMMoveNotice m_notice;
  CPIMPlannerRow m_row;
  int m_targetRow = 0;
  int m_drawIndex = 0;
  bool m_printing = false;
  QString m_lastText;
  int m_lastBalloonX = -1;
  bool m_balloonVisible = false;
  // The last press found its record unreadable (and said so): the double
  // click that completes its gesture does nothing.
  bool m_pressRefused = false;
  QRect m_oneShot;
  COLORREF m_oneShotColour = 0;
  bool m_saidNoMemory = false;
  std::unordered_map<std::string, int> m_nameWidths;  // names as painted in the panel font
};
