#pragma once
// The system shelf: the database's eight fixed boxes. A double-click opens
// a box's list window; files dropped on the documents box become documents,
// records of another database dropped on a box of their kind are copied in.
#include "PIMNotifyClass.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CPIMDropTarget;
class CSarnetView;

class CSystemShelfWnd : public QWidget, public CPIMNotifyClass {
 public:
  CSystemShelfWnd(CSarnetView* view, QWidget* parent);
  ~CSystemShelfWnd() override;

  // Where box index's spine sits (for tests).
  QPoint BoxPoint(int index) const;
  int HitTest(QPoint at) const;

  int32_t OnDropOperation(CPIMDropData& data) override;
  int32_t OnDragOver(CPIMDropData* data, uint32_t keys, QPoint point, uint32_t effect) override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  CSarnetView* m_view;
  int m_cy = 12;
  std::unique_ptr<CPIMDropTarget> m_drop;
};
