#pragma once
// The small modeless dialog of a running search: "検索中です" and a "中止"
// button that sets the view's cancel flag to 0 (the run stops at its next
// record) and says that it is stopping. Esc and the title bar's close are
// that button (WorkBox.h); the view destroys the dialog when the run has
// ended.
#include "WorkBox.h"

class QLabel;
class QPushButton;

class CSearchProgressDlg : public CWorkBox {
 public:
  CSearchProgressDlg(int* cancelFlag, QWidget* parent);

  QPushButton* StopButton() const { return m_stop; }
  QString Text() const;
  // What 中止 does: the flag to 0 and the words that the run is stopping.
  void Cancel();

 private:
  int* m_cancel;
  QLabel* m_text;
  QPushButton* m_stop;
};
