#pragma once
// PNG pictures decoded through libpng by our own read, held to what they
// may cost by their own count.
//
// The image data is the one thing a PNG decoder must inflate, and all it
// is: the file's chunks are walked here, and only the header, the palette,
// the see-through entries and the image data are handed to the library.
// Text, colour profiles, Exif blocks and every chunk the suite has no use
// for are passed over unread, however many megabytes of compressed text
// they hold; a chunk the format calls critical and the library does not
// know refuses the picture, as the library would.
//
// The image data is handed to the library's push reader, which inflates one
// row at a time and hands it here. Each row of every pass of an interlaced
// picture is counted as it comes against the decode's budget (its
// forecast, at most the bound: PictureWork.h): its bytes as inflated, or as
// made at 32 bits a pixel where that is more (a one-bit picture makes 32
// times what it inflates, and the making is what takes the time), and its
// filter byte. A row that would take the count past the budget is never
// inflated: the picture is refused. Once the last row is in, nothing more is inflated, so image data
// holding far more than its rows costs nothing past them. Before each row
// the row hook is called and the thread's stop flag asked (PictureStop.h);
// the bytes are read through the stoppable device every format's reads go
// through (PictureDevice.h).
//
// A picture is decoded whole into 32 bits a pixel, or, shown smaller, its
// rows averaged into the shown size as they come (PictureRows.h), keeping
// one row; an interlaced picture's rows come in seven passes over the whole
// picture, so it is decoded whole first and then shrunk. What that holds is
// told from the header before anything is allocated, and a picture that
// would hold past its bound is refused before a row is read. Every stored
// form comes out in its true colours: palettes without dithering,
// see-through entries and colours as alpha, 16 bits a channel rounded to 8.
// A PNG's own orientation block is not applied, as the image reader never
// did.
#include "PictureBytes.h"
#include "PictureRead.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

// The work of the picture's rows: every row of every pass, its bytes as
// inflated or as made at 4 bytes a pixel, whichever is more, and its
// filter byte.
uint64_t PngRowWork(const CPngHeader& header);

// What ReadPng holds at once for the picture decoded whole (shown invalid)
// or shrunk into shown: its result, the whole picture where it is kept
// (whole, or interlaced), the shrink's sums, a row of ours, the piece of
// the file being handed over, and the library's two rows at their widest
// (8 bytes a pixel before 16 bits are brought to 8).
uint64_t PngHeld(const CPngHeader& header, const QSize& shown);

// Decodes the PNG in bytes whole (shown invalid) or shrunk into shown
// (neither side larger than the picture's) into out: Format_RGB32, or
// Format_ARGB32_Premultiplied for a picture with see-through parts. The
// decode's work is kept for LastPictureWork() (PictureWork.h).
EPictureRead ReadPng(const QByteArray& bytes, const QSize& shown, const CPictureBounds& bounds, QImage& out);
