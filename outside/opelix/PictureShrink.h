#pragma once
// Shrinking a picture into its true colours by averaging, a row at a time.
//
// A picture far larger than where it is shown (a scanned page of 5,600 x
// 5,600 pixels into a 96-pixel cell) would otherwise be converted whole to
// 32 bits first: 125 MB and seconds of work for a palette picture whose
// decoded pixels take a byte or a bit each. Here its rows are taken from
// the top one at a time and averaged into the pixels they cover, so that
// the only full-size memory is the picture itself, where there is one: a
// decoder that hands over its rows as it reads them keeps none.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

// Each source column falls into exactly one target column (and each row
// into one target row), so every source pixel counts once and a plain area
// is its own colour exactly. Only the target row being made is summed.
class CRowShrink {
 public:
  // A picture of source pixels into target (neither side larger than the
  // source's; each at least 1); alpha: whether it has see-through parts.
  // Null when the sizes are out of range or memory runs out.
  CRowShrink(const QSize& source, const QSize& target, bool alpha);

  // What a shrink into target holds: its sums, its column counts and its
  // result.
  static uint64_t Held(const QSize& target);

  bool IsNull() const { return m_out.isNull(); }

  // The next row from the top: the source's width of premultiplied pixels
  // (opaque ones as they are).
  void Add(const QRgb* row);

  // The result, once every row is in: Format_RGB32, or
  // Format_ARGB32_Premultiplied for a see-through picture.
  QImage Take();

 private:
  void Emit();

  QSize m_source, m_target;
  bool m_alpha = false;
  // Source columns in each target column: runs, left to right.
  std::vector<uint32_t> m_columnsIn;
  // Sums of premultiplied channels (alpha, red, green, blue) per target
  // column; a 64-bit sum holds any number of rows.
  std::vector<uint64_t> m_sums;
  int m_row = 0;        // the next source row
  int m_targetRow = 0;  // the target row being summed
  uint32_t m_rowsIn = 0;
  QImage m_out;
};

// The picture, of any stored depth (a palette of 1 to 8 bits, grey, 16 bits
// a channel, 32 bits), scaled down into size (neither side larger than the
// picture's; each at least 1), converted to true colours a strip of rows at
// a time. Opaque pictures come out Format_RGB32, see-through ones
// Format_ARGB32_Premultiplied. A null image for a null picture, a size out
// of range, or when memory runs out.
QImage ShrinkToTrueColour(const QImage& picture, const QSize& size);
// What that shrink of a picture of size from holds beside the picture: a
// strip of its rows at 32 bits, and the shrink's own (CRowShrink::Held).
uint64_t ShrinkToTrueColourHeld(const QSize& from, const QSize& size);
