/*
 * Fills the shared strips for the page's present size and hands chosen mouse events to the parent;
 * the others go no further here.
 */
#include "PIMCalendarPage.h"

#include "PageMouse.h"

#include <QMouseEvent>

CPIMCalendarPage::CPIMCalendarPage(QWidget* parent) : CPIMDatePage(parent) {}

// Must run again after a change of size, header height or grid width, as those setters do not call
// it.
void CPIMCalendarPage::RecalcLayout() {
  SetGeometry(m_header, m_gridWidth, rect());
  m_weekday = MakeWeekdayBitmap();
  m_dayNumber = MakeDayNumberBitmap();
}

void CPIMCalendarPage::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) ForwardMouseToParent(this, *event);
}

void CPIMCalendarPage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton || event->button() == Qt::RightButton) ForwardMouseToParent(this, *event);
}

void CPIMCalendarPage::mouseMoveEvent(QMouseEvent* event) {
  // The match is exact: a third button held stops the forwarding.
  if ((m_style & 0x10000) && event->buttons() == (Qt::LeftButton | Qt::RightButton)) ForwardMouseToParent(this, *event);
}
