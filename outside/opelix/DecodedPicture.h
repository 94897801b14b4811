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

// The size DecodedPicture would give the bytes, told from their header
// alone, nothing decoded: how a paste that takes pictures up to a size
// refuses a larger one before decoding it. False when the bytes declare no
// picture of a format DecodedPicture reads.
bool DecodedPictureSize(const QByteArray& bytes, QSize& size);

// The icon in the bytes of an icon file, at the size it is shown: fitted
// into shown (keeping its aspect ratio) where it is larger, kept at its
// own size where it already fits, in its true colours. Its decode is held
// to an icon's bound (PictureWork.h): a file whose icon would cost more,
// whatever size it declares, gives none, and the list shows its generic
// icon. A null image when the bytes hold no picture, or one past the
// bound.
QImage DecodedIcon(const QByteArray& bytes, const QSize& shown);

// The same from an icon file a list names (a launcher entry's, a Send To
// target's): read only when it is a regular file of an icon's size at
// most.
QImage DecodedIconFile(const std::string& path, const QSize& shown);
