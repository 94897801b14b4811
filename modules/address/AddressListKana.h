#pragma once
// The address list's kana rows: the twelve row tabs under the list, the
// jump to a kana (from a tab, its menu or the window's key) and the jump
// that waits for its record while the row is still coming in. It works on
// the window through IAddressListWindow only.
#include "WinTypes.h"

#include <array>
#include <cstdint>

class CPIMTabButton;
class IAddressListWindow;
class QWidget;

class CAddressKanaJump {
 public:
  explicit CAddressKanaJump(IAddressListWindow& window) : m_window(window) {}

  // The tabs, made as children of parent (hidden in the company list).
  void CreateTabs(QWidget* parent);
  void ShowTabs(bool show);
  // The tabs along the bottom of a window `height` high.
  void LayoutTabs(int height);
  CPIMTabButton* Tab(int index) const { return m_tabs[static_cast<size_t>(index)]; }

  // Jumps to the kana of menu item id (its row shown first). 1 when the
  // cursor is on the place or will be when the row is in, 0 when no record
  // is at or after the kana (the cursor goes to the top).
  int JumpToKana(UINT id);
  // The tab of row index + 1 pressed, the others raised; -1 raises all.
  void SetTabState(int index);
  void OnTabClick(int tabId);
  void OnTabMenu(int tabId);

  // Rows came in: a waiting jump lands when its record is among them.
  void OnRowsArrived();
  void ForgetPendingJump() { m_pendingJump = 0; }

 private:
  void CursorToTop();

  IAddressListWindow& m_window;
  std::array<CPIMTabButton*, 12> m_tabs{};
  int32_t m_pendingJump = 0;  // the record a jump waits for while rows arrive
};
