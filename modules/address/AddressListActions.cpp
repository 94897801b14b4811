// The address list's commands: menu 124's record commands, the list's own
// messages, the drag, the right-click menu and the postal-code batch.
#include "AddressListActions.h"

#include "SelectionGone.h"

#include "AddressApp.h"
#include "AddressListCommandData.h"
#include "AddressListCommands.h"
#include "AddressListCtrl.h"
#include "AddressListData.h"
#include "AddressListRules.h"
#include "AddressListWindow.h"
#include "AddressMode.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "NestedLoopScope.h"
#include "RecordSend.h"
#include "WindowConvert.h"
#include "DragTempFiles.h"
#include "FreeItemNameDialog.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KRVSPrint.h"
#include "Ostra.h"
#include "PIMPrintScreen.h"
#include "QuenbyApp.h"
#include "RecordRemoval.h"
#include "RecordsToOpen.h"
#include "SelectionGone.h"
#include "KitStatus.h"
#include "ListWork.h"
#include "RecordDragOut.h"
#include "RecordMenu.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowsInTurn.h"
#include "ZipBatchDialog.h"
#include "ZipDictionary.h"

#include <QApplication>

#include <algorithm>
#include <vector>

namespace {

// The postal-code library's dictionary, for the batch.
class CDictionaryLookup : public IZipLookup {
 public:
  // Every status other than Ok counts as failure, so a missing dictionary and a damaged one lead
  // to the same box in ConvertAddressesToZip.
  bool Open() { return m_dict.Open(CZipDictionary::DefaultPath()) == ZipOpenStatus::Ok; }
  std::vector<std::string> CodesOf(std::string_view address) override {
    std::vector<std::string> codes;
    for (const ZipCandidate& c : m_dict.FindByAddress(address)) codes.push_back(c.CodeString());
    return codes;
  }
  bool KnowsCode(std::string_view code) override {
    for (const ZipCandidate& c : m_dict.FindByCode(code, 4)) {
      // A candidate's code is reduced to its digits before the comparison, so "100-0001" is
      // compared as "1000001". The code passed in has to be bare digits already: one with a hyphen
      // in it never matches.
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

// ---- the window's parts

CAddressListActions::CAddressListActions(IAddressListWindow& window, CCommandFrame* frame, CULDAObj& obj,
                                         COstra& ostra, int32_t db)
    : m_window(window),
      m_frame(frame),
      m_obj(obj),
      m_ostra(ostra),
      m_db(db),
      m_commands(std::make_unique<CAddressListCommandData>(obj, db)) {
  // The data object shows nothing itself: a failed read or write reaches the user through this
  // sink. That is why callers below simply return when a command answers false.
  m_commands->SetErrorSink(
      [this](int message, int context, int32_t status) { m_window.ShowError(message, context, status); });
}

// Defined here and not in the header, where CAddressListCommandData is only declared: the
// unique_ptr needs the complete type to delete it.
CAddressListActions::~CAddressListActions() = default;

void CAddressListActions::SetDatabase(int32_t db) {
  // The number is held twice, here for the host and window calls and in m_commands for its reads
  // and writes. Both must change together, or the commands would work on one database and the
  // windows opened on another.
  m_db = db;
  m_commands->SetDatabase(db);
}

// The QPointer turns null when the dialog is deleted, so the answer is null unless FreeItemNames
// has its dialog up.
QWidget* CAddressListActions::FreeItemDialog() const { return m_freeItemDialog.data(); }

CSelectTips CAddressListActions::SelectedIds() const {
  // The ids are copied out of the list, so a command can go on using them after it has refilled
  // the list or removed rows.
  CSelectTips ids;
  m_window.ListCtrl().GetSelectItems(&ids);
  return ids;
}

void CAddressListActions::RestoreSelection(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  m_window.ListCtrl().SetSelectItems(&ids);
}

int CAddressListActions::Box(int number, UINT type) {
  CModalBracket bracket(m_ostra, QApplication::focusWidget());
  return VAVARaraze(m_window.Widget()).WarnMessageBox(number, type);
}

// ---- command states

bool CAddressListActions::CommandState(UINT id, bool* enabled, bool* checked) {
  if (id == AddrListCmd_Help || id == AddrListCmd_HelpKey) {
    // Help has no viewer on this platform.
    *enabled = false;
    *checked = false;
    return false;
  }
  const CQuenbyApp* app = GetPartsApp();
  CAddressListState s;
  s.selection = m_window.ListCtrl().HasSelection();
  s.personal = m_window.PersonalShown();
  // Counting a folder reads the database: only the commands that need it ask.
  if (id == AddrListCmd_ExportAll) s.bookSize = m_commands->Count(FUKURO_ADDRESSBOOK);
  // Count answers -1 when the folder cannot be read, so the rules may be handed a negative size as
  // well as 0.
  if (id == AddrListCmd_DeleteAll || id == AddrListCmd_ZipBatch) s.storeSize = m_commands->Count(FUKURO_ADDRESS);
  s.send = {app->GetLineInfo(), app->GetTarget(), app->GetSendMode(), app->GetLineType()};
  // The cheap test of the line comes first because AnySendable may read record after record under
  // secret mode 1, until it meets one that is not secret.
  if (id == AddrListCmd_SendAll && AddressSendAllowed(s.send))
    s.anySendable = m_commands->AnySendable(m_ostra.GetSecretMode(m_db));
  s.targetOfApp = app->GetTarget();
  s.addressMode = app->GetAddressMode();
  return AddressListCommandState(id, s, enabled, checked);
}

// ---- commands

bool CAddressListActions::Run(UINT id) {
  switch (id) {
    case AddrListCmd_New:
    case AddrListCmd_NewButton:
      m_ostra.ClearPlacement();
      m_ostra.AskNewRecordWindow(m_db, WindowKind_AddressCard);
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
    case AddrListCmd_PrintScreen: PrintScreen(); break;
    case AddrListCmd_PrintDetail:
    case AddrListCmd_PrintList:
    case AddrListCmd_PrintCards: Print(id); break;
    case AddrListCmd_SelectAll: m_window.ListCtrl().AllSelectItem(); break;
    case AddrListCmd_Search: Search(); break;
    case AddrListCmd_ResetChecks: ResetChecks(); break;
    case AddrListCmd_FreeItemNames: FreeItemNames(); break;
    case AddrListCmd_SendSelection: SendSelection(); break;
    case AddrListCmd_SendAll: SendAll(); break;
    case AddrListCmd_PhoneBookMode: ChangeAddressMode(m_ostra, m_window.Widget(), 0); break;
    case AddrListCmd_CardFileMode: ChangeAddressMode(m_ostra, m_window.Widget(), 1); break;
    case AddrListCmd_ZipBatch: ConvertAddressesToZip(); break;
    default: return false;
  }
  return true;
}

void CAddressListActions::OpenSelection() {
  const CSelectTips selected = SelectedIds();
  if (selected.IsEmpty()) return;
  // Many windows are asked about before their records are looked for.
  const CWindowsAskedFirst asked(m_ostra, m_window.Widget(), selected.GetSize());
  if (!asked.MayOpen()) return;
  const CRecordsToOpen found = FindRecordsToOpen(m_obj, m_db, FUKURO_ADDRESS, selected);
  // A failure is told but does not end the command: whatever records were found still open, and
  // only an empty list stops it.
  if (found.BoxStatus() != KIT_OK) m_window.ShowError(785, 1901, found.BoxStatus());
  if (found.stored.IsEmpty()) return;
  CWaitCursorScope wait;
  // The window request carries the address of a list that lives only until this method returns.
  m_ostra.AskOpenWindow(m_db, WindowKind_AddressCard, reinterpret_cast<intptr_t>(&found.stored));
}

void CAddressListActions::Import() {
  // The import's outcome is judged by the number of stored cards: 10 before and 13 after refills
  // the list, while a cancelled import leaves the count, and so the list, alone.
  const int32_t before = m_commands->Count(FUKURO_ADDRESS);
  ImportFromWindow(m_ostra, m_obj, m_db, m_window.Widget(), WindowKind_AddressList);
  if (m_commands->Count(FUKURO_ADDRESS) != before) m_window.Refill(IAddressListWindow::ERefill::All, true);
}

void CAddressListActions::Export(bool all) {
  CSelectTips ids;
  if (all) {
    // Only the whole-storage export reads the database here. When AllIds fails it has already
    // reported the error, so the return needs no box.
    CWaitCursorScope wait;
    // Every record of the storage, in stored order.
    if (!m_commands->AllIds(ids)) return;
  } else {
    ids = SelectedIds();
  }
  ExportFromWindow(m_ostra, m_obj, m_db, m_window.Widget(), &ids, WindowKind_AddressList, all ? 2 : 1);
}

void CAddressListActions::Duplicate() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CSelectTips made;
  int gone = 0;
  // The copies are one batch: after a failure or a stop, made is empty and gone is 0. Cards that
  // no longer exist do not fail the batch; they are skipped and counted in gone.
  const bool copied = RunListWork(m_window.Widget(), EListWork::kCopy, [&](const RecordSteps& steps) {
    return m_commands->Duplicate(ids, made, steps, &gone);
  });
  if (copied) TellSelectionGone(m_ostra, m_window.Widget(), ESelectionWork::kCopy, gone, made.GetSize());
  // An empty made has two causes, told apart by gone. With three cards selected and all three
  // removed elsewhere, gone is 3 and the list is refilled; after a failure or a stop gone is 0 and
  // the list is left as it was.
  if (made.IsEmpty()) {
    // Cards another program removed leave the list.
    if (gone > 0) m_window.Refill(IAddressListWindow::ERefill::Shown, true);
    return;
  }
  m_ostra.ClearPlacement();
  m_ostra.AskOpenWindow(m_db, WindowKind_AddressCard, reinterpret_cast<intptr_t>(&made));
  m_window.Refill(IAddressListWindow::ERefill::Shown, true);
  // The originals are selected again, not the copies, which are in the windows just asked for.
  RestoreSelection(ids);
}

void CAddressListActions::DeleteSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  // No is the default button, so an Enter pressed by habit deletes nothing.
  const int answer = Box(803, MB_YESNO | MB_DEFBUTTON2);
  m_window.Widget()->setFocus();
  if (answer == IDNO) return;
  int goneBefore = 0;
  // The lambda must work through the data object it is given and not through m_commands, because
  // the removal runs on a database object of its own. Capturing the locals by reference relies on
  // Remove returning only when the work is over.
  const bool removed = Remove(ids.GetSize(), [&ids, &goneBefore](CAddressListCommandData& data, CRemovalRun& run) {
    return data.Delete(ids, 1903, run.Progress(), &goneBefore);
  });
  if (!removed) return;
  CAddressListCtrl& list = m_window.ListCtrl();
  list.SetRedraw(false);
  std::vector<uint32_t> gone(ids.begin(), ids.end());
  // The cached list data has to lose the records too, or a later redraw from it could bring the
  // rows back. The settings' row is passed one lower, so row 3 goes in as 2; -1 is passed when the
  // personal list is not shown.
  m_window.ListData().RemoveRecords(m_window.PersonalShown() ? m_window.ListSettings().row - 1 : -1, gone);
  // The selected rows, by their ids: a long run goes in one step; those of
  // cards another program removed go with them.
  list.DeleteItems(ids);
  list.SetRedraw(true);
  // The data class's Delete does not call this itself, unlike its Duplicate and its check mark
  // methods, so it is done here once the removal has succeeded.
  m_obj.BeginAdviseData();
  // The second count is what this command really removed: with 5 cards selected and 2 already
  // gone, the figures are 2 and 3.
  TellSelectionGone(m_ostra, m_window.Widget(), ESelectionWork::kDelete, goneBefore, ids.GetSize() - goneBefore);
}

void CAddressListActions::DeleteAll() {
  // Remembered before the box takes the focus, so that Cancel can put it back where it was; any
  // other answer moves it to the window.
  QWidget* focus = QApplication::focusWidget();
  const int answer = Box(885, MB_OKCANCEL);
  if (answer == IDCANCEL) {
    if (focus) focus->setFocus();
    return;
  }
  m_window.Widget()->setFocus();
  // Under secret mode 1 the records this user cannot see are not this
  // user's to delete. Finding them reads the records, which is this
  // thread's to do, behind the wait box (its 中止 deletes nothing);
  // otherwise the removal lists the folder itself.
  const int secretMode = m_ostra.GetSecretMode(m_db);
  // Filled only under secret mode 1. In the other modes it stays empty and must not be taken for
  // the list of cards to delete.
  CSelectTips ids;
  if (secretMode == 1 && !RunListWork(m_window.Widget(), EListWork::kRead, [&](const RecordSteps& steps) {
        return m_commands->DeleteAllIds(secretMode, ids, steps);
      }))
    return;
  CWaitCursorScope wait;
  // This figure only tells the removal how many records to expect. A failed count of -1 is raised
  // to 0, and the deletion itself does not depend on it.
  const int64_t records = secretMode == 1 ? ids.GetSize() : std::max(0, m_commands->Count(FUKURO_ADDRESS));
  // Two overloads are at work: the one with ids deletes just the cards listed above, the one with
  // the mode lists the folder under its own lock and removes all it finds there.
  const bool removed = Remove(records, [secretMode, &ids](CAddressListCommandData& data, CRemovalRun& run) {
    return secretMode == 1 ? data.DeleteAll(ids, run.Progress()) : data.DeleteAll(secretMode, run.Progress());
  });
  if (!removed) return;
  m_window.StartOverFromDatabase();
}

bool CAddressListActions::Remove(int64_t records,
                                 const std::function<bool(CAddressListCommandData&, CRemovalRun&)>& work) {
  // Failures are collected during the run and shown only after RunRemoval has returned, so the
  // work never calls the window. They are shown whether or not the removal as a whole succeeded.
  std::vector<CRemovalError> errors;
  const bool done = RunRemoval(m_ostra, m_window.Widget(), records, [this, &work](CULDAObj& obj, CRemovalRun& run) {
    // Built on the removal's own database object, with the run's sink in place of the window's, so
    // nothing is shared with m_commands while the work is going on.
    CAddressListCommandData data(obj, m_db);
    data.SetErrorSink(run.ErrorSink());
    return work(data, run);
  }, &errors, 1906);
  for (const CRemovalError& e : errors) m_window.ShowError(e.message, e.location, e.status);
  return done;
}

void CAddressListActions::PutOnBoard() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  // The result is not needed here: PutOnBoard reports its own failure and sends its own notice
  // when at least one card was pinned.
  RunListWork(m_window.Widget(), EListWork::kBoard,
              [&](const RecordSteps& steps) { return m_commands->PutOnBoard(ids, steps) > 0; });
}

void CAddressListActions::SetChecks(int value) {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  bool stopped = false;
  // Collects cards that no longer exist. Passing it on makes the rewrite skip such a card; without
  // it the first missing card would fail the whole command and undo the marks already set.
  CSelectTips gone;
  const bool ok = RunListWork(
      m_window.Widget(), value == 1 ? EListWork::kCheckOn : EListWork::kCheckOff,
      [&](const RecordSteps& steps) { return m_commands->SetChecks(ids, value, steps, &gone); }, &stopped);
  // 中止 changed no mark.
  if (stopped || (!ok && value == 0)) return;
  // Reached after a success and also after a failed check-on, which still brings the rows up to
  // date but skips the closing tally. The ids were taken before the refill so that the selection
  // can be put back.
  CWaitCursorScope wait;
  std::vector<uint32_t> changed(ids.begin(), ids.end());
  m_window.ListData().UpdateRecords(m_window.PersonalShown() ? m_window.ListSettings().row - 1 : -1, changed);
  m_window.Refill(IAddressListWindow::ERefill::Nothing, true);
  RestoreSelection(ids);
  if (ok)
    TellSelectionGone(m_ostra, m_window.Widget(), ESelectionWork::kCheck, gone.GetSize(),
                      ids.GetSize() - gone.GetSize());
}

void CAddressListActions::ResetChecks() {
  const int answer = Box(806, MB_YESNO | MB_DEFBUTTON2);
  m_window.Widget()->setFocus();
  if (answer != IDYES) return;
  // Taken before the run because the full refill below loses the selection.
  const CSelectTips selected = SelectedIds();
  const int secretMode = m_ostra.GetSecretMode(m_db);
  bool stopped = false;
  // The answer is dropped on purpose: a failure has already been reported through the sink, and
  // the list is then read again just as after a success. Only a stop leaves it untouched.
  RunListWork(m_window.Widget(), EListWork::kCheckOff,
              [&](const RecordSteps& steps) { return m_commands->ResetChecks(secretMode, steps); }, &stopped);
  // 中止 changed no mark.
  if (stopped) return;
  CWaitCursorScope wait;
  m_window.Refill(IAddressListWindow::ERefill::All, true);
  if (!selected.IsEmpty())
    RestoreSelection(selected);
  else if (m_window.ListCtrl().GetItemCount() > 0)
    m_window.ListCtrl().SetCurPos(0, 1);
}

bool CAddressListActions::OnCheckClick(int check, int row) {
  CAddressListCtrl& list = m_window.ListCtrl();
  // Id 0 means the row has no record behind it, so there is nothing to write.
  const int32_t id = list.GetTipID(row);
  if (id == 0) return false;
  // The database comes first: if the write fails, the cached data and the row keep the old mark
  // and still agree with what is stored.
  if (!m_commands->WriteCheck(id, check)) return false;
  m_window.ListData().UpdateRecords(m_window.PersonalShown() ? m_window.ListSettings().row - 1 : -1,
                                    {static_cast<uint32_t>(id)});
  CPIMListCtrl::CPIMListCtrlDataType* data = list.GetData(row);
  if (data) {
    // The mark is changed in a clone that is handed back through SetData, not in the list's own
    // item. The clone is freed at the end of this block.
    std::unique_ptr<CPIMListCtrl::CPIMListCtrlDataType> copy = data->Clone();
    copy->m_check = check;
    list.SetData(row, copy.get());
  }
  return true;
}

void CAddressListActions::PrintScreen() {
  CModalBracket bracket(m_ostra, QApplication::focusWidget());
  // The literal is UTF-8 in this source while the suite's texts are CP932, hence the conversion
  // before the call.
  CPIMPrintScreen().PrintScreen(Utf8ToCp932("アドレス帳").c_str(), m_frame);
}

void CAddressListActions::Print(UINT id) {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  QWidget* window = m_window.Widget();
  CKRVSPrint print(window, &m_obj, m_db, m_ostra.GetSecretMode(m_db));
  // Declared ahead of the printing so that it covers the page set-up as well as the failure box at
  // the end.
  CModalBracket bracket(m_ostra, window);
  int result = 0;
  if (id == AddrListCmd_PrintDetail)
    result = print.PrintAddress(&ids);
  else if (id == AddrListCmd_PrintList)
    result = print.PrintAddressList(&ids, m_window.PersonalShown() ? 1 : 2);
  else
    result = print.PrintAddressCard(&ids);
  // A cancelled page set-up (1) is no failure.
  if (result == 2 || result == 3) VAVARaraze(window).TmpErrorMessageBox(Utf8ToCp932("アドレスの印刷に失敗しました"));
}

void CAddressListActions::Search() {
  m_ostra.SetSearchKinds(8);
  m_ostra.ClearPlacement();
  m_ostra.AskOpenWindow(m_db, WindowKind_Search, 0);
}

void CAddressListActions::FreeItemNames() {
  // A non-zero answer ends the command, so no second dialog is created.
  if (m_ostra.ActivateSubDialog(WindowKind_AddressCard, 2) != 0) return;
  auto* dialog = new CFreeItemNameDialog(m_db, &m_obj, m_window.Widget(), GetPartsApp());
  // Recorded before DoModal because FreeItemDialog can be asked for the dialog only while the
  // modal loop is running.
  m_freeItemDialog = dialog;
  {
    CModalBracket bracket(m_ostra, m_window.Widget());
    dialog->DoModal();
  }
  delete dialog;
}

void CAddressListActions::SendSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  SendRecordsToOrganizer(m_ostra, m_window.Widget(), m_db, ids, 1);
}

void CAddressListActions::SendAll() {
  CSelectTips ids;
  const int secretMode = m_ostra.GetSecretMode(m_db);
  // SendableIds leaves out secret cards under mode 1 and takes every card otherwise. A stop or a
  // failed read answers false, and then nothing is sent, not even the ids gathered so far.
  if (!RunListWork(m_window.Widget(), EListWork::kRead,
                   [&](const RecordSteps& steps) { return m_commands->SendableIds(secretMode, ids, steps); }))
    return;
  if (ids.IsEmpty()) return;
  SendRecordsToOrganizer(m_ostra, m_window.Widget(), m_db, ids, 1);
}

// ---- drag and the right-click menu

int CAddressListActions::DragRecords() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return 0;
  QWidget* window = m_window.Widget();
  // A disabled Qt widget takes no mouse or key input, so the user cannot start another command
  // here during the drag. Every path past this line must enable the window again.
  window->setEnabled(false);
  const int result = DragRecordsOut(window, &m_obj, m_db, ids, m_ostra.GetSecretMode(m_db), AddressHandedOutFiles());
  window->setEnabled(true);
  return result;
}

bool CAddressListActions::ShowRecordMenu(const QPoint& at) {
  if (!m_window.ListCtrl().HasSelection()) return false;
  QWidget* window = m_window.Widget();
  std::string path;
  // Starts as "nothing shown". If the temporary file cannot be written but there are words for the
  // cause, shown is set with no command, which leads to the error box below instead of the menu.
  CRecordMenuChoice choice;
  {
    CWaitCursorScope wait;
    const CSelectTips ids = SelectedIds();
    if (const int rc = WriteRecordsToTempFile(window, &m_obj, m_db, ids, m_ostra.GetSecretMode(m_db), path); rc != 0) {
      // A menu that cannot open for a cause the user can mend says it.
      choice.failure = RecordFileFailureWords(rc);
      choice.shown = !choice.failure.empty();
    } else {
      // The file stays for whatever the menu hands it to, until the module goes.
      AddressHandedOutFiles().Add(path);
    }
  }
  // An empty path means there is no file to offer, so the menu is skipped and the failure set
  // above stands.
  if (!path.empty())
    choice = ::ShowRecordMenu(window, at, path, {AddrListCmd_Open, AddrListCmd_Duplicate, AddrListCmd_DeleteSelection});
  if (!choice.shown) return false;
  if (choice.command != 0) {
    // The window may have closed while the menu was up.
    if (m_window.ListClosed()) return true;
    // The choice goes through the same switch as the window's menu, so the confirmation for a
    // deletion is asked here too.
    Run(choice.command);
    m_window.UpdateMenus();
  } else if (!choice.failure.empty()) {
    CModalBracket bracket(m_ostra, window);
    VAVARaraze(window).TmpErrorMessageBox(choice.failure);
  }
  return true;
}

// ---- the postal-code batch

void CAddressListActions::StopZipBatch() {
  // The pointer is null when no batch is running, because the dialog lives on the stack of
  // ConvertAddressesToZip. A late or repeated call then does nothing.
  if (m_zipProgress) m_zipProgress->OnStop();
}

void CAddressListActions::ConvertAddressesToZip() {
  QWidget* window = m_window.Widget();
  {
    CModalBracket bracket(m_ostra, window);
    const int answer = VAVARaraze(window).TmpWarnMessageBox(
        Utf8ToCp932("住所から郵便番号を一括変換します。\nよろしいですか？"), MB_OKCANCEL);
    if (answer != IDOK) return;
  }
  window->setFocus();
  CDictionaryLookup lookup;
  // Opened before the host and the frame are put on hold, so this early return has no state to
  // restore.
  if (!lookup.Open()) {
    CModalBracket bracket(m_ostra, window);
    VAVARaraze(window).TmpErrorMessageBox(Utf8ToCp932(
        "郵便番号辞書ファイルが見つからないか、壊れています。郵便番号は変換されませんでした。"));
    return;
  }
  // Declared outside the block because the totals are read after the progress dialog is gone.
  // Cards are written in batches of 200, and a stop still closes the current batch: with 450 cards
  // and a stop after 250, the changes to the first 250 are kept and counted.
  CAddressListCommandData::CZipRun run;
  {
    // The run pumps events: a close of the window that comes meanwhile (the
    // suite's close among them) stops the run as 中止 does and waits for it
    // to return.
    CNestedLoopScope loop(window);
    // This and the disabling of the frame are undone together after the report, so any new exit in
    // between has to undo both.
    m_ostra.ChangeUIState(0);
    m_frame->setEnabled(false);
    // The dialog holds the address of this member and ZipBatchFlag hands it out too, so it is set
    // to 1 again before each run.
    m_zipBatchFlag = 1;
    CZipBatchDialog progress(&m_zipBatchFlag, window);
    m_zipProgress = &progress;
    // Enabled in its own right so that 中止 can be pressed while the frame stays disabled.
    progress.setEnabled(true);
    CWaitCursorScope wait;
    // The pumped events may destroy the window. The callback therefore pumps first, then tests
    // this pointer, and only then asks m_window, which must not be touched once the window is
    // gone.
    const QPointer<QWidget> alive(window);
    // A failed read was said by the data; what was written before it stays counted.
    m_commands->ConvertZips(
        lookup, [&] { return progress.PumpMessages() != 0 && alive && !m_window.ListClosed(); }, run);
    if (!alive) return;
  }
  // The count is said while the host still holds the other windows.
  if (!m_window.ListClosed()) {
    // The counts cover only what landed: when a batch fails to close, its cards are added to
    // failed and nothing to written.
    const std::string text = AddressZipBatchReport(run.written, run.failed);
    if (run.failed > 0)
      VAVARaraze(window).TmpErrorMessageBox(Utf8ToCp932(text));
    else
      VAVARaraze(window).TmpInfoMessageBox(Utf8ToCp932(text));
  }
  // Restored before the next test, so the host and the frame are released even when the list was
  // closed during the run or the report box.
  m_ostra.ChangeUIState(1);
  m_frame->setEnabled(true);
  if (m_window.ListClosed()) return;
  window->setFocus();
  // A run that wrote no code leaves the list as it stands, since no card changed.
  if (run.written > 0) m_window.Refill(IAddressListWindow::ERefill::All, false);
}
