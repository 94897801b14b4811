#include "PrintProgressBox.h"

CPrintProgressBox::CPrintProgressBox(QWidget* parent) : CPIMListWaitBox(parent) {
  setObjectName(QStringLiteral("printProgressBox"));
  // How many pages a job makes is known only as it draws them: the bar
  // only shows that it works.
  SetPage(1);
}

void CPrintProgressBox::SetPage(int page) { SetWhat(QStringLiteral("印刷しています。（%1 ページ目）").arg(page)); }
