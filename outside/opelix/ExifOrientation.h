#pragma once
// The orientation a camera writes into a JPEG's Exif block, read without
// the image reader: its header read keeps every comment and colour profile
// segment of the file in memory (a file made of them takes seconds and
// hundreds of megabytes before a pixel is decoded).
//
// The block is an APP1 segment's data: "Exif" and two zero bytes, then a
// TIFF header (byte order "II" or "MM", 42, the offset of the first
// directory) and the first directory (a count, then entries of 12 bytes:
// tag, type, count, value). The orientation is tag 0x0112, one SHORT.
#include <cstddef>

// The orientation (1 to 8) the block in data (an APP1 segment's data,
// without its marker and length) gives; 0 when it is no Exif block or
// holds no orientation of those.
int ExifOrientation(const unsigned char* data, size_t size);
