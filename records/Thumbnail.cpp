/*
 * Decodes pictures to the size of a mode's cell and paints the cells. DecodeThumbnail's result,
 * null or not, goes to ThumbnailCellOf, which picks picture or icon; PutThumbnailInCell later
 * replaces an icon with the picture.
 */
#include "Thumbnail.h"

#include "FileIcon.h"

#include "Opelix.h"

#include <QPainter>

namespace {

constexpr int kIconSize = 32;
const QColor kGround(192, 192, 192);

}  // namespace

int ThumbnailCellSize(int mode) {
  switch (mode) {
    case 2: return 32;
    case 3: return 64;
    case 4: return 96;
    default: return 0;
  }
}

QImage DecodeThumbnail(const std::string& picturePath, int mode) {
  const int s = ThumbnailCellSize(mode);
  if (s == 0) return {};
  COpelix picture;
  const QImage* thumbnail = picture.LoadThumbNail(picturePath.c_str(), QRect(0, 0, s, s), COpelix::kFitKeepAspect);
  // Returned by value, since picture is gone once this returns.
  return thumbnail ? *thumbnail : QImage();
}

std::optional<QImage> ThumbnailCellOf(const QImage& thumbnail, const std::string& iconPath, int mode,
                                      bool linkOverlay) {
  const int s = ThumbnailCellSize(mode);
  if (s == 0) return std::nullopt;
  QImage cell(s, s, QImage::Format_RGB32);
  cell.fill(kGround);
  if (!thumbnail.isNull()) {
    PutThumbnailInCell(cell, thumbnail);
    return cell;
  }
  // Not decodable (or not yet): the file's icon, centred in the cell.
  QPainter p(&cell);
  // Gives an offset of 0, 16 or 32 for cells of 32, 64 and 96.
  const int at = (s - kIconSize) / 2;
  p.drawImage(at, at, MakeFileIcon(iconPath, kIconSize, linkOverlay));
  p.end();
  return cell;
}

void PutThumbnailInCell(QImage& cell, const QImage& thumbnail) {
  if (cell.isNull() || thumbnail.isNull()) return;
  // Wipes the icon first: a 64 by 48 picture would leave its lower part showing in a 64-pixel
  // cell.
  cell.fill(kGround);
  QPainter p(&cell);
  p.drawImage(0, 0, thumbnail);
}
