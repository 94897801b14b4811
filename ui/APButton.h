#pragma once
// CAPButton: a text button used push-like: a click toggles its check state
// (BM_SETCHECK / BM_GETCHECK as SetCheck / GetCheck). Resting the pointer
// on it sends MsgId[20] to its parent with lParam = the button.
#include <QPushButton>

class CAPButton : public QPushButton {
  Q_OBJECT
 public:
  explicit CAPButton(const QString& text = QString(), QWidget* parent = nullptr);

  void SetCheck(int check) { setChecked(check != 0); }
  int GetCheck() const { return isChecked() ? 1 : 0; }
  void SetDlgCtrlID(int id) { m_id = id; }
  int GetDlgCtrlID() const { return m_id; }

 private:
  int m_id = 0;
};
