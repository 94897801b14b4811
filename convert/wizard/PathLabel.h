#pragma once
// CPathLabel: a label for a file's path, shown whole and as typed. It is
// laid out at word boundaries as any word-wrapped label, and a part too long
// for its width (a long file name holds no blank) is broken where the width
// ends instead of widening the window: it asks for no more than the width
// of about forty characters, and takes what its layout gives it.
#include <QLabel>

class QTextLayout;

class CPathLabel : public QLabel {
 public:
  explicit CPathLabel(QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The widest the label asks to be.
  int Widest() const;
  // Lays the text out in lines of width; the height of the lines.
  int LayOut(QTextLayout& layout, int width) const;
};
