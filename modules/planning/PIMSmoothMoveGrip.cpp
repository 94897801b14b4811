/*
 * Turns a drag on a small child widget into mouse messages for its parent. m_captured spans the
 * drag, from the first left or right press to the release that leaves neither button down.
 */
#include "PIMSmoothMoveGrip.h"

#include "PageMouse.h"
#include "PlanningCursors.h"

#include <QMouseEvent>

CPIMSmoothMoveGrip::CPIMSmoothMoveGrip(QWidget* parent) : QWidget(parent) {
  setCursor(PlanningCursor(133));
}

void CPIMSmoothMoveGrip::SendToParent(QMouseEvent* event) { ForwardMouseToParent(this, *event); }

void CPIMSmoothMoveGrip::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  // A second button pressed during a drag is not forwarded, so the parent sees one press per drag.
  if (m_captured) return;
  m_captured = true;
  grabMouse(PlanningCursor(134));
  SendToParent(event);
}

void CPIMSmoothMoveGrip::mouseReleaseEvent(QMouseEvent* event) {
  const Qt::MouseButton other = event->button() == Qt::LeftButton ? Qt::RightButton : Qt::LeftButton;
  if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
  if (event->buttons() == other) return;  // the other button still holds the drag
  m_captured = false;
  releaseMouse();
  SendToParent(event);
}

void CPIMSmoothMoveGrip::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & (Qt::LeftButton | Qt::RightButton)) SendToParent(event);
}
