/*
 * Paints a framed 15 x 15 triangle picture for each state of a button and loads the normal and
 * pressed ones into a new CPIMButton.
 */
#include "TolvenArrowButton.h"

#include "PIMButton.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>

namespace tolven {

namespace {

QPixmap Arrow(bool up, bool pressed) {
  QPixmap pixmap(15, 15);
  pixmap.fill(QColor(212, 208, 200));
  QPainter p(&pixmap);
  p.setPen(pressed ? QColor(64, 64, 64) : QColor(255, 255, 255));
  p.drawRect(0, 0, 14, 14);
  // Pressed, the triangle moves one pixel right and down: the tip of the up arrow goes from (7, 4)
  // to (8, 5), and the frame changes from white to dark grey.
  const int o = pressed ? 1 : 0;
  QPolygon arrow;
  if (up)
    arrow << QPoint(7 + o, 4 + o) << QPoint(3 + o, 9 + o) << QPoint(11 + o, 9 + o);
  else
    arrow << QPoint(7 + o, 10 + o) << QPoint(3 + o, 5 + o) << QPoint(11 + o, 5 + o);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(arrow);
  return pixmap;
}

}  // namespace

CPIMButton* MakeArrowButton(QWidget* parent, bool up, int id) {
  auto* button = new CPIMButton(parent);
  button->SetDlgCtrlID(id);
  button->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
  button->LoadBitmaps(Arrow(up, false), Arrow(up, true));
  button->resize(15, 15);
  return button;
}

}  // namespace tolven
