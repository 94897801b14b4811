#pragma once
// What decoding a picture will cost, told from its bytes before any decoder
// sees them, and the bound past which a picture is refused.
//
// A file can declare far more than it holds. A PNG of 3.5 MB declares
// 30000 x 30000 pixels whose rows inflate to 3.6 GB; a progressive JPEG of
// a few hundred bytes declares 40000 x 40000, and its decoder keeps a
// coefficient for every declared sample (gigabytes) and goes through all of
// them once a scan. Decoded at a thumbnail's size, what comes back is small,
// so a limit on the result counts none of that work. Here the cost is
// counted on what the decoder will do with the picture as the file declares
// it:
//   work  what it goes through: a PNG's row bytes, as inflated or as made
//         at 32 bits a pixel where that is more (PngRead.h); a JPEG's 8 x 8
//         blocks, once for every scan that holds them (as the library walks
//         them: whole units of an interleaved scan's components) plus each
//         scan's set-up, and once more to make the output; the pixels a
//         GIF's or a bitmap's decoder makes (a GIF's image from its codes,
//         then its canvas; a run-length bitmap's pixels painted from its
//         runs, then made into rows);
//   held  the bytes it keeps at once: a buffered JPEG's coefficients, its
//         output at the scale it decodes to (at 32 bits a pixel, grey or
//         not: it is made in its final form as it decodes), a CMYK one's
//         strip of rows, and its file's bytes (the JPEG decoder counts the
//         same as it goes, and a picture stored on its side its strip too,
//         JpegRead.h); a PNG's result
//         and the rows it reads, and its whole picture where it keeps one
//         (decoded whole, or interlaced: PngRead.h); a GIF's indices, a
//         run-length bitmap's, and the picture they make, whole or at the
//         shown size (the GIF and bitmap decoders count the same, GifRead.h,
//         BmpRead.h).
// Every decode of the suite's pictures goes through Decode (Opelix.cpp),
// which asks PictureCostBearable first and refuses the picture at once
// when it is not, before any decoder reads a byte of it. The cost is a
// forecast: every decoder counts the work it does as it does it and stops
// at the forecast (JpegMeter.h, PngRead.h, GifRead.h, BmpRead.h), so that a
// file this walk reads otherwise than the decoder does still ends at the
// bound.
//
// The bound lets through the pictures people have (an 8000 x 6000 camera
// photo, baseline or progressive; a scanned page of 5,600 x 5,600 at 8 or
// 16 bits; an A3 page scanned in colour at 600 dpi, 10,000 x 7,000 PNG,
// whole or as a thumbnail; a 16-bit colour photo of 8000 x 6000), and keeps
// any picture's decode to a couple of seconds and a few hundred megabytes.
#include "PictureBytes.h"

#include <QSize>

#include <cstddef>
#include <cstdint>

struct CPictureCost {
  QSize declared;     // the picture's size as its header gives it
  uint64_t work = 0;  // in the kind's own unit (above)
  uint64_t held = 0;  // bytes
};

// The cost of decoding the picture in data (of kind, complete as far as
// PictureBytesComplete tells) into fit: a valid fit is the size it is
// shown at (a thumbnail); an invalid one decodes it whole. False when the
// header cannot be read or declares what no decoder here takes (a JPEG
// without its frame, lossless or hierarchical, with a reserved marker or
// more than kMostJpegScans scans; a size of 0).
bool PictureCostOf(EPictureKind kind, const unsigned char* data, size_t size, const QSize& fit, CPictureCost& cost);

// Whether a picture of that cost is decoded at all, held to a picture's
// bound, or to an icon's (PictureWork.h).
enum class EPictureBound;
bool PictureCostBearable(EPictureKind kind, const CPictureCost& cost);
bool PictureCostBearable(EPictureKind kind, const CPictureCost& cost, EPictureBound bound);

// The bounds, for the decoders that hold themselves to them as they go
// (a JPEG's scans: JpegMeter.h; a PNG's rows: PngRead.h).
constexpr uint64_t kMostPngRowBytes = uint64_t{400} << 20;
constexpr uint64_t kMostJpegBlocks = uint64_t{16} << 20;
// What any decode may hold at once. A JPEG's held bytes count its file's
// bytes too, which stay in memory through its decode: a progressive photo
// of 8000 x 6000 in full colour (4:4:4, as editors save at high quality)
// keeps 288 MB of coefficients, a thumbnail of it 3 MB more, and its file
// some 25 to 60 MB; one of 6720 x 4480 decoded whole 181 MB of coefficients
// and 120 MB of pixels.
constexpr uint64_t kMostPictureHeld = uint64_t{352} << 20;
// The pixels a GIF's or a bitmap's decoder may make (GifRead.h, BmpRead.h):
// a GIF of 8000 x 6000 makes 96 million, each pixel from its codes and on
// its canvas; a black-and-white scan of an A3 page at 600 dpi 70 million.
// What a decoder holds is bounded apart: a thumbnail is made as the rows
// come, so it may be of a picture larger than any held whole. A GIF of
// noise at this bound decodes in about a second and a half.
constexpr uint64_t kMostPixelsMade = uint64_t{192} << 20;
