#include "PngRead.h"

#include "PictureDevice.h"
#include "PictureRows.h"
#include "PictureStop.h"
#include "PictureWork.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <vector>

namespace {

constexpr int kMostPasses = 7;
// The file is handed to the library this much at a time, each piece a read
// of the device, where a stop is seen.
constexpr qint64 kReadPiece = 64 * 1024;
// libpng's own bound on a side, which the image reader had too.
constexpr png_uint_32 kMostSide = 1000000;
// The library's two rows (the row it inflates and the one before, for the
// filters) are a little wider than the pixels they hold.
constexpr uint64_t kLibraryRowSlack = 128;

struct CPass {
  png_uint_32 rows = 0, columns = 0;
  uint64_t rowWork = 0;
};

int Channels(int colour) {
  switch (colour) {
    case PNG_COLOR_TYPE_RGB: return 3;
    case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
    case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
    default: return 1;
  }
}

// A plain picture's one pass, or an interlaced one's seven, as the library
// goes through them: a pass with no rows or no columns (a narrow or short
// picture) is left out, its rows none. A row's work is its bytes as
// inflated, or as made at 4 bytes a pixel where that is more (a palette or
// grey picture of few bits makes far more than it inflates), and its
// filter byte.
int PassesOf(const CPngHeader& h, CPass (&passes)[kMostPasses]) {
  const int count = h.interlaced ? kMostPasses : 1;
  for (int p = 0; p < count; ++p) {
    CPass& pass = passes[p];
    pass.rows = h.interlaced ? PNG_PASS_ROWS(h.height, p) : h.height;
    pass.columns = h.interlaced ? PNG_PASS_COLS(h.width, p) : h.width;
    if (pass.rows == 0 || pass.columns == 0) {
      pass = CPass();
      continue;
    }
    const uint64_t inflated = (uint64_t{pass.columns} * static_cast<uint64_t>(Channels(h.colour) * h.depth) + 7) / 8;
    pass.rowWork = std::max(inflated, uint64_t{pass.columns} * 4) + 1;
  }
  return count;
}

// Everything a decode keeps, made before its jump point: a jump out of the
// library (an error, a stop, the budget, the last row) leaves nothing to
// unwind past.
struct CPngRun {
  png_structp png = nullptr;
  png_infop info = nullptr;
  CPictureDevice* device = nullptr;
  const unsigned char* data = nullptr;
  size_t size = 0;
  CPngHeader header;
  CPass passes[kMostPasses];
  int passCount = 1;
  QSize shown;  // invalid: whole
  CPictureBounds bounds;
  CPictureWork work;
  int pass = 0;         // the row the library inflates next: its pass
  png_uint_32 row = 0;  // and its row in the pass
  int steps = 0;
  bool alpha = false;
  int channels = 0;  // in the library's rows: grey, grey and alpha, RGB, RGBA
  bool finished = false, stopped = false, refused = false;
  // What the rows are made into, whole or shrunk; an interlaced picture's
  // rows, which come in seven passes over it, only once it is whole.
  std::optional<CPictureRows> rows;
  QImage interlaced;       // an interlaced picture, whole, as its passes fill it
  std::vector<QRgb> line;  // a pass's row
  unsigned char piece[kReadPiece]{};
};

CPngRun& RunOf(png_structp png) { return *static_cast<CPngRun*>(png_get_progressive_ptr(png)); }

[[noreturn]] void Fail(png_structp png, png_const_charp) { png_longjmp(png, 1); }
// Damaged ancillary data is passed over as the library decides; its
// warnings go nowhere.
void Quiet(png_structp, png_const_charp) {}

[[noreturn]] void Stop(CPngRun& run) {
  run.stopped = true;
  png_longjmp(run.png, 1);
}

[[noreturn]] void Refuse(CPngRun& run) {
  run.refused = true;
  png_longjmp(run.png, 1);
}

// The last row is in: nothing more is inflated, whatever the image data
// holds past it.
[[noreturn]] void Finish(CPngRun& run) {
  run.finished = true;
  png_longjmp(run.png, 1);
}

// Before the library inflates the next row: a row that would take the
// count past the budget is not inflated; the hook is told; a stop asked is
// seen.
void BeforeRow(CPngRun& run) {
  if (run.work.done + run.passes[run.pass].rowWork > run.bounds.work) Refuse(run);
  if (const PictureRowHook hook = PictureRowHookSet()) hook(run.steps);
  ++run.steps;
  if (PictureStopAsked()) Stop(run);
}

// As the image reader tells it: a palette whose every entry is opaque has
// no see-through parts; a see-through grey or colour makes the picture
// see-through wherever it is.
bool SeeThrough(png_structp png, png_infop info, int colour) {
  if (colour & PNG_COLOR_MASK_ALPHA) return true;
  if (!png_get_valid(png, info, PNG_INFO_tRNS)) return false;
  if (colour != PNG_COLOR_TYPE_PALETTE) return true;
  png_bytep alpha = nullptr;
  int count = 0;
  png_get_tRNS(png, info, &alpha, &count, nullptr);
  return std::any_of(alpha, alpha + count, [](png_byte a) { return a != 255; });
}

// Every stored form to 8 bits a sample, grey or RGB, with alpha where it
// has one: palettes and grey of under 8 bits expanded, see-through entries
// and colours to alpha, 16 bits rounded to 8. The rows are made 32-bit
// pixels here (RowToPixels), in the one pass that copies them.
void ToEightBits(png_structp png, png_infop info, int colour, int depth) {
  if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_scale_16(png);
}

// A row of the library's pixels of N samples as 32-bit pixels,
// premultiplied when asked.
template <int N>
void RowToPixels(const png_byte* in, QRgb* out, png_uint_32 count, bool premultiply) {
  for (png_uint_32 i = 0; i < count; ++i, in += N) {
    QRgb pixel;
    if constexpr (N == 1) pixel = qRgb(in[0], in[0], in[0]);
    if constexpr (N == 2) pixel = qRgba(in[0], in[0], in[0], in[1]);
    if constexpr (N == 3) pixel = qRgb(in[0], in[1], in[2]);
    if constexpr (N == 4) pixel = qRgba(in[0], in[1], in[2], in[3]);
    out[i] = N % 2 == 0 && premultiply ? qPremultiply(pixel) : pixel;
  }
}

void RowToPixels(int channels, const png_byte* in, QRgb* out, png_uint_32 count, bool premultiply) {
  switch (channels) {
    case 1: RowToPixels<1>(in, out, count, premultiply); break;
    case 2: RowToPixels<2>(in, out, count, premultiply); break;
    case 3: RowToPixels<3>(in, out, count, premultiply); break;
    default: RowToPixels<4>(in, out, count, premultiply); break;
  }
}

// What the rows go into: the picture made of them; an interlaced
// picture first whole, with a row for its passes.
bool MakeOutput(CPngRun& run) {
  const QSize size(static_cast<int>(run.header.width), static_cast<int>(run.header.height));
  if (!run.header.interlaced) {
    run.rows.emplace(size, run.shown, run.alpha);
    return run.rows->Made();
  }
  run.interlaced = QImage(size, run.alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  if (run.interlaced.isNull()) return false;
  try {
    run.line.resize(run.header.width);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

void OnInfo(png_structp png, png_infop info) {
  CPngRun& run = RunOf(png);
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  // The header chunk handed over is the one the walk read; the library
  // refuses a second.
  const CPngHeader& header = run.header;
  if (w != header.width || h != header.height || depth != header.depth || colour != header.colour ||
      (interlace != PNG_INTERLACE_NONE) != header.interlaced)
    png_error(png, "header");
  run.alpha = SeeThrough(png, info, colour);
  ToEightBits(png, info, colour, depth);
  png_read_update_info(png, info);
  run.channels = png_get_channels(png, info);
  if (png_get_bit_depth(png, info) != 8 || run.channels < 1 || run.channels > 4 ||
      png_get_rowbytes(png, info) != static_cast<size_t>(w) * static_cast<size_t>(run.channels))
    png_error(png, "row form");
  if (!MakeOutput(run)) png_error(png, "memory");
  BeforeRow(run);
}

// The row goes where it belongs: to the picture made of the rows
// (premultiplied where see-through, as it keeps them), or each pixel of an
// interlaced pass at its place in the whole.
void Take(CPngRun& run, png_const_bytep row, png_uint_32 number, int pass) {
  const png_uint_32 columns = run.passes[pass].columns;
  if (!run.header.interlaced) {
    RowToPixels(run.channels, row, run.rows->Row(), columns, run.alpha);
    run.rows->Put();
    return;
  }
  RowToPixels(run.channels, row, run.line.data(), columns, false);
  auto* line = reinterpret_cast<QRgb*>(run.interlaced.scanLine(static_cast<int>(PNG_ROW_FROM_PASS_ROW(number, pass))));
  for (png_uint_32 i = 0; i < columns; ++i) line[PNG_COL_FROM_PASS_COL(i, pass)] = run.line[i];
}

// On to the row after; false after the last.
bool Advance(CPngRun& run) {
  if (++run.row < run.passes[run.pass].rows) return true;
  run.row = 0;
  while (++run.pass < run.passCount) {
    if (run.passes[run.pass].rows > 0) return true;
  }
  return false;
}

void OnRow(png_structp png, png_bytep row, png_uint_32 number, int pass) {
  CPngRun& run = RunOf(png);
  if (!row || pass != run.pass || number != run.row) png_error(png, "row out of order");
  run.work.done += run.passes[pass].rowWork;
  Take(run, row, number, pass);
  if (!Advance(run)) Finish(run);
  BeforeRow(run);
}

// Bytes [from, to) of the file to the library through the device.
void Hand(CPngRun& run, size_t from, size_t to) {
  if (run.device->pos() != static_cast<qint64>(from) && !run.device->seek(static_cast<qint64>(from)))
    png_error(run.png, "seek");
  while (from < to) {
    const qint64 want = std::min<qint64>(kReadPiece, static_cast<qint64>(to - from));
    const qint64 got = run.device->read(reinterpret_cast<char*>(run.piece), want);
    if (got < 0 && PictureStopAsked()) Stop(run);
    if (got != want) png_error(run.png, "cut off");
    png_process_data(run.png, run.info, run.piece, static_cast<size_t>(got));
    from += static_cast<size_t>(got);
  }
}

enum class EChunk { Hand, PassOver, Refuse };

// What becomes of a chunk after the header: the image data, the palette
// and the see-through entries go to the library; a palette or see-through
// chunk longer than the format allows is one the library would pass over,
// except a palette picture's palette, without which it has no colours.
// Every other ancillary chunk (a lower-case first letter) carries nothing
// the picture needs. The end chunk comes before the last row only when the
// image data is short; a second header or a critical chunk nobody knows
// refuses the picture.
EChunk ChunkHandling(const CPngChunk& chunk, const CPngHeader& header) {
  const auto is = [&chunk](const char* type) { return std::memcmp(chunk.type, type, 4) == 0; };
  if (is("IDAT")) return EChunk::Hand;
  if (is("PLTE")) {
    if (chunk.length <= 3 * 256) return EChunk::Hand;
    return header.colour == PNG_COLOR_TYPE_PALETTE ? EChunk::Refuse : EChunk::PassOver;
  }
  if (is("tRNS")) return chunk.length <= 256 ? EChunk::Hand : EChunk::PassOver;
  return chunk.type[0] & 0x20 ? EChunk::PassOver : EChunk::Refuse;
}

EPictureRead Feed(CPngRun& run) {
  if (setjmp(png_jmpbuf(run.png))) {
    if (run.finished) return EPictureRead::Made;
    if (run.stopped) return EPictureRead::Stopped;
    return run.refused ? EPictureRead::Refused : EPictureRead::Failed;
  }
  // The signature and the header chunk the walk read.
  CPngChunk chunk;
  if (!ReadPngChunk(run.data, run.size, 8, chunk)) return EPictureRead::Failed;
  Hand(run, 0, chunk.next);
  for (size_t at = chunk.next; ReadPngChunk(run.data, run.size, at, chunk); at = chunk.next) {
    switch (ChunkHandling(chunk, run.header)) {
      case EChunk::Hand: Hand(run, at, chunk.next); break;
      case EChunk::PassOver: break;
      case EChunk::Refuse: return EPictureRead::Failed;
    }
  }
  return EPictureRead::Failed;
}

// The picture the rows made; an interlaced one, whole now, premultiplied
// where see-through (in place) and, shown smaller, its rows made into the
// shown size in order.
QImage Result(CPngRun& run) {
  if (run.rows) return run.rows->Take();
  if (run.alpha) run.interlaced.convertTo(QImage::Format_ARGB32_Premultiplied);
  if (!run.shown.isValid()) return std::move(run.interlaced);
  const QImage whole = std::move(run.interlaced);
  CPictureRows rows(whole.size(), run.shown, run.alpha);
  if (!rows.Made()) return {};
  for (int y = 0; y < whole.height(); ++y) {
    std::memcpy(rows.Row(), whole.constScanLine(y), static_cast<size_t>(whole.width()) * sizeof(QRgb));
    rows.Put();
  }
  return rows.Take();
}

// A side past the library's bound is refused by it at the header; past
// every bound here too, and its sums never overflow.
bool PastLibrarySides(const CPngHeader& header) { return header.width > kMostSide || header.height > kMostSide; }

}  // namespace

uint64_t PngRowWork(const CPngHeader& header) {
  if (PastLibrarySides(header)) return UINT64_MAX;
  CPass passes[kMostPasses];
  const int count = PassesOf(header, passes);
  uint64_t work = 0;
  for (int p = 0; p < count; ++p) work += uint64_t{passes[p].rows} * passes[p].rowWork;
  return work;
}

uint64_t PngHeld(const CPngHeader& header, const QSize& shown) {
  if (PastLibrarySides(header)) return UINT64_MAX;
  const uint64_t w = header.width, h = header.height;
  const QSize size(static_cast<int>(w), static_cast<int>(h));
  uint64_t held = 2 * (w * 8 + kLibraryRowSlack) + kReadPiece;
  // An interlaced picture is kept whole, with a row for its passes, before
  // it is made into the shown size.
  if (header.interlaced) held += w * h * 4 + w * 4;
  if (!header.interlaced || shown.isValid()) held += CPictureRows::Held(size, shown);
  return held;
}

EPictureRead ReadPng(const QByteArray& bytes, const QSize& shown, const CPictureBounds& bounds, QImage& out) {
  CPictureWork work{bounds.work, 0, 0, false};
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
  const auto size = static_cast<size_t>(bytes.size());
  CPngHeader header;
  if (!ReadPngHeader(data, size, header) ||
      (shown.isValid() && (shown.isEmpty() || static_cast<uint32_t>(shown.width()) > header.width ||
                           static_cast<uint32_t>(shown.height()) > header.height))) {
    KeepLastPictureWork(work);
    return EPictureRead::Failed;
  }
  // What it would hold, told from the header before anything is allocated.
  work.held = PngHeld(header, shown);
  if (work.held > bounds.held) {
    work.stopped = true;
    KeepLastPictureWork(work);
    return EPictureRead::Refused;
  }
  CPictureDevice device(bytes);
  auto run = std::make_unique<CPngRun>();
  run->device = &device;
  run->data = data;
  run->size = size;
  run->header = header;
  run->passCount = PassesOf(header, run->passes);
  run->shown = shown;
  run->bounds = bounds;
  run->work = work;
  run->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, run.get(), Fail, Quiet);
  if (run->png) run->info = png_create_info_struct(run->png);
  EPictureRead read = EPictureRead::Failed;
  if (run->info && device.isOpen()) {
    png_set_progressive_read_fn(run->png, run.get(), OnInfo, OnRow, nullptr);
    // Only the chunks the picture needs are handed over (ChunkHandling);
    // should any other reach the library, it is passed over unread and
    // nothing of it is kept. (What a chunk may allocate stays at the
    // library's own bound: none handed over allocates.)
    png_set_keep_unknown_chunks(run->png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_chunk_cache_max(run->png, 1);
    png_set_user_limits(run->png, kMostSide, kMostSide);
    read = Feed(*run);
  }
  png_destroy_read_struct(&run->png, run->info ? &run->info : nullptr, nullptr);
  run->work.stopped = read == EPictureRead::Refused;
  KeepLastPictureWork(run->work);
  if (read != EPictureRead::Made) return read;
  out = Result(*run);
  return out.isNull() ? EPictureRead::Failed : EPictureRead::Made;
}
