#include "FileIcon.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <map>
#include <mutex>
#include <tuple>

namespace {

// A white page with a folded corner: the icon of any file the platform has
// none for.
QImage GenericIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  const int w = size * 3 / 4, left = (size - w) / 2, fold = size / 4;
  QPolygon page;
  page << QPoint(left, 0) << QPoint(left + w - fold, 0) << QPoint(left + w - 1, fold) << QPoint(left + w - 1, size - 1)
       << QPoint(left, size - 1);
  p.setPen(QColor(96, 96, 96));
  p.setBrush(Qt::white);
  p.drawPolygon(page);
  p.drawLine(left + w - fold, 0, left + w - fold, fold);
  p.drawLine(left + w - fold, fold, left + w - 1, fold);
  return image;
}

void DrawLinkArrow(QImage& image) {
  QPainter p(&image);
  const int s = std::max(image.width() / 2, 6);
  const int top = image.height() - s;
  p.setPen(Qt::black);
  p.setBrush(Qt::white);
  p.drawRect(0, top, s - 1, s - 1);
  p.drawLine(2, image.height() - 3, s - 3, top + 2);
  p.drawLine(s - 3, top + 2, s - 3, top + s / 2);
  p.drawLine(s - 3, top + 2, s - s / 2, top + 2);
}

}  // namespace

QImage MakeFileIcon(const std::string& localPath, int size, bool linkOverlay) {
  // A list of a hundred thousand documents asks for the same few icons over and over: an icon known by its
  // theme name, or the plain page, is made once per size and overlay and shared (a painted image keeps its
  // paint engine for life, several times the image's own bytes).
  static std::mutex lock;
  static std::map<std::tuple<QString, int, bool>, QImage> made;
  QImage image;
  QString name;
  QIcon icon;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    QAbstractFileIconProvider provider;
    icon = provider.icon(QFileInfo(QString::fromStdString(localPath)));
    if (!icon.isNull()) {
      name = icon.name();
      if (name.isEmpty()) image = icon.pixmap(size, size).toImage();  // nameless: this file's own icon
    }
  }
  const bool shared = image.isNull();
  const auto key = std::make_tuple(name, size, linkOverlay);
  if (shared) {
    const std::lock_guard<std::mutex> held(lock);
    const auto it = made.find(key);
    if (it != made.end()) return it->second;
  }
  if (shared && !name.isEmpty()) image = icon.pixmap(size, size).toImage();
  if (image.isNull()) image = GenericIcon(size);
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (linkOverlay) DrawLinkArrow(image);
  if (shared) {
    const std::lock_guard<std::mutex> held(lock);
    made.emplace(key, image);
  }
  return image;
}
