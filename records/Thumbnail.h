#pragma once
// Thumbnail cells of the document views: a square of the picture mode's
// size (2: 32, 3: 64, 4: 96 pixels) on a grey RGB(192, 192, 192) ground,
// holding the picture scaled to fit from its top-left corner, or, for a
// picture that cannot be decoded (or is not decoded yet), the file's
// 32-pixel icon centred.
//
// The decoding is apart from the cell, so that it can run off the window's
// thread (CThumbnailMaker): the cell, with its icon, is made on the window's
// thread and stands in until the picture is ready.
#include <QImage>

#include <optional>
#include <string>

// The cell size of a picture mode; 0 for a mode without thumbnails.
int ThumbnailCellSize(int mode);
// The picture at picturePath (UTF-8) fitted into the cell of mode; a null
// image when it cannot be decoded or for a mode outside 2 to 4. Safe on
// any thread.
QImage DecodeThumbnail(const std::string& picturePath, int mode);
// The cell of mode showing thumbnail, or the icon of iconPath when
// thumbnail is null; nullopt for a mode outside 2 to 4.
std::optional<QImage> ThumbnailCellOf(const QImage& thumbnail, const std::string& iconPath, int mode,
                                      bool linkOverlay);
// Draws thumbnail over a cell made before (the icon's), on its ground.
void PutThumbnailInCell(QImage& cell, const QImage& thumbnail);
