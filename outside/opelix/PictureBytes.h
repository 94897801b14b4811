#pragma once
// What kind of picture a run of bytes holds, told by its signature, and
// whether the bytes reach to the format's end. The decoders underneath turn
// a cut-off JPEG, BMP or GIF into a picture whose missing part is grey or
// black without a word, and a PNG cut inside its end chunk into the whole
// picture; the end check refuses those before they decode.
#include <cstddef>
#include <cstdint>

enum class EPictureKind { None, Jpeg, Png, Bmp, Gif };

// The kind from the first bytes, told by the same signatures the decoders
// underneath take as theirs (a JPEG's start marker, a PNG's eight bytes,
// "BM", "GIF87a" or "GIF89a"), so that no bytes one of them would read
// pass the door as no picture; None for anything else.
EPictureKind PictureKindOf(const unsigned char* data, size_t size);

// The decoder format name of a kind ("jpeg", "png", "bmp", "gif"); null for None.
const char* PictureFormatName(EPictureKind kind);

// True when the bytes hold the whole picture as far as the format's
// framing tells: a JPEG's end marker after its first scan, a BMP's pixel
// rows (or its stated image size when compressed), a GIF's blocks up to its
// trailer, a PNG's chunks up to the whole end chunk.
bool PictureBytesComplete(EPictureKind kind, const unsigned char* data, size_t size);

// A bitmap's header: its size (rows from the top when the height was
// negative), depth, compression, the pixels' offset and stated size.
struct CBmpHeader {
  int64_t width = 0, height = 0;
  uint32_t bits = 0, compression = 0, imageSize = 0;
  uint64_t offset = 0;
};

// False when the bytes hold no header of a kind known here, or a size of 0
// or less.
bool ReadBmpHeader(const unsigned char* data, size_t size, CBmpHeader& header);

// A PNG's header chunk, the first after the signature: the picture's size,
// its depth in bits a sample, its colour type (0 grey, 2 RGB, 3 palette,
// 4 grey with alpha, 6 RGBA) and whether it is interlaced (Adam7).
struct CPngHeader {
  uint32_t width = 0, height = 0;
  int depth = 0, colour = 0;
  bool interlaced = false;
};

// False unless the bytes begin with the signature and a header chunk the
// format allows: sides of 1 to 2^31 - 1, a depth its colour type has, a
// known interlace method.
bool ReadPngHeader(const unsigned char* data, size_t size, CPngHeader& header);

// One chunk of a PNG: its type, where its data begins, its length, and
// where the next chunk begins (past its check sum).
struct CPngChunk {
  char type[4] = {};
  size_t data = 0, length = 0, next = 0;
};

// The chunk at offset at (8 for the first); false when the bytes end
// inside it.
bool ReadPngChunk(const unsigned char* data, size_t size, size_t at, CPngChunk& chunk);
