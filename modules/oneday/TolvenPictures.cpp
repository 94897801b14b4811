/*
 * Paints a button face in layers: a grey ground, light and dark edges that trade places when
 * pressed, then a symbol set around the centre.
 */
#include "TolvenPictures.h"

#include <QPainter>
#include <QPolygon>

QPixmap MakeTolvenPicture(ETolvenPicture picture, const QSize& size, bool pressed) {
  // Sizes under 8 are raised to 8, so an empty size still gives a pixmap that can be painted on.
  const int w = std::max(size.width(), 8), h = std::max(size.height(), 8);
  QPixmap pixmap(w, h);
  pixmap.fill(QColor(0xC0, 0xC0, 0xC0));
  QPainter p(&pixmap);
  p.setPen(pressed ? QColor(0x80, 0x80, 0x80) : Qt::white);
  p.drawLine(0, 0, w - 2, 0);
  p.drawLine(0, 0, 0, h - 2);
  p.setPen(pressed ? Qt::white : QColor(0x40, 0x40, 0x40));
  p.drawLine(w - 1, 0, w - 1, h - 1);
  p.drawLine(0, h - 1, w - 1, h - 1);
  // Pressing moves the symbol one pixel right and down: on a 33 by 24 face the centre goes from
  // 16,12 to 17,13.
  const int s = pressed ? 1 : 0;
  const int cx = w / 2 + s, cy = h / 2 + s;
  p.setRenderHint(QPainter::Antialiasing);
  switch (picture) {
    case ETolvenPicture::Switch: {
      // Two panes side by side with a bar between them.
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(cx - 9, cy - 7, 8, 14);
      p.setBrush(QColor(0x40, 0x80, 0xC0));
      p.drawRect(cx + 1, cy - 7, 8, 6);
      p.setBrush(QColor(0xC0, 0x40, 0x40));
      p.drawRect(cx + 1, cy + 1, 8, 6);
      break;
    }
    case ETolvenPicture::Today: {
      // A day sheet with a red header.
      p.setPen(Qt::black);
      p.setBrush(Qt::white);
      p.drawRect(cx - 7, cy - 7, 14, 14);
      p.setBrush(QColor(0xD0, 0x20, 0x20));
      p.drawRect(cx - 7, cy - 7, 14, 4);
      p.setBrush(Qt::black);
      p.drawEllipse(QPoint(cx, cy + 2), 2, 2);
      break;
    }
    case ETolvenPicture::Previous:
    case ETolvenPicture::Next: {
      // d mirrors the arrow about cx: with cx 16, Next has its tip at 22 and its base at 14,
      // Previous its tip at 10 and its base at 18.
      const int d = picture == ETolvenPicture::Previous ? -1 : 1;
      QPolygon arrow;
      arrow << QPoint(cx + d * 6, cy) << QPoint(cx - d * 2, cy - 7) << QPoint(cx - d * 2, cy + 7);
      p.setPen(Qt::NoPen);
      p.setBrush(Qt::black);
      p.drawPolygon(arrow);
      p.drawRect(d < 0 ? cx - 2 : cx - 7, cy - 2, 5, 4);
      break;
    }
  }
  return pixmap;
}
