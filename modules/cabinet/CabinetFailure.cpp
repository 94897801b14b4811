#include "CabinetFailure.h"

#include "CodePage.h"
#include "EngineStatus.h"
#include "KitStatus.h"
#include "MessageTable.h"
#include "VAVARaraze.h"

namespace {

// The operation failed after the window showed the cabinet afresh.
constexpr const char* kNowAsStored = "ウィンドウには、いま保存されている内容を表示しています。";

}  // namespace

std::string CabinetFailureCause(int32_t status) {
  switch (status) {
    case ENGERR_BUSY:
      return CMessageTable::Instance().Text(kBoxSaveBusy).value_or(std::string());
    case KITERR_CHANGED:
    case KITERR_UNHELDREAD:
      // Either way the list was changed by another program after this
      // window read it: the words of the unheld read say so, and to try again.
      return CMessageTable::StatusText(KITERR_UNHELDREAD) + "\n" + Utf8ToCp932(kNowAsStored);
    case ENGERR_NOFOLDER:
      return Utf8ToCp932("選んだ棚またはﾌｧｲﾙﾎﾞｯｸｽ、またはドロップした先は、ほかのウィンドウかプログラムで削除されています。\n") +
             Utf8ToCp932(kNowAsStored);
    case ENGERR_NOTIP:
      // Records dropped or copied in, one of which is no longer stored.
      return Utf8ToCp932("ドロップしたデータの中に、ほかのウィンドウかプログラムで削除されたデータがあります。"
                         "何も登録していません。");
    case KITERR_BADARG:
      // A place (a row, a box's position) that the list as stored no longer has.
      return Utf8ToCp932("選んだ位置は、いま保存されている一覧にはありません。ほかのウィンドウかプログラムで一覧が変更されています。\n") +
             Utf8ToCp932(kNowAsStored);
    case KITERR_FULL:
      return Utf8ToCp932("棚は39個まで、1つの棚に置けるﾌｧｲﾙﾎﾞｯｸｽは100個までです。ほかのウィンドウかプログラムで追加されたものを"
                         "含めると、これ以上は置けません。\n") +
             Utf8ToCp932(kNowAsStored);
    default:
      return std::string();
  }
}
