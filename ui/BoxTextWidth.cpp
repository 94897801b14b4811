/*
 * Only ever raises the minimum width, so a later, shorter line never narrows the box.
 */
#include "BoxTextWidth.h"

#include <QLayout>
#include <QWidget>

void WidenToShowText(QWidget* box) {
  QLayout* layout = box ? box->layout() : nullptr;
  if (!layout) return;
  const int needed = layout->totalMinimumSize().width();
  if (needed > box->minimumWidth()) box->setMinimumWidth(needed);
}
