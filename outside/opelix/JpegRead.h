#pragma once
// JPEG pictures decoded through the JPEG library itself, so that a decode
// can be stopped at any row of its work, and is held to what it may cost.
//
// Inside the image reader a JPEG is decoded in one call that reads the file
// only now and then: a small file declaring a large picture is read whole
// at the first read, and the library then works on without another read (a
// progressive picture keeps a coefficient for every declared sample and
// goes through all of them once a scan), so a stop asked meanwhile would
// never be seen. Here the library's progress hook, which it calls before
// every row of blocks of every scan and every row it hands back, asks the
// thread's stop flag (PictureStop.h) and ends the decode at once when it is
// set, calls the row hook with the number of the step, and counts the work
// done against the decode's budget (JpegMeter.h); the bytes are read
// through the same stoppable device as every other format's, segments the
// decode does not need (comments, colour profiles, previews) skipped
// unread; and what the library will hold, told from the frame it read, is
// refused past the bound before it allocates it.
#include <QByteArray>
#include <QImage>
#include <QImageIOHandler>
#include <QIODevice>
#include <QSize>

#include "PictureRead.h"

#include <cstdint>

// Rows a JPEG decoded away from its place (stored on its side, or CMYK)
// goes through at a time, as a strip of 32-bit pixels.
constexpr int kJpegStripRows = 16;

// A component's sampling factors, across and down.
struct CJpegSampling {
  int h = 1, v = 1;
};

// What the library itself holds to make rows of a picture decoded
// outputWidth pixels wide from components of those samplings, in blocks
// of rows beside its coefficients: each component's rows of samples, a row
// group of its blocks and the context rows above and below it (at most ten
// rows of blocks' pixels for each row of its tallest component's
// sampling), and for a component sampled coarser than the picture the rows
// it is stretched into. An upper bound, the same before a decode and in
// it: a picture tens of thousands of pixels wide holds megabytes there.
uint64_t JpegLibraryRowBytes(uint64_t outputWidth, const CJpegSampling* components, int count);

// The size the library decodes a picture of size to at the smallest of its
// scales (1/8, 2/8, ... 8/8) that still covers atLeast on both sides; the
// picture's own size when atLeast is not valid or larger.
QSize JpegScaledSize(const QSize& size, const QSize& atLeast);

// The picture's stored size and the turn its Exif orientation asks for,
// read from its segments up to its first scan; false when they cannot be
// read.
bool ReadJpegHeader(const QByteArray& bytes, QSize& size, QImageIOHandler::Transformations& turn);
// The same from a device open for reading at the picture's start (a file
// read where it lies): only the segments up to the first scan are read,
// and of those only the tables, the frame and the first Exif block; the
// rest are passed over by seeking.
bool ReadJpegHeader(QIODevice& device, QSize& size, QImageIOHandler::Transformations& turn);

// Decodes the JPEG in bytes at JpegScaledSize(its size, atLeast) into out,
// Format_RGB32 whatever its colours (grey, CMYK), turned as turn says (its
// orientation tag's, ReadJpegHeader): each row is made in its true colours
// and put in its turned place as it comes, so that the picture is held
// once, in its final form. What it holds is counted before it is asked for
// (its bytes, its coefficients, the picture at 32 bits a pixel and the
// strip of rows a turned or CMYK picture goes through) and refused past
// bounds.held. The last decode's counted work and held bytes are
// LastJpegWork() (JpegMeter.h).
EPictureRead ReadJpeg(const QByteArray& bytes, const QSize& atLeast, QImageIOHandler::Transformations turn,
                      const CPictureBounds& bounds, QImage& out);
