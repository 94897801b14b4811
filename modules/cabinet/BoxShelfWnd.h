#pragma once
// One row of the shelf list: a user shelf's name plate and its file boxes
// as book spines with vertical names, scrolled sideways. Clicks select,
// double-clicks create, rename and open, right clicks offer the shelf and
// box menus; shelves and boxes are dragged from here and shelves, boxes and
// records dropped here. Every change goes through the cabinet model.
#include "PIMNotifyClass.h"
#include "SarnetRules.h"
#include "SelectTips.h"

#include <QWidget>

#include <memory>

class CPIMDropTarget;
class CSarnetView;
class QMenu;
class QScrollBar;

class CBoxShelfWnd : public QWidget, public CPIMNotifyClass {
 public:
  CBoxShelfWnd(CSarnetView* view, int shelf, QWidget* parent);
  ~CBoxShelfWnd() override;

  int Shelf() const { return m_shelf; }
  void SetShelf(int shelf);
  void RedrawPlate();
  void RedrawBox(int box);
  void ReloadBoxes();
  void BoxAdded();
  void SelectNextBox();
  RowState State() const;
  CBoxRowGeometry Geometry() const;
  // Where the spine of box position sits in this pane (for tests and drops).
  QPoint BoxPoint(int position) const;
  QPoint PlatePoint() const;
  QScrollBar* ScrollBar() const { return m_scroll; }

  int32_t OnDropOperation(CPIMDropData& data) override;
  int32_t OnDragOver(CPIMDropData* data, uint32_t keys, QPoint point, uint32_t effect) override;

  // The right-button drop menus: for a box (over a box or not) or a shelf
  // (on a shelf row or not). The caller owns the menu.
  static QMenu* MakeDropMenu(bool box, bool onTarget);

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  struct Pending {
    int kind = 0;  // 1 records, 4 shelf, 8 box
    CSelectTips ids;
    int32_t id = 0;
    int32_t db = 0;
    int position = -1;
  };
  void SetScrollBar();
  void OnScroll(int position);
  void StartDrag(bool shelf, int box);
  // The shelf or box menu for a right click at `at` (global: where it opens).
  void ContextMenu(QPoint at, QPoint global);
  void ActOnDrop(const Pending& pending);
  void DropMenu(const Pending& pending, QPoint at);
  void PaintSpine(class QPainter& p, int x, int y, int width, bool selected, const std::string* name);

  CSarnetView* m_view;
  int m_shelf;
  int m_cy = 12;
  QScrollBar* m_scroll;
  std::unique_ptr<CPIMDropTarget> m_drop;
  // A press that may become a drag: the shelf (box -1) or a box.
  bool m_dragArmed = false;
  int m_dragBox = -1;
  QPoint m_pressAt;
  // A right press that has not become a drag: its release shows the menu.
  bool m_menuAtRelease = false;
  bool m_settingScroll = false;
};
