#pragma once
// A bitmap memo's field (WBMP), read and written. Little-endian:
//   0  4  type (0)
//   4  4  width in pixels
//   8  4  height in pixels
//  12  4  bytes a row
//  16  2  planes (1)
//  18  2  bits a pixel (1, 16, 24 or 32)
//  20  4  a pointer value of the writer, meaningless when read
//  24  .. the rows, top first, bytes a row x height bytes
// The reader refuses a field shorter than the header, planes other than 1,
// another depth, a row shorter than width x depth and rows beyond the
// field. The writer always stores 16 bits a pixel (5 bits each of red,
// green and blue, two bytes a pixel, so a row is always an even count).
// The memo pane, the clipboard copy and the printed pages share these.
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <vector>

// The most bytes of pixels (bytes a row x height) a memo takes in or shows.
constexpr int64_t kBitmapMemoMaxBits = 32768;
constexpr size_t kBitmapMemoHeader = 24;

// The picture, or a null image when the field is refused.
QImage BitmapMemoImage(const uint8_t* field, size_t length);
// Bytes a row x height of the field's header; -1 when the field is shorter
// than the header.
int64_t BitmapMemoBits(const uint8_t* field, size_t length);
// Bytes a row x height the writer would store for a picture of this size.
int64_t BitmapMemoBitsFor(int width, int height);
// The field of image at 16 bits a pixel; empty for a null image.
std::vector<uint8_t> BitmapMemoField(const QImage& image);
