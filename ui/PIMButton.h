#pragma once
// CPIMButton: an owner-drawn picture button: one picture when up, another
// when pressed or checked (the secret toggles swap the two), greyed when
// disabled. Resting the pointer on it sends MsgId[20] to its parent with
// lParam = the button.
#include <QAbstractButton>
#include <QPixmap>

class CPIMButton : public QAbstractButton {
  Q_OBJECT
 public:
  explicit CPIMButton(QWidget* parent = nullptr);

  // The up and pressed pictures (the focus and disabled pictures are
  // drawn from the up picture).
  bool LoadBitmaps(const QPixmap& normal, const QPixmap& pressed, const QPixmap& focus = QPixmap(),
                   const QPixmap& disabled = QPixmap());
  void SetDlgCtrlID(int id) { m_id = id; }
  int GetDlgCtrlID() const { return m_id; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap m_normal, m_pressed, m_focus, m_disabled;
  int m_id = 0;
};
