#pragma once
// Pictures in the small formats icons come in, which the door's decoders
// do not read: X pixmaps and bitmaps, the portable any-maps (PBM, PGM,
// PPM), and Windows icons and cursors.
//
// Each holds its pixels plainly, row after row, so its decode goes through
// no more than its bytes, and what it holds is its declared size at the
// depth it is decoded to. That is checked, from the header the image reader
// reads, against the bound every picture is held to (PictureCost.h) and
// against the image reader's allocation limit, before the reader decodes a
// pixel. An icon whose picture is a PNG goes through the door like any
// other PNG (Opelix.h). What the image reader would take for any other
// format is refused: a format that inflates or expands its pixels would be
// decoded unbounded, and one the door reads is the door's to refuse.
#include "PictureWork.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

// The picture in bytes of one of those formats, held to a picture's bound
// or an icon's (PictureWork.h); a null image when they hold none of them,
// or one past the bound.
QImage PlainPicture(const QByteArray& bytes, EPictureBound bound = EPictureBound::Picture);

// The size PlainPicture would give the bytes, told from their header alone,
// nothing decoded; an invalid size when they hold none of those formats or
// declare no size.
QSize PlainPictureSize(const QByteArray& bytes);
