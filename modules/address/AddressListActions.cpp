// The address list's commands: menu 124, the list's own messages, the drag,
// the right-click menu and the postal-code batch.
#include "AddressApp.h"
#include "AddressListCommandData.h"
#include "AddressListCommands.h"
#include "AddressListCtrl.h"
#include "AddressListData.h"
#include "AddressListView.h"
#include "ChooseDatabase.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "ConvertEntry.h"
#include "ConvertInfo.h"
#include "DragTempFiles.h"
#include "FreeItemNameDialog.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KRVSPrint.h"
#include "Ostra.h"
#include "PIMPrintScreen.h"
#include "PIMTabButton.h"
#include "QuenbyApp.h"
#include "RecordDragOut.h"
#include "RecordMenu.h"
#include "SelectTips.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "ZipBatchDialog.h"
#include "ZipDictionary.h"

#include <QApplication>
#include <QComboBox>

namespace {

// The postal-code library's dictionary, for the batch.
class CDictionaryLookup : public IZipLookup {
 public:
  bool Open() { return m_dict.Open(CZipDictionary::DefaultPath()) == ZipOpenStatus::Ok; }
  std::vector<std::string> CodesOf(std::string_view address) override {
    std::vector<std::string> codes;
    for (const ZipCandidate& c : m_dict.FindByAddress(address)) codes.push_back(c.CodeString());
    return codes;
  }
  bool KnowsCode(std::string_view code) override {
    for (const ZipCandidate& c : m_dict.FindByCode(code, 4)) {
      std::string d;
      for (const char ch : c.CodeString())
        if (ch >= '0' && ch <= '9') d += ch;
      if (d == code) return true;
    }
    return false;
  }

 private:
  CZipDictionary m_dict;
};

}  // namespace

// ---- command states

CSelectTips CAddressListView::SelectedIds() const {
  CSelectTips ids;
  m_list->GetSelectItems(&ids);
  return ids;
}

void CAddressListView::RestoreSelection(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  m_list->SetSelectItems(&ids);
}

void CAddressListView::UpdateMenus() {
  if (m_closed) return;
  m_frame->UpdateCommands();
  SetTabState(m_personal ? m_settings.row - 1 : -1);
}

bool CAddressListView::CommandState(UINT id, bool* enabled, bool* checked) {
  if (id == AddrListCmd_Help || id == AddrListCmd_HelpKey) {
    // Help has no viewer on this platform.
    *enabled = false;
    *checked = false;
    return false;
  }
  const CQuenbyApp* app = GetPartsApp();
  CAddressListState s;
  s.selection = m_list && m_list->HasSelection();
  s.personal = m_personal;
  // Counting a folder reads the database: only the commands that need it ask.
  if (m_commands && id == AddrListCmd_ExportAll) s.bookSize = m_commands->Count(FUKURO_ADDRESSBOOK);
  if (m_commands && (id == AddrListCmd_DeleteAll || id == AddrListCmd_ZipBatch))
    s.storeSize = m_commands->Count(FUKURO_ADDRESS);
  s.send = {app->GetLineInfo(), app->GetTarget(), app->GetSendMode(), app->GetLineType()};
  if (id == AddrListCmd_SendAll && AddressSendAllowed(s.send))
    s.anySendable = m_commands && m_commands->AnySendable(m_ostra->GetSecretMode(m_db));
  s.targetOfApp = app->GetTarget();
  s.addressMode = app->GetAddressMode();
  return AddressListCommandState(id, s, enabled, checked);
}

// ---- commands

void CAddressListView::OnCommand(UINT id) {
  if (m_closed) return;
  switch (id) {
    case AddrListCmd_OtherDatabase: OpenOtherDatabase(); break;
    case AddrListCmd_New:
    case AddrListCmd_NewButton:
      m_ostra->ClearPlacement();
      m_ostra->AskNewRecordWindow(m_db, WindowKind_AddressCard);
      break;
    case AddrListCmd_Open: OpenSelection(); break;
    case AddrListCmd_Import: Import(); break;
    case AddrListCmd_ExportSelection: Export(false); break;
    case AddrListCmd_ExportAll: Export(true); break;
    case AddrListCmd_Duplicate: Duplicate(); break;
    case AddrListCmd_DeleteSelection: DeleteSelection(); break;
    case AddrListCmd_DeleteAll: DeleteAll(); break;
    case AddrListCmd_Board:
    case AddrListCmd_BoardButton: PutOnBoard(); break;
    case AddrListCmd_CheckOn: SetChecks(1); break;
    case AddrListCmd_CheckOff: SetChecks(0); break;
    case AddrListCmd_PrintScreen: {
      CModalBracket bracket(*m_ostra, QApplication::focusWidget());
      CPIMPrintScreen().PrintScreen(Utf8ToCp932("アドレス帳").c_str(), m_frame);
      break;
    }
    case AddrListCmd_PrintDetail:
    case AddrListCmd_PrintList:
    case AddrListCmd_PrintCards: Print(id); break;
    case AddrListCmd_Close:
    case AddrListCmd_CloseButton:
      WriteSettings();
      CloseList();
      return;
    case AddrListCmd_SelectAll: m_list->AllSelectItem(); break;
    case AddrListCmd_Search: Search(); break;
    case AddrListCmd_ResetChecks: ResetChecks(); break;
    case AddrListCmd_FreeItemNames: FreeItemNames(); break;
    case AddrListCmd_ViewStyle: ToggleViewStyle(); break;
    case AddrListCmd_SendSelection: SendSelection(); break;
    case AddrListCmd_SendAll: SendAll(); break;
    case AddrListCmd_PhoneBookMode: SetAddressMode(0); break;
    case AddrListCmd_CardFileMode: SetAddressMode(1); break;
    case AddrListCmd_ZipBatch: ConvertAddressesToZip(); break;
    case AddrListCmd_EditCategories: EditCategories(); break;
    case AddrListCmd_ChooseCategory:
      m_category->setFocus();
      m_category->showPopup();
      break;
    case AddrListCmd_SelectCompany: SelectCompany(); break;
    case AddrListCmd_PersonalList: ShowPersonalList(); break;
    case AddrListCmd_CompanyList: ShowCompanyList(); break;
    case AddrListCmd_Refresh: Refresh(); break;
    default: break;
  }
  UpdateMenus();
}

void CAddressListView::OpenOtherDatabase() {
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_obj, this, WindowKind_AddressList, m_db);
  if (chosen == 0) return;
  m_ostra->ClearPlacement();
  m_ostra->AskOpenListWindow(chosen, WindowKind_AddressList, 0);
}

void CAddressListView::OpenSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CWaitCursorScope wait;
  m_ostra->ClearPlacement();
  m_ostra->AskOpenWindow(m_db, WindowKind_AddressCard, reinterpret_cast<intptr_t>(&ids));
}

void CAddressListView::Import() {
  const int32_t before = m_commands->Count(FUKURO_ADDRESS);
  {
    tagREADCONVINFO info;
    info.database = m_obj.get();
    info.databaseId = m_db;
    info.host = m_ostra;
    info.callerKind = WindowKind_AddressList;
    CModalBracket bracket(*m_ostra, this);
    ReadConvertFile(&info);
  }
  if (m_commands->Count(FUKURO_ADDRESS) != before) Refresh();
}

void CAddressListView::Export(bool all) {
  CSelectTips ids;
  if (all) {
    CWaitCursorScope wait;
    // Every record of the storage, in stored order.
    if (!m_commands->AllIds(ids)) return;
  } else {
    ids = SelectedIds();
  }
  if (ids.IsEmpty()) return;
  tagWRITECONVINFO info;
  info.database = m_obj.get();
  info.databaseId = m_db;
  info.selection = &ids;
  info.callerKind = WindowKind_AddressList;
  info.scope = all ? 2 : 1;
  info.secretMode = m_ostra->GetSecretMode(m_db);
  CModalBracket bracket(*m_ostra, this);
  WriteConvertFile(&info);
}

void CAddressListView::Duplicate() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CSelectTips made;
  {
    CWaitCursorScope wait;
    m_commands->Duplicate(ids, made);
  }
  if (made.IsEmpty()) return;
  m_ostra->ClearPlacement();
  m_ostra->AskOpenWindow(m_db, WindowKind_AddressCard, reinterpret_cast<intptr_t>(&made));
  if (m_personal) {
    m_rowLoaded[static_cast<size_t>(m_settings.row - 1)] = false;
    FillPersonalList(true);
  } else {
    m_companyLoaded = false;
    FillCompanyList(true);
  }
  RestoreSelection(ids);
}

void CAddressListView::DeleteSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  const int answer = Box(803, MB_YESNO | MB_DEFBUTTON2);
  setFocus();
  if (answer == IDNO) return;
  const int32_t status = m_obj->RemoveTip(m_db, FUKURO_ADDRESS, ids);
  if (status != 0) {
    ShowError(784, 1903, status);
    return;
  }
  m_list->SetRedraw(false);
  std::vector<uint32_t> gone(ids.begin(), ids.end());
  m_data->RemoveRecords(m_personal ? m_settings.row - 1 : -1, gone);
  m_list->DeleteSelectData();
  m_list->SetRedraw(true);
  m_obj->BeginAdviseData();
}

void CAddressListView::DeleteAll() {
  QWidget* focus = QApplication::focusWidget();
  const int answer = Box(885, MB_OKCANCEL);
  if (answer == IDCANCEL) {
    if (focus) focus->setFocus();
    return;
  }
  setFocus();
  CWaitCursorScope wait;
  // Under secret mode 1 the records this user cannot see are not this user's to delete.
  if (!m_commands->DeleteAll(m_ostra->GetSecretMode(m_db))) return;
  // The reading goes through the old list data's walker: it ends first.
  m_list->DeleteAllData();
  m_source.reset();
  m_data = std::make_unique<CAddressListData>(m_obj.get(), m_db, m_ostra);
  ClearAllRows();
  m_companyLoaded = false;
  if (m_personal)
    FillPersonalList(true);
  else
    FillCompanyList(true);
}

void CAddressListView::PutOnBoard() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  m_commands->PutOnBoard(ids);
}

void CAddressListView::SetChecks(int value) {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CWaitCursorScope wait;
  const bool ok = m_commands->SetChecks(ids, value);
  if (!ok && value == 0) return;
  std::vector<uint32_t> changed(ids.begin(), ids.end());
  m_data->UpdateRecords(m_personal ? m_settings.row - 1 : -1, changed);
  if (m_personal)
    FillPersonalList(true);
  else
    FillCompanyList(true);
  RestoreSelection(ids);
}

void CAddressListView::ResetChecks() {
  const int answer = Box(806, MB_YESNO | MB_DEFBUTTON2);
  setFocus();
  if (answer != IDYES) return;
  CWaitCursorScope wait;
  const CSelectTips selected = SelectedIds();
  m_commands->ResetChecks(m_ostra->GetSecretMode(m_db));
  ClearAllRows();
  m_companyLoaded = false;
  if (m_personal)
    FillPersonalList(true);
  else
    FillCompanyList(true);
  if (!selected.IsEmpty())
    RestoreSelection(selected);
  else if (m_list->GetItemCount() > 0)
    m_list->SetCurPos(0, 1);
}

bool CAddressListView::OnCheckClick(int check, int row) {
  const int32_t id = m_list->GetTipID(row);
  if (id == 0) return false;
  if (!m_commands->WriteCheck(id, check)) return false;
  m_data->UpdateRecords(m_personal ? m_settings.row - 1 : -1, {static_cast<uint32_t>(id)});
  CPIMListCtrl::CPIMListCtrlDataType* data = m_list->GetData(row);
  if (data) {
    std::unique_ptr<CPIMListCtrl::CPIMListCtrlDataType> copy = data->Clone();
    copy->m_check = check;
    m_list->SetData(row, copy.get());
  }
  return true;
}

void CAddressListView::Print(UINT id) {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  CModalBracket bracket(*m_ostra, this);
  int result = 0;
  if (id == AddrListCmd_PrintDetail)
    result = print.PrintAddress(&ids);
  else if (id == AddrListCmd_PrintList)
    result = print.PrintAddressList(&ids, m_personal ? 1 : 2);
  else
    result = print.PrintAddressCard(&ids);
  // A cancelled page set-up (1) is no failure.
  if (result == 2 || result == 3) VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932("アドレスの印刷に失敗しました"));
}

void CAddressListView::Search() {
  m_ostra->SetSearchKinds(8);
  m_ostra->ClearPlacement();
  m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
}

void CAddressListView::FreeItemNames() {
  if (m_ostra->ActivateSubDialog(WindowKind_AddressCard, 2) != 0) return;
  auto* dialog = new CFreeItemNameDialog(m_db, m_obj.get(), this, GetPartsApp());
  m_freeItemDialog = dialog;
  {
    CModalBracket bracket(*m_ostra, this);
    dialog->DoModal();
  }
  delete dialog;
}

void CAddressListView::ToggleViewStyle() {
  m_viewStyle = 1 - m_viewStyle;
  m_list->ChangeViewStyle(m_viewStyle);
  WatchListHover();
}

void CAddressListView::SendSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  GetPartsApp()->SetSendProtocol(1);
  m_ostra->SendToOrganizer(m_db, &ids);
}

void CAddressListView::SendAll() {
  CSelectTips ids;
  {
    CWaitCursorScope wait;
    if (!m_commands->SendableIds(m_ostra->GetSecretMode(m_db), ids)) return;
  }
  if (ids.IsEmpty()) return;
  GetPartsApp()->SetSendProtocol(1);
  m_ostra->SendToOrganizer(m_db, &ids);
}

void CAddressListView::SetAddressMode(int mode) { GetPartsApp()->SetAddressMode(mode); }

// ---- drag and the right-click menu

int CAddressListView::DragRecords() {
  CWaitCursorScope wait;
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return 0;
  setEnabled(false);
  const int result = DragRecordsOut(this, m_obj.get(), m_db, ids, m_ostra->GetSecretMode(m_db), AddressHandedOutFiles());
  setEnabled(true);
  return result;
}

bool CAddressListView::ShowRecordMenu(const QPoint& at) { return ContextMenu(at) != 0; }

int CAddressListView::ContextMenu(const QPoint& at) {
  if (!m_list->HasSelection()) return 0;
  std::string path;
  {
    CWaitCursorScope wait;
    const CSelectTips ids = SelectedIds();
    if (WriteRecordsToTempFile(this, m_obj.get(), m_db, ids, m_ostra->GetSecretMode(m_db), path) != 0) return 0;
    // The file stays for whatever the menu hands it to, until the module goes.
    AddressHandedOutFiles().Add(path);
  }
  const CRecordMenuChoice choice =
      ::ShowRecordMenu(this, at, path, {AddrListCmd_Open, AddrListCmd_Duplicate, AddrListCmd_DeleteSelection});
  if (!choice.shown) return 0;
  if (choice.command != 0) {
    OnCommand(choice.command);
  } else if (!choice.failure.empty()) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).TmpErrorMessageBox(choice.failure);
  }
  return 1;
}

// ---- the postal-code batch

void CAddressListView::ConvertAddressesToZip() {
  {
    CModalBracket bracket(*m_ostra, this);
    const int answer = VAVARaraze(this).TmpWarnMessageBox(
        Utf8ToCp932("住所から郵便番号を一括変換します。\nよろしいですか？"), MB_OKCANCEL);
    if (answer != IDOK) return;
  }
  setFocus();
  CDictionaryLookup lookup;
  if (!lookup.Open()) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932(
        "郵便番号辞書ファイルが見つからないか、壊れています。郵便番号は変換されませんでした。"));
    return;
  }
  CAddressListCommandData::CZipRun run;
  {
    m_ostra->ChangeUIState(0);
    m_frame->setEnabled(false);
    m_zipBatchFlag = 1;
    CZipBatchDialog progress(&m_zipBatchFlag, this);
    progress.setEnabled(true);
    CWaitCursorScope wait;
    const QPointer<CAddressListView> alive(this);
    // A failed read was said by the data; what was written before it stays counted.
    // A window closed meanwhile (by the host) ends the run too.
    m_commands->ConvertZips(
        lookup, [&] { return progress.PumpMessages() != 0 && alive && !m_closed && m_zipBatchFlag == 1; }, run);
    if (!alive) return;
  }
  // The count is said while the host still holds the other windows.
  if (!m_closed) {
    const std::string text = AddressZipBatchReport(run.written, run.failed);
    if (run.failed > 0)
      VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932(text));
    else
      VAVARaraze(this).TmpInfoMessageBox(Utf8ToCp932(text));
  }
  m_ostra->ChangeUIState(1);
  m_frame->setEnabled(true);
  if (m_closed) return;
  setFocus();
  if (run.written > 0) {
    ClearAllRows();
    m_companyLoaded = false;
    if (m_personal)
      FillPersonalList(false);
    else
      FillCompanyList(false);
  }
}
