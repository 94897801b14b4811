/*
 * Draws lines, edges, text cells and icons through m_painter, which is either the caller's
 * (Attach, or the constructor) or one that Begin makes and m_own holds until End. The framed edges
 * differ only in the colours and insets they hand to Frame, which draws four one-pixel lines
 * through Line; fills go straight to the painter and must come before the edges they carry. The
 * bitmap makers and the title bar marks use no painter of the object: they paint on a canvas of
 * their own.
 */
#include "PIMDC.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "PIMFont.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QWidget>

namespace {

constexpr int kIconSize = 16;

Qt::PenStyle PenStyleOf(int style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
  }
}

int AlignmentOf(UINT flags, bool multiLine) {
  int a = (flags & DT_CENTER) ? Qt::AlignHCenter : (flags & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (flags & DT_VCENTER)
    a |= Qt::AlignVCenter;
  else if (flags & DT_BOTTOM)
    a |= Qt::AlignBottom;
  else
    a |= Qt::AlignTop;
  // DT_SINGLELINE cancels wrapping even when DT_WORDBREAK is given as well.
  if ((flags & DT_WORDBREAK) && !(flags & DT_SINGLELINE)) a |= Qt::TextWordWrap;
  // Centres the lines of a stacked title whatever horizontal flag was given; the vertical choice
  // stays.
  if (multiLine) a = (a & ~Qt::AlignHorizontal_Mask) | Qt::AlignHCenter;
  return a;
}

// A single-line text shows its line breaks as nothing, as it did.
QString TextOf(const std::string& cp932, UINT flags) {
  QString text = FromCp932(cp932);
  if (flags & DT_SINGLELINE) text.remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QString());
  return text;
}

}  // namespace

CPIMDC::CPIMDC() = default;
CPIMDC::CPIMDC(QPainter* painter) : m_painter(painter) {}
CPIMDC::~CPIMDC() { End(); }

void CPIMDC::Attach(QPainter* painter) {
  // Ends an own painter first; otherwise m_own would stay open on its device while m_painter
  // points elsewhere.
  End();
  m_painter = painter;
}

bool CPIMDC::Begin(QPaintDevice* device) {
  End();
  if (!device) return false;
  auto painter = std::make_unique<QPainter>();
  // The new painter is kept only once it has begun, so a refusing device leaves no inactive
  // painter behind.
  if (!painter->begin(device)) return false;
  m_own = std::move(painter);
  m_painter = m_own.get();
  return true;
}

void CPIMDC::End() {
  // An attached painter is not in m_own, so it is neither ended nor forgotten here, and a second
  // End does nothing.
  if (m_own) {
    if (m_own->isActive()) m_own->end();
    m_own.reset();
    m_painter = nullptr;
  }
}

COLORREF CPIMDC::FaceColor() { return RGB(212, 208, 200); }
COLORREF CPIMDC::LightColor() { return RGB(255, 255, 255); }
COLORREF CPIMDC::ShadowColor() { return RGB(128, 128, 128); }

void CPIMDC::Line(int x1, int y1, int x2, int y2, COLORREF colour, int width, int style) {
  if (!m_painter) return;
  m_painter->save();
  QPen pen(ToQColor(colour));
  // Qt takes width 0 as a cosmetic pen, which stays one pixel under a scaled painter; width 1
  // would grow with the scale.
  pen.setWidth(width <= 1 ? 0 : width);
  pen.setStyle(PenStyleOf(style));
  m_painter->setPen(pen);
  m_painter->drawLine(x1, y1, x2, y2);
  m_painter->restore();
}

void CPIMDC::DrawLine(QPoint from, QPoint to, COLORREF colour, int width, int style) {
  Line(from.x(), from.y(), to.x(), to.y(), colour, width, style);
}

void CPIMDC::DrawTextRect(const QRect& rect, const std::string& text, UINT flags) {
  if (!m_painter) return;
  m_painter->fillRect(rect, m_painter->background());
  if (text.empty()) return;
  m_painter->save();
  // Intersecting keeps a clip the caller has already set, such as a paint region.
  if (!(flags & DT_NOCLIP)) m_painter->setClipRect(rect, Qt::IntersectClip);
  m_painter->drawText(rect, AlignmentOf(flags, false), TextOf(text, flags));
  m_painter->restore();
}

void CPIMDC::DrawTitleRect(const QRect& rect, const std::string& text, UINT flags, int style) {
  DrawTitleRect(FaceColor(), rect, text, flags, style);
}

void CPIMDC::DrawTitleRect(COLORREF colour, const QRect& rect, const std::string& text, UINT flags, int style) {
  if (!m_painter) return;
  m_painter->fillRect(rect, ToQColor(colour));
  if (style == 1) Frame(rect, LightColor(), ShadowColor());
  if (text.empty()) return;
  m_painter->save();
  m_painter->setFont(*GetPartsApp()->GetAppFont(1));
  m_painter->setPen(Qt::black);
  const bool multiLine = text.find('\n') != std::string::npos && !(flags & DT_SINGLELINE);
  // The clip is one pixel inside the cell so that long text cannot run over the raised edge.
  m_painter->setClipRect(rect.adjusted(1, 1, -1, -1), Qt::IntersectClip);
  m_painter->drawText(rect.adjusted(2, 1, -2, -1), AlignmentOf(flags, multiLine), TextOf(text, flags));
  m_painter->restore();
}

void CPIMDC::Frame(const QRect& r, COLORREF topLeft, COLORREF bottomRight) {
  // Insets can leave nothing of a small cell: a 2 x 2 rectangle moved in by one on each side is
  // empty, and its inner frame is skipped.
  if (!m_painter || r.isEmpty()) return;
  Line(r.left(), r.bottom(), r.left(), r.top(), topLeft);
  Line(r.left(), r.top(), r.right(), r.top(), topLeft);
  // The right and bottom lines come last, so the top right and bottom left corners take
  // bottomRight.
  Line(r.right(), r.top(), r.right(), r.bottom(), bottomRight);
  Line(r.left(), r.bottom(), r.right(), r.bottom(), bottomRight);
}

// Both ends are drawn, hence the -1: from 5 with extent 10 covers x 5 to 14.
void CPIMDC::DrawHorizonEdge(int from, int extent) { DrawHorizonEdge(QPoint(from, 0), QPoint(from + extent - 1, 0)); }

void CPIMDC::DrawHorizonEdge(const QRect& rect) { DrawHorizonEdge(rect.topLeft(), rect.topRight()); }

void CPIMDC::DrawHorizonEdge(QPoint from, QPoint to) {
  DrawLine(from, to, ShadowColor());
  DrawLine(from + QPoint(0, 1), to + QPoint(0, 1), LightColor());
}

void CPIMDC::DrawControlEdge(const QRect& rect) {
  Frame(rect, ShadowColor(), LightColor());
  Frame(rect.adjusted(1, 1, -1, -1), RGB(64, 64, 64), FaceColor());
}

void CPIMDC::DrawFieldEdge(const QRect& rect) { Frame(rect, ShadowColor(), LightColor()); }

void CPIMDC::DrawStatusEdge(const QRect& rect) { Frame(rect, ShadowColor(), LightColor()); }

void CPIMDC::DrawGroupEdge(const QRect& rect) {
  Frame(rect.adjusted(0, 0, -1, -1), ShadowColor(), ShadowColor());
  // Lies one pixel right of and below the shadow frame, and is drawn second so that light wins
  // where the two cross. Neither leaves rect.
  Frame(rect.adjusted(1, 1, 0, 0), LightColor(), LightColor());
}

void CPIMDC::DrawLocalEdge(const QRect& rect) { Frame(rect, LightColor(), ShadowColor()); }

void CPIMDC::DrawButtonEdge(const QRect& rect, bool raised) {
  if (raised) {
    Frame(rect, LightColor(), RGB(64, 64, 64));
    Frame(rect.adjusted(1, 1, -1, -1), FaceColor(), ShadowColor());
  } else {
    Frame(rect, RGB(64, 64, 64), LightColor());
    Frame(rect.adjusted(1, 1, -1, -1), ShadowColor(), FaceColor());
  }
}

void CPIMDC::DrawHeaderEdge(const QRect& rect, bool soft) {
  if (soft)
    Frame(rect, LightColor(), ShadowColor());
  else
    DrawButtonEdge(rect, true);
}

void CPIMDC::DrawFaceRect(const QRect& rect) {
  if (m_painter) m_painter->fillRect(rect, ToQColor(FaceColor()));
}

void CPIMDC::DrawControlRect(const QRect& rect) {
  // The fill covers the whole rectangle, so the edge has to follow it.
  DrawFaceRect(rect);
  DrawControlEdge(rect);
}

void CPIMDC::DrawFieldRect(const QRect& rect) {
  if (m_painter) m_painter->fillRect(rect, Qt::white);
  DrawControlEdge(rect);
}

void CPIMDC::DrawIcon(QPoint at, const std::string& path) {
  if (!m_painter) return;
  const QIcon icon = QFileIconProvider().icon(QFileInfo(QString::fromStdString(Cp932ToUtf8(path))));
  m_painter->drawPixmap(at, icon.pixmap(kIconSize, kIconSize));
}

void CPIMDC::DrawIcon(QPoint at, int kind) {
  if (!m_painter) return;
  if (kind == 0x600) {
    // The "more" mark: three dots in a small frame.
    const QRect box(at, QSize(kIconSize, kIconSize));
    DrawLocalEdge(box.adjusted(1, 4, -1, -4));
    // Dots two pixels wide start at x 4, 7 and 10, so they span 4 to 11, centred in the frame from
    // 1 to 14.
    for (int i = 0; i < 3; ++i) m_painter->fillRect(QRect(at.x() + 4 + 3 * i, at.y() + 7, 2, 2), Qt::black);
    return;
  }
  QStyle* style = QApplication::style();
  QStyle::StandardPixmap which = QStyle::SP_FileIcon;
  // Only the third hex digit counts: 0x123 is drawn as 0x100.
  switch (kind & 0xF00) {
    case 0x100: which = QStyle::SP_FileDialogDetailedView; break;
    case 0x200: which = QStyle::SP_FileDialogInfoView; break;
    case 0x300: which = QStyle::SP_DialogApplyButton; break;
    case 0x400: which = QStyle::SP_DirHomeIcon; break;
    case 0x500: which = QStyle::SP_FileDialogContentsView; break;
    case 0xF00: which = QStyle::SP_FileIcon; break;
    default: which = QStyle::SP_FileIcon; break;
  }
  if (style) m_painter->drawPixmap(at, style->standardIcon(which).pixmap(kIconSize, kIconSize));
}

bool CPIMDC::MakeCopyBitmap(QPixmap& out, const QImage& thumbnail, int size, int) {
  if (thumbnail.isNull() || size <= 0) return false;
  QImage canvas(size, size, QImage::Format_RGB32);
  canvas.fill(Qt::white);
  const QImage scaled = thumbnail.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  QPainter p(&canvas);
  // A 200 x 100 thumbnail at size 50 is scaled to 50 x 25 and placed at (0, 12).
  p.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
  p.end();
  out = QPixmap::fromImage(canvas);
  return true;
}

bool CPIMDC::MakeSenterBitmap(QPixmap& out, const QIcon& icon, int size) {
  if (icon.isNull() || size <= 0) return false;
  QImage canvas(size, size, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::white);
  // Caps the icon at 32 pixels. The offsets use the size that came back, as an icon may give a
  // smaller picture than asked: 32 in 48 leaves 8 on each side.
  const int side = std::min(size, 32);
  const QPixmap pix = icon.pixmap(side, side);
  QPainter p(&canvas);
  p.drawPixmap((size - pix.width()) / 2, (size - pix.height()) / 2, pix);
  p.end();
  out = QPixmap::fromImage(canvas);
  return true;
}

void CPIMDC::DrawTitlebarDb(QWidget* frame, CULDAObj& obj, int32_t db) {
  uint32_t colour = 0;
  if (obj.GetDBColor(db, &colour)) DrawTitlebarDb(frame, colour);
}

void CPIMDC::DrawTitlebarDb(QWidget* frame, COLORREF colour) {
  if (!frame) return;
  QWidget* window = frame->window();
  // Set before the test below, so colour 0 is recorded too.
  window->setProperty("korvDbColor", static_cast<uint>(colour));
  // A database nobody gave a colour holds 0. Drawn, that was a black square
  // on every window, read as a broken picture: such a window keeps the
  // program's own icon instead.
  if (colour == 0) {
    window->setWindowIcon(QIcon());
    return;
  }
  QPixmap mark(kIconSize, kIconSize);
  mark.fill(ToQColor(colour));
  QPainter p(&mark);
  p.setPen(ToQColor(colour).darker(160));
  // drawRect's outline reaches one pixel past the given size, so 15 keeps the border within the
  // 16.
  p.drawRect(0, 0, kIconSize - 1, kIconSize - 1);
  p.end();
  window->setWindowIcon(QIcon(mark));
}
