/*
 * Shows a message box whose lines are broken beforehand to suit the screen, so its label need not
 * wrap. SetBoxText measures and breaks the text; showing the box fixes its size to those lines,
 * and layout, font or style changes fit it again while it is visible.
 */
#include "BoxWindow.h"

#include "BoxTextLines.h"
#include "WindowPlacement.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QScreen>

#include <algorithm>

namespace {

// What a window manager's frame takes of the screen's width beside the box.
constexpr int kFrameAllowance = 32;

QLabel* TextLabel(const QMessageBox* box) { return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

}  // namespace

CBoxWindow::CBoxWindow(QWidget* owner, const QWidget* field) : QMessageBox(owner), m_field(field) {
  setTextFormat(Qt::PlainText);
}

void CBoxWindow::SetBoxText(const QString& text) {
  setText(text);
  QLabel* label = TextLabel(this);
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
  if (!label || !screen || !layout()) return;
  ensurePolished();
  label->setWordWrap(false);
  layout()->activate();
  // Icon, indent and margins: what the box needs besides its text.
  const int beside = std::max(0, layout()->totalMinimumSize().width() - label->minimumSizeHint().width());
  // With 80 pixels beside the text on a 1920 pixel wide screen, a line may take 1920 - 80 - 32 =
  // 1808.
  const qreal widest = screen->availableGeometry().width() - beside - kFrameAllowance;
  setText(BoxTextLines(text, QFontMetricsF(label->font(), label), widest).join(QLatin1Char('\n')));
}

void CBoxWindow::FitToLines() {
  QLabel* label = TextLabel(this);
  if (!label || !layout()) return;
  label->setWordWrap(false);
  layout()->activate();
  const int width = layout()->totalMinimumSize().width();
  const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                    : layout()->totalMinimumSize().height();
  setFixedSize(width, height);
  // Drops layout requests still queued from the resizing above; event() would answer each with
  // another fit.
  QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

bool CBoxWindow::event(QEvent* event) {
  const bool handled = QMessageBox::event(event);
  switch (event->type()) {
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
      if (isVisible()) FitToLines();
      break;
    default:
      break;
  }
  return handled;
}

// The base class does its own sizing first, so the fit must follow it, and the placement comes
// last to use the final size.
void CBoxWindow::showEvent(QShowEvent* event) {
  QMessageBox::showEvent(event);
  FitToLines();
  if (m_field && m_field->isVisible()) MoveBesideArea(this, QRect(m_field->mapToGlobal(QPoint(0, 0)), m_field->size()));
}
