/*
 * Paints a 17 x 17 button face in code: a grey ground, edge lines whose white side changes over
 * when pressed, then one or two black triangles.
 */
#include "NavPictures.h"

#include <QPainter>
#include <QPolygon>

QPixmap MakeNavPicture(NavPicture picture, bool pressed) {
  QPixmap pixmap(17, 17);
  pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter p(&pixmap);
  // The raised (or, pressed, sunken) edge.
  p.setPen(pressed ? QColor(0x80, 0x80, 0x80) : Qt::white);
  p.drawLine(0, 0, 15, 0);
  p.drawLine(0, 0, 0, 15);
  p.setPen(pressed ? Qt::white : QColor(0x40, 0x40, 0x40));
  p.drawLine(16, 0, 16, 16);
  p.drawLine(0, 16, 16, 16);
  const int shift = pressed ? 1 : 0;
  const bool back = picture == NavPicture::Back || picture == NavPicture::FastBack;
  const bool twice = picture == NavPicture::FastBack || picture == NavPicture::FastForward;
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  // x is the triangle's left edge before the pressed shift. Two arrows start at 4 and 9 and cover
  // 4 to 13; a single one covers 6 to 10.
  const auto arrow = [&](int x) {
    QPolygon tri;
    if (back)
      tri << QPoint(x + 4 + shift, 4 + shift) << QPoint(x + shift, 8 + shift) << QPoint(x + 4 + shift, 12 + shift);
    else
      tri << QPoint(x + shift, 4 + shift) << QPoint(x + 4 + shift, 8 + shift) << QPoint(x + shift, 12 + shift);
    p.drawPolygon(tri);
  };
  if (twice) {
    arrow(4);
    arrow(9);
  } else {
    arrow(6);
  }
  return pixmap;
}
