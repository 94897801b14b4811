#pragma once
// CWorkBox: the box that stands for work going on behind it (a list's
// read, a print, an exchange with the organizer, a backup, a search, a
// check, an opening of many windows). What becomes of the work is decided
// by the box's one button of the moment (中止, 中断, 確認), and by nothing
// else: every other way out of the box — Esc, the title bar's close (the
// window manager's close event), QDialog's reject(), accept() and done(), a
// close() from anywhere — presses that button as it stands at that moment,
// and is refused (the box stays as it is) while the button is greyed or
// hidden, or when the box has none. A box must never vanish while its work
// goes on: its work's owner alone closes it without its button, with
// EndBox(), once the work is over (deleting it does the same).
#include <QAbstractButton>
#include <QDialog>
#include <QPointer>

class CWorkBox : public QDialog {
  Q_OBJECT
 public:
  explicit CWorkBox(QWidget* parent = nullptr);

  // The button the box's closes stand for (null: none; nothing but EndBox
  // closes the box then). It may be greyed, renamed or hidden as the work
  // goes on: each close looks at it as it is then.
  void SetWorkButton(QAbstractButton* button);

  // The work is over: the box closes, its button not pressed.
  void EndBox();

  // Presses button as a person does, when it is shown and not greyed;
  // false, with nothing pressed, otherwise. What every close of a box of
  // running work does (a wizard's run page too, which cannot be a CWorkBox).
  static bool PressIfUsable(QAbstractButton* button);

  // Esc, reject() and accept() come here.
  void done(int result) override;

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  QPointer<QAbstractButton> m_button;
  bool m_ending = false;
};
