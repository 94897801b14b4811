#pragma once
// Shrinking a decoded picture of any stored depth (a palette of 1 to 8 bits,
// grey, 16 bits a channel, 32 bits) straight into its true colours.
//
// A picture far larger than where it is shown (a scanned page of 5,600 x
// 5,600 pixels into a 96-pixel cell) would otherwise be converted whole to
// 32 bits first: 125 MB and seconds of work for a palette picture whose
// decoded pixels take a byte or a bit each. Here the picture is read a strip
// of rows at a time, each strip converted and averaged into the pixels it
// covers, so the only full-size memory is the decoded picture itself.
#include <QImage>
#include <QSize>

// The picture scaled down into size (neither side larger than the
// picture's; each at least 1), every target pixel the average of the
// picture's pixels it covers. Opaque pictures come out Format_RGB32,
// see-through ones Format_ARGB32_Premultiplied. A null image for a null
// picture, a size out of range, or when memory runs out.
QImage ShrinkToTrueColour(const QImage& picture, const QSize& size);
