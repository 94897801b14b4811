#pragma once
// libpng's writer into bytes in memory, for tests that write PNGs Qt's
// writer does not (16 bits a channel row by row, a header declaring more
// rows than are stored).
#include <png.h>
#include <zlib.h>

#include <QByteArray>
#include <QColor>

#include <cstdint>
#include <functional>
#include <vector>

namespace opelixtest {

// png_set_write_fn(png, &bytes, AppendPngBytes, NoPngFlush) appends to the
// QByteArray bytes.
inline void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                        static_cast<qsizetype>(length));
}
inline void NoPngFlush(png_structp) {}

// A PNG of colour type colour (PNG_COLOR_TYPE_*) at depth bits a channel
// declaring width x height pixels, of which only the first rows rows are
// stored (all of them when rows is height): the header of a picture far
// too large to make here whole, in a few hundred bytes. Written whole at
// its stored rows, then its header's height (and the header's check sum)
// changed. Every value is the same, so the rows compress to nearly nothing.
inline QByteArray PngDeclaring(int width, int height, int depth, int colour, int rows, bool interlaced = false) {
  QByteArray bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  const int channels = colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4
                       : colour == PNG_COLOR_TYPE_RGB     ? 3
                       : colour == PNG_COLOR_TYPE_GRAY_ALPHA ? 2
                                                             : 1;
  std::vector<png_byte> row((static_cast<size_t>(width) * channels * depth + 7) / 8, 0x80);
  if (colour == PNG_COLOR_TYPE_PALETTE) std::fill(row.begin(), row.end(), 0);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, NoPngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(rows), depth, colour,
               interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color grey{0x80, 0x80, 0x80};
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, &grey, 1);
  png_write_info(png, info);
  const int passes = interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < rows; ++y) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The header chunk: its type at 12, its 13 bytes of data at 16 (the
  // height at 20, big-endian), its check sum over type and data at 29.
  auto* at = reinterpret_cast<unsigned char*>(bytes.data());
  const auto put = [at](int offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[offset + i] = static_cast<unsigned char>(value >> (24 - 8 * i));
  };
  put(20, static_cast<uint32_t>(height));
  put(29, static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), at + 12, 17)));
  return bytes;
}

// A PNG of 16 bits a channel, grey, RGB or RGBA as colour says
// (PNG_COLOR_TYPE_*), written a row at a time and compressed fast: row y
// holds the width colours rowOf(y) gives, each 8-bit value v stored as
// v * 257 (a grey picture takes the red). No picture of the whole is made.
inline QByteArray DeepPng(int width, int height, int colour, const std::function<std::vector<QRgb>(int y)>& rowOf) {
  const int channels = colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : colour == PNG_COLOR_TYPE_RGB ? 3 : 1;
  QByteArray bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, NoPngFlush);
  png_set_compression_level(png, 1);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16, colour,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  std::vector<png_byte> row(static_cast<size_t>(width) * channels * 2);
  std::vector<QRgb> colours, last;
  for (int y = 0; y < height; ++y) {
    colours = rowOf(y);
    if (colours != last) {
      for (int x = 0; x < width; ++x) {
        const QRgb c = colours[static_cast<size_t>(x)];
        const int values[4] = {qRed(c), qGreen(c), qBlue(c), qAlpha(c)};
        for (int ch = 0; ch < channels; ++ch) {
          png_byte* at = &row[(static_cast<size_t>(x) * channels + ch) * 2];
          at[0] = at[1] = static_cast<png_byte>(values[ch]);  // big-endian v * 257
        }
      }
      last = colours;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace opelixtest
