#include "JpegRead.h"

#include "PictureDevice.h"
#include "PictureStop.h"

#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <climits>
#include <memory>
#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <vector>

#include <jpeglib.h>

namespace {

constexpr size_t kReadPiece = 4096;

// Everything a decode keeps, made before its jump point: a jump out of the
// library (an error, a stop) leaves nothing to unwind past.
struct CJpegRun {
  jpeg_decompress_struct info{};
  jpeg_error_mgr error{};
  jpeg_source_mgr source{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  CPictureDevice* device = nullptr;
  JOCTET piece[kReadPiece]{};
  bool stopped = false;
  int steps = 0;
  std::vector<JSAMPLE> row;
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

// Damaged data is decoded as far as it goes, as the image reader did; the
// library's warnings go nowhere.
void Quiet(j_common_ptr) {}

void OnProgress(j_common_ptr info) {
  CJpegRun& run = RunOf(info);
  if (const PictureRowHook hook = PictureRowHookSet()) hook(run.steps);
  ++run.steps;
  if (PictureStopAsked()) Stop(run);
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

void SkipSource(j_decompress_ptr info, long count) {
  CJpegRun& run = RunOf(info);
  if (count <= 0) return;
  while (static_cast<size_t>(count) > run.source.bytes_in_buffer) {
    count -= static_cast<long>(run.source.bytes_in_buffer);
    FillSource(info);
  }
  run.source.next_input_byte += count;
  run.source.bytes_in_buffer -= static_cast<size_t>(count);
}

// A CMYK picture, stored inverted as the programs that write them do.
void CmykRowToRgb(const JSAMPLE* in, QRgb* out, int width) {
  for (int x = 0; x < width; ++x, in += 4) {
    const int k = in[3];
    out[x] = qRgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
  }
}

bool FitsReaderLimit(const QSize& size, int bytesPerPixel) {
  const int limit = QImageReader::allocationLimit();
  if (limit <= 0) return true;
  return static_cast<uint64_t>(size.width()) * static_cast<uint64_t>(size.height()) * bytesPerPixel <=
         static_cast<uint64_t>(limit) << 20;
}

EJpegRead Decode(CJpegRun& run, const QSize& atLeast, uint64_t memoryLimit) {
  jpeg_decompress_struct& info = run.info;
  if (setjmp(run.jump)) return run.stopped ? EJpegRead::Stopped : EJpegRead::Failed;
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = static_cast<long>(std::min<uint64_t>(memoryLimit, LONG_MAX));
  run.source.init_source = StartSource;
  run.source.fill_input_buffer = FillSource;
  run.source.skip_input_data = SkipSource;
  run.source.resync_to_restart = jpeg_resync_to_restart;
  run.source.term_source = EndSource;
  info.src = &run.source;
  run.progress.progress_monitor = OnProgress;
  info.progress = &run.progress;

  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return EJpegRead::Failed;
  const QSize size(static_cast<int>(std::min<JDIMENSION>(info.image_width, INT_MAX)),
                   static_cast<int>(std::min<JDIMENSION>(info.image_height, INT_MAX)));
  const QSize out = JpegScaledSize(size, atLeast);
  info.scale_num = 8;
  for (unsigned n = 1; n < 8; ++n) {
    if (ScaledBy(size, n) == out) {
      info.scale_num = n;
      break;
    }
  }
  info.scale_denom = 8;
  const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
  const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
  info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
                                                      : JCS_EXT_BGRA;
#else
                                                      : JCS_EXT_ARGB;
#endif
  jpeg_calc_output_dimensions(&info);
  const QSize made(static_cast<int>(info.output_width), static_cast<int>(info.output_height));
  if (made.isEmpty() || !FitsReaderLimit(made, 4)) return EJpegRead::Failed;
  run.image = QImage(made, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB32);
  if (run.image.isNull()) return EJpegRead::Failed;
  if (cmyk) run.row.resize(static_cast<size_t>(made.width()) * 4);

  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    JSAMPROW into = cmyk ? run.row.data() : reinterpret_cast<JSAMPROW>(run.image.scanLine(y));
    if (jpeg_read_scanlines(&info, &into, 1) != 1) return EJpegRead::Failed;
    if (cmyk) CmykRowToRgb(run.row.data(), reinterpret_cast<QRgb*>(run.image.scanLine(y)), made.width());
  }
  return EJpegRead::Made;
}

}  // namespace

QSize JpegScaledSize(const QSize& size, const QSize& atLeast) {
  if (!atLeast.isValid() || atLeast.isEmpty()) return size;
  for (uint64_t n = 1; n < 8; ++n) {
    const QSize scaled = ScaledBy(size, n);
    if (scaled.width() >= atLeast.width() && scaled.height() >= atLeast.height()) return scaled;
  }
  return size;
}

EJpegRead ReadJpeg(const QByteArray& bytes, const QSize& atLeast, uint64_t memoryLimit, QImage& out) {
  CPictureDevice device(bytes);
  if (!device.isOpen()) return EJpegRead::Failed;
  auto run = std::make_unique<CJpegRun>();
  run->device = &device;
  // Kept through the library's set-up, as the error manager is.
  run->info.client_data = run.get();
  run->info.err = jpeg_std_error(&run->error);
  run->error.error_exit = Fail;
  run->error.output_message = Quiet;
  const EJpegRead read = Decode(*run, atLeast, memoryLimit);
  jpeg_destroy_decompress(&run->info);
  if (read == EJpegRead::Made) out = std::move(run->image);
  return read;
}
