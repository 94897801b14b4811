#pragma once
// CTruvelProgressDialog: the modeless progress windows of an exchange
// (send preparation 105, sending 106, receive registration 107, receiving
// 109). Each shows a caption, a line of text, optionally a progress bar,
// and a cancel button that posts its registered message to the comm window.
// The box then closes, except the sending and receiving boxes: their stop
// waits for the engine's answer, which the box says until the comm window
// closes it. Esc and the title bar's close are that button (WorkBox.h): a
// box never goes without its stop while its exchange runs on; the comm
// window ends it with EndBox.
#include "WinTypes.h"

#include "WorkBox.h"

class QLabel;
class QProgressBar;
class QPushButton;

class CTruvelProgressDialog : public CWorkBox {
  Q_OBJECT
 public:
  enum Kind { kSendPrep = 105, kSending = 106, kReceiveRegister = 107, kReceiving = 109 };

  // target receives the cancel message.
  CTruvelProgressDialog(Kind kind, QObject* target, QWidget* parent = nullptr);

  Kind DialogKind() const { return m_kind; }
  void SetRange(int low, int high);
  void SetPosition(int position);
  int Position() const;
  // The send preparation's second look: writing text, cancel usable,
  // progress shown.
  void ShowWritingLook();
  // The look while a stop waits for the engine: the text says so, the
  // button is greyed.
  void ShowStoppingLook();
  QString Text() const;
  QPushButton* CancelButton() const { return m_cancel; }

  static UINT CancelMessageOf(Kind kind);

 private:
  Kind m_kind;
  QObject* m_target;
  QLabel* m_text;
  QProgressBar* m_progress;
  QPushButton* m_cancel;
};
