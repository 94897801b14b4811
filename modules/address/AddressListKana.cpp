#include "AddressListKana.h"

#include "AddressListCtrl.h"
#include "AddressListData.h"
#include "AddressListRules.h"
#include "AddressListWindow.h"
#include "CodePage.h"
#include "NestedLoopScope.h"
#include "PIMTabButton.h"
#include "WaitCursor.h"

#include <QMenu>
#include <QWidget>

namespace {

constexpr int kKanaTabXs[12] = {15, 45, 75, 105, 135, 165, 195, 225, 255, 285, 315, 347};

}  // namespace

void CAddressKanaJump::CreateTabs(QWidget* parent) {
  for (int r = 1; r <= 12; ++r) {
    const CAddressKanaRow& row = AddressKanaRow(r);
    const QString text = r == 11 ? QStringLiteral("ABC") : r == 12 ? QStringLiteral("他") : QString::fromUtf8(row.lower);
    auto* tab = new CPIMTabButton(text, row.tabId, parent);
    tab->setObjectName(QStringLiteral("tab%1").arg(row.tabId));
    m_tabs[static_cast<size_t>(r - 1)] = tab;
  }
}

void CAddressKanaJump::ShowTabs(bool show) {
  for (CPIMTabButton* tab : m_tabs) tab->setVisible(show);
}

void CAddressKanaJump::LayoutTabs(int height) {
  for (int i = 0; i < 12; ++i)
    m_tabs[static_cast<size_t>(i)]->setGeometry(kKanaTabXs[i], height - 42, i == 10 ? 32 : 30, 30);
}

void CAddressKanaJump::CursorToTop() {
  CAddressListCtrl& list = m_window.ListCtrl();
  list.SetTopIndex(0);
  if (list.GetItemCount() > 0) list.SetCurPos(0, 1);
  list.setFocus();
  m_window.UpdateMenus();
}

int CAddressKanaJump::JumpToKana(UINT id) {
  std::string kana;
  const int row = AddressKanaOfItem(id, &kana);
  if (row == 0) return 1;
  CWaitCursorScope wait;
  CAddressListSettings& settings = m_window.ListSettings();
  const bool changed = row != settings.row;
  const CAddressKanaRow& bounds = AddressKanaRow(row);
  settings.row = row;
  settings.lower = Utf8ToCp932(bounds.lower);
  settings.upper = Utf8ToCp932(bounds.upper);
  settings.label = Utf8ToCp932(bounds.label);
  if (changed) m_window.FillKanaRow(true);
  CAddressListCtrl& list = m_window.ListCtrl();
  CSelectTips none;
  list.SetSelectItems(&none);
  int found = -1;
  if (!kana.empty() && kana == settings.lower) {
    // The row's first kana is its lower bound: every record of the row is at
    // or after it, so the first one is the place, whether the rest of the
    // row is in yet or not.
    found = list.GetItemCount() > 0 ? 0 : -1;
  } else if (!kana.empty()) {
    CAddressListData& data = m_window.ListData();
    const int32_t record = data.FindIdByReading(kana.c_str(), settings.category);
    const int at = record ? data.Page(row - 1).Find(static_cast<uint32_t>(record)) : -1;
    if (at >= 0 && at < list.GetItemCount()) {
      found = at;
    } else if (record != 0 && list.IsReading()) {
      // Its row has not come in yet: the cursor goes there when it does.
      m_pendingJump = record;
      CursorToTop();
      return 1;
    }
  }
  if (found < 0) {
    CursorToTop();
    return 0;
  }
  list.SetCurSel(found);
  list.SetCurPos(found, 1);
  m_window.UpdateMenus();
  list.setFocus();
  return 1;
}

void CAddressKanaJump::SetTabState(int index) {
  for (int i = 0; i < 12; ++i) m_tabs[static_cast<size_t>(i)]->SetState(i == index ? 1 : 0);
}

void CAddressKanaJump::OnTabClick(int tabId) {
  const int row = AddressRowOfTab(tabId);
  if (row == 0) return;
  SetTabState(row - 1);
  JumpToKana(AddressKanaRow(row).firstKana);
}

void CAddressKanaJump::OnTabMenu(int tabId) {
  m_window.HideBalloon();
  const int row = AddressRowOfTab(tabId);
  if (row == 0) return;
  SetTabState(row - 1);
  if (row > 10) {
    JumpToKana(row == 11 ? 1030 : 1032);
    return;
  }
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(m_window.Widget());
  QMenu menu(m_window.Widget());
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
  if (loop.CloseWaiting()) return;
  if (chosen) JumpToKana(chosen->data().toUInt());
  // The menu closed: the shown row's tab is pressed again.
  SetTabState(m_window.ListSettings().row - 1);
}

void CAddressKanaJump::OnRowsArrived() {
  if (m_pendingJump == 0) return;
  CAddressListCtrl& list = m_window.ListCtrl();
  // A user who moved in the list meanwhile keeps the place chosen.
  if (list.UserActedWhileReading()) {
    m_pendingJump = 0;
    return;
  }
  for (int i = list.GetItemCount() - 1; i >= 0; --i) {
    if (list.GetTipID(i) != m_pendingJump) continue;
    m_pendingJump = 0;
    list.SetCurSel(i);
    list.SetCurPos(i, 1);
    m_window.UpdateMenus();
    return;
  }
}
