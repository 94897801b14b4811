/*
 * Turns mouse input on a small button into messages to its parent. A left press starts the
 * single-shot m_hold timer, and whichever comes first, its timeout or the release, decides between
 * MsgId[16] and MsgId[17]. The sunken look comes from m_state or from Qt's down flag, so a press
 * shows without changing the owner's state.
 */
#include "PIMTabButton.h"

#include "ColorRef.h"
#include "MsgId.h"
#include "PIMDC.h"
#include "PIMHoverWatch.h"
#include "WindowMessages.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

CPIMTabButton::CPIMTabButton(const QString& text, int id, QWidget* parent) : QAbstractButton(parent), m_id(id) {
  setText(text);
  m_hold.setSingleShot(true);
  m_hold.setInterval(kHoldMs);
  connect(&m_hold, &QTimer::timeout, this, [this] {
    m_held = true;
    Send(16);
  });
  new CPIMHoverWatch(this, [this] {
    if (parentWidget()) SendMessage(parentWidget(), static_cast<UINT>(MsgId[20]), 0, reinterpret_cast<LPARAM>(this));
  });
}

void CPIMTabButton::SetState(int pressed) {
  m_state = pressed ? 1 : 0;
  update();
}

QSize CPIMTabButton::sizeHint() const {
  const QSize text = fontMetrics().size(0, this->text());
  // A text 10 pixels wide gives 18, raised to 22; one of 20 gives 28.
  return QSize(std::max(text.width() + 8, 22), text.height() + 8);
}

void CPIMTabButton::Send(int index) {
  if (parentWidget()) SendMessage(parentWidget(), static_cast<UINT>(MsgId[index]), static_cast<WPARAM>(m_id), 0);
}

void CPIMTabButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    Send(16);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  m_held = false;
  m_hold.start();
  setDown(true);
}

void CPIMTabButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  setDown(false);
  // Read before stop(), which would make the timer inactive. A release outside the button sends
  // nothing.
  const bool click = m_hold.isActive() && rect().contains(event->position().toPoint());
  m_hold.stop();
  if (click && !m_held) Send(17);
  m_held = false;
}

void CPIMTabButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  CPIMDC dc(&painter);
  const bool sunken = m_state || isDown();
  painter.fillRect(rect(), ToQColor(sunken ? CPIMDC::LightColor() : CPIMDC::FaceColor()));
  dc.DrawButtonEdge(rect(), !sunken);
  painter.setPen(isEnabled() ? Qt::black : Qt::gray);
  // The label moves one pixel right and down with the sunken face.
  painter.drawText(rect().translated(sunken ? 1 : 0, sunken ? 1 : 0), Qt::AlignCenter, text());
}
