#pragma once
// The postal-code batch's progress: a small modeless box that says the run
// is going on, with "中止" to stop it. The caller owns the continue flag:
// it sets it to 1 before the run, pumps the events between records
// (PumpMessages) and ends once the flag has become 0. Whatever stops the
// run stops it through OnStop, as the button does: the suite's close too,
// and Esc and the box's own close (WorkBox.h).
#include "WorkBox.h"

class QLabel;
class QPushButton;

class CZipBatchDialog : public CWorkBox {
 public:
  // Made and shown at once.
  CZipBatchDialog(int* continueFlag, QWidget* parent);

  // Handles the waiting events; 0 once the run has been stopped, else 1.
  int PumpMessages();
  virtual void OnStop();

  QPushButton* StopButton() const { return m_stop; }
  QLabel* Text() const { return m_text; }

 private:
  int* m_continue;
  QLabel* m_text;
  QPushButton* m_stop;
};
