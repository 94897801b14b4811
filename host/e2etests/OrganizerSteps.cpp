/*
 * Works the memo list through its window: OpenList must succeed before Rows or Send, which use the
 * window it keeps, while the free functions prepare the link's setting, its boxes and its incoming
 * text.
 */
#include "OrganizerSteps.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "Registry.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPushButton>

int32_t COrganizerSteps::PutMemo(const char* text) {
  return PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, [text](CULDAObj& obj) { obj.SetMemo(Utf8ToCp932(text)); });
}

bool COrganizerSteps::OpenList() {
  m_list = OpenFromHost(WindowKind_MemoList);
  return m_list && Rows();
}

CPIMListCtrl* COrganizerSteps::Rows() { return RowsIn(m_list, "memoList"); }

bool COrganizerSteps::Send(int32_t id) {
  // The row is clicked first because the menu command sends the selection; a failed click leaves
  // the menu untouched.
  return ClickRow(Rows(), id) && Menu(m_list, MemoListCmd_SendSelection, "選択ﾃﾞｰﾀ送信");
}

namespace organizersteps {

void SetStopBound(DWORD ms) {
  // A failed write returns from this helper only; the calling test runs on.
  ASSERT_TRUE(Registry::WriteDword("Software\\Velto\\KORVSTL\\Truvel", "StopWaitMs", ms));
}

const char* const kReady = "データの送信を開始します。\n受信側の準備が出来ましたら「OK」を押してください。";

QPushButton* StopButtonOf(const QString& title, const QString& text) {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isVisible() || w->windowTitle() != title) continue;
    // A disabled button is passed over, so null can also mean a box whose stop is already under
    // way.
    for (QPushButton* b : w->findChildren<QPushButton*>())
      if (b->text() == text && b->isVisible() && b->isEnabled()) return b;
  }
  return nullptr;
}

std::string MemoText(int count, const std::string& prefix) {
  std::string text = "\"I\",\"SCRT\",\"TCDY\",\"MEM1\"\r\n";
  // Numbering starts at 0; with prefix "MB-N" the first record takes 216 bytes.
  for (int i = 0; i < count; ++i)
    text += "\"D\",,,\"" + prefix + std::to_string(i) + " " + std::string(200, 'x') + "\"\r\n";
  return text;
}

}  // namespace organizersteps
