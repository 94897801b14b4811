#pragma once
// The picture the clipboard holds, for a paste.
//
// Another program offers its picture as a file's bytes in one or more
// types (image/png, image/jpeg, ...); the toolkit would also turn those
// bytes into an image on request, decoding them itself, whatever they
// declare. So the bytes are taken and decoded through the door
// (DecodedPicture.h); an image as such is taken only from data this
// program put on the clipboard, where it is an image already.
class QImage;
class QMimeData;
class QSize;

// The picture of the clipboard's data: the first type offered as bytes
// (PNG, JPEG, BMP and GIF first, then any other image type), decoded as
// DecodedPicture does; else the image this program put there. A null
// image when it holds none, or one that does not decode within the bound.
QImage ClipboardPicture(const QMimeData* data);

// The size that picture has, told without decoding it: from the header of
// the bytes ClipboardPicture would decode (DecodedPictureSize), or this
// program's own image's. How a paste that takes pictures only up to a size
// refuses a larger one at once. False when the clipboard holds no picture,
// or bytes that declare no size.
bool ClipboardPictureSize(const QMimeData* data, QSize& size);
