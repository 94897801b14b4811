#include "Thumbnail.h"

#include "FileIcon.h"

#include "Opelix.h"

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
  COpelix picture;
  const QImage* thumbnail = picture.LoadThumbNail(picturePath.c_str(), QRect(0, 0, s, s), COpelix::kFitKeepAspect);
  QPainter p(&cell);
  if (thumbnail) {
    p.drawImage(0, 0, *thumbnail);
  } else {
    // Not decodable: the file's icon, centred in the cell.
    const int at = (s - kIconSize) / 2;
    p.drawImage(at, at, MakeFileIcon(iconPath, kIconSize, linkOverlay));
  }
  p.end();
  return cell;
}
