#pragma once
// GIF pictures decoded by our own LZW decoder, held to the pixels the
// picture has.
//
// A GIF's image data is a string of LZW codes, each standing for a run of
// up to 4,095 pixels, and nothing in the format says the codes stop when
// the image is full: a picture of one pixel can carry a megabyte of codes
// that each stand for thousands more. Here every code is expanded only as
// far as the image still has room (a run that would reach past its last
// pixel is cut there), and the decode ends once the image is full, whatever
// follows; every pixel is counted against the decode's budget before it is
// made (PictureRead.h), and the bytes it will hold are worked out from the
// header before they are asked for.
//
// What is shown is the first image, painted as the toolkit's reader painted
// it: into the logical screen (or a larger canvas where the image reaches
// past the screen, so that none of it is cut off), the rest of the screen
// in the background colour when the image does not cover it (see-through
// when the graphic control before the image names a see-through index), the
// image's own colour table or else the global one, interlaced rows in their
// four passes. An index past the colour table shows white in an opaque
// picture and nothing in a see-through one. Pixels the data never reaches
// are the background's (black when the image covers the screen). A code
// that is not yet in the table is damage: the picture is refused.
//
// The codes are read through the same stoppable device as every other
// format's bytes (PictureDevice.h), a piece at a time; between rows the
// decode asks the thread's stop flag and calls the row hook (PictureStop.h).
#include "PictureRead.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

struct CGifHeader;

// The size the GIF in bytes is shown at: its canvas (above). False when
// its header cannot be read.
bool ReadGifSize(const QByteArray& bytes, QSize& size);

// What decoding the GIF of that header into into costs, counted alike by
// the forecast and the decoder: its pixels made (each of the image from
// its codes, then each of the canvas), and the bytes held at once (the
// image's indices and what CPictureRows keeps).
uint64_t GifWork(const CGifHeader& header);
uint64_t GifHeld(const CGifHeader& header, const QSize& into);

// Decodes the GIF in bytes into out: at into (no larger than its canvas on
// either side) when into is valid, else whole. Opaque pictures come out
// Format_RGB32, see-through ones Format_ARGB32_Premultiplied. The decode's
// counted work is LastPictureWork() (PictureWork.h).
EPictureRead ReadGif(const QByteArray& bytes, const QSize& into, const CPictureBounds& bounds, QImage& out);
