// The address list's kana rows, category filter and company choice.
#include "AddressAppInfo.h"
#include "AddressListCtrl.h"
#include "AddressListData.h"
#include "AddressListView.h"
#include "CategoryEditDialog.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "CompanySelectDialog.h"
#include "HostIds.h"
#include "MessageBoxFlags.h"
#include "Ostra.h"
#include "PIMTabButton.h"
#include "QuenbyApp.h"
#include "ULDAObj.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>

namespace {

struct CWaitCursor {
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

int CAddressListView::JumpToKana(UINT id) {
  std::string kana;
  const int row = AddressKanaOfItem(id, &kana);
  if (row == 0) return 1;
  CWaitCursor wait;
  const bool changed = row != m_settings.row;
  const CAddressKanaRow& bounds = AddressKanaRow(row);
  m_settings.row = row;
  m_settings.lower = Utf8ToCp932(bounds.lower);
  m_settings.upper = Utf8ToCp932(bounds.upper);
  m_settings.label = Utf8ToCp932(bounds.label);
  if (changed) FillPersonalList(true);
  CSelectTips none;
  m_list->SetSelectItems(&none);
  int found = -1;
  if (!kana.empty() && kana == m_settings.lower) {
    // The row's first kana is its lower bound: every record of the row is at
    // or after it, so the first one is the place, whether the rest of the
    // row is in yet or not.
    found = m_list->GetItemCount() > 0 ? 0 : -1;
  } else if (!kana.empty()) {
    const int32_t id = m_data->FindIdByReading(kana.c_str(), m_settings.category);
    const int at = id ? m_data->Page(row - 1).Find(static_cast<uint32_t>(id)) : -1;
    if (at >= 0 && at < m_list->GetItemCount()) {
      found = at;
    } else if (id != 0 && m_list->IsReading()) {
      // Its row has not come in yet: the cursor goes there when it does.
      m_pendingJump = id;
      m_list->SetTopIndex(0);
      if (m_list->GetItemCount() > 0) m_list->SetCurPos(0, 1);
      m_list->setFocus();
      UpdateMenus();
      return 1;
    }
  }
  if (found < 0) {
    m_list->SetTopIndex(0);
    if (m_list->GetItemCount() > 0) m_list->SetCurPos(0, 1);
    m_list->setFocus();
    UpdateMenus();
    return 0;
  }
  m_list->SetCurSel(found);
  m_list->SetCurPos(found, 1);
  UpdateMenus();
  m_list->setFocus();
  return 1;
}

void CAddressListView::SetTabState(int index) {
  for (int i = 0; i < 12; ++i) m_tabs[static_cast<size_t>(i)]->SetState(i == index ? 1 : 0);
}

void CAddressListView::OnTabClick(int tabId) {
  const int row = AddressRowOfTab(tabId);
  if (row == 0) return;
  SetTabState(row - 1);
  JumpToKana(AddressKanaRow(row).firstKana);
}

void CAddressListView::OnTabMenu(int tabId) {
  ShowBalloon(0);
  const int row = AddressRowOfTab(tabId);
  if (row == 0) return;
  SetTabState(row - 1);
  if (row > 10) {
    JumpToKana(row == 11 ? 1030 : 1032);
    return;
  }
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("kanaMenu"));
  for (const CAddressKanaItem& item : AddressKanaItems(row)) {
    QAction* a = menu.addAction(QString::fromUtf8(item.kana));
    a->setData(item.id);
  }
  // Above the tab by the menu's own height, measured in this font: a fixed
  // height per item lets a taller menu cover the tab it belongs to.
  CPIMTabButton* tab = m_tabs[static_cast<size_t>(row - 1)];
  const QPoint at = tab->mapToGlobal(QPoint(tab->width() - 2, -menu.sizeHint().height() - 2));
  QAction* chosen = menu.exec(at);
  if (chosen) JumpToKana(chosen->data().toUInt());
  // The menu closed: the shown row's tab is pressed again.
  SetTabState(m_settings.row - 1);
}

void CAddressListView::OnCategoryChange(int item) {
  CWaitCursor wait;
  if (item < 0 || item >= static_cast<int>(m_categoryMap.size())) {
    if (m_settings.category != 0) {
      m_settings.category = 0;
      ClearAllRows();
      FillPersonalList(true);
    }
    m_category->setCurrentIndex(0);
  } else {
    const int c = m_categoryMap[static_cast<size_t>(item)];
    if (c != m_settings.category) {
      m_settings.category = c;
      ClearAllRows();
      FillPersonalList(true);
    }
  }
  UpdateMenus();
  if (m_list->GetItemCount() > 0) m_list->SetCurSel(m_list->GetTopIndex());
}

void CAddressListView::RebuildCategories() {
  m_category->clear();
  m_categoryMap.clear();
  m_category->addItem(QStringLiteral("すべて"));
  m_categoryMap.push_back(0);
  CAddressAppInfo info(m_obj.get(), m_db, GetPartsApp());
  info.LoadCategories();
  const std::vector<std::string>& names = info.Categories();
  for (int i = 1; i < 100 && i < static_cast<int>(names.size()); ++i) {
    if (names[static_cast<size_t>(i)].empty()) continue;
    m_category->addItem(FromCp932(names[static_cast<size_t>(i)]));
    m_categoryMap.push_back(i);
  }
  const auto it = std::find(m_categoryMap.begin(), m_categoryMap.end(), m_settings.category);
  const bool rebuild = m_list->GetItemCount() > 0 || m_list->IsReading();
  if (it == m_categoryMap.end()) m_settings.category = 0;  // the category was deleted
  const auto at = std::find(m_categoryMap.begin(), m_categoryMap.end(), m_settings.category);
  m_category->setCurrentIndex(static_cast<int>(at - m_categoryMap.begin()));
  if (rebuild && m_personal) {
    ClearAllRows();
    FillPersonalList(true);
  }
}

void CAddressListView::EditCategories() {
  // Another address window already shows the dialog and brought it forward.
  if (m_ostra->ActivateSubDialog(WindowKind_AddressCard, 1) != 0) return;
  int result = 0;
  {
    CAddressAppInfo info(m_obj.get(), m_db, GetPartsApp());
    const int count = info.LoadCategories();
    auto* dialog = new CCategoryEditDialog(this, count, m_db, m_obj.get(), GetPartsApp(), m_ostra);
    m_categoryDialog = dialog;
    CModalBracket bracket(*m_ostra, this);
    result = dialog->DoModal();
    delete dialog;
  }
  if (result == IDOK) RebuildCategories();
  UpdateMenus();
}

void CAddressListView::SelectCompany() {
  ShowBalloon(0);
  if (m_personal) return;
  int result = 0;
  std::string name, reading;
  {
    auto* dialog = new CCompanySelectDialog(this, m_db, m_ostra);
    m_companyDialog = dialog;
    CModalBracket bracket(*m_ostra, this);
    result = dialog->DoModal();
    name = dialog->CompanyName();
    reading = dialog->CompanyReading();
    delete dialog;
  }
  if (result == IDOK) {
    m_companyName->setText(FromCp932(name));
    if (name != m_settings.companyName || reading != m_settings.companyReading) {
      CWaitCursor wait;
      m_settings.companyName = name;
      m_settings.companyReading = reading;
      m_companyLoaded = false;
      FillCompanyList(true);
      m_list->SetTopIndex(0);
      if (m_list->GetItemCount() > 0) m_list->SetCurPos(0, 1);
      UpdateMenus();
    }
  }
  if (!m_closed) m_list->setFocus();
}
