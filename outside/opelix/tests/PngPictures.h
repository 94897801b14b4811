#pragma once
// PNGs the picture tests and benchmarks both decode, put together from
// their chunks (PngBytes.h) at once whatever their size: a page of four
// flat quarters, its image data runs of identical rows; and a dot with
// megabytes of compressed text beside it.
#include "PngBytes.h"

#include <png.h>

#include <QByteArray>

#include <vector>

namespace opelixtest {

// A row of width pixels: the left half each left, the right half each right.
inline QByteArray HalvesRow(int width, const QByteArray& left, const QByteArray& right) {
  QByteArray row;
  for (int x = 0; x < width; ++x) row.append(x < width / 2 ? left : right);
  return row;
}

// A picture of 8 bits a channel whose quarters are each one pixel's bytes
// (top left, top right, bottom left, bottom right), with these chunks
// before its image data.
inline QByteArray QuartersPng(int width, int height, int colour, const QByteArray& before,
                              const QByteArray (&pixel)[4]) {
  const QByteArray top = HalvesRow(width, pixel[0], pixel[1]), bottom = HalvesRow(width, pixel[2], pixel[3]);
  const int topRows = height / 2;
  return PngOfParts(PngHeaderData(width, height, 8, colour, false), before,
                    DeflatedRuns({{FilteredRow(top), 1},
                                  {RowAsAbove(top.size()), topRows - 1},
                                  {FilteredRow(bottom), 1},
                                  {RowAsAbove(bottom.size()), height - topRows - 1}},
                                 1));
}

// A page scanned in colour at 600 dpi: 10000 x 7000 pixels of 8-bit RGB,
// red and green above, blue and white below.
inline QByteArray ScannedColourPage() {
  static const QByteArray kRgb[4] = {QByteArray("\xFF\x00\x00", 3), QByteArray("\x00\xFF\x00", 3),
                                     QByteArray("\x00\x00\xFF", 3), QByteArray("\xFF\xFF\xFF", 3)};
  return QuartersPng(10000, 7000, PNG_COLOR_TYPE_RGB, {}, kRgb);
}

// The dot's one pixel, as stored.
inline const QByteArray kOrange("\xFF\xA5\x00", 3);

// A 1 x 1 RGB picture of kOrange with these chunks before its image data,
// whose zlib stream holds the row and then what follows.
inline QByteArray OrangeDot(const QByteArray& before, const std::vector<CRowRun>& after = {},
                            int dataChunk = 1 << 20) {
  std::vector<CRowRun> runs{{FilteredRow(kOrange), 1}};
  runs.insert(runs.end(), after.begin(), after.end());
  return PngOfParts(PngHeaderData(1, 1, 8, PNG_COLOR_TYPE_RGB, false), before, DeflatedRuns(runs), dataChunk);
}

// 7.9 MB of text, just under what libpng inflates of one chunk at most
// (8,000,000 bytes), deflated: about 7.7 KB.
inline const QByteArray& CompressedText() {
  static const QByteArray text = DeflatedRuns({{QByteArray(7900000, 'a'), 1}});
  return text;
}

// A compressed text chunk of that text.
inline QByteArray Ztxt() { return PngChunk("zTXt", QByteArray("Comment\0\0", 9) + CompressedText()); }

// The chunks one after another, times times.
inline QByteArray Repeated(const QByteArray& chunk, int times) {
  QByteArray all;
  for (int i = 0; i < times; ++i) all.append(chunk);
  return all;
}

}  // namespace opelixtest
