#include "DupProgressDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDupProgressDialog::CDupProgressDialog(QWidget* parent) : CWorkBox(parent) {
  setWindowTitle(QStringLiteral("重複ﾁｪｯｸ"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("重複チェック中！"), this), 0, Qt::AlignHCenter);
  auto* stop = new QPushButton(QStringLiteral("中止"), this);
  layout->addWidget(stop, 0, Qt::AlignHCenter);
  // Wide enough for the window manager to show the title beside its buttons.
  setMinimumWidth(kDupBoxWidth);
  connect(stop, &QPushButton::clicked, this, [this] { Stop(); });
  SetWorkButton(stop);
}
