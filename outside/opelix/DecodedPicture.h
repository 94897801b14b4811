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

// The picture in bytes: JPEG, PNG, BMP and GIF through the door; the small
// formats icons come in (XPM, ICO and the like) within the same bound
// (PlainPicture.h). A null image when the bytes hold none, or one past the
// bound.
QImage DecodedPicture(const QByteArray& bytes);

// The picture in an icon file a list names (a launcher entry's, a send-to
// target's): read only when it is a regular file of an icon's size at
// most, then decoded as DecodedPicture does. A null image otherwise.
QImage DecodedIconFile(const std::string& path);
