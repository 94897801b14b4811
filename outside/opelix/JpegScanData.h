#pragma once
// Where a JPEG scan's coded data ends: at the first marker that is not
// part of it. Inside the data a 0xFF byte is followed by 0x00 (a stuffed
// byte), a restart marker (0xD0 to 0xD7) or more 0xFF (fill before a
// marker); after any other byte it is a marker.
#include <cstddef>

// The offset of the marker (its 0xFF) that ends the coded data starting at
// p in d[0, n); n when the bytes end first.
inline size_t JpegScanDataEnd(const unsigned char* d, size_t n, size_t p) {
  for (; p + 1 < n; ++p) {
    if (d[p] != 0xFF) continue;
    const unsigned char next = d[p + 1];
    if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) continue;
    return p;
  }
  return n;
}
