#pragma once
// "一括削除中！" while a result list's bulk delete runs. It stands over
// the list, takes the user's input from every window of the suite while it
// shows, and nothing closes it but the end of the work: Esc and the
// window's close button would hide it with the work going on.
#include <QDialog>

class CDupBulkBox : public QDialog {
 public:
  explicit CDupBulkBox(QWidget* over);

 protected:
  void reject() override {}
  void closeEvent(QCloseEvent* e) override;
};
