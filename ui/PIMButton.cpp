/*
 * Paints one of up to four stored pictures by the button's state, stretched to the widget's size,
 * or a bare button edge when there is none; LoadBitmaps stores them and sizeHint follows the up
 * picture.
 */
#include "PIMButton.h"

#include "MsgId.h"
#include "PIMDC.h"
#include "PIMHoverWatch.h"
#include "WindowMessages.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

CPIMButton::CPIMButton(QWidget* parent) : QAbstractButton(parent) {
  new CPIMHoverWatch(this, [this] {
    if (parentWidget()) SendMessage(parentWidget(), static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(this));
  });
}

bool CPIMButton::LoadBitmaps(const QPixmap& normal, const QPixmap& pressed, const QPixmap& focus,
                             const QPixmap& disabled) {
  // A refused call leaves the earlier pictures in place.
  if (normal.isNull()) return false;
  m_normal = normal;
  // Focus and disabled stay null when not given: paintEvent then keeps the up picture, or greys
  // it.
  m_pressed = pressed.isNull() ? normal : pressed;
  m_focus = focus;
  m_disabled = disabled;
  updateGeometry();
  update();
  return true;
}

QSize CPIMButton::sizeHint() const { return m_normal.isNull() ? QSize(24, 24) : m_normal.size(); }

void CPIMButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const bool down = isDown() || isChecked();
  QPixmap picture = down ? m_pressed : m_normal;
  // Down wins over focus, and the disabled test below overrides both.
  if (hasFocus() && !m_focus.isNull() && !down) picture = m_focus;
  if (!isEnabled()) {
    // The style reads the palette from the option: it must be given one.
    QStyleOption option;
    option.initFrom(this);
    picture = m_disabled.isNull() ? QPixmap(style()->generatedIconPixmap(QIcon::Disabled, m_normal, &option))
                                  : m_disabled;
  }
  if (picture.isNull()) {
    CPIMDC dc(&painter);
    dc.DrawButtonEdge(rect(), !down);
    return;
  }
  painter.drawPixmap(QRect(QPoint(0, 0), size()), picture);
}
