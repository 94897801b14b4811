#pragma once
// libpng's writer into bytes in memory, for tests that write PNGs Qt's
// writer does not (16 bits a channel row by row, a header declaring more
// rows than are stored, every colour type and depth, interlaced); and PNGs
// put together from their chunks (image data holding more than its rows,
// text chunks of megabytes of compressed text), whose image data is one
// zlib stream made of runs of identical rows, deflated as it is made: a
// picture of hundreds of megabytes of rows in a few hundred kilobytes,
// never held whole.
#include <png.h>
#include <zlib.h>

#include <QByteArray>
#include <QColor>

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace opelixtest {

// png_set_write_fn(png, &bytes, AppendPngBytes, NoPngFlush) appends to the
// QByteArray bytes.
inline void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data),
                                                        static_cast<qsizetype>(length));
}
inline void NoPngFlush(png_structp) {}

// The channels a pixel of colour type colour (PNG_COLOR_TYPE_*) stores.
inline int PngChannels(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// What libpng's writer writes while write(png, info) sets the header and
// writes the rows, ended with the end chunk; nothing when libpng reports a
// fault. libpng leaves write by a long jump, past the destructors of what
// write made itself: what the rows need is made by the caller beforehand.
template <class Write>
QByteArray PngWrittenBy(const Write& write) {
  QByteArray bytes;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendPngBytes, NoPngFlush);
  write(png, info);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

// A PNG of colour type colour (PNG_COLOR_TYPE_*) at depth bits a channel
// declaring width x height pixels, of which only the first rows rows are
// stored (all of them when rows is height): the header of a picture far
// too large to make here whole, in a few hundred bytes. Written whole at
// its stored rows, then its header's height (and the header's check sum)
// changed. Every value is the same, so the rows compress to nearly nothing.
inline QByteArray PngDeclaring(int width, int height, int depth, int colour, int rows, bool interlaced = false) {
  std::vector<png_byte> row((static_cast<size_t>(width) * PngChannels(colour) * depth + 7) / 8, 0x80);
  if (colour == PNG_COLOR_TYPE_PALETTE) std::fill(row.begin(), row.end(), 0);
  QByteArray bytes = PngWrittenBy([&](png_structp png, png_infop info) {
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
  });
  if (bytes.isEmpty()) return bytes;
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
  const int channels = PngChannels(colour);
  std::vector<png_byte> row(static_cast<size_t>(width) * channels * 2);
  std::vector<QRgb> colours, last;
  return PngWrittenBy([&](png_structp png, png_infop info) {
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 16, colour,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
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
  });
}

// A chunk: its length, type, data and check sum (over type and data).
inline QByteArray PngChunk(const char* type, const QByteArray& data) {
  QByteArray chunk;
  const auto put32 = [&chunk](uint32_t value) {
    for (int i = 0; i < 4; ++i) chunk.append(static_cast<char>(value >> (24 - 8 * i)));
  };
  put32(static_cast<uint32_t>(data.size()));
  chunk.append(type, 4);
  chunk.append(data);
  const auto* typed = reinterpret_cast<const Bytef*>(chunk.constData() + 4);
  put32(static_cast<uint32_t>(crc32(crc32(0, nullptr, 0), typed, static_cast<uInt>(data.size() + 4))));
  return chunk;
}

// A run of count rows, each these bytes (its filter byte first).
struct CRowRun {
  QByteArray row;
  int64_t count = 1;
};

// The zlib stream of the runs' rows one after another, deflated a row at a
// time at level.
inline QByteArray DeflatedRuns(const std::vector<CRowRun>& runs, int level = 9) {
  z_stream z{};
  deflateInit(&z, level);
  QByteArray out;
  std::vector<Bytef> piece(1 << 16);
  const auto drain = [&](int flush) {
    do {
      z.next_out = piece.data();
      z.avail_out = static_cast<uInt>(piece.size());
      deflate(&z, flush);
      out.append(reinterpret_cast<const char*>(piece.data()), static_cast<qsizetype>(piece.size() - z.avail_out));
    } while (z.avail_out == 0);
  };
  for (const CRowRun& run : runs) {
    for (int64_t i = 0; i < run.count; ++i) {
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(run.row.constData()));
      z.avail_in = static_cast<uInt>(run.row.size());
      drain(Z_NO_FLUSH);
    }
  }
  drain(Z_FINISH);
  deflateEnd(&z);
  return out;
}

// The header chunk's 13 bytes.
inline QByteArray PngHeaderData(int width, int height, int depth, int colour, bool interlaced) {
  QByteArray data;
  for (const int value : {width, height}) {
    for (int i = 0; i < 4; ++i) data.append(static_cast<char>(static_cast<uint32_t>(value) >> (24 - 8 * i)));
  }
  data.append(static_cast<char>(depth));
  data.append(static_cast<char>(colour));
  data.append('\0');  // deflate
  data.append('\0');  // adaptive filters
  data.append(static_cast<char>(interlaced ? 1 : 0));
  return data;
}

// A PNG put together from its parts: the header, the chunks before the
// image data (a palette, text), the image data's zlib stream in chunks of
// at most dataChunk bytes, and the end chunk.
inline QByteArray PngOfParts(const QByteArray& header, const QByteArray& before, const QByteArray& stream,
                             int dataChunk = 1 << 20) {
  QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
  bytes.append(PngChunk("IHDR", header));
  bytes.append(before);
  for (qsizetype at = 0; at < stream.size(); at += dataChunk) bytes.append(PngChunk("IDAT", stream.mid(at, dataChunk)));
  bytes.append(PngChunk("IEND", {}));
  return bytes;
}

// A row's bytes behind its filter byte: 0 (none) with these bytes, or 2
// (up) with zeros, which repeats the row above.
inline QByteArray FilteredRow(const QByteArray& bytes) { return QByteArray(1, '\0') + bytes; }
inline QByteArray RowAsAbove(qsizetype length) {
  QByteArray row(length + 1, '\0');
  row[0] = 2;
  return row;
}

// What a PNG holds, for libpng's writer: its header's fields, a palette and
// the see-through entries or colour (tRNS) it may have.
struct CPngForm {
  int width = 1, height = 1, depth = 8, colour = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;
  std::optional<png_color_16> seeThrough;
};

// The PNG of that form whose row y (its stored bytes, without the filter
// byte) rowOf gives, written by libpng (every pass of an interlaced one).
inline QByteArray PngOfForm(const CPngForm& form, const std::function<std::vector<png_byte>(int y)>& rowOf) {
  std::vector<std::vector<png_byte>> rows;
  for (int y = 0; y < form.height; ++y) rows.push_back(rowOf(y));
  png_color_16 seeThrough = form.seeThrough.value_or(png_color_16{});
  return PngWrittenBy([&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, static_cast<png_uint_32>(form.width), static_cast<png_uint_32>(form.height), form.depth,
                 form.colour, form.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!form.palette.empty())
      png_set_PLTE(png, info, form.palette.data(), static_cast<int>(form.palette.size()));
    if (!form.paletteAlpha.empty() || form.seeThrough) {
      png_set_tRNS(png, info, form.paletteAlpha.empty() ? nullptr : form.paletteAlpha.data(),
                   static_cast<int>(form.paletteAlpha.size()), form.seeThrough ? &seeThrough : nullptr);
    }
    png_write_info(png, info);
    const int passes = form.interlaced ? png_set_interlace_handling(png) : 1;
    for (int pass = 0; pass < passes; ++pass) {
      for (int y = 0; y < form.height; ++y) png_write_row(png, rows[static_cast<size_t>(y)].data());
    }
  });
}

}  // namespace opelixtest
