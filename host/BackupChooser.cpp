#include "BackupChooser.h"

#include "BackupDialog.h"
#include "BackupFiles.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

CBackupChooser::CBackupChooser(const std::vector<CBackupFile>& files, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("リストアする全データ保存ファイルの選択"));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QLabel(QStringLiteral("携帯情報機器に戻す全データ保存ファイルを選んでください。\n"
                                         "携帯情報機器のデータは、選んだファイルの内容に置き換わります。"),
                          this);
  layout->addWidget(text);
  m_list = new QListWidget(this);
  for (const CBackupFile& file : files)
    m_list->addItem(QStringLiteral("%1　（%2）")
                        .arg(CBackupDialog::FormatTime(file.when), QFile::decodeName(file.name.c_str())));
  layout->addWidget(m_list, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  m_restore = new QPushButton(QStringLiteral("リストア"), this);
  m_restore->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  buttons->addWidget(m_restore);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);

  auto choose = [this] {
    m_chosen = m_list->currentRow();
    if (m_chosen >= 0) accept();
  };
  connect(m_restore, &QPushButton::clicked, this, choose);
  connect(m_list, &QListWidget::itemActivated, this, choose);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) { m_restore->setEnabled(row >= 0); });
  m_list->setCurrentRow(0);
  m_list->setMinimumWidth(m_list->sizeHintForColumn(0) + 2 * m_list->frameWidth() + 24);
}
