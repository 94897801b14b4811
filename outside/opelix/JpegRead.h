#pragma once
// JPEG pictures decoded through the JPEG library itself, so that a decode
// can be stopped at any row of its work.
//
// Inside the image reader a JPEG is decoded in one call that reads the file
// only now and then: a small file declaring a large picture is read whole
// at the first read, and the library then works on without another read (a
// progressive picture keeps a coefficient for every declared sample and
// goes through all of them once a scan), so a stop asked meanwhile would
// never be seen. Here the library's progress hook, which it calls before
// every row of blocks of every scan and every row it hands back, asks the
// thread's stop flag (PictureStop.h) and ends the decode at once when it is
// set, and calls the row hook with the number of the step; the bytes are
// read through the same stoppable device as every other format's; and the
// library's memory is capped.
#include <QByteArray>
#include <QImage>
#include <QSize>

#include <cstdint>

enum class EJpegRead {
  Made,
  Stopped,  // the thread's work was asked to stop
  Failed,   // damaged, past the memory cap, or past the image reader's
            // allocation limit at 32 bits a pixel
};

// The size the library decodes a picture of size to at the smallest of its
// scales (1/8, 2/8, ... 8/8) that still covers atLeast on both sides; the
// picture's own size when atLeast is not valid or larger.
QSize JpegScaledSize(const QSize& size, const QSize& atLeast);

// Decodes the JPEG in bytes at JpegScaledSize(its size, atLeast) into out:
// Format_RGB32, or Format_Grayscale8 for a grey picture; stored as it is,
// not turned by its orientation tag. The library holds at most memoryLimit
// bytes.
EJpegRead ReadJpeg(const QByteArray& bytes, const QSize& atLeast, uint64_t memoryLimit, QImage& out);
