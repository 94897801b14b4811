#include "Thumbnail.h"

#include "FileIcon.h"

#include <QImageReader>
#include <QPainter>

namespace {

constexpr int kIconSize = 32;

}  // namespace

int ThumbnailCellSize(int mode) {
  switch (mode) {
    case 2: return 32;
    case 3: return 64;
    case 4: return 96;
    default: return 0;
  }
}

std::optional<QImage> MakeThumbnailCell(const std::string& picturePath, const std::string& iconPath, int mode,
                                        bool linkOverlay) {
  const int s = ThumbnailCellSize(mode);
  if (s == 0) return std::nullopt;
  QImage cell(s, s, QImage::Format_RGB32);
  cell.fill(QColor(192, 192, 192));
  QImageReader reader(QString::fromStdString(picturePath));
  reader.setAutoTransform(true);
  QImage picture;
  const QSize full = reader.size();
  if (full.isValid() && !full.isEmpty()) {
    reader.setScaledSize(full.scaled(s, s, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    picture = reader.read();
  }
  QPainter p(&cell);
  if (!picture.isNull()) {
    p.drawImage(0, 0, picture);
  } else {
    // Not decodable: the file's icon, centred in the cell.
    const int at = (s - kIconSize) / 2;
    p.drawImage(at, at, MakeFileIcon(iconPath, kIconSize, linkOverlay));
  }
  p.end();
  return cell;
}
