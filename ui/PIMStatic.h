#pragma once
// CPIMStatic: a picture static (a link icon or a drag handle). It takes no
// mouse input of its own: presses fall through to the owner, which tests
// them against the static's rectangle.
#include <QLabel>

class CPIMStatic : public QLabel {
  Q_OBJECT
 public:
  explicit CPIMStatic(QWidget* parent = nullptr);

  void SetBitmap(const QPixmap& picture);
  void SetDlgCtrlID(int id) { m_id = id; }
  int GetDlgCtrlID() const { return m_id; }

 private:
  int m_id = 0;
};
