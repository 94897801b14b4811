#pragma once
// JPEGs for tests of what a decode may cost: pictures of every shape a
// writer makes (sampling, progressive or not, restart markers, a scan a
// component), written by the JPEG library itself; a small picture written
// by Qt's writer, its frame header changed to declare another size, its
// scans repeated; segments put into a file.
#include "PictureFixtures.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace opelixtest {

// Qt's writer's JPEG; with turn, stored turned back, its orientation tag
// telling the turn that shows it upright.
inline QByteArray JpegOf(const QImage& image, bool progressive,
                         QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(90);
  writer.setProgressiveScanWrite(progressive);
  writer.setTransformation(turn);
  writer.write(image);
  return bytes;
}

// Offsets of every marker segment (its 0xFF) up to the end marker, skipping
// each scan's coded data.
inline std::vector<int> JpegSegments(const QByteArray& b) {
  const auto* d = reinterpret_cast<const unsigned char*>(b.constData());
  const int n = static_cast<int>(b.size());
  std::vector<int> at;
  int p = 2;
  while (p + 1 < n) {
    at.push_back(p);
    const unsigned char marker = d[p + 1];
    if (marker == 0xD9 || p + 3 >= n) break;
    p += 2 + ((d[p + 2] << 8) | d[p + 3]);
    if (marker != 0xDA) continue;
    while (p + 1 < n && !(d[p] == 0xFF && d[p + 1] != 0 && (d[p + 1] < 0xD0 || d[p + 1] > 0xD7))) ++p;
  }
  return at;
}

// A 16 x 16 JPEG whose frame header declares width x height, its scans (and
// the tables between them) repeated times times: a few hundred bytes.
inline QByteArray JpegDeclaring(int width, int height, bool progressive, bool grey = false, int times = 1) {
  QImage small = Quarters(16, 16);
  if (grey) small = small.convertToFormat(QImage::Format_Grayscale8);
  const QByteArray made = JpegOf(small, progressive);
  const std::vector<int> at = JpegSegments(made);
  int firstScan = -1, end = -1;
  for (const int p : at) {
    const auto marker = static_cast<unsigned char>(made[p + 1]);
    if (marker == 0xDA && firstScan < 0) firstScan = p;
    if (marker == 0xD9) end = p;
  }
  EXPECT_GT(firstScan, 0);
  EXPECT_GT(end, firstScan);
  QByteArray bytes = made.left(firstScan);
  for (int t = 0; t < times; ++t) bytes += made.mid(firstScan, end - firstScan);
  bytes += made.mid(end);
  for (const int p : at) {
    const auto marker = static_cast<unsigned char>(bytes[p + 1]);
    if (marker != 0xC0 && marker != 0xC2) continue;
    bytes[p + 5] = static_cast<char>(height >> 8);
    bytes[p + 6] = static_cast<char>(height);
    bytes[p + 7] = static_cast<char>(width >> 8);
    bytes[p + 8] = static_cast<char>(width);
  }
  return bytes;
}

enum class EJpegColour { Colour, Grey, Cmyk };

struct CJpegShape {
  int h = 2, v = 2;  // the first component's sampling; the others' 1 x 1
  bool progressive = false;
  EJpegColour colour = EJpegColour::Colour;
  int restart = 0;                // restart interval, in MCUs (0: none)
  bool scanPerComponent = false;  // sequential, one scan a component
};

// The image written by the JPEG library in the shape asked for.
inline QByteArray JpegShaped(const QImage& image, const CJpegShape& shape, int quality = 90) {
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  unsigned char* written = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &written, &size);
  c.image_width = static_cast<JDIMENSION>(image.width());
  c.image_height = static_cast<JDIMENSION>(image.height());
  const int channels = shape.colour == EJpegColour::Grey ? 1 : shape.colour == EJpegColour::Cmyk ? 4 : 3;
  c.input_components = channels;
  c.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 4 ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  for (int i = 0; i < c.num_components; ++i) {
    c.comp_info[i].h_samp_factor = i == 0 ? shape.h : 1;
    c.comp_info[i].v_samp_factor = i == 0 ? shape.v : 1;
  }
  c.restart_interval = static_cast<unsigned>(shape.restart);
  std::vector<jpeg_scan_info> scans;
  if (shape.progressive) {
    jpeg_simple_progression(&c);
  } else if (shape.scanPerComponent) {
    for (int i = 0; i < c.num_components; ++i) {
      jpeg_scan_info scan{};
      scan.comps_in_scan = 1;
      scan.component_index[0] = i;
      scan.Se = 63;
      scans.push_back(scan);
    }
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(static_cast<size_t>(image.width()) * channels);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      JSAMPLE* at = row.data() + static_cast<size_t>(x) * channels;
      if (channels == 1) {
        at[0] = static_cast<JSAMPLE>(qGray(p));
      } else {
        at[0] = static_cast<JSAMPLE>(qRed(p));
        at[1] = static_cast<JSAMPLE>(qGreen(p));
        at[2] = static_cast<JSAMPLE>(qBlue(p));
        if (channels == 4) at[3] = 255;
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  const QByteArray bytes(reinterpret_cast<const char*>(written), static_cast<qsizetype>(size));
  std::free(written);
  return bytes;
}

// Offsets of the first start-of-frame and the first start-of-scan segment.
inline int JpegMarkerAt(const QByteArray& bytes, unsigned char marker) {
  for (const int p : JpegSegments(bytes)) {
    if (static_cast<unsigned char>(bytes[p + 1]) == marker) return p;
  }
  return -1;
}

// A 16 x 16 picture of the shape whose frame header declares width x height.
inline QByteArray JpegDeclaring(int width, int height, const CJpegShape& shape) {
  QByteArray bytes = JpegShaped(Quarters(16, 16), shape);
  const int frame = JpegMarkerAt(bytes, shape.progressive ? 0xC2 : 0xC0);
  EXPECT_GT(frame, 0);
  bytes[frame + 5] = static_cast<char>(height >> 8);
  bytes[frame + 6] = static_cast<char>(height);
  bytes[frame + 7] = static_cast<char>(width >> 8);
  bytes[frame + 8] = static_cast<char>(width);
  return bytes;
}

// A marker segment: the marker, its length, its data.
inline QByteArray JpegSegment(unsigned char marker, const QByteArray& data) {
  const int length = static_cast<int>(data.size()) + 2;
  QByteArray segment;
  segment.append(static_cast<char>(0xFF));
  segment.append(static_cast<char>(marker));
  segment.append(static_cast<char>(length >> 8));
  segment.append(static_cast<char>(length));
  return segment + data;
}

}  // namespace opelixtest
