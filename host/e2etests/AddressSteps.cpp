// The address windows: the address list and the address card, through the
// steps the record lists share; a card's text is its name.
#include "AddressCardCommands.h"
#include "AddressListCommands.h"
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "ModuleSteps.h"
#include "RecordListSteps.h"
#include "ULDAObj.h"

void RunAddressSteps(CSuiteRun& run) {
  CRecordListWindows w;
  w.listKind = WindowKind_AddressList;
  w.recordKind = WindowKind_AddressCard;
  w.folder = FUKURO_ADDRESSBOOK;
  w.listName = "addressList";
  w.textField = "name";
  w.readingField = "reading";
  w.otherDatabase = AddrListCmd_OtherDatabase;
  w.checkOn = AddrListCmd_CheckOn;
  w.printList = AddrListCmd_PrintList;
  w.deleteSelection = AddrListCmd_DeleteSelection;
  w.recordClose = CardCmd_Close;
  w.textOf = [](CULDAObj& outside, int32_t db, int32_t id) {
    std::string text;
    return outside.GetTip(db, 0, id) == 0 && outside.GetName(text) ? Cp932ToUtf8(text) : std::string();
  };
  // Readings under あ: the list opens on that tab.
  CRecordListSteps(run, w).Run(QStringLiteral("安藤太郎"), QStringLiteral("石川花子"), QStringLiteral("あんどうたろう"),
                               QStringLiteral("いしかわはなこ"));
}
