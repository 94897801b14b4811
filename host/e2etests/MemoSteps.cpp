// The memo windows: the memo list and the memo window, through the steps
// the record lists share; a memo's text is its body.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "ModuleSteps.h"
#include "RecordListSteps.h"
#include "ULDAObj.h"

void RunMemoSteps(CSuiteRun& run) {
  CRecordListWindows w;
  w.listKind = WindowKind_MemoList;
  w.recordKind = WindowKind_Memo;
  w.folder = FUKURO_MEMO;
  w.listName = "memoList";
  w.textField = "body";
  w.otherDatabase = MemoListCmd_OtherDatabase;
  w.checkOn = MemoListCmd_CheckOn;
  w.printList = MemoListCmd_PrintList;
  w.deleteSelection = 0;  // the Delete key
  w.recordClose = MemoCmd_Close;
  w.textOf = [](CULDAObj& outside, int32_t db, int32_t id) {
    std::string text;
    return outside.GetTip(db, 0, id) == 0 && outside.GetMemo(text) ? Cp932ToUtf8(text) : std::string();
  };
  CRecordListSteps(run, w).Run(QStringLiteral("牛乳とパン"), QStringLiteral("歯医者の予約"));
}
