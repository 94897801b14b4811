#pragma once
// CPIMDC: the drawing calls screens and printed pages share, over a
// QPainter (a widget's paint event, an image or a printer). Coordinates are
// the painter's; colours are COLORREF; texts are CP932 bytes; text flags are
// those of DrawTextFlags.h.
//
// Edges are drawn in the two-tone look of raised and sunken controls:
// a light line on the lit sides (top, left) and a shadow line on the others,
// swapped for a sunken edge; an etched edge is a shadow line with a light
// line beside it.
#include "DrawTextFlags.h"
#include "WinTypes.h"

#include <QPoint>
#include <QRect>

#include <memory>
#include <string>

class CULDAObj;
class QIcon;
class QImage;
class QPaintDevice;
class QPainter;
class QPixmap;
class QWidget;

class CPIMDC {
 public:
  // Without a device: only the calls that need none (DrawTitlebarDb) work;
  // the others do nothing until Attach or Begin.
  CPIMDC();
  // Over a painter that stays the caller's.
  explicit CPIMDC(QPainter* painter);
  ~CPIMDC();
  CPIMDC(const CPIMDC&) = delete;
  CPIMDC& operator=(const CPIMDC&) = delete;

  void Attach(QPainter* painter);
  // Starts painting on a device (an image, a pixmap, a printer) with a
  // painter of this object's own; false when the device refuses.
  bool Begin(QPaintDevice* device);
  // Ends the painting that Begin started.
  void End();
  QPainter* GetPainter() const { return m_painter; }

  // A line with a pen made for it: width 0 or 1 is one device pixel; style
  // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot.
  void Line(int x1, int y1, int x2, int y2, COLORREF colour, int width = 1, int style = 0);
  void DrawLine(QPoint from, QPoint to, COLORREF colour = 0, int width = 1, int style = 0);

  // Text into a rectangle; the rectangle is blanked with the background
  // first, so an empty text blanks it.
  void DrawTextRect(const QRect& rect, const std::string& text, UINT flags);
  // A title cell: the face colour (or the given colour), a raised edge for
  // style 1 (flat otherwise) and the text in the application's font; a text
  // of several lines ("プ\nラ\nン") is drawn line under line.
  void DrawTitleRect(const QRect& rect, const std::string& text, UINT flags, int style);
  void DrawTitleRect(COLORREF colour, const QRect& rect, const std::string& text, UINT flags, int style);

  // Edges and framed rectangles.
  void DrawHorizonEdge(int from, int extent);  // etched, along y 0
  void DrawHorizonEdge(const QRect& rect);     // etched, along the rectangle's top
  void DrawHorizonEdge(QPoint from, QPoint to);
  void DrawControlEdge(const QRect& rect);  // sunken, two pixels
  void DrawFieldEdge(const QRect& rect);    // sunken, one pixel
  void DrawStatusEdge(const QRect& rect);   // sunken, shadow and light only
  void DrawGroupEdge(const QRect& rect);    // etched frame
  void DrawLocalEdge(const QRect& rect);    // raised, one pixel
  void DrawButtonEdge(const QRect& rect, bool raised);
  void DrawHeaderEdge(const QRect& rect, bool soft);
  void DrawControlRect(const QRect& rect);  // face filled, sunken edge
  void DrawFaceRect(const QRect& rect);     // face filled
  void DrawFieldRect(const QRect& rect);    // white filled, sunken edge

  // A file's icon (16 pixels), or the icon of a record kind (0x600: the
  // "more" mark).
  void DrawIcon(QPoint at, const std::string& path);
  void DrawIcon(QPoint at, int kind);

  // A size x size picture of a thumbnail (scaled to fit, centred on white)
  // or of an icon (centred); false for an empty source or size.
  static bool MakeCopyBitmap(QPixmap& out, const QImage& thumbnail, int size, int mode = 0);
  static bool MakeSenterBitmap(QPixmap& out, const QIcon& icon, int size);

  // The window manager draws the title bar here; the database colour goes
  // into the frame's window icon (and the frame's "korvDbColor" property),
  // which the title bar and task bar show. Colour 0 (a database without a
  // colour) leaves the program's icon.
  static void DrawTitlebarDb(QWidget* frame, COLORREF colour);
  // The same with database db's colour as obj reads it; nothing when it cannot be read.
  static void DrawTitlebarDb(QWidget* frame, CULDAObj& obj, int32_t db);

  static COLORREF FaceColor();
  static COLORREF LightColor();
  static COLORREF ShadowColor();

 private:
  void Frame(const QRect& rect, COLORREF topLeft, COLORREF bottomRight);

  QPainter* m_painter = nullptr;
  std::unique_ptr<QPainter> m_own;
};
