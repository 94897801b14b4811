#include "WindowPlacement.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kGap = 4;    // between a window and what it stands beside
constexpr int kStep = 28;  // a cascade step: the title bar of the window below stays in sight

bool Fits(const QRect& r, const QRect& screen) { return screen.contains(r); }

// The nearest position that keeps a window of size on the screen (its
// top-left corner on the screen when it is larger).
QPoint Clamp(QPoint at, const QSize& size, const QRect& screen) {
  at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - size.width())));
  at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - size.height())));
  return at;
}

bool Taken(const QPoint& at, const std::vector<QPoint>& taken) {
  return std::find(taken.begin(), taken.end(), at) != taken.end();
}

QRect ScreenOf(const QWidget* w) {
  const QScreen* screen = w ? w->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  return screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

// What the window manager adds around a window, taken from one already shown
// (a window not shown yet has no frame to measure).
QSize Decoration(const QWidget* shown) {
  if (!shown) return QSize();
  const QWidget* w = shown->window();
  return w->frameGeometry().size() - w->geometry().size();
}

}  // namespace

QPoint PlaceBesideOpener(const QRect& opener, const QSize& size, const QRect& screen,
                         const std::vector<QPoint>& taken) {
  std::vector<QPoint> corners = taken;
  corners.push_back(opener.topLeft());
  const int top = Clamp(opener.topLeft(), size, screen).y();
  const QPoint beside[] = {{opener.right() + 1 + kGap, top}, {opener.left() - kGap - size.width(), top}};
  for (const QPoint& at : beside)
    if (Fits(QRect(at, size), screen) && !Taken(at, corners)) return at;
  // Cascaded, stepping past the corners of the windows already there; from
  // the screen's corner again when the steps run off the screen.
  QPoint at = Clamp(opener.topLeft() + QPoint(kStep, kStep), size, screen);
  for (int i = 0; i < 100 && Taken(at, corners); ++i) {
    const QPoint next = at + QPoint(kStep, kStep);
    at = Fits(QRect(next, size), screen) ? next : screen.topLeft();
  }
  return at;
}

QPoint PlaceBesideArea(const QRect& area, const QSize& size, const QRect& screen) {
  const QPoint aligned = Clamp(area.topLeft(), size, screen);
  const QPoint candidates[] = {
      {area.right() + 1 + kGap, aligned.y()},
      {aligned.x(), area.bottom() + 1 + kGap},
      {area.left() - kGap - size.width(), aligned.y()},
      {aligned.x(), area.top() - kGap - size.height()},
  };
  for (const QPoint& at : candidates)
    if (Fits(QRect(at, size), screen)) return at;
  // Nowhere free: on the screen, covering the least of the area.
  QPoint best = Clamp(candidates[0], size, screen);
  qint64 least = -1;
  for (const QPoint& at : candidates) {
    const QPoint on = Clamp(at, size, screen);
    const QRect covered = QRect(on, size).intersected(area);
    const qint64 amount = covered.isEmpty() ? 0 : qint64(covered.width()) * covered.height();
    if (least < 0 || amount < least) {
      least = amount;
      best = on;
    }
  }
  return best;
}

void MoveBesideOpener(QWidget* frame, const QWidget* opener) {
  if (!frame || !opener) return;
  const QWidget* openerWindow = opener->window();
  std::vector<QPoint> taken;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w != frame && w->isVisible() && (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog))
      taken.push_back(w->frameGeometry().topLeft());
  frame->move(PlaceBesideOpener(openerWindow->frameGeometry(), frame->size() + Decoration(openerWindow),
                                ScreenOf(openerWindow), taken));
}

void MoveBesideArea(QWidget* dialog, const QRect& area) {
  if (!dialog) return;
  if (!dialog->testAttribute(Qt::WA_Resized)) dialog->adjustSize();
  const QWidget* owner = dialog->parentWidget();
  dialog->move(PlaceBesideArea(area, dialog->size() + Decoration(owner), ScreenOf(owner ? owner : dialog)));
}

int TitleFitWidth(const QString& title) {
  QFont font = QApplication::font();
  font.setBold(true);
  const QFontMetrics fm(font);
  // The icon and up to three buttons, each about a title bar's height square,
  // and the bar's margins.
  const int bar = fm.height() + 10;
  return fm.horizontalAdvance(title) + 4 * bar + 16;
}
