#pragma once
// A one-line label that never asks for more width than it is given: a text
// longer than its width is shown cut in the middle with "…", the whole text
// in its tool tip. Used where a name chosen by the user (a database's) would
// otherwise widen a window past the screen.
#include <QLabel>

class CElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit CElidedLabel(QWidget* parent = nullptr);

  void SetFullText(const QString& text);
  QString FullText() const { return m_full; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString m_full;
};
