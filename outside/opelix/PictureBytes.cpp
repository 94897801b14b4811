#include "PictureBytes.h"

#include "ByteOrder.h"

#include <cstdint>
#include <cstring>

namespace {

using opelix::Be32;
using opelix::Le16;
using opelix::Le32;

// Segments from the start marker to the first scan, then the end marker
// anywhere after it. Inside compressed data a 0xFF byte is always followed
// by 0x00 or a restart marker, so FF D9 there is the real end; the walk over
// the segments first keeps an embedded preview's end marker (inside APP1)
// from counting.
bool JpegComplete(const unsigned char* d, size_t n) {
  if (n < 4 || d[0] != 0xFF || d[1] != 0xD8) return false;
  size_t p = 2;
  for (;;) {
    if (p >= n || d[p] != 0xFF) return false;
    while (p < n && d[p] == 0xFF) ++p;  // fill bytes before a marker
    if (p >= n) return false;
    const unsigned char marker = d[p++];
    if (marker == 0xD9) return false;  // ends before any scan
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // markers without a length
    if (n - p < 2) return false;
    const size_t length = (static_cast<size_t>(d[p]) << 8) | d[p + 1];
    if (length < 2 || n - p < length) return false;
    p += length;
    if (marker == 0xDA) break;
  }
  for (; p + 1 < n; ++p) {
    if (d[p] == 0xFF && d[p + 1] == 0xD9) return true;
  }
  return false;
}

// Chunks (length, type, data, CRC) from the signature to the whole end
// chunk. The decoder checks the CRCs; it does not miss a cut-off end chunk.
bool PngComplete(const unsigned char* d, size_t n) {
  CPngChunk chunk;
  for (size_t p = 8; ReadPngChunk(d, n, p, chunk); p = chunk.next) {
    if (std::memcmp(chunk.type, "IEND", 4) == 0) return true;
  }
  return false;
}

// The rows of an uncompressed bitmap are padded to four bytes; a run-length
// bitmap says its size in the header (0 there tells nothing to check).
bool BmpComplete(const unsigned char* d, size_t n) {
  CBmpHeader h;
  if (!ReadBmpHeader(d, n, h) || h.offset > n) return false;
  const uint64_t room = n - h.offset;
  if (h.compression == 0 || h.compression == 3 || h.compression == 6) {
    const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bits + 31) / 32 * 4;
    return stride != 0 && static_cast<uint64_t>(h.height) <= room / stride;
  }
  return h.imageSize <= room;
}

// Skips a chain of data sub-blocks (a length byte, that many bytes, ...,
// a zero length); false when the bytes end inside it.
bool SkipSubBlocks(const unsigned char* d, size_t n, size_t& p) {
  for (;;) {
    if (p >= n) return false;
    const size_t length = d[p++];
    if (length == 0) return true;
    if (n - p < length) return false;
    p += length;
  }
}

// Header, screen descriptor and colour table, then extensions and images
// up to the trailer byte 0x3B.
bool GifComplete(const unsigned char* d, size_t n) {
  if (n < 13) return false;
  size_t p = 13;
  if (d[10] & 0x80) p += 3u * (2u << (d[10] & 7));
  bool image = false;
  for (;;) {
    if (p >= n) return false;
    const unsigned char block = d[p++];
    if (block == 0x3B) return image;
    if (block == 0x21) {
      if (p >= n) return false;
      ++p;  // the extension's label
      if (!SkipSubBlocks(d, n, p)) return false;
    } else if (block == 0x2C) {
      if (n - p < 9) return false;
      const unsigned char flags = d[p + 8];
      p += 9;
      if (flags & 0x80) p += 3u * (2u << (flags & 7));
      if (p >= n) return false;
      ++p;  // the LZW minimum code size
      if (!SkipSubBlocks(d, n, p)) return false;
      image = true;
    } else {
      return false;
    }
  }
}

}  // namespace

EPictureKind PictureKindOf(const unsigned char* d, size_t n) {
  // The start marker alone makes a JPEG: the JPEG library skips whatever
  // stands between it and the next marker, and the image reader takes any
  // bytes that begin with it for one. Taken here too, such bytes reach the
  // walk, which refuses what it cannot walk, and nothing behind the door
  // ever sees them as another format.
  if (n >= 2 && d[0] == 0xFF && d[1] == 0xD8) return EPictureKind::Jpeg;
  if (n >= 8 && std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) return EPictureKind::Png;
  if (n >= 2 && d[0] == 'B' && d[1] == 'M') return EPictureKind::Bmp;
  if (n >= 6 && (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0)) return EPictureKind::Gif;
  return EPictureKind::None;
}

const char* PictureFormatName(EPictureKind kind) {
  switch (kind) {
    case EPictureKind::Jpeg: return "jpeg";
    case EPictureKind::Png: return "png";
    case EPictureKind::Bmp: return "bmp";
    case EPictureKind::Gif: return "gif";
    case EPictureKind::None: break;
  }
  return nullptr;
}

bool ReadBmpHeader(const unsigned char* d, size_t n, CBmpHeader& h) {
  h = CBmpHeader();
  if (n < 26) return false;
  h.offset = Le32(d + 10);
  h.headerSize = Le32(d + 14);
  if (h.headerSize == 12) {
    h.width = Le16(d + 18);
    h.height = Le16(d + 20);
    h.planes = Le16(d + 22);
    h.bits = Le16(d + 24);
  } else if (h.headerSize >= 40 && n >= 54) {
    h.width = static_cast<int32_t>(Le32(d + 18));
    h.height = static_cast<int32_t>(Le32(d + 22));
    h.planes = Le16(d + 26);
    h.bits = Le16(d + 28);
    h.compression = Le32(d + 30);
    h.imageSize = Le32(d + 34);
    h.coloursUsed = Le32(d + 46);
  } else {
    return false;
  }
  if (h.height < 0) {
    h.topDown = true;
    h.height = -h.height;
  }
  return h.width > 0 && h.height > 0;
}

bool ReadGifHeader(const unsigned char* d, size_t n, CGifHeader& h) {
  h = CGifHeader();
  if (n < 13) return false;
  h.screenWidth = Le16(d + 6);
  h.screenHeight = Le16(d + 8);
  h.global = d[10] & 0x80;
  h.globalColours = 2 << (d[10] & 7);
  h.background = d[11];
  size_t p = 13;
  if (h.global) {
    h.globalTable = p;
    p += 3u * static_cast<size_t>(h.globalColours);
  }
  for (;;) {
    if (p >= n) return false;
    const unsigned char block = d[p++];
    if (block == 0x21) {
      if (p >= n) return false;
      const unsigned char label = d[p++];
      // A graphic control block: its flags' lowest bit says whether its
      // fourth byte names a see-through index.
      if (label == 0xF9 && p < n && d[p] >= 4 && n - p > 4) h.transparent = (d[p + 1] & 1) ? d[p + 4] : -1;
      if (!SkipSubBlocks(d, n, p)) return false;
    } else if (block == 0x2C) {
      if (n - p < 9) return false;
      h.left = Le16(d + p);
      h.top = Le16(d + p + 2);
      h.width = Le16(d + p + 4);
      h.height = Le16(d + p + 6);
      const unsigned char flags = d[p + 8];
      p += 9;
      h.interlaced = flags & 0x40;
      h.local = flags & 0x80;
      h.localColours = 2 << (flags & 7);
      if (h.local) {
        h.localTable = p;
        p += 3u * static_cast<size_t>(h.localColours);
      }
      if (p >= n) return false;
      h.codeSize = d[p++];
      h.data = p;
      return h.CanvasWidth() > 0 && h.CanvasHeight() > 0;
    } else {
      return false;
    }
  }
}

bool ReadPngHeader(const unsigned char* d, size_t n, CPngHeader& h) {
  h = CPngHeader();
  if (n < 33 || PictureKindOf(d, n) != EPictureKind::Png) return false;
  if (Be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) return false;
  h.width = Be32(d + 16);
  h.height = Be32(d + 20);
  h.depth = d[24];
  h.colour = d[25];
  const int interlace = d[28];
  h.interlaced = interlace == 1;
  if (h.width == 0 || h.height == 0 || h.width > INT32_MAX || h.height > INT32_MAX || interlace > 1) return false;
  switch (h.colour) {
    case 0: return h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8 || h.depth == 16;
    case 3: return h.depth == 1 || h.depth == 2 || h.depth == 4 || h.depth == 8;
    case 2:
    case 4:
    case 6: return h.depth == 8 || h.depth == 16;
    default: return false;
  }
}

bool ReadPngChunk(const unsigned char* d, size_t n, size_t at, CPngChunk& chunk) {
  if (at > n || n - at < 12) return false;
  const uint64_t length = Be32(d + at);
  if (length > n - at - 12) return false;
  std::memcpy(chunk.type, d + at + 4, 4);
  chunk.data = at + 8;
  chunk.length = static_cast<size_t>(length);
  chunk.next = at + 12 + chunk.length;
  return true;
}

bool PictureBytesComplete(EPictureKind kind, const unsigned char* data, size_t size) {
  switch (kind) {
    case EPictureKind::Jpeg: return JpegComplete(data, size);
    case EPictureKind::Png: return PngComplete(data, size);
    case EPictureKind::Bmp: return BmpComplete(data, size);
    case EPictureKind::Gif: return GifComplete(data, size);
    case EPictureKind::None: break;
  }
  return false;
}
