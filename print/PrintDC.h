#pragma once
// CPrintDC: the drawing surface of the page layouts, over a QPainter on a
// printer, a PDF file or an image. It keeps the mapping of logical units to
// the device: in kHiMetric one logical unit is 0.01 mm with y growing upward
// (a design point x mm right, y mm down is (100x, -100y)), in kText one unit
// is one device pixel. Texts are CP932 bytes; fonts are asked for by point
// size and face as the layouts name them.
//
// The drawing calls are virtual so that a test can record what a layout
// draws.
#include "PrintRect.h"
#include "TextMeasure.h"

#include <QColor>
#include <QFont>

#include <string>

class QImage;
class QPainter;
class QPointF;
class QRectF;

class CPrintDC : public CTextMeasure {
 public:
  enum MapMode { kText = 1, kHiMetric = 3 };
  // Text placement flags, with the values the layouts pass.
  enum : unsigned {
    kLeft = 0x0,
    kTop = 0x0,
    kCenter = 0x1,
    kRight = 0x2,
    kVCenter = 0x4,
    kBottom = 0x8,
    kWordBreak = 0x10,
    kSingleLine = 0x20,
    kNoClip = 0x100,
    kNoPrefix = 0x800,
    // The table cells of the list layouts.
    kCentredCell = kCenter | kVCenter | kSingleLine,
    kLeftCell = kNoPrefix | kVCenter | kSingleLine,
  };
  enum class Face { PGothic, Gothic, PMincho };

  // The painter stays the caller's; it must be active.
  explicit CPrintDC(QPainter* painter);
  virtual ~CPrintDC() = default;

  QPainter* GetPainter() const { return m_painter; }
  // Device pixels per inch across and down.
  double DpiX() const { return m_dpiX; }
  double DpiY() const { return m_dpiY; }

  // Sets the mapping, answering the one before.
  MapMode SetMapMode(MapMode mode);
  MapMode GetMapMode() const { return m_mode; }
  // 0.01 mm to device pixels.
  int HimetricToDpX(int himetric) const;
  int HimetricToDpY(int himetric) const;

  QPointF ToDevice(int x, int y) const;
  QRectF ToDevice(const CPrintRect& r) const;

  // A font of tenths of a point in a face, as the device shows it.
  static QFont CreatePointFont(int tenthsOfPoint, Face face = Face::PGothic);
  // Selects a font, answering the one before.
  QFont SelectFont(const QFont& font);
  QColor SetTextColor(const QColor& colour);
  QColor GetTextColor() const { return m_textColour; }

  // Draws text into a rectangle of logical units with the flags above; the
  // height of the text drawn, in logical units.
  virtual int DrawText(const std::string& cp932, const CPrintRect& r, unsigned flags);
  // A line in logical units with a solid pen of width (logical units, at
  // least one device pixel) and colour.
  virtual void Line(int x1, int y1, int x2, int y2, const QColor& colour = Qt::black, int width = 2);
  // A rectangle's outline in the same pen.
  virtual void Rectangle(const CPrintRect& r, const QColor& colour = Qt::black, int width = 2);

  // A picture stretched into a rectangle of logical units.
  virtual void DrawPicture(const QImage& image, const CPrintRect& r);

  int GetTextWidth(std::string_view cp932) const override;
  int GetTextHeight() const override;

 private:
  double PixelsPerUnitX() const;
  double PixelsPerUnitY() const;

  QPainter* m_painter;
  double m_dpiX;
  double m_dpiY;
  MapMode m_mode = kText;
  QColor m_textColour = Qt::black;
};
