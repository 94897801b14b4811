#pragma once
// "重複チェック中！" while the search runs. Its 中止 stops the search: the
// run asks Stopped between records and ends at the next ask. Whatever else
// stops the run (the suite's close) stops it through Stop, as the button
// does.
#include <QDialog>

class CDupProgressDialog : public QDialog {
 public:
  explicit CDupProgressDialog(QWidget* parent);

  void Stop() { m_stopped = true; }
  bool Stopped() const { return m_stopped; }

 private:
  bool m_stopped = false;
};
