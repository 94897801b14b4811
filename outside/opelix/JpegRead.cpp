#include "JpegRead.h"

#include "ExifOrientation.h"
#include "JpegMeter.h"
#include "JpegScanData.h"
#include "PictureDevice.h"
#include "PictureStop.h"

#include <QtEndian>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr size_t kReadPiece = 4096;
constexpr int kExifApp = JPEG_APP0 + 1;
// Rows decoded at a time where they cannot go straight to their place (a
// picture stored on its side, whose rows become columns; a CMYK one, made
// into colours first): each of the picture's rows then gets a strip's
// worth of its pixels at once, a cache line at a time.
constexpr int kStripRows = kJpegStripRows;

// Everything a decode keeps, made before its jump point: a jump out of the
// library (an error, a stop) leaves nothing to unwind past.
struct CJpegRun {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  jpeg_source_mgr source{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  QIODevice* device = nullptr;
  const QByteArray* bytes = nullptr;  // the device's bytes; none for a header read from a file
  JOCTET piece[kReadPiece]{};
  bool stopped = false;
  bool refused = false;
  int steps = 0;
  std::optional<CJpegMeter> meter;
  bool dcOnly = false;  // decoded at 1/8 from a progressive picture
  int scanLooked = 0;   // the last scan asked whether it is passed over
  bool exifRead = false;
  int orientation = 0;  // the first Exif block's; 0 for none
  std::vector<unsigned char> exif;
  std::vector<QRgb> strip;  // kStripRows rows of the decoded width, when used
  uint64_t held = 0;        // what the decode holds at once, once its frame is read
  QImage image;
};

CJpegRun& RunOf(j_common_ptr info) { return *static_cast<CJpegRun*>(info->client_data); }
CJpegRun& RunOf(j_decompress_ptr info) { return *static_cast<CJpegRun*>(info->client_data); }

// The picture at the library's scale n/8.
QSize ScaledBy(const QSize& size, uint64_t n) {
  return QSize(static_cast<int>((static_cast<uint64_t>(size.width()) * n + 7) / 8),
               static_cast<int>((static_cast<uint64_t>(size.height()) * n + 7) / 8));
}

[[noreturn]] void Fail(j_common_ptr info) { std::longjmp(RunOf(info).jump, 1); }

[[noreturn]] void Stop(CJpegRun& run) {
  run.stopped = true;
  std::longjmp(run.jump, 1);
}

[[noreturn]] void Refuse(CJpegRun& run) {
  run.refused = true;
  std::longjmp(run.jump, 1);
}

// Damaged data is decoded as far as it goes, as the image reader did; the
// library's warnings go nowhere.
void Quiet(j_common_ptr) {}

// At 1/8 of its size the picture is made of its blocks' first (DC)
// coefficients alone wherever the library reads a block by its 1 x 1
// inverse transform (every component of a 4:4:4 picture, the brightness of
// a 4:2:0 one), so a progressive picture's scans of the other coefficients
// of those components change nothing in it. Such a scan's data is passed
// over unread: the library then goes through its blocks finding nothing,
// as in a scan cut short, and the count is the same. A thumbnail of a
// progressive photo costs its first scans, not the megabytes of the rest.
bool PassedOver(const jpeg_decompress_struct& info) {
  if (info.Ss == 0) return false;
  for (int i = 0; i < info.comps_in_scan; ++i) {
    if (info.cur_comp_info[i]->DCT_scaled_size != 1) return false;
  }
  return true;
}

// The scan's data skipped to the marker that ends it. Called before the
// library reads a byte of the data: its bit reader starts each scan empty.
void PassOver(CJpegRun& run) {
  const auto* data = reinterpret_cast<const unsigned char*>(run.bytes->constData());
  const auto size = static_cast<size_t>(run.bytes->size());
  const auto read = static_cast<size_t>(run.device->pos());
  if (run.source.bytes_in_buffer > read) return;  // the end marker put after the bytes
  const size_t at = read - run.source.bytes_in_buffer;
  const size_t end = JpegScanDataEnd(data, size, std::min(at, size));
  if (end <= read) {
    run.source.next_input_byte += end - at;
    run.source.bytes_in_buffer -= end - at;
    return;
  }
  run.source.next_input_byte = run.piece;
  run.source.bytes_in_buffer = 0;
  run.device->seek(static_cast<qint64>(end));
}

void OnProgress(j_common_ptr info) {
  CJpegRun& run = RunOf(info);
  if (const PictureRowHook hook = PictureRowHookSet()) hook(run.steps);
  ++run.steps;
  if (PictureStopAsked()) Stop(run);
  if (run.meter && !run.meter->Count(run.info)) Refuse(run);
  // The first call in a scan comes before the library reads its data.
  if (run.dcOnly && run.info.input_scan_number != run.scanLooked) {
    run.scanLooked = run.info.input_scan_number;
    if (PassedOver(run.info)) PassOver(run);
  }
}

void StartSource(j_decompress_ptr) {}
void EndSource(j_decompress_ptr) {}

boolean FillSource(j_decompress_ptr info) {
  CJpegRun& run = RunOf(info);
  qint64 got = run.device->read(reinterpret_cast<char*>(run.piece), static_cast<qint64>(kReadPiece));
  if (got < 0 && PictureStopAsked()) Stop(run);
  if (got <= 0) {
    // The bytes end before the picture does: an end marker, as the
    // library's own sources insert, and the rest decodes grey.
    run.piece[0] = 0xFF;
    run.piece[1] = JPEG_EOI;
    got = 2;
  }
  run.source.next_input_byte = run.piece;
  run.source.bytes_in_buffer = static_cast<size_t>(got);
  return TRUE;
}

// A segment the decode does not need (a comment, a colour profile, a
// preview) is passed over where it lies, never read: a file of a hundred
// megabytes of them costs a seek.
void SkipSource(j_decompress_ptr info, long count) {
  CJpegRun& run = RunOf(info);
  if (count <= 0) return;
  const auto skip = static_cast<size_t>(count);
  if (skip <= run.source.bytes_in_buffer) {
    run.source.next_input_byte += skip;
    run.source.bytes_in_buffer -= skip;
    return;
  }
  const auto beyond = static_cast<qint64>(skip - run.source.bytes_in_buffer);
  run.source.next_input_byte = run.piece;
  run.source.bytes_in_buffer = 0;
  const qint64 size = run.device->size();
  run.device->seek(run.device->pos() < size - beyond ? run.device->pos() + beyond : size);
}

int NextByte(j_decompress_ptr info) {
  if (info->src->bytes_in_buffer == 0) (*info->src->fill_input_buffer)(info);
  --info->src->bytes_in_buffer;
  return *info->src->next_input_byte++;
}

// An APP1 segment: the first Exif block is read for its orientation (at
// most a segment's 64 KB); any other APP1 (an XMP packet), and every one
// after it, is passed over.
boolean OnApp1(j_decompress_ptr info) {
  CJpegRun& run = RunOf(info);
  const int high = NextByte(info);
  long length = (high << 8 | NextByte(info)) - 2;
  constexpr size_t kMark = 6;  // "Exif" and two zero bytes
  if (!run.exifRead && length >= static_cast<long>(kMark)) {
    std::vector<unsigned char>& exif = run.exif;
    exif.assign(kMark, 0);
    for (unsigned char& byte : exif) byte = static_cast<unsigned char>(NextByte(info));
    length -= static_cast<long>(kMark);
    if (std::memcmp(exif.data(), "Exif\0\0", kMark) == 0) {
      run.exifRead = true;
      exif.resize(kMark + static_cast<size_t>(length));
      for (size_t i = kMark; i < exif.size(); ++i) exif[i] = static_cast<unsigned char>(NextByte(info));
      length = 0;
      run.orientation = ExifOrientation(exif.data(), exif.size());
    }
  }
  SkipSource(info, length);
  return TRUE;
}

// The turn an Exif orientation asks for, as the image reader gives it.
QImageIOHandler::Transformations TurnOf(int orientation) {
  switch (orientation) {
    case 2: return QImageIOHandler::TransformationMirror;
    case 3: return QImageIOHandler::TransformationRotate180;
    case 4: return QImageIOHandler::TransformationFlip;
    case 5: return QImageIOHandler::TransformationFlipAndRotate90;
    case 6: return QImageIOHandler::TransformationRotate90;
    case 7: return QImageIOHandler::TransformationMirrorAndRotate90;
    case 8: return QImageIOHandler::TransformationRotate270;
    default: return QImageIOHandler::TransformationNone;
  }
}

// The library set up to read run's device; call inside the jump point.
void Open(CJpegRun& run) {
  jpeg_decompress_struct& info = run.info;
  jpeg_create_decompress(&info);
  run.source.init_source = StartSource;
  run.source.fill_input_buffer = FillSource;
  run.source.skip_input_data = SkipSource;
  run.source.resync_to_restart = jpeg_resync_to_restart;
  run.source.term_source = EndSource;
  info.src = &run.source;
  run.progress.progress_monitor = OnProgress;
  info.progress = &run.progress;
}

// A CMYK picture, stored inverted as the programs that write them do: a
// row of its samples made into colours where it lies (four bytes a pixel
// either way).
void CmykRowToRgb(QRgb* row, int width) {
  auto* in = reinterpret_cast<const JSAMPLE*>(row);
  for (int x = 0; x < width; ++x, in += 4) {
    const int c = in[0], m = in[1], y = in[2], k = in[3];
    row[x] = qRgb(k * c / 255, k * m / 255, k * y / 255);
  }
}

// Where a decoded row goes, as the orientation tag turns the picture:
// mirrored and flipped as told, then turned a quarter clockwise, the way
// the image reader turns it. The picture is made in its final place and
// form at once, so that no second copy of it is ever held.
struct CJpegPlace {
  QSize stored;  // as decoded
  bool mirror = false, flip = false, across = false;

  QSize Shown() const { return across ? stored.transposed() : stored; }
  int Row(int y) const { return flip ? stored.height() - 1 - y : y; }
  int Column(int x) const { return mirror ? stored.width() - 1 - x : x; }
};

// rows decoded rows from the picture's row top, each of place.stored's
// width, into the picture: a row to its row, or across, each of its pixels
// down the column its row becomes.
void PlaceRows(const CJpegPlace& place, const QRgb* strip, int top, int rows, QImage& image) {
  const int width = place.stored.width();
  if (!place.across) {
    for (int r = 0; r < rows; ++r) {
      auto* to = reinterpret_cast<QRgb*>(image.scanLine(place.Row(top + r)));
      const QRgb* from = strip + static_cast<size_t>(r) * static_cast<size_t>(width);
      if (place.mirror) {
        std::reverse_copy(from, from + width, to);
      } else {
        std::copy(from, from + width, to);
      }
    }
    return;
  }
  // Turned: the stored row y (after the flip) is the column height - 1 - y,
  // its pixel x (after the mirror) on the row x.
  const int height = place.stored.height();
  for (int x = 0; x < width; ++x) {
    auto* to = reinterpret_cast<QRgb*>(image.scanLine(place.Column(x)));
    for (int r = 0; r < rows; ++r)
      to[height - 1 - place.Row(top + r)] = strip[static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
}

// What the decode set up in info will hold at once, as the forecast counts
// it: the picture's bytes, its output at 32 bits a pixel (a grey picture
// too: it is made in its true colours as it decodes), when it has more
// than one scan a coefficient for every block of every component (whole
// sampling units), kept until the last scan, and the strip of rows a
// picture decoded away from its place goes through (strip).
uint64_t HeldBy(const jpeg_decompress_struct& info, uint64_t bytes, bool strip) {
  uint64_t held = bytes + static_cast<uint64_t>(info.output_width) * info.output_height * 4;
  if (strip) held += static_cast<uint64_t>(info.output_width) * kStripRows * 4;
  CJpegSampling sampling[MAX_COMPONENTS];
  const int count = std::min(info.num_components, MAX_COMPONENTS);
  for (int i = 0; i < count; ++i) sampling[i] = {info.comp_info[i].h_samp_factor, info.comp_info[i].v_samp_factor};
  held += JpegLibraryRowBytes(info.output_width, sampling, count);
  if (!info.progressive_mode && info.comps_in_scan >= info.num_components) return held;
  for (int i = 0; i < info.num_components; ++i) {
    const jpeg_component_info& c = info.comp_info[i];
    const uint64_t h = static_cast<uint64_t>(c.h_samp_factor), v = static_cast<uint64_t>(c.v_samp_factor);
    held += (c.width_in_blocks + h - 1) / h * h * ((c.height_in_blocks + v - 1) / v * v) * sizeof(JBLOCK);
  }
  return held;
}

EPictureRead Decode(CJpegRun& run, const QSize& atLeast, QImageIOHandler::Transformations turn,
                    const CPictureBounds& bounds, uint64_t bytes) {
  jpeg_decompress_struct& info = run.info;
  if (setjmp(run.jump)) {
    if (run.stopped) return EPictureRead::Stopped;
    return run.refused ? EPictureRead::Refused : EPictureRead::Failed;
  }
  Open(run);
  info.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(bounds.held, LONG_MAX));

  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return EPictureRead::Failed;
  const QSize size(static_cast<int>(std::min<JDIMENSION>(info.image_width, INT_MAX)),
                   static_cast<int>(std::min<JDIMENSION>(info.image_height, INT_MAX)));
  const QSize out = JpegScaledSize(size, atLeast);
  info.scale_num = 8;
  // A picture at its own size is decoded by the full transform: a small
  // one gives the same size at 7/8 too, every pixel a little off.
  for (unsigned n = 1; n < 8 && out != size; ++n) {
    if (ScaledBy(size, n) == out) {
      info.scale_num = n;
      break;
    }
  }
  info.scale_denom = 8;
  // A grey picture is made in colours by the library itself, a row at a
  // time, as every other picture is: never held grey and then copied.
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = cmyk ? JCS_CMYK
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
                              : JCS_EXT_BGRA;
#else
                              : JCS_EXT_ARGB;
#endif
  jpeg_calc_output_dimensions(&info);
  CJpegPlace place;
  place.stored = QSize(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  place.mirror = turn & QImageIOHandler::TransformationMirror;
  place.flip = turn & QImageIOHandler::TransformationFlip;
  place.across = turn & QImageIOHandler::TransformationRotate90;
  const bool strip = place.across || cmyk;
  // The frame the library read, not the one the forecast read, decides
  // what is held.
  run.held = HeldBy(info, bytes, strip);
  if (run.held > bounds.held) return EPictureRead::Refused;
  // Held to the bound above, as every decoder is, not to the image
  // reader's own smaller limit: a camera photo decodes whole.
  if (place.stored.isEmpty()) return EPictureRead::Failed;
  run.image = QImage(place.Shown(), QImage::Format_RGB32);
  if (run.image.isNull()) return EPictureRead::Failed;
  if (strip) run.strip.resize(static_cast<size_t>(place.stored.width()) * kStripRows);

  run.meter.emplace(bounds.work);
  run.dcOnly = info.progressive_mode && info.scale_num == 1;
  jpeg_start_decompress(&info);
  const int width = place.stored.width(), height = place.stored.height();
  while (info.output_scanline < info.output_height) {
    const int top = static_cast<int>(info.output_scanline);
    if (!strip) {
      // Straight into its row, turned over where the tag says.
      auto* row = reinterpret_cast<QRgb*>(run.image.scanLine(place.Row(top)));
      JSAMPROW into = reinterpret_cast<JSAMPROW>(row);
      if (jpeg_read_scanlines(&info, &into, 1) != 1) return EPictureRead::Failed;
      if (place.mirror) std::reverse(row, row + width);
      continue;
    }
    const int rows = std::min(kStripRows, height - top);
    JSAMPROW into[kStripRows];
    for (int r = 0; r < rows; ++r)
      into[r] = reinterpret_cast<JSAMPROW>(run.strip.data() + static_cast<size_t>(r) * static_cast<size_t>(width));
    for (int got = 0; got < rows;) {
      const JDIMENSION read = jpeg_read_scanlines(&info, into + got, static_cast<JDIMENSION>(rows - got));
      if (read == 0) return EPictureRead::Failed;
      got += static_cast<int>(read);
    }
    if (cmyk) {
      for (int r = 0; r < rows; ++r) CmykRowToRgb(run.strip.data() + static_cast<size_t>(r) * static_cast<size_t>(width), width);
    }
    PlaceRows(place, run.strip.data(), top, rows, run.image);
  }
  // The last rows come after the last call of the progress hook: counted
  // here, so that the count is the decode's whole work.
  if (!run.meter->Count(info)) return EPictureRead::Refused;
  return EPictureRead::Made;
}

// A run on a device, its error manager kept through the library's set-up.
std::unique_ptr<CJpegRun> RunOn(QIODevice& device, const QByteArray* bytes) {
  auto run = std::make_unique<CJpegRun>();
  run->device = &device;
  run->bytes = bytes;
  run->info.client_data = run.get();
  run->info.err = jpeg_std_error(&run->error);
  run->error.error_exit = Fail;
  run->error.output_message = Quiet;
  return run;
}

bool ReadHeader(CJpegRun& run, QSize& size) {
  if (setjmp(run.jump)) return false;
  Open(run);
  jpeg_set_marker_processor(&run.info, kExifApp, OnApp1);
  if (jpeg_read_header(&run.info, TRUE) != JPEG_HEADER_OK) return false;
  size = QSize(static_cast<int>(std::min<JDIMENSION>(run.info.image_width, INT_MAX)),
               static_cast<int>(std::min<JDIMENSION>(run.info.image_height, INT_MAX)));
  return !size.isEmpty();
}

}  // namespace

uint64_t JpegLibraryRowBytes(uint64_t outputWidth, const CJpegSampling* components, int count) {
  int hMost = 1, vMost = 1;
  for (int i = 0; i < count; ++i) {
    hMost = std::max(hMost, components[i].h);
    vMost = std::max(vMost, components[i].v);
  }
  // A component's rows are as wide as the picture at most, and a block
  // more; its rows of samples at most ten rows of blocks' pixels for each
  // row of the tallest sampling (a row group and its context); stretched,
  // as many rows of the picture's width as the tallest sampling.
  const uint64_t width = outputWidth + 2 * DCTSIZE;
  uint64_t held = 0;
  for (int i = 0; i < count; ++i) {
    held += width * static_cast<uint64_t>(vMost) * (DCTSIZE + 2);
    if (components[i].h != hMost || components[i].v != vMost) held += width * static_cast<uint64_t>(vMost);
  }
  return held;
}

QSize JpegScaledSize(const QSize& size, const QSize& atLeast) {
  if (!atLeast.isValid() || atLeast.isEmpty()) return size;
  for (uint64_t n = 1; n < 8; ++n) {
    const QSize scaled = ScaledBy(size, n);
    if (scaled.width() >= atLeast.width() && scaled.height() >= atLeast.height()) return scaled;
  }
  return size;
}

bool ReadJpegHeader(const QByteArray& bytes, QSize& size, QImageIOHandler::Transformations& turn) {
  CPictureDevice device(bytes);
  if (!device.isOpen()) return false;
  return ReadJpegHeader(device, size, turn);
}

bool ReadJpegHeader(QIODevice& device, QSize& size, QImageIOHandler::Transformations& turn) {
  const std::unique_ptr<CJpegRun> run = RunOn(device, nullptr);
  const bool read = ReadHeader(*run, size);
  jpeg_destroy_decompress(&run->info);
  turn = TurnOf(run->orientation);
  return read;
}

EPictureRead ReadJpeg(const QByteArray& bytes, const QSize& atLeast, QImageIOHandler::Transformations turn,
                      const CPictureBounds& bounds, QImage& out) {
  CPictureDevice device(bytes);
  if (!device.isOpen()) return EPictureRead::Failed;
  const std::unique_ptr<CJpegRun> run = RunOn(device, &bytes);
  const EPictureRead read = Decode(*run, atLeast, turn, bounds, static_cast<uint64_t>(bytes.size()));
  jpeg_destroy_decompress(&run->info);
  CJpegWork work = run->meter ? run->meter->Work() : CJpegWork{bounds.work, 0, 0, false};
  work.held = run->held;
  if (read == EPictureRead::Refused) work.stopped = true;
  KeepLastJpegWork(work);
  if (read == EPictureRead::Made) out = std::move(run->image);
  return read;
}
