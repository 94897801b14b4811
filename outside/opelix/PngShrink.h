#pragma once
// A PNG of 16 bits a channel shrunk straight from its rows.
//
// Decoded whole, such a picture takes 8 bytes a pixel: a scanned page of
// 5,600 x 5,600 pixels would be 250 MB, past what the image reader allows,
// so its thumbnail could not be made at all. Here the file is read a row at
// a time, each row taken down to 8 bits a channel and averaged into the
// pixels of the smaller picture it covers: the only memory is one row and
// the result.
#include <QByteArray>
#include <QImage>
#include <QSize>

// How a row-by-row read ended.
enum class EPngRows {
  Made,      // the picture, shrunk
  Stopped,   // the thread's work was asked to stop (PictureStop.h)
  Failed,    // no PNG this read takes: damaged, cut off, interlaced (its rows
             // do not come in order), or the size out of range
};

// The PNG in bytes scaled down into size (neither side larger than the
// picture's; each at least 1), every target pixel the average of the
// picture's pixels it covers, into out when Made. Opaque pictures come out
// Format_RGB32, see-through ones Format_ARGB32_Premultiplied.
//
// What the read may cost is bounded before it starts, from the header
// (PictureCost.h): it is never handed a picture whose rows would hold the
// reading thread for long.
EPngRows ShrinkPngRows(const QByteArray& bytes, const QSize& size, QImage& out);
