// The address card's commands: their states and what each does.
#include "AddressView.h"

#include "WindowConvert.h"

#include "AddressAppInfo.h"
#include "AddressCardCommands.h"
#include "AddressMode.h"
#include "APButton.h"
#include "CategoryClassDialog.h"
#include "ChooseDatabase.h"
#include "CategoryEditDialog.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "EditCommandTable.h"
#include "FaceWnd.h"
#include "FreeItemNameDialog.h"
#include "FreeItemPage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "KRVSPrint.h"
#include "LinkListControl.h"
#include "OfficePage.h"
#include "Ostra.h"
#include "PersonalPage.h"
#include "PimEdit.h"
#include "PIMList.h"
#include "QuenbyApp.h"
#include "RecordSend.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowScreenPrint.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

namespace {

// The card's ids of the edit menu's five commands.
constexpr CEditCommandIds kCardEdits{CardCmd_Undo, CardCmd_Cut, CardCmd_Copy, CardCmd_Paste, CardCmd_SelectAll};

}  // namespace

// ---- commands

bool CAddressView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  // True only for a record that stands in the database with no edits on the card. Duplicate,
  // Delete, Print and Export work from the stored record by its id, so edits still on the form
  // would be missing from what they produce.
  const bool stored = m_state.unchangedStored != 0;
  const CCardSaveButtons buttons = CardSaveButtons(m_state);
  CSelectTips selected;
  if (m_links) m_links->GetSelectItems(&selected);
  // Qt's focusWidget of the frame is the child that has or would get the focus within it, so the
  // answer holds while a menu or another window has the keyboard. Paste in OnCommand asks the same
  // widget, which keeps state and action in step.
  QWidget* focus = m_frame->focusWidget();
  const bool faceFocus = focus && focus == m_face;
  switch (id) {
    case CardCmd_Save:
    case CardCmd_SaveButton: *enabled = buttons.save; return true;
    case CardCmd_Board:
    case CardCmd_BoardButton: *enabled = buttons.board; return true;
    case CardCmd_Duplicate:
    case CardCmd_Delete:
    case CardCmd_PrintCard:
    case CardCmd_Export: *enabled = stored; return true;
    case CardCmd_Undo:
    case CardCmd_Cut:
    case CardCmd_Copy:
    case CardCmd_SelectAll: *enabled = !faceFocus && CanRunEditCommand(this, EditCommandOf(kCardEdits, id)); return true;
    // With the focus on the picture, Paste means a bitmap, and a menu state of 0 is the one that
    // allows it. Otherwise the text rule of the focused field decides.
    case CardCmd_Paste:
      *enabled = faceFocus ? m_face->GetPasteMenuState() == 0 : CanRunEditCommand(this, EEditCommand::kPaste);
      return true;
    case CardCmd_OpenLinks:
    case CardCmd_DeleteLinks:
    case CardCmd_OpenLinksMenu:
    case CardCmd_DeleteLinksMenu: *enabled = !selected.IsEmpty(); return true;
    // Exactly one of On and Off is enabled at a time. OnCommand relies on this, because both ids
    // run the same toggle there; the secret pair below works alike.
    case CardCmd_CheckOn: *enabled = !m_check->isChecked(); return true;
    case CardCmd_CheckOff: *enabled = m_check->isChecked(); return true;
    case CardCmd_SecretOn: *enabled = m_card.secret == 0; return true;
    case CardCmd_SecretOff: *enabled = m_card.secret != 0; return true;
    case CardCmd_OfficePage: *enabled = m_currentPage != 0; return true;
    case CardCmd_PersonalPage: *enabled = m_currentPage != 1; return true;
    case CardCmd_OtherPage: *enabled = m_currentPage != 2; return true;
    // The three ids map to the link list's style values: medium is 100, small is 0, list is 1.
    // OnCommand uses the same mapping, so a change must be made in both places.
    case CardCmd_LinksMedium:
    case CardCmd_LinksSmall:
    case CardCmd_LinksList:
      *enabled = m_links && m_links->count() > 0;
      *checked = m_linkControl && m_linkControl->ShowsStyle(id == CardCmd_LinksMedium ? 100 : id == CardCmd_LinksSmall ? 0 : 1);
      return true;
    case CardCmd_Refresh: *enabled = m_card.id != 0; return true;
    case CardCmd_Send: {
      const CQuenbyApp* app = GetPartsApp();
      CCardSendLine line;
      line.lineInfo = app->GetLineInfo();
      line.target = app->GetTarget();
      line.lineType = app->GetLineType();
      line.sendMode = app->GetSendMode();
      *enabled = CardSendEnabled(line, m_card.id, m_state.modified != 0);
      return true;
    }
    case CardCmd_PhoneBook:
    case CardCmd_NameCards: {
      const CQuenbyApp* app = GetPartsApp();
      *enabled = app->GetTarget() == 0;
      *checked = app->GetAddressMode() == (id == CardCmd_PhoneBook ? 0 : 1);
      return true;
    }
    // Pages 0 (office) and 1 (personal) have the postal code commands. Page 2, and the initial
    // value 3 before a page is shown, have none.
    case CardCmd_ZipToAddress:
    case CardCmd_AddressToZip: *enabled = m_currentPage == 0 || m_currentPage == 1; return true;
    case CardCmd_Help:
    case CardCmd_HelpKey:
      // Help has no viewer on this platform.
      *enabled = false;
      return true;
    // Commands without a condition, such as New and Close, end here. An id the card does not know
    // is also reported as handled and enabled.
    default: *enabled = true; return true;
  }
}

// A command may close the card while it runs, as Save, Delete and Board do. The closed flag is
// therefore read again at the end, and the view object has to outlive CloseView for that.
void CAddressView::OnCommand(UINT id) {
  if (m_closed) return;
  switch (id) {
    case CardCmd_New:
    case CardCmd_NewButton: NewCard(); break;
    case CardCmd_Save:
    case CardCmd_SaveButton:
      // A save that did not write (the record gone elsewhere included) keeps
      // the card and its edits.
      if (m_state.modified) SaveRecord(true);
      break;
    case CardCmd_Import:
      ImportFromWindow(*m_ostra, *m_obj, m_db, QApplication::focusWidget(), WindowKind_AddressCard);
      break;
    case CardCmd_Export:
      ExportRecordFromWindow(*m_ostra, *m_obj, m_db, QApplication::focusWidget(), m_card.id, WindowKind_AddressCard);
      break;
    case CardCmd_Duplicate: Duplicate(); break;
    case CardCmd_Delete: Delete(); break;
    case CardCmd_Board:
    case CardCmd_BoardButton: PutOnBoard(); break;
    case CardCmd_PrintScreen:
    case CardCmd_PrintScreenKey: PrintWindowScreen(*m_ostra, QApplication::focusWidget(), "アドレス", m_frame); break;
    case CardCmd_PrintCard: PrintCard(); break;
    case CardCmd_Close:
    case CardCmd_CloseButton: QueryClose(); break;
    case CardCmd_Undo:
    case CardCmd_Cut:
    case CardCmd_Copy:
    case CardCmd_SelectAll: RunEditCommand(this, EditCommandOf(kCardEdits, id)); break;
    case CardCmd_Paste:
      if (m_frame->focusWidget() == m_face)
        m_face->PasteBitmap();
      else
        RunEditCommand(this, EEditCommand::kPaste);
      break;
    case CardCmd_OpenLinks:
    case CardCmd_OpenLinksMenu: m_linkControl->OpenSelected(); break;
    case CardCmd_DeleteLinks:
    case CardCmd_DeleteLinksMenu: m_linkControl->DeleteSelected(); break;
    case CardCmd_Search:
      m_ostra->SetSearchKinds(8);
      m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
      break;
    case CardCmd_DeleteFace: DeleteFace(); break;
    case CardCmd_Classify: Classify(); break;
    case CardCmd_EditCategories: EditCategories(); break;
    case CardCmd_FreeNames: EditFreeNames(); break;
    case CardCmd_ZipToAddress:
      if (m_currentPage == 0) m_office->ZipToAddress();
      if (m_currentPage == 1) m_personal->ZipToAddress();
      break;
    case CardCmd_AddressToZip:
      if (m_currentPage == 0) m_office->AddressToZip();
      if (m_currentPage == 1) m_personal->AddressToZip();
      break;
    // Enter goes to the category button first, when that has the focus, then to the page shown. On
    // page 2 it does nothing.
    case CardCmd_Enter:
      if (QApplication::focusWidget() == m_categoryButton) {
        Classify();
      } else if (m_currentPage == 0) {
        m_office->OnEnter();
      } else if (m_currentPage == 1) {
        m_personal->OnEnter();
      }
      break;
    // The menu has to flip the box itself before the follow-up runs. The CheckBox command below
    // only runs the follow-up and leaves the box as it is.
    case CardCmd_CheckOn:
    case CardCmd_CheckOff:
      m_check->setChecked(!m_check->isChecked());
      OnCheckChanged();
      break;
    case CardCmd_CheckBox: OnCheckChanged(); break;
    case CardCmd_SecretOn:
    case CardCmd_SecretOff:
    case CardCmd_SecretButton: ToggleSecret(); break;
    case CardCmd_OfficePage: ShowPage(0); break;
    case CardCmd_PersonalPage: ShowPage(1); break;
    case CardCmd_OtherPage: ShowPage(2); break;
    case CardCmd_ShowList:
    case CardCmd_ShowListButton: m_ostra->AskOpenListWindow(m_db, WindowKind_AddressList, FUKURO_ADDRESSBOOK); break;
    case CardCmd_LinksMedium:
    case CardCmd_LinksSmall:
    case CardCmd_LinksList:
      m_linkControl->SetStyle(id == CardCmd_LinksMedium ? 100 : id == CardCmd_LinksSmall ? 0 : 1);
      break;
    case CardCmd_Refresh: Refresh(); break;
    case CardCmd_Send: Send(); break;
    case CardCmd_PhoneBook: ChangeAddressMode(*m_ostra, this, 0); break;
    case CardCmd_NameCards: ChangeAddressMode(*m_ostra, this, 1); break;
    case CardCmd_OtherDatabase: SwitchDatabase(); break;
    default: break;
  }
  if (!m_closed) m_frame->UpdateCommands();
}

void CAddressView::NewCard() {
  m_ostra->AskNewRecordWindow(m_db, WindowKind_AddressCard);
}

// The copy is made from the stored record by id and opens in another window; this card is not
// changed. An id of 0 from the data object means no copy was made, and nothing opens.
void CAddressView::Duplicate() {
  if (!m_state.unchangedStored || m_card.id == 0) return;
  int32_t copy = 0;
  {
    CWaitCursorScope wait;
    copy = m_data->Duplicate(m_card.id);
  }
  if (copy == 0) return;
  const CSelectTips one{static_cast<uint32_t>(copy)};
  // The window request carries the address of a local list, valid only until this function
  // returns. Whoever receives it must read or copy the id within the call.
  m_ostra->AskOpenWindow(m_db, WindowKind_AddressCard, reinterpret_cast<intptr_t>(&one));
}

void CAddressView::Delete() {
  if (m_card.id == 0) return;
  // No is the default button, so a stray Enter deletes nothing.
  if (BoxInPlace(852, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  bool deleted = false;
  {
    CWaitCursorScope wait;
    deleted = m_data->Delete(m_card.id);
  }
  // A delete that failed was said, and the card is still stored: the window
  // stays on it as it was, with any edit not yet saved, as after a failed
  // save.
  if (!deleted) return;
  // CloseView and not QueryClose: with the record gone there is nothing left to save edits to, so
  // the question about them is skipped.
  CloseView();
}

// The board takes a stored record, so an edited or new card is saved first. Message 887 is for a
// card without an id, 886 for a stored one with edits.
void CAddressView::PutOnBoard() {
  if (m_state.modified || m_card.id == 0) {
    if (BoxInPlace(m_card.id == 0 ? 887 : 886, MB_OKCANCEL) != IDOK) {
      FocusNameEnd();
      return;
    }
    // The save is told not to close the card, because the id it holds is still needed below.
    // Anything but 1 means nothing was written, and the card stays open.
    if (SaveRecord(false) != 1) return;
  }
  if (m_card.id == 0) return;
  m_data->PutOnBoard(m_card.id);
  CloseView();
}

void CAddressView::PrintCard() {
  if (!m_state.unchangedStored || m_card.id == 0) return;
  const CSelectTips ids{static_cast<uint32_t>(m_card.id)};
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  // Declared last, so the bracket ends before the print object and the id list are destroyed.
  CModalBracket bracket(*m_ostra, QApplication::focusWidget());
  print.PrintAddress(&ids);
}

void CAddressView::Send() {
  CQuenbyApp* app = GetPartsApp();
  const CCardSendPlan plan = CardSendPlan(app->GetLineType(), app->GetSendType(), m_card.id);
  if (!plan.call) return;
  // The list stays empty when the plan calls for sending without this record; the send still goes
  // ahead.
  CSelectTips ids;
  if (plan.withRecord) ids.Add(static_cast<uint32_t>(m_card.id));
  SendRecordsToOrganizer(*m_ostra, this, m_db, ids, plan.protocol);
}

void CAddressView::Refresh() {
  if (m_card.id == 0) return;
  if ((m_state.modified || !m_state.unchangedStored) && BoxInPlace(889, MB_YESNO) != IDYES) return;
  // Id and page are copied first because ShowRecord replaces the record on the card and may change
  // the page. The page is put back only after a successful read; a failed one closes the card.
  const int32_t id = m_card.id;
  const int page = m_currentPage;
  if (ShowRecord(m_db, id) != 1) {
    CloseView();
    return;
  }
  ShowPage(page);
}

void CAddressView::SwitchDatabase() {
  // The close's question, and its rules: only a write that landed lets the
  // card leave its record. A card closed meanwhile (its record went
  // elsewhere) has nothing more to do.
  if (ConfirmClose() != 1 || m_closed) return;
  // The list goes in holding the current database and comes back holding the chosen one. A
  // cancelled or empty choice, or 0, leaves the card where it was.
  CDWordArray ids;
  ids.Add(static_cast<uint32_t>(m_db));
  // A list that cannot be read is said by the selection.
  const int32_t answer = SelectDatabase(*m_ostra, *m_obj, QApplication::focusWidget(), ids);
  if (answer != KIT_OK || ids.IsEmpty() || ids.GetAt(0) == 0) return;
  // The category and free-name notices are dropped before ShowRecord moves the card to the other
  // database. Record id 0 then gives a blank card there.
  m_obj->DelAdviseCategory();
  m_obj->DelAdviseFree();
  ShowRecord(static_cast<int32_t>(ids.GetAt(0)), 0);
  // Applied after ShowRecord, so that the event acts on the state of the new blank card and not on
  // that of the record just left.
  m_state = NextCardState(m_state, ECardEvent::kSwitchDatabase);
  UpdateSaveState();
}

// Nothing is written here. The picture is only marked as changed, and the stored one stays until
// the card is saved.
void CAddressView::DeleteFace() {
  m_face->ShowDefaultPicture();
  m_face->SetFaceChanged(true);
  SetModified();
}

void CAddressView::Classify() {
  CCategoryClassDialog dialog(this, m_db, m_obj.get(), GetPartsApp());
  // The member points at a dialog on the stack, so it is cleared as soon as DoModal returns,
  // before any early return. The other two dialogs below follow the same pattern.
  m_classDialog = &dialog;
  int result = IDCANCEL;
  {
    CModalBracket bracket(*m_ostra, QApplication::focusWidget());
    result = dialog.DoModal();
  }
  m_classDialog = nullptr;
  if (result != IDOK) return;
  for (int i = 0; i < 3; ++i) {
    const std::string& name = dialog.ChosenName(i);
    const int index = dialog.ChosenIndex(i);
    // A category needs a name and an index from 1 to 99. Index 5 with a name is kept; index 100, a
    // negative index or an empty name gives 0, which means no category, and the name and box are
    // emptied with it.
    m_card.categories[i] = name.empty() || index < 0 || index > 99 ? 0 : index;
    m_card.categoryNames[i] = m_card.categories[i] ? name : std::string();
    m_categoryBoxes[static_cast<size_t>(i)]->setText(FromCp932(m_card.categoryNames[i]));
  }
  SetModified();
}

void CAddressView::EditCategories() {
  // Sub-dialog 1 is the category editor, 2 the free-item names. If a card or list window already
  // has it open, that one is activated and no second one is made.
  if (m_ostra->ActivateSubDialog(WindowKind_AddressCard, 1) || m_ostra->ActivateSubDialog(WindowKind_AddressList, 1))
    return;
  CCategoryEditDialog dialog(this, m_categoryCount, m_db, m_obj.get(), GetPartsApp(), m_ostra);
  m_editDialog = &dialog;
  int result = IDCANCEL;
  {
    CModalBracket bracket(*m_ostra, QApplication::focusWidget());
    result = dialog.DoModal();
  }
  m_editDialog = nullptr;
  if (result != IDOK) return;
  // The names are read again from the database after OK. The card's own record is not marked as
  // modified by this.
  CAddressAppInfo info(m_obj.get(), m_db, GetPartsApp());
  m_categoryCount = info.LoadCategories();
  ShowCategories();
}

void CAddressView::EditFreeNames() {
  if (m_ostra->ActivateSubDialog(WindowKind_AddressCard, 2) || m_ostra->ActivateSubDialog(WindowKind_AddressList, 2))
    return;
  CFreeItemNameDialog dialog(m_db, m_obj.get(), this, GetPartsApp());
  m_freeDialog = &dialog;
  int result = IDCANCEL;
  {
    CModalBracket bracket(*m_ostra, QApplication::focusWidget());
    result = dialog.DoModal();
  }
  m_freeDialog = nullptr;
  // Only the item names on the page are read again; the card's modified state is left alone.
  if (result == IDOK) m_free->LoadItemNames(m_obj.get(), m_db, GetPartsApp());
}
