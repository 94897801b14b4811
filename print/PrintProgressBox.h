#pragma once
// CPrintProgressBox: the box of a print job that runs on (PrintProgress.h):
// the wait box every long run shows, saying "印刷しています。" with the page
// the job has come to, a bar that shows it works, and 中止.
#include "PIMListWaitBox.h"

class CPrintProgressBox : public CPIMListWaitBox {
  Q_OBJECT
 public:
  explicit CPrintProgressBox(QWidget* parent);

  void SetPage(int page);
};
