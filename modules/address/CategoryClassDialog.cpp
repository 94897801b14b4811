/*
 * Lets the user mark up to three stored category names and hands back the names with their
 * indexes. InitList fills the list and empties the result, OnSelectionChanged holds the selection
 * at three, and Ok copies the marked rows into the result, to be read once DoModal has returned
 * IDOK. Unnamed categories get no row, so row numbers and category indexes differ and m_positions
 * maps one to the other.
 */
#include "CategoryClassDialog.h"

#include "AddressAppInfo.h"
#include "AddressAppInfoBlock.h"
#include "CodePage.h"
#include "MessageBoxFlags.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

CCategoryClassDialog::CCategoryClassDialog(QWidget* parent, long dbId, CULDAObj* db, CQuenbyApp* app)
    : QDialog(parent), m_dbId(static_cast<int32_t>(dbId)), m_db(db), m_app(app) {
  setWindowTitle(QStringLiteral("カテゴリ分類"));
  auto* box = new QVBoxLayout(this);
  box->addWidget(new QLabel(QStringLiteral("ｶﾃｺﾞﾘを3つまで選択してください。"), this));
  box->addWidget(new QLabel(QStringLiteral("カテゴリ名"), this));
  m_list = new QListWidget(this);
  m_list->setSelectionMode(QAbstractItemView::MultiSelection);
  box->addWidget(m_list);
  auto* buttons = new QHBoxLayout;
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  buttons->addStretch();
  buttons->addWidget(m_ok);
  buttons->addWidget(cancel);
  box->addLayout(buttons);
  connect(m_list, &QListWidget::itemSelectionChanged, this, &CCategoryClassDialog::OnSelectionChanged);
  connect(m_ok, &QPushButton::clicked, this, &CCategoryClassDialog::Ok);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  InitList();
}

int CCategoryClassDialog::DoModal() {
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CCategoryClassDialog::InitList() {
  m_names.fill(std::string());
  m_indexes.fill(0);
  m_previous.clear();
  const QSignalBlocker block(m_list);
  m_list->clear();
  m_positions.clear();
  CAddressAppInfo info(m_db, m_dbId, m_app);
  info.LoadCategories();
  for (int index = 1; index < kCategoryEntries; ++index) {
    const std::string& name = info.Categories()[static_cast<size_t>(index)];
    // Names at indexes 1 and 3 alone give rows 0 and 1, and m_positions {1, 3}.
    if (name.empty()) continue;
    m_list->addItem(FromCp932(name));
    m_positions.push_back(index);
  }
}

void CCategoryClassDialog::OnSelectionChanged() {
  std::vector<int> selected;
  for (int i = 0; i < m_list->count(); ++i) {
    if (m_list->item(i)->isSelected()) selected.push_back(i);
  }
  if (selected.size() <= 3) {
    m_previous = selected;
    return;
  }
  // A fourth choice: the one just clicked is taken back.
  const QSignalBlocker block(m_list);
  // With rows 0, 2 and 5 held, a click on 3 gives {0, 2, 3, 5}; only 3 is missing from m_previous,
  // so only 3 is cleared. The block keeps setSelected from calling back into this method.
  for (const int i : selected) {
    if (std::find(m_previous.begin(), m_previous.end(), i) == m_previous.end()) {
      m_list->item(i)->setSelected(false);
    }
  }
}

// Rows are taken from the top, not in the order of clicking; slots left over keep the empty name
// and 0 from InitList.
void CCategoryClassDialog::Ok() {
  size_t n = 0;
  for (int i = 0; i < m_list->count() && n < 3; ++i) {
    if (!m_list->item(i)->isSelected()) continue;
    m_names[n] = ToCp932(m_list->item(i)->text());
    m_indexes[n] = m_positions[static_cast<size_t>(i)];
    ++n;
  }
  accept();
}
