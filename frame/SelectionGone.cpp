/*
 * Puts the message together in UTF-8 and converts it to CP932 only on return; the function that
 * shows the box takes an empty text to mean there is nothing to tell.
 */
#include "SelectionGone.h"

#include "CodePage.h"
#include "MessageBoxFlags.h"
#include "Ostra.h"
#include "VAVARaraze.h"

std::string SelectionGoneText(ESelectionWork work, int gone, int done) {
  if (gone <= 0) return {};
  // With gone 2 and done 3 the text opens with the count 2 and a second line gives the 3. With
  // done 0 it speaks of the selection as a whole, without a count.
  std::string text = done > 0 ? "選択されたデータのうち " + std::to_string(gone) + "件は、"
                              : std::string("選択されたデータは、");
  text += "ほかのウィンドウまたはプログラムで";
  switch (work) {
    case ESelectionWork::kCopy: text += "削除されていたため、複写できませんでした。"; break;
    case ESelectionWork::kCheck: text += "削除されていたため、チェックを変更できませんでした。"; break;
    case ESelectionWork::kDelete: text += "すでに削除されていました。"; break;
  }
  if (done <= 0) return Utf8ToCp932(text);
  text += "\n残りの " + std::to_string(done);
  switch (work) {
    case ESelectionWork::kCopy: text += "件を複写しました。"; break;
    case ESelectionWork::kCheck: text += "件のチェックを変更しました。"; break;
    case ESelectionWork::kDelete: text += "件を削除しました。"; break;
  }
  return Utf8ToCp932(text);
}

void TellSelectionGone(COstra& ostra, QWidget* owner, ESelectionWork work, int gone, int done) {
  const std::string text = SelectionGoneText(work, gone, done);
  if (text.empty()) return;
  CModalBracket bracket(ostra, owner);
  VAVARaraze(owner).TmpWarnMessageBox(text, MB_OK | MB_ICONWARNING);
}
