#pragma once
// CMemoImageWnd: the memo window's picture pane. It holds its own copy of
// one picture, shows it at its natural size from the top-left corner on
// white, scrolls it (5 pixels a line, half the pane a page) when it is
// larger than the pane, and draws a dotted focus frame while it has the
// focus. The window's command keys go on to the window.
#include <QAbstractScrollArea>
#include <QImage>

class CMemoImageWnd : public QAbstractScrollArea {
 public:
  explicit CMemoImageWnd(QWidget* parent);

  // A null image empties the pane.
  void SetPicture(const QImage& image);
  const QImage& Picture() const { return m_picture; }
  bool HasPicture() const { return !m_picture.isNull(); }
  bool HasFocusFrame() const { return m_focusFrame; }

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  void SetRanges();

  QImage m_picture;
  bool m_focusFrame = false;
};
