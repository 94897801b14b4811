#pragma once
// Bitmaps decoded by our own reader, a row at a time, held to the pixels
// the picture has.
//
// The toolkit's reader makes the whole picture at 32 bits a pixel before a
// thumbnail can be taken from it, so a scanned page or a camera's picture
// stored as a bitmap was refused by its allocation limit, and it took a
// top-down bitmap's size as negative. Here the rows are read in the order
// they are shown (bottom-up or top-down alike) and handed straight to
// CPictureRows, whole or at the thumbnail's size: the only memory of the
// picture's own size is one row, or for a run-length bitmap one byte a
// pixel, the order of whose rows only its runs tell.
//
// Every kind the toolkit's reader took is read, and shown as it showed it:
// 1, 4 and 8 bits a pixel with a colour table (an index past the table
// black, or white for the second colour of a one-colour bitmap), 8 and 4
// bits run-length coded (pixels the runs leave out take the first colour),
// 16 bits (five a channel) and 24 and 32 bits (alpha ignored), and 16 and
// 32 bits with masks, the alpha mask of the later headers honoured unless
// it is zero in every pixel (then the picture is opaque); each channel of
// a mask scaled as the toolkit's reader scaled it. A bitmap with the first
// (12-byte) header takes its pixels where the header puts them, its colour
// table as long as the room before them.
//
// Every pixel, and every row as one more, is counted against the decode's
// budget before it is made (PictureRead.h); the bytes it will hold are worked out from the header
// before they are asked for. The pixels are read through the same stoppable device as
// every other format's bytes (PictureDevice.h); before each row the decode
// calls the row hook and asks the thread's stop flag (PictureStop.h).
#include "PictureRead.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

struct CBmpHeader;

// The bitmap's size, upright. False when its header cannot be read.
bool ReadBmpSize(const QByteArray& bytes, QSize& size);

// What decoding the bitmap of that header into into costs, counted alike
// by the forecast and the decoder: its pixels made and its rows gone
// through, a row counting as one pixel (a run-length bitmap's twice:
// painted from its runs, then made into rows), and the bytes held at once.
uint64_t BmpWork(const CBmpHeader& header);
uint64_t BmpHeld(const CBmpHeader& header, const QSize& into);

// Decodes the bitmap in bytes into out: at into (no larger than the
// picture on either side) when into is valid, else whole. Opaque pictures
// come out Format_RGB32, see-through ones Format_ARGB32_Premultiplied. The
// decode's counted work is LastPictureWork() (PictureWork.h).
EPictureRead ReadBmp(const QByteArray& bytes, const QSize& into, const CPictureBounds& bounds, QImage& out);
