#include "DupProgressDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDupProgressDialog::CDupProgressDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("重複ﾁｪｯｸ"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("重複チェック中！"), this));
  auto* stop = new QPushButton(QStringLiteral("中止"), this);
  layout->addWidget(stop, 0, Qt::AlignHCenter);
  connect(stop, &QPushButton::clicked, this, [this] { Stop(); });
}

void CDupProgressDialog::closeEvent(QCloseEvent* e) {
  Stop();
  e->ignore();
}
