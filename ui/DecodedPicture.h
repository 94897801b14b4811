#pragma once
// Pictures the suite is handed as bytes rather than reads as a document: a
// picture another program puts on the clipboard, an icon file the launcher
// shows. They are decoded through the image library (Opelix.h), so that
// what its pictures may cost to decode, bounded from their headers, is
// bounded for these too: a few bytes that declare a giant picture never
// hold the window.
class QByteArray;
class QImage;
class QMimeData;

// The picture in bytes: JPEG, PNG, BMP and GIF through the image library;
// the small formats icons come in (XPM, ICO and the like) through the
// toolkit's reader, which decodes a picture whole only within its
// allocation limit. A null image when the bytes hold none, or one past the
// bound.
QImage DecodedPicture(const QByteArray& bytes);

// The picture the clipboard's data holds: a file's bytes offered by another
// program are decoded as DecodedPicture does; a picture this program put
// there is an image already. A null image when it holds none.
QImage ClipboardPicture(const QMimeData* data);
