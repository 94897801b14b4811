#pragma once
// The small modeless dialog of a running search: "検索中です" and a "中止"
// button that sets the view's cancel flag to 0 (the run stops at its next
// record) and says that it is stopping.
#include <QDialog>

class QLabel;
class QPushButton;

class CSearchProgressDlg : public QDialog {
 public:
  CSearchProgressDlg(int* cancelFlag, QWidget* parent);

  QPushButton* StopButton() const { return m_stop; }
  QString Text() const;
  // What 中止 does: the flag to 0 and the words that the run is stopping.
  void Cancel();

 protected:
  // Escape and the title bar's close button cancel, as the button does;
  // the view destroys the dialog when the run has ended.
  void reject() override;

 private:
  int* m_cancel;
  QLabel* m_text;
  QPushButton* m_stop;
};
