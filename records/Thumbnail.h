#pragma once
// Thumbnail cells of the document views: a square of the picture mode's
// size (2: 32, 3: 64, 4: 96 pixels) on a grey RGB(192, 192, 192) ground,
// holding the picture scaled to fit from its top-left corner, or, for a
// picture that cannot be decoded, the file's 32-pixel icon centred.
#include <QImage>

#include <optional>
#include <string>

// The cell size of a picture mode; 0 for a mode without thumbnails.
int ThumbnailCellSize(int mode);
// The cell for the picture at picturePath (UTF-8), falling back on the icon
// of iconPath; nullopt for a mode outside 2 to 4.
std::optional<QImage> MakeThumbnailCell(const std::string& picturePath, const std::string& iconPath, int mode,
                                        bool linkOverlay);
