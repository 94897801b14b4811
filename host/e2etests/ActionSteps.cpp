// The action windows: the action list and the action item window, through
// the steps the record lists share; an item's text is its memo.
#include "CodePage.h"
#include "DovrelCommands.h"
#include "EditedRecordSteps.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "ModuleSteps.h"
#include "RecordListSteps.h"
#include "TipFlag.h"
#include "ULDAObj.h"

const CEditedWindow kEditedActionItem{
    {"ActionItem", WindowKind_ActionList, WindowKind_ActionItem, FUKURO_ACTION, TIPFLAG_ACTION, ""}, "memo", false,
    ItemCmd_Store};

void RunActionSteps(CSuiteRun& run) {
  CRecordListWindows w;
  w.listKind = WindowKind_ActionList;
  w.recordKind = WindowKind_ActionItem;
  w.folder = FUKURO_ACTION;
  w.textField = "memo";
  w.otherDatabase = ListCmd_OtherDatabase;
  w.checkOn = ListCmd_CheckOn;
  w.printList = ListCmd_PrintList;
  w.deleteSelection = ListCmd_DeleteSelection;
  w.recordClose = ItemCmd_Close;
  w.textOf = [](CULDAObj& outside, int32_t db, int32_t id) {
    std::string text;
    return outside.GetTip(db, 0, id) == 0 && outside.GetMemo(text) ? Cp932ToUtf8(text) : std::string();
  };
  CRecordListSteps(run, w).Run(QStringLiteral("見積書を送る"), QStringLiteral("会議室を予約する"));
}
