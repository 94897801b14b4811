#include "DefaultFace.h"

#include <QPainter>

const QImage& DefaultFacePicture() {
  static const QImage picture = [] {
    QImage image(80, 60, QImage::Format_RGB32);
    image.fill(QColor(236, 236, 236));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(168, 168, 168));
    // A head and shoulders, as a stand-in for a photograph.
    p.drawEllipse(QRectF(28, 8, 24, 26));
    p.drawRoundedRect(QRectF(16, 38, 48, 30), 14, 14);
    return image;
  }();
  return picture;
}
