#pragma once
// COpelix: one picture of the suite (an address card's face, a document's
// thumbnail, a picture handed over by the clipboard or a drop), loaded,
// scaled, saved and drawn. An object is made for one picture; the image a
// load gives stays valid until the next load or the object's end, and the
// caller never frees it.
//
// Pictures are JPEG, PNG, BMP or GIF, told by their first bytes whatever a
// file's name says. A picture that does not decode whole (damaged, cut off,
// or beyond the decoder's memory limit) answers failure, and the object then
// holds no picture.
//
// Whatever depth a picture is stored in (a palette of 1 to 8 bits, grey,
// grey with alpha), it is held in its true colours, 32 bits a pixel (with
// alpha where it has see-through parts), so that every scale and every
// drawing of it shows those colours.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <vector>

class QPainter;

class COpelix {
 public:
  // The one format Save writes.
  static constexpr int kSaveJpeg = 2;
  // The one way ZoomInOut and LoadThumbNail scale: into the rectangle,
  // keeping the aspect ratio, smaller or larger as needed.
  static constexpr int kFitKeepAspect = 1;

  COpelix();
  virtual ~COpelix();
  COpelix(const COpelix&) = delete;
  COpelix& operator=(const COpelix&) = delete;

  // A picture from stored bytes (a face picture field); null on failure.
  const QImage* Load(const void* data, size_t length);
  // A picture file at a local path (UTF-8); null on failure.
  const QImage* Load(const char* path);
  // A picture handed over whole (the clipboard's, a default picture); null
  // for a null image.
  const QImage* Load(const QImage& image);

  // The picture's own size as loaded, (0, 0, width, height); false when no
  // picture is held.
  bool GetFirstSize(QRect& size) const;

  // Scales the held picture into the rectangle's size (mode kFitKeepAspect).
  bool ZoomInOut(const QRect& into, int mode);

  // The held picture, or the part of it inside region (an empty region: all
  // of it), as JPEG bytes of at most limit bytes: the quality is lowered
  // first, then the size, until the bytes fit. Empty when they cannot fit,
  // when nothing is held, or for any format but kSaveJpeg.
  std::vector<uint8_t> Save(int limit, const QRect& region, int format) const;

  // Draws the held picture at its size into the area (0, 0)-(area) of the
  // painter, clipped to it; centred across when centreX is not 0, else at
  // the left edge, and down likewise by centreY.
  void Draw(QPainter& painter, const QSize& area, int centreX, int centreY) const;

  // The region of the picture to keep as a face around a point of it: the
  // 80 x 60 rectangle centred on the point. Nothing here finds faces; the
  // user's point is taken as the face's middle.
  QRect GetFaceRect(const QPoint& point) const;

  // A thumbnail of the picture file at path (UTF-8) fitted into the cell's
  // size (mode kFitKeepAspect): the file's header gives the picture's size
  // and only the thumbnail's pixels are decoded where the format allows.
  // The first size is the picture's own. Null on failure.
  const QImage* LoadThumbNail(const char* path, const QRect& cell, int mode);
  // The same from stored bytes (a face picture field).
  const QImage* LoadThumbNail(const void* data, size_t length, const QRect& cell, int mode);

  // An icon from the bytes of an icon file a list names: fitted into shown
  // (keeping its aspect ratio) where it is larger, at its own size where it
  // already fits or shown is not valid, and held to an icon's bound of work
  // and memory, a small share of a picture's (PictureWork.h), whatever size
  // its file declares. The first size is the picture's own. Null on
  // failure, or for an icon past its bound.
  const QImage* LoadIcon(const void* data, size_t length, const QSize& shown);

  // Whether the bytes begin as a picture of a format this library reads
  // (whatever their decode then makes of them).
  static bool KnowsPicture(const void* data, size_t length);

  // The first size a load of the picture file at path (UTF-8) would give,
  // read from its header alone, nothing decoded (PictureHeader.h): how a
  // list tells its pictures without holding its window. False when the
  // file is none this library would load or its header declares no size.
  static bool ReadFirstSize(const char* path, QSize& size);
  // The same from stored or handed-over bytes: how a paste that takes only
  // pictures up to a size refuses a larger one before decoding it.
  static bool ReadFirstSize(const void* data, size_t length, QSize& size);

  // The picture held (a null image when none).
  const QImage& Image() const { return m_picture; }

 private:
  const QImage* Hold(QImage picture, QSize firstSize);
  const QImage* Drop();

  QImage m_picture;
  QSize m_firstSize;
};
