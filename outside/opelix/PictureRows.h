#pragma once
// CPictureRows: a picture made from its rows as a decoder hands them over,
// top to bottom, each already in its true colours: either the whole picture,
// or straight at a smaller size, each target pixel the average of the
// picture's pixels it covers.
//
// Shrunk (by CRowShrink, PictureShrink.h), nothing of the picture's own
// size is kept but the row being handed over: a bitmap or a GIF of tens of
// megapixels becomes a thumbnail in a few hundred kilobytes.
//
// Opaque pictures are made Format_RGB32 (every pixel's alpha byte 0xFF),
// see-through ones Format_ARGB32_Premultiplied; a row is handed over in the
// same form.
#include <QImage>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

class CRowShrink;

class CPictureRows {
 public:
  // Rows of a picture of size from, made into a picture of size to (each
  // side at least 1 and no larger than from's), or whole when to is not
  // valid. Check Made() before the first row: memory may run out.
  CPictureRows(const QSize& from, const QSize& to, bool alpha);
  ~CPictureRows();
  CPictureRows(const CPictureRows&) = delete;
  CPictureRows& operator=(const CPictureRows&) = delete;

  // The bytes a picture of size from made into to (as above) keeps at
  // once, the picture made among them: what a decoder counts before it
  // asks for them.
  static uint64_t Held(const QSize& from, const QSize& to);

  // False when the sizes are out of range or memory ran out.
  bool Made() const;

  // The next row to fill (from's width of pixels), then handed over by Put.
  QRgb* Row();
  void Put();

  // The picture, once every row was put; a null image before.
  QImage Take();

 private:
  int m_height = 0;  // the picture's own
  int m_y = 0;       // rows put
  QImage m_whole;    // made whole: its rows are filled where they lie
  // Shrunk: each row filled here, then averaged in (PictureShrink.h).
  std::unique_ptr<CRowShrink> m_shrink;
  std::vector<QRgb> m_row;
};
