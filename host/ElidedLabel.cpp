#include "ElidedLabel.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextDocument>

namespace {
// The width a label asks for at most, in average characters.
constexpr int kHintCharacters = 24;

// A tool tip takes text that looks like markup as markup, and reads the
// pictures it names; the name is shown as it stands, on one line.
QString PlainToolTip(const QString& text) {
  if (!Qt::mightBeRichText(text)) return text;
  return QStringLiteral("<p style='white-space:pre'>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
}  // namespace

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  setTextFormat(Qt::PlainText);
}

void CElidedLabel::SetFullText(const QString& text) {
  m_full = text;
  setToolTip(PlainToolTip(text));
  Elide();
  updateGeometry();
}

QSize CElidedLabel::sizeHint() const {
  const QFontMetrics metrics(font());
  const int whole = metrics.horizontalAdvance(m_full);
  return {std::min(whole, metrics.averageCharWidth() * kHintCharacters), metrics.height()};
}

QSize CElidedLabel::minimumSizeHint() const {
  const QFontMetrics metrics(font());
  return {metrics.averageCharWidth() * 4, metrics.height()};
}

void CElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Elide();
}

void CElidedLabel::Elide() { setText(fontMetrics().elidedText(m_full, Qt::ElideMiddle, contentsRect().width())); }
