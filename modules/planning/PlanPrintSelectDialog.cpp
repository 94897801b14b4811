#include "PlanPrintSelectDialog.h"

#include "CodePage.h"
#include "PlanerData.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QListWidget>
#include <QVBoxLayout>

CPlanPrintSelectDialog::CPlanPrintSelectDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("プラン表示設定"));
  setObjectName(QStringLiteral("planSelect"));
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("plans"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CPlanPrintSelectDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_list);
  layout->addWidget(buttons);
  resize(292, 158);
}

int CPlanPrintSelectDialog::Select(int32_t db, CULDAObj* obj, QWidget*, int run, int32_t* planId, int purpose,
                                   int secretMode) {
  if (run != 2 || !obj || !planId) return 2;
  m_db = db;
  m_obj = obj;
  m_planId = planId;
  m_purpose = purpose;
  m_secretMode = secretMode;
  if (purpose == kPrint) setWindowTitle(QStringLiteral("プラン印刷選択"));
  Fill();
  return exec() == QDialog::Accepted ? 1 : 2;
}

void CPlanPrintSelectDialog::Fill() {
  m_list->clear();
  for (const planer::CPlanChoice& c : planer::ReadPlanChoices(*m_obj, m_db, m_secretMode)) {
    auto* item = new QListWidgetItem(FromCp932(c.line), m_list);
    item->setData(Qt::UserRole, c.id);
  }
}

void CPlanPrintSelectDialog::accept() {
  QListWidgetItem* item = m_list->currentItem();
  if (!item || !item->isSelected()) return;
  const int32_t id = item->data(Qt::UserRole).toInt();
  int32_t folder = 0;
  // A plan that went meanwhile cannot be chosen: the dialog stays.
  if (planer::CheckPlanChoice(*m_obj, m_db, id, &folder) != 0) return;
  *m_planId = id;
  m_folder = folder;
  QDialog::accept();
}
