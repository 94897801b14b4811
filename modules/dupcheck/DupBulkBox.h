#pragma once
// "一括削除中！" while a result list's bulk delete runs. It stands over
// the list, takes the user's input from every window of the suite while it
// shows, and nothing closes it but the end of the work: it has no button,
// so Esc and the window's close button are refused (WorkBox.h).
#include "WorkBox.h"

class CDupBulkBox : public CWorkBox {
 public:
  explicit CDupBulkBox(QWidget* over);
};
