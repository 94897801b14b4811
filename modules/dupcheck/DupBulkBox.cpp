#include "DupBulkBox.h"

#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

CDupBulkBox::CDupBulkBox(QWidget* over) : QDialog(over) {
  setWindowTitle(QStringLiteral("重複ﾁｪｯｸ"));
  setWindowModality(Qt::ApplicationModal);
  setWindowFlag(Qt::WindowCloseButtonHint, false);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("一括削除中！"), this));
}

void CDupBulkBox::closeEvent(QCloseEvent* e) { e->ignore(); }
