#pragma once
// CPIMTabButton: one kana tab of an index ("あ", "か" ...). It is drawn
// raised when released and sunken when pressed (SetState); the owner keeps
// the state. What it tells its parent (wParam = its control id, lParam 0):
//   MsgId[17]  a click: press and release within the hold time
//   MsgId[16]  press and hold (the hold time passed with the button down),
//              or a right click: the owner shows the tab's menu
//   MsgId[20]  the pointer rests on it (lParam = the button)
#include <QAbstractButton>
#include <QTimer>

class CPIMTabButton : public QAbstractButton {
  Q_OBJECT
 public:
  static constexpr int kHoldMs = 600;

  explicit CPIMTabButton(const QString& text = QString(), int id = 0, QWidget* parent = nullptr);

  void SetState(int pressed);
  int GetState() const { return m_state; }
  void SetDlgCtrlID(int id) { m_id = id; }
  int GetDlgCtrlID() const { return m_id; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Send(int index);

  QTimer m_hold;
  bool m_held = false;
  int m_state = 0;
  int m_id = 0;
};
