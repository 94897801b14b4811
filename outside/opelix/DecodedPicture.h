#pragma once
// Pictures the suite is handed as bytes rather than reads as a document: a
// picture another program puts on the clipboard, an icon file a list
// names. They go through the door (Opelix.h), so that what its pictures
// may cost to decode, bounded from their headers and counted as they
// decode, is bounded for these too: a few bytes that declare a giant
// picture never hold the window. Nothing else decodes them.
#include <string>

class QByteArray;
class QImage;
class QSize;

// The picture in bytes: JPEG, PNG, BMP and GIF through the door; the small
// formats icons come in (XPM, ICO and the like) within the same bound
// (PlainPicture.h). A null image when the bytes hold none, or one past the
// bound.
QImage DecodedPicture(const QByteArray& bytes);

// The picture in an icon file a list names (a launcher entry's, a send-to
// target's), at the size it is shown: read only when it is a regular file
// of an icon's size at most, then fitted into shown (keeping its aspect
// ratio) as it decodes, so that the icon a list keeps costs an icon's
// pixels whatever size its file declares. A picture that already fits is
// kept at its own size. A null image when the file holds no picture, or
// one past the bound.
QImage DecodedIconFile(const std::string& path, const QSize& shown);
