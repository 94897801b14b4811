/*
 * Shrinks a PNG to a smaller size while holding one decoded row and one band of sums, besides the
 * result. ShrinkPngRows checks the signature, sets up libpng over the bytes in memory and passes
 * the state to ReadRows, which brings rows to 8-bit RGBA and adds each pixel to the sums of the
 * target pixel it falls in. When the source rows cross into the next target row, Emit turns the
 * sums into averaged pixels and the band is cleared. A libpng error jumps back into ReadRows, so
 * the state lives in its caller's frame.
 */
#include "PngShrink.h"

#include "PictureStop.h"

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

struct CByteSource {
  const QByteArray* bytes;
  qsizetype at;
};

void ReadBytes(png_structp png, png_bytep into, png_size_t length) {
  auto* source = static_cast<CByteSource*>(png_get_io_ptr(png));
  // Compared with what is left rather than by adding to the position; since the position never
  // passes the end, the difference is never negative.
  if (static_cast<qsizetype>(length) > source->bytes->size() - source->at) png_error(png, "cut off");
  std::memcpy(into, source->bytes->constData() + source->at, length);
  source->at += static_cast<qsizetype>(length);
}

// libpng requires that an error handler does not return; this lands at the setjmp in ReadRows.
void Fail(png_structp png, png_const_charp) { longjmp(png_jmpbuf(png), 1); }
void Quiet(png_structp, png_const_charp) {}

// The sums of one band of target rows, a premultiplied RGBA quadruple a
// target pixel.
struct CBand {
  std::vector<uint64_t> sums;
  void Clear() { std::fill(sums.begin(), sums.end(), 0); }
};

// Everything the read keeps lives here, made before the jump point, so that
// a jump out of the decoder leaves nothing to unwind past.
struct CShrink {
  int width = 0, height = 0;
  std::vector<png_byte> row;
  std::vector<int> columnOf;      // source column -> target column
  std::vector<uint32_t> columnSpan;  // source columns in each target column
  CBand band;
  QImage out;
  bool alpha = false;
};

// Divides each sum by the source pixels behind it, columns times rows, adding half first to round
// to nearest: a sum of 10 over 6 pixels gives (10 + 3) / 6 = 2.
bool Emit(CShrink& s, int target, int rowsInBand) {
  const int w = s.out.width();
  auto* line = reinterpret_cast<QRgb*>(s.out.scanLine(target));
  for (int tx = 0; tx < w; ++tx) {
    const uint64_t n = static_cast<uint64_t>(s.columnSpan[static_cast<size_t>(tx)]) * static_cast<uint64_t>(rowsInBand);
    if (n == 0) return false;
    const uint64_t* sum = &s.band.sums[static_cast<size_t>(tx) * 4];
    const auto avg = [&](int i) { return static_cast<int>((sum[i] + n / 2) / n); };
    line[tx] = qRgba(avg(0), avg(1), avg(2), s.alpha ? avg(3) : 255);
  }
  return true;
}

// The rows, read one by one into the band sums; Failed on anything the
// decoder refuses (it jumps here).
EPngRows ReadRows(png_structp png, png_infop info, CShrink& s, const QSize& size) {
  if (setjmp(png_jmpbuf(png))) return EPngRows::Failed;
  png_read_info(png, info);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  if (w == 0 || h == 0 || w > 1u << 20 || h > 1u << 20) return EPngRows::Failed;
  if (interlace != PNG_INTERLACE_NONE) return EPngRows::Failed;
  s.width = static_cast<int>(w);
  s.height = static_cast<int>(h);
  // With no side enlarged, every target column and row gets at least one source column or row, so
  // Emit has no empty pixel to divide by.
  if (size.width() < 1 || size.height() < 1 || size.width() > s.width || size.height() > s.height)
    return EPngRows::Failed;
  s.alpha = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  // Every stored form to 8-bit RGBA.
  if (depth == 16) png_set_strip_16(png);
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  // Opaque pictures get a filler byte of 255, so every pixel is four bytes wide and the summing
  // loop needs one layout.
  if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  // png_read_row writes this many bytes into a row buffer sized at four per pixel.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(s.width) * 4) return EPngRows::Failed;

  const int tw = size.width(), th = size.height();
  s.out = QImage(tw, th, s.alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  if (s.out.isNull()) return EPngRows::Failed;
  s.row.resize(static_cast<size_t>(s.width) * 4);
  s.columnOf.resize(static_cast<size_t>(s.width));
  s.columnSpan.assign(static_cast<size_t>(tw), 0);
  for (int x = 0; x < s.width; ++x) {
    // Five columns into two map to 0, 0, 0, 1, 1, giving spans of 3 and 2. The product is 64-bit
    // because both sides may reach 2^20.
    const int tx = static_cast<int>(static_cast<int64_t>(x) * tw / s.width);
    s.columnOf[static_cast<size_t>(x)] = tx;
    ++s.columnSpan[static_cast<size_t>(tx)];
  }
  s.band.sums.assign(static_cast<size_t>(tw) * 4, 0);

  const PictureRowHook hook = PictureRowHookSet();
  int target = 0, rowsInBand = 0;
  for (int y = 0; y < s.height; ++y) {
    if (hook) hook(y);
    if (PictureStopAsked()) return EPngRows::Stopped;
    const int ty = static_cast<int>(static_cast<int64_t>(y) * th / s.height);
    // The target row rises by at most one per source row, so none is skipped; the last band has no
    // successor and is emitted after the loop.
    if (ty != target) {
      if (!Emit(s, target, rowsInBand)) return EPngRows::Failed;
      s.band.Clear();
      target = ty;
      rowsInBand = 0;
    }
    png_read_row(png, s.row.data(), nullptr);
    const png_byte* px = s.row.data();
    for (int x = 0; x < s.width; ++x, px += 4) {
      uint64_t* sum = &s.band.sums[static_cast<size_t>(s.columnOf[static_cast<size_t>(x)]) * 4];
      const unsigned a = px[3];
      // Premultiplied, so that a see-through pixel's colour does not bleed.
      sum[0] += s.alpha ? (px[0] * a + 127) / 255 : px[0];
      // Rounded to nearest: 200 at alpha 128 adds 100. No colour exceeds its alpha, as the
      // premultiplied format needs.
      sum[1] += s.alpha ? (px[1] * a + 127) / 255 : px[1];
      sum[2] += s.alpha ? (px[2] * a + 127) / 255 : px[2];
      sum[3] += a;
    }
    ++rowsInBand;
  }
  if (!Emit(s, target, rowsInBand)) return EPngRows::Failed;
  // Damage found after the last row still jumps to Failed here, and the finished picture is
  // dropped.
  png_read_end(png, nullptr);
  return EPngRows::Made;
}

}  // namespace

EPngRows ShrinkPngRows(const QByteArray& bytes, const QSize& size, QImage& out) {
  if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.constData()), 0, 8) != 0)
    return EPngRows::Failed;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, Quiet);
  if (!png) return EPngRows::Failed;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return EPngRows::Failed;
  }
  CByteSource source{&bytes, 0};
  png_set_read_fn(png, &source, ReadBytes);
  CShrink shrink;
  const EPngRows read = ReadRows(png, info, shrink, size);
  png_destroy_read_struct(&png, &info, nullptr);
  // The caller's image is left untouched unless the whole read succeeded.
  if (read == EPngRows::Made) out = std::move(shrink.out);
  return read;
}
