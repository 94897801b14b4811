#pragma once
// CPIMSmoothMoveGrip: the small grip beside a pane's pages for gliding the
// date axis by dragging. It draws nothing; while a button is held it keeps
// the mouse and forwards presses, releases and moves to its parent in the
// parent's coordinates. A release while the other button is still held is
// not forwarded and keeps the capture, so a drag that switches buttons goes on.
#include <QWidget>

class CPIMSmoothMoveGrip : public QWidget {
 public:
  explicit CPIMSmoothMoveGrip(QWidget* parent);
  bool Captured() const { return m_captured; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void SendToParent(QMouseEvent* event);

  bool m_captured = false;
};
