#pragma once
// CPIMListWaitBox: the box a record list shows while it reads the rest of
// its rows for something that needs every one of them (a selection of all
// rows acted upon, a sort, End where the last rows cannot be read ahead),
// and the box of any other read of a list of records that the user's next
// step waits for (the export's check of its records' kinds): what is read,
// how far the reading has come, and "中止", which gives the reading up for
// that action (the rows keep arriving as before). The caller runs the event
// loop while the box is up; the box itself only shows and answers. Esc and
// every close of the box are its 中止 (WorkBox.h): the box goes when its
// caller deletes it.
#include "WorkBox.h"

#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

class CPIMListWaitBox : public CWorkBox {
  Q_OBJECT
 public:
  // what: the line that says what is being read.
  explicit CPIMListWaitBox(QWidget* parent, const QString& what = QStringLiteral("一覧の残りを読み込んでいます。"));

  // read of total records; total 0: not known, the bar only shows it works.
  void SetProgress(int64_t read, int64_t total);
  // A new line for what is being done, where the count is not of records
  // (a print's page).
  void SetWhat(const QString& what);
  QPushButton* StopButton() const { return m_stop; }
  QLabel* Text() const { return m_text; }

 Q_SIGNALS:
  // The user chose 中止 (the button, Esc or the window's close).
  void stopped();

 private:
  QString m_what;
  QLabel* m_text = nullptr;
  QProgressBar* m_bar = nullptr;
  QPushButton* m_stop = nullptr;
};
