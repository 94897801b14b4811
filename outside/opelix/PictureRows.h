#pragma once
// CPictureRows: a picture made from its rows as a decoder hands them over,
// top to bottom, each already in its true colours: either the whole picture,
// or straight at a smaller size, each target pixel the average of the
// picture's pixels it covers.
//
// Shrunk, nothing of the picture's own size is kept but the row being
// handed over: a bitmap or a GIF of tens of megapixels becomes a thumbnail
// in a few hundred kilobytes. Each source column falls into exactly one
// target column (and each row into one target row), so every source pixel
// counts once and a plain area keeps its own colour exactly.
//
// Opaque pictures are made Format_RGB32 (every pixel's alpha byte 0xFF),
// see-through ones Format_ARGB32_Premultiplied; a row is handed over in the
// same form.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <vector>

class CPictureRows {
 public:
  // Rows of a picture of size from, made into a picture of size to (each
  // side at least 1 and no larger than from's), or whole when to is not
  // valid. Check Made() before the first row: memory may run out.
  CPictureRows(const QSize& from, const QSize& to, bool alpha);

  // The bytes a picture of size from made into to (as above) keeps at
  // once, the picture made among them: what a decoder counts before it
  // asks for them.
  static uint64_t Held(const QSize& from, const QSize& to);

  // False when the sizes are out of range or memory ran out.
  bool Made() const { return !m_out.isNull(); }

  // The next row to fill (from's width of pixels), then handed over by Put.
  QRgb* Row();
  void Put();

  // The picture, once every row was put; a null image before.
  QImage Take();

 private:
  void Emit();

  QImage m_out;
  bool m_alpha = false;
  bool m_whole = true;
  int m_width = 0, m_height = 0;  // the picture's own
  int m_y = 0;                    // rows put
  std::vector<QRgb> m_row;
  std::vector<uint32_t> m_columnsIn;  // source columns in each target column, in order
  // Sums of premultiplied channels (alpha, red, green, blue) per target
  // column of the target row being made; a 64-bit sum holds any number of
  // rows.
  std::vector<uint64_t> m_sums;
  uint32_t m_rowsIn = 0;
  int m_targetRow = 0;
};
