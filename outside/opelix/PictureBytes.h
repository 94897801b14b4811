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

// A bitmap's header: its size, depth, compression, the pixels' offset and
// stated size; the header's own size (12 for the oldest kind, whose colours
// take 3 bytes each, not 4), its planes and the colours its table says it
// uses (0: as many as the depth allows).
struct CBmpHeader {
  int64_t width = 0, height = 0;
  bool topDown = false;  // the height was negative: rows from the top
  uint32_t bits = 0, compression = 0, imageSize = 0;
  uint64_t offset = 0;
  uint32_t headerSize = 0, planes = 0, coloursUsed = 0;
};

// False when the bytes hold no header of a kind known here, or a size of 0
// or less.
bool ReadBmpHeader(const unsigned char* data, size_t size, CBmpHeader& header);

// A GIF's logical screen and its first image, read up to the image's
// compressed data.
struct CGifHeader {
  uint32_t screenWidth = 0, screenHeight = 0;
  // The global colour table (its entries as the flags declare them, 2 to
  // 256, whether or not it is there) and the background's index in it.
  bool global = false;
  int globalColours = 0;
  size_t globalTable = 0;  // where it begins
  int background = 0;
  // The see-through index the last graphic control before the image
  // names; -1 for none.
  int transparent = -1;
  // The first image: where it lies on the screen, its own colour table,
  // and its data (the LZW minimum code size, then data sub-blocks).
  uint32_t left = 0, top = 0, width = 0, height = 0;
  bool interlaced = false;
  bool local = false;
  int localColours = 0;
  size_t localTable = 0;
  int codeSize = 0;
  size_t data = 0;  // the first data sub-block

  // The picture the image is painted into: the screen, or larger where the
  // image reaches past it.
  uint64_t CanvasWidth() const { return screenWidth > left + width ? screenWidth : uint64_t{left} + width; }
  uint64_t CanvasHeight() const { return screenHeight > top + height ? screenHeight : uint64_t{top} + height; }
};

// False when the bytes end before the first image's data, or hold a block
// of no kind a GIF has, or the canvas is empty.
bool ReadGifHeader(const unsigned char* data, size_t size, CGifHeader& header);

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
