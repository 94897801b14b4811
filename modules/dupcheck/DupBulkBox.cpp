#include "DupBulkBox.h"

#include "DupProgressDialog.h"

#include <QLabel>
#include <QVBoxLayout>

CDupBulkBox::CDupBulkBox(QWidget* over) : CWorkBox(over) {
  setWindowTitle(QStringLiteral("重複ﾁｪｯｸ"));
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("一括削除中！"), this), 0, Qt::AlignHCenter);
  // Wide enough for the window manager to show the title beside its buttons.
  setMinimumWidth(kDupBoxWidth);
}

