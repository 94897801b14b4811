#include "PrintProgressBox.h"

CPrintProgressBox::CPrintProgressBox(QWidget* parent) : CPIMListWaitBox(parent) {
  setObjectName(QStringLiteral("printProgressBox"));
  // Modal to the printing window only: every print runs in its window's
  // modal bracket, which keeps the other windows from input, and the window
  // system's close of the program's window is heard (the suite's close ends
  // the job at its next step). Application-modal, that close was dropped.
  if (parent) setWindowModality(Qt::WindowModal);
  // How many pages a job makes is known only as it draws them: the bar
  // only shows that it works.
  SetPage(1);
}

void CPrintProgressBox::SetPage(int page) { SetWhat(QStringLiteral("印刷しています。（%1 ページ目）").arg(page)); }
