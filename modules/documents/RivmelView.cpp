/*
 * Runs the document list window: it shows the rows CRivmelData reads and turns commands, drops and
 * messages into work on records and files. Init builds the parts, OnFirstShow loads the settings
 * and fills the list, and CloseList writes the settings back. Commands pass through OnCommand,
 * which asks CommandState first; the context menu's copy and Send To go their own way. After a
 * change to records the list is updated and BeginAdviseData announces it. A drop is only stored in
 * OnDropOperation and is carried out later by ProcessDrop, from a posted message.
 */
#include "RivmelView.h"

#include "NestedLoopScope.h"
#include "WindowConvert.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DisplayDateDlg.h"
#include "DocContentsPrint.h"
#include "DocFileListCtrl.h"
#include "DocFileName.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "KRVSDataOrder.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "MessageTable.h"
#include "MsgId.h"
#include "Opelix.h"
#include "Ostra.h"
#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMDropSource.h"
#include "PIMDropTarget.h"
#include "PIMPrintScreen.h"
#include "QuenbyApp.h"
#include "RecordMenu.h"
#include "RivmelCommands.h"
#include "SendToTargets.h"
#include "ShellFileMenu.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowsInTurn.h"
#include "WaitCursor.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QUrl>

#include <cstdio>

namespace {

constexpr int32_t kNotifyMask = 0xA140;
constexpr UINT kHostControlId = 112;
constexpr UINT kListId = 105;
constexpr int kMarginLeft = 3, kMarginTop = 35, kMarginRight = 3, kMarginBottom = 5;
constexpr uint32_t kDragFlags = PIMDROP_FILES | PIMDROP_TIPS | PIMDROP_DOCUMENTS;  // 38
// The context menu's copy: the files to the clipboard (its Send To
// entries number from kFirstSendToId, just above).
constexpr UINT kCopyFiles = kFirstSendToId - 1;

// Shared by all views and handed to the list control in Init, so it has to be set before a view is
// initialised; null by default.
IDocThumbnailer* s_thumbnailer = nullptr;

// The message posted to the view itself once a drop is taken.
UINT DropDoneMessage() { return static_cast<UINT>(MsgId[1]); }

CRecordListTraits DocumentListTraits() {
  CRecordListTraits t;
  t.title = "書類リスト";
  t.dashedTitle = false;
  t.windowKind = WindowKind_DocumentList;
  t.folder = FUKURO_DOCUMENT;
  t.refreshCommand = DocCmd_Refresh;
  // A command that needs a selection or rows belongs in these groups: CommandState asks
  // ListCommandState first, and its own switch enables by default whatever it does not name.
  t.commands.selection = {DocCmd_Open,          DocCmd_Rename,    DocCmd_DeleteSelection, DocCmd_Board,
                          DocCmd_PrintContents, DocCmd_PrintList, DocCmd_ExportSelection};
  t.commands.rows = {DocCmd_DeleteAll, DocCmd_ExportAll};
  t.commands.folder = {DocCmd_DataOrder};
  return t;
}

}  // namespace

void CRivmelView::SetThumbnailerForTests(IDocThumbnailer* thumbnailer) { s_thumbnailer = thumbnailer; }

CRivmelView::CRivmelView(CCommandFrame* frame) : CRecordListView(frame, DocumentListTraits()) {}

CRivmelView::~CRivmelView() {
  // The drop target was registered on the list, so it is revoked while the list still exists. The
  // list is deleted here, ahead of the widget's own clean-up, and set to null because Layout and
  // Fill test it.
  if (m_dropTarget) m_dropTarget->Revoke();
  delete m_list;
  m_list = nullptr;
}

bool CRivmelView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, Utf8ToCp932("書類リストが起動できません。"))) return false;
  // Made after StartView, because CRivmelData keeps a reference to *m_obj. OnFirstShow takes a
  // null m_data as the sign that Init did not get this far.
  m_data = std::make_unique<CRivmelData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int context, int32_t status) { ShowError(message, context, status); });
  m_data->SetTextSink([this](const std::string& text) { ShowText(text); });

  auto* list = new CDocFileListCtrl(s_thumbnailer, this);
  m_list = list;
  if (!list->Create(QRect(50, 50, 100, 100), this, kListId, WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, 0x210, 18, 0,
                      -1))
    return false;
  List()->setObjectName(QStringLiteral("documents"));
  list->InsertDocColumns(std::max(width(), 363) - 233);
  // Queued, so that FinishRename runs after the editor's signal has returned; it may show a
  // message box or take the edited row out of the list.
  connect(list, &CDocFileListCtrl::LabelEdited, this,
          [this](int32_t id, const std::string& text) { FinishRename(id, text); }, Qt::QueuedConnection);
  connect(m_list, &CPIMListCtrl::beginRightDrag, this, [this](int row) { DragOut(true, row); });

  m_label = new QLabel(QStringLiteral("属性:"), this);
  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("filter"));
  m_combo->addItem(QStringLiteral("すべて"));
  m_combo->addItem(QStringLiteral("画像(BMP/JPEG/UPF)"));
  // The activated signal comes only from the user's choice, so the setCurrentIndex in SetFilter
  // does not lead back here. The item's index is the filter value itself: 0 all, 1 pictures.
  connect(m_combo, qOverload<int>(&QComboBox::activated), this, [this](int index) {
    if (index != m_settings.filter) SetFilter(index);
  });

  m_dropTarget = std::make_unique<CPIMDropTarget>(this);
  m_dropTarget->SetDropFormat(PIMDROP_FILES | PIMDROP_TIPS | PIMDROP_DOCUMENTS);
  m_dropTarget->Register(m_list);
  setFocusProxy(m_list);
  return true;
}

// ---- showing, layout and title

void CRivmelView::OnFirstShow() {
  if (!m_data) return;
  Layout();

  // The order counts: mode and filter are set before Fill so that the rows arrive in a list that
  // is ready for them, and m_sort is reset before it because Fill sorts by it.
  m_settings = m_data->ReadSettings();
  m_combo->setCurrentIndex(m_settings.filter);
  // The list was created as a report, so only another mode has to be set.
  if (m_settings.CurrentMode() != kDocModeReport) List()->SetViewMode(m_settings.CurrentMode());
  List()->SetPictureFilter(m_settings.filter);
  SetTitle();
  m_sort = CDocSortState();
  Fill(false);
  Register();
  List()->setFocus();
}

void CRivmelView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void CRivmelView::Layout() {
  // A resize can arrive before Init has made the list.
  if (!m_list) return;
  const int cx = width(), cy = height();
  const QSize combo = m_combo->sizeHint();
  m_combo->setGeometry(cx - combo.width() - 3, 10, combo.width(), combo.height());
  const QSize label = m_label->sizeHint();
  m_label->setGeometry(m_combo->x() - label.width(), 10, label.width(), combo.height());
  // A view of 363 x 340 gives the list 357 x 300; max keeps a very small window from producing a
  // negative size.
  List()->setGeometry(kMarginLeft, kMarginTop, std::max(0, cx - kMarginLeft - kMarginRight),
                      std::max(0, cy - kMarginTop - kMarginBottom));
  if (List()->ViewMode() == kDocModeReport && cx > 0 && cy > 0) List()->FitColumns(0);
}

void CRivmelView::Register() {
  Unregister();
  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_db, FUKURO_DOCUMENT, 0);
  m_registration.Register();
}

void CRivmelView::Unregister() { m_registration.Release(); }

void CRivmelView::ShowText(const std::string& utf8) {
  CModalBracket bracket(*m_ostra, m_list);
  VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932(utf8));
}

// ---- filling

void CRivmelView::AddRow(const CDocRow& row) { List()->AddData(row); }

// Empties the list and reads it again. With reconcile, InitalDocTips runs first and returns the
// records it created and those whose files are missing; without it both sets stay empty, so
// neither the question nor an announcement follows. That is why event can answer an advise message
// with Fill(false) without sending another.
void CRivmelView::Fill(bool reconcile, bool askMissing) {
  if (!m_list) return;
  List()->SetRedraw(false);
  List()->ClearAll(false);
  CSelectTips created, missing;
  if (reconcile) {
    const int32_t status = m_data->Treat().InitalDocTips(&created, &missing);
    if (status != KIT_OK) {
      // Redraw was switched off above, so this early way out has to switch it on again; the list
      // stays empty.
      List()->SetRedraw(true);
      ShowError(785, 2102, status);
      List()->setFocus();
      return;
    }
  }
  std::vector<CDocRow> rows;
  // The result is not tested: on a failure the error sink has told the user, and the rows read so
  // far are shown.
  m_data->ReadAll(m_ostra->GetSecretMode(m_db), rows);
  for (const CDocRow& row : rows) AddRow(row);
  KeepOrder();
  List()->SetRedraw(true);
  List()->FitColumns(0);
  if (reconcile && !created.IsEmpty()) m_obj->BeginAdviseData();
  if (askMissing && !missing.IsEmpty()) {
    // No is both the starting value and the default button, so records go only after a clear Yes.
    int answer = IDNO;
    {
      CModalBracket bracket(*m_ostra, m_list);
      answer = VAVARaraze(this).TmpWarnMessageBox(
          Utf8ToCp932("見つからないファイルの書類が " + std::to_string(missing.GetSize()) +
                      " 件あります。一覧から削除しますか？"),
          MB_YESNO | MB_DEFBUTTON2);
    }
    CSelectTips deleted;
    if (answer == IDYES && m_data->DeleteRecords(missing, &deleted)) {
      // DeleteRecords looks at the files again, so deleted can be shorter than missing; only those
      // rows leave the list.
      List()->DeleteIds(deleted);
      m_obj->BeginAdviseData();
    }
  }
  m_frame->UpdateCommands();
}

int CRivmelView::AddRecords(const CSelectTips& ids) {
  if (ids.IsEmpty()) return 0;
  std::vector<CDocRow> rows;
  // When a record cannot be read, the rows before it are added all the same; only the return value
  // of 0 tells the caller.
  const bool ok = m_data->ReadSome(ids, rows);
  for (const CDocRow& row : rows) AddRow(row);
  KeepOrder();
  List()->FitColumns(0);
  m_obj->BeginAdviseData();
  m_frame->UpdateCommands();
  return ok ? 1 : 0;
}

// ---- selection

std::vector<int> CRivmelView::SelectedRows() const { return List()->GetSelectedRows(); }

// The rows on show, which is what sending and exporting everything work on; AllIds adds the ones
// the filter hides and is used by DeleteAll.
CSelectTips CRivmelView::ShownIds() const {
  CSelectTips ids;
  for (int row = 0; row < List()->GetItemCount(); ++row) ids.Add(static_cast<uint32_t>(List()->GetTipID(row)));
  return ids;
}

CSelectTips CRivmelView::AllIds() const {
  CSelectTips ids;
  for (const int32_t id : List()->AllIds()) ids.Add(static_cast<uint32_t>(id));
  return ids;
}

std::vector<std::string> CRivmelView::FilesOf(const CSelectTips& ids) const {
  std::vector<std::string> files;
  for (const uint32_t id : ids) {
    // Goes by the row as last read, not by the disk. Missing documents are left out, so the result
    // can be shorter than ids.
    const CDocRow* row = List()->RowOf(static_cast<int32_t>(id));
    if (row && !row->missing) files.push_back(row->localPath);
  }
  return files;
}

// ---- modes, filter, sort

void CRivmelView::SetMode(int mode) {
  List()->SetViewMode(mode);
  // The mode belongs to the filter in force and is remembered for it alone; it reaches the
  // database when CloseList runs.
  if (m_settings.filter == 1)
    m_settings.pictureMode = mode;
  else
    m_settings.allMode = mode;
  Layout();
  List()->Arrange();
  m_frame->UpdateCommands();
}

void CRivmelView::SetFilter(int filter) {
  CWaitCursorScope wait;
  // Set before CurrentMode is asked, since the mode depends on it: with allMode the report and
  // pictureMode the 32-pixel icons, choosing pictures changes the list to icons.
  m_settings.filter = filter;
  m_combo->setCurrentIndex(filter);
  List()->SetPictureFilter(filter);
  List()->SetViewMode(m_settings.CurrentMode());
  Layout();
  List()->Arrange();
  List()->setFocus();
  m_frame->UpdateCommands();
}

void CRivmelView::KeepOrder() {
  // Every reading shows the documents in the list's one order (the column
  // last sorted, the name descending until a column is clicked), so that a
  // refresh, a drop or the next opening never shows them otherwise.
  List()->SortByColumn(m_sort.column, m_sort.direction);
}

void CRivmelView::SortColumn(int modelColumn) {
  // Model columns 2 to 5 are the list's columns 1 to 4; the icon columns sort by name.
  const int column = modelColumn >= 2 ? modelColumn - 1 : 1;
  m_sort = DocSortClick(m_sort, column);
  List()->SortByColumn(m_sort.column, m_sort.direction);
}

// ---- messages

bool CRivmelView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return CRecordListView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDATA) {
    // Kinds 1 and 2 read the list anew. Kind 3 brings in lParam a pointer to the deleted ids, so
    // those rows go without a new reading. Other kinds are taken with no change to the list.
    const auto kind = static_cast<int32_t>(m->wParam());
    CAdviseDataGuard guard(*m_obj, kind);
    CWaitCursorScope wait;
    if (kind == 1 || kind == 2) {
      Fill(false);
    } else if (kind == 3) {
      const auto* list = reinterpret_cast<const CTipIDList*>(m->lParam());
      if (list) {
        CSelectTips gone;
        for (const CChkItem* item : *list) gone.Add(static_cast<uint32_t>(item->m_tipId));
        List()->DeleteIds(gone);
      }
      m_frame->UpdateCommands();
    }
    return true;
  }
  if (message == static_cast<int>(DropDoneMessage())) {
    ProcessDrop(static_cast<int>(m->lParam()));
    return true;
  }
  if (message == MsgId[40]) {
    SortColumn(static_cast<int>(m->lParam()));
    return true;
  }
  return CRecordListView::event(e);
}

LRESULT CRivmelView::DragSelectionOut() {
  DragOut(false, -1);
  return 0;
}

// ---- host events

void CRivmelView::OnRefresh() {
  CWaitCursorScope wait;
  Fill(true);
}

void CRivmelView::CloseList() {
  // The list keeps its settings and its place (without its size) itself.
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .tellHost =
                                   [this] {
                                     // The settings are written only here; changes of mode and
                                     // filter live in m_settings until then. WindowClosed comes
                                     // last, after the host has been given the place.
                                     m_data->WriteSettings(m_settings);
                                     m_ostra->SetWindowTop(m_frame->y());
                                     m_ostra->SetWindowLeft(m_frame->x());
                                     m_ostra->WindowClosed(0);
                                   },
                               .registration = &m_registration});
}

// ---- commands

bool CRivmelView::CommandState(UINT id, bool* enabled, bool* checked) {
  const bool selected = !SelectedRows().empty();
  const bool items = m_list && List()->GetItemCount() > 0;
  const int mode = m_settings.CurrentMode();
  *checked = false;
  if (ListCommandState(id, enabled)) return true;
  switch (id) {
    case DocCmd_ModeLarge: *enabled = items; *checked = mode == kDocModeIcon96; return true;
    case DocCmd_ModeMedium: *enabled = items; *checked = mode == kDocModeIcon64; return true;
    case DocCmd_ModeSmall: *enabled = items; *checked = mode == kDocModeIcon32; return true;
    case DocCmd_ModeReport: *enabled = items; *checked = mode == kDocModeReport; return true;
    case DocCmd_FilterAll: *enabled = true; *checked = m_settings.filter == 0; return true;
    case DocCmd_FilterPictures: *enabled = true; *checked = m_settings.filter == 1; return true;
    case DocCmd_DisplayDate: {
      // texts[4] is the display date, which DocTexts fills only for a picture that has one. One
      // selected document without it turns the command off for the whole selection.
      bool all = selected;
      for (const int row : SelectedRows()) {
        const CDocRow* doc = List()->RowOf(List()->GetTipID(row));
        if (!doc || doc->texts[4].empty()) all = false;
      }
      *enabled = all;
      return true;
    }
    case DocCmd_SendSelection:
    case DocCmd_SendAll: {
      CQuenbyApp* app = GetPartsApp();
      CDocSendFacts f{app->GetTarget(), app->GetLineType(), app->GetLineMode(1), app->GetLineMode(2),
                      app->GetSendMode(), selected, items};
      // DocSendState leaves both flags as they are for targets outside 0 to 4, so starting from
      // false keeps sending off for them.
      bool sel = false, all = false;
      DocSendState(f, &sel, &all);
      *enabled = id == DocCmd_SendSelection ? sel : all;
      return true;
    }
    case DocCmd_InfraredSelection:
    case DocCmd_InfraredAll:
    case DocCmd_New:
    case DocCmd_Register:
    case DocCmd_List:
    case DocCmd_Help:
      *enabled = false;
      return true;
    default:
      *enabled = true;
      return true;
  }
}

void CRivmelView::OnCommand(UINT id) {
  bool enabled = false, checked = false;
  // Asked again here, because a key can send a command whose menu entry is disabled.
  CommandState(id, &enabled, &checked);
  if (!enabled) return;
  switch (id) {
    case DocCmd_ModeLarge: SetMode(kDocModeIcon96); break;
    case DocCmd_ModeMedium: SetMode(kDocModeIcon64); break;
    case DocCmd_ModeSmall: SetMode(kDocModeIcon32); break;
    case DocCmd_ModeReport: SetMode(kDocModeReport); break;
    case DocCmd_FilterAll: SetFilter(0); break;
    case DocCmd_FilterPictures: SetFilter(1); break;
    case DocCmd_Refresh: {
      CWaitCursorScope wait;
      Fill(true, true);
      break;
    }
    case DocCmd_SelectAll: List()->AllSelectItem(); break;
    case DocCmd_Open: OpenSelection(); break;
    case DocCmd_Close: CloseList(); break;
    case DocCmd_Rename: StartRename(); break;
    case DocCmd_DeleteSelection: DeleteSelection(); break;
    case DocCmd_DeleteAll: DeleteAll(); break;
    case DocCmd_Board: PasteToBoard(); break;
    case DocCmd_DisplayDate: ChangeDisplayDate(); break;
    case DocCmd_PrintContents: PrintContents(); break;
    case DocCmd_PrintList: PrintList(); break;
    case DocCmd_SendSelection: Send(false); break;
    case DocCmd_SendAll: Send(true); break;
    case DocCmd_ExportSelection: Export(false); break;
    case DocCmd_ExportAll: Export(true); break;
    case DocCmd_Import: Import(); break;
    case DocCmd_OtherDatabase: OpenOtherDatabase(); break;
    case DocCmd_Search: OpenSearch(); break;
    case DocCmd_Planning: OpenPlanning(); break;
    case DocCmd_DataOrder: DataOrder(); break;
    case DocCmd_PrintScreen: {
      CModalBracket bracket(*m_ostra, this);
      CPIMPrintScreen().PrintScreen(Utf8ToCp932("書類リスト").c_str(), m_frame);
      break;
    }
    case DocCmd_FocusNext:
    case DocCmd_FocusPrevious:
      if (List()->GetView()->hasFocus())
        m_combo->setFocus();
      else
        List()->setFocus();
      break;
    default: break;
  }
}

void CRivmelView::OpenSelection() {
  if (QApplication::focusWidget() && QApplication::focusWidget()->inherits("QLineEdit")) {
    // Enter while a label is edited ends the editing only.
    List()->setFocus();
    return;
  }
  const CSelectTips selected = SelectedIds();
  // Many windows are asked about before their records are looked for.
  const CWindowsAskedFirst asked(*m_ostra, this, selected.GetSize());
  if (!asked.MayOpen()) return;
  const CSelectTips ids = RecordsToOpen(selected, FUKURO_DOCUMENT, 785, 2104);
  // What cannot be opened is told once, as the opening ends.
  CWindowsNotOpened notOpened;
  // Each way out of the step returns true, so a document that cannot be opened is noted and the
  // next one still gets its turn.
  OpenWindowsInTurn(*m_ostra, this, ids.GetSize(), [&](int i) {
    const auto id = static_cast<int32_t>(ids.GetAt(i));
    const CDocRow* row = List()->RowOf(id);
    if (!row || row->missing) {
      notOpened.Add("ファイルが見つかりません: " + Cp932ToUtf8(row ? row->fileName : std::string()));
      return true;
    }
    std::string path;
    const int32_t status = m_data->Treat().DocTipOpen(path, id);
    if (status != KIT_OK || path.empty()) {
      notOpened.Add(Cp932ToUtf8(row->fileName) + ": 書類のデータを読み込めませんでした（" +
                    Cp932ToUtf8(CMessageTable::StatusText(status != KIT_OK ? status : KITERR_BADARG)) + "）");
      return true;
    }
    // AskOpenWindow carries no path, so the host must have this document's path before the call,
    // set anew for each one.
    m_ostra->SetDocumentPath(path.c_str());
    m_ostra->AskOpenWindow(m_db, WindowKind_DocumentList, 0);
    return true;
  }, &notOpened);
}

void CRivmelView::StartRename() {
  const std::vector<int> rows = SelectedRows();
  if (rows.size() != 1) return;
  List()->EditLabel(rows.front());
}

void CRivmelView::FinishRename(int32_t id, const std::string& text) {
  CWaitCursorScope wait;
  if (id == 0) return;
  CDocRow renamed;
  const int answer = m_data->Rename(id, text, &renamed);
  // These two are the refusals Rename returns without showing them; it has reported other failures
  // itself.
  if (answer == 787 || answer == 888) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).ErrorMessageBox(answer);
    return;
  }
  if (answer != 0) return;  // shown already
  // The list may have changed while the editor was open: the item is
  // found again by its record.
  const int row = List()->FindItem(id);
  if (row >= 0) List()->UpdateItem(row, renamed);
  // The new name may have another extension, such as .txt in place of .bmp, and then the row no
  // longer belongs under the pictures filter.
  if (m_settings.filter == 1) List()->DropNonPictures();
  m_obj->BeginAdviseData();
  m_frame->UpdateCommands();
}

void CRivmelView::DeleteSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  int answer = IDNO;
  {
    CModalBracket bracket(*m_ostra, m_list);
    answer = VAVARaraze(this).WarnMessageBox(821, MB_YESNO);
  }
  if (answer != IDYES) return;
  {
    CWaitCursorScope wait;
    int32_t status = KIT_OK;
    int gone = 0;
    // An answer of 1 lets the selected rows go straight away. With another answer it is not known
    // here which records went, so the list is read again.
    if (m_data->Treat().DeleteDocTips(ids, &status, &gone) == 1) {
      List()->DeleteIds(ids);
    } else {
      Fill(false);
    }
    SayDeleted(status, gone);
  }
  List()->FitColumns(0);
  m_obj->BeginAdviseData();
  m_frame->UpdateCommands();
}

void CRivmelView::SayDeleted(int32_t status, int gone) {
  // Tested first because DOCERR_FILE also differs from KIT_OK and would otherwise be shown as a
  // failed deletion, though the records are gone.
  if (status == DOCERR_FILE) {
    ShowText("書類のデータは削除しましたが、削除できなかったファイルがあります。");
  } else if (status != KIT_OK) {
    ShowError(784, 2105, status);
  } else if (gone > 0) {
    ShowText("選んだ書類のうち " + std::to_string(gone) + " 件は、ほかのウィンドウまたはプログラムで削除されていました。");
  }
}

void CRivmelView::DeleteAll() {
  int answer = IDNO;
  {
    CModalBracket bracket(*m_ostra, m_list);
    answer = VAVARaraze(this).WarnMessageBox(885, MB_YESNO);
  }
  if (answer == IDYES) {
    CWaitCursorScope wait;
    int32_t status = KIT_OK;
    int gone = 0;
    // Every entry, the ones the pictures filter hides too.
    if (m_data->Treat().DeleteDocTips(AllIds(), &status, &gone) == 1)
      List()->ClearAll(false);
    else
      Fill(false);
    m_obj->BeginAdviseData();
    SayDeleted(status, gone);
  }
  List()->setFocus();
  m_frame->UpdateCommands();
}

void CRivmelView::PasteToBoard() {
  CWaitCursorScope wait;
  for (const uint32_t id : SelectedIds()) {
    // The first failure ends the loop; records put before it stay put, which is why the
    // announcement below follows in either case.
    const int32_t status = m_obj->NotePut(m_db, static_cast<int32_t>(id));
    if (status != KIT_OK) {
      ShowError(758, 2100, status);
      break;
    }
  }
  m_obj->BeginAdviseData();
}

void CRivmelView::ChangeDisplayDate() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CPIMTime date;
  {
    CModalBracket bracket(*m_ostra, this);
    CDisplayDateDlg dialog(m_ostra, m_db, m_obj.get(), this);
    if (dialog.exec() != QDialog::Accepted) return;
    date = dialog.Date();
  }
  CWaitCursorScope wait;
  CSelectTips written;
  // The result is not needed: a failure was reported through the sink, and written names the
  // records to read again, possibly fewer than ids or none.
  m_data->SetDisplayDates(ids, date, written);
  // Only the records that were written change in the list.
  std::vector<CDocRow> rows;
  if (!written.IsEmpty()) m_data->ReadSome(written, rows);
  List()->UpdateItems(rows);
  if (m_settings.filter == 1) List()->DropNonPictures();
  m_obj->BeginAdviseData();
  m_frame->UpdateCommands();
}

void CRivmelView::PrintContents() {
  CWaitCursorScope wait;
  // FilesOf passes over documents whose file is missing; the first one that fails to print ends
  // the loop.
  for (const std::string& path : FilesOf(SelectedIds())) {
    std::string error;
    if (!PrintDocumentContents(path, &error)) {
      ShowText("印刷できませんでした。" + error);
      break;
    }
  }
}

void CRivmelView::PrintList() {
  const CSelectTips selected = SelectedIds();
  if (selected.IsEmpty()) return;
  CSelectTips ids;
  int missing = 0;
  {
    CWaitCursorScope wait;
    // WithFiles looks at the disk now, as the list's rows may be out of date. The block ends the
    // wait cursor before a message can come up.
    ids = m_data->WithFiles(selected, &missing);
  }
  // The list prints the documents whose files are there; none of them
  // there, nothing is printed, and the person is told why.
  if (ids.IsEmpty()) {
    // With no ids left and missing at 0, the records themselves could not be read, and WithFiles
    // has already reported that.
    if (missing > 0)
      ShowText(missing == 1 ? "選択した書類のファイルが見つからないため、印刷できません。"
                            : "選択した書類はどれもファイルが見つからないため、印刷できません。");
    return;
  }
  CWaitCursorScope wait;
  CModalBracket bracket(*m_ostra, this);
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  print.PrintFileList(&ids);
}

void CRivmelView::Send(bool all) {
  const CSelectTips ids = all ? ShownIds() : SelectedIds();
  if (ids.IsEmpty()) return;
  m_ostra->SendToOrganizer(m_db, &ids);
}

void CRivmelView::Export(bool all) {
  const CSelectTips ids = all ? ShownIds() : SelectedIds();
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, &ids, WindowKind_DocumentList, all ? 2 : 1);
}

void CRivmelView::Import() {
  int32_t before = 0, after = 0;
  m_obj->GetFukuroSize(m_db, FUKURO_DOCUMENT, &before);
  ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_DocumentList);
  m_obj->GetFukuroSize(m_db, FUKURO_DOCUMENT, &after);
  // Only a changed number of records refills the list: 12 before and 15 after does, while a
  // cancelled import leaves the list alone.
  if (after != before) {
    CWaitCursorScope wait;
    Fill(true);
  }
}

void CRivmelView::OpenSearch() {
  m_ostra->SetSearchKinds(32);
  m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
}

void CRivmelView::OpenPlanning() { m_ostra->AskOpenWindow(m_db, WindowKind_Planning, 0); }

void CRivmelView::DataOrder() {
  CModalBracket bracket(*m_ostra, this);
  CKRVSDataOrder dialog(m_obj.get(), m_db, FUKURO_DOCUMENT, m_ostra->GetSecretMode(m_db), m_frame, 0);
  dialog.DoModal();
}

// ---- drag and drop

void CRivmelView::DragOut(bool right, int row) {
  CSelectTips ids = SelectedIds();
  // A right drag can start on a row that is not selected; with no selection, that row alone is
  // dragged.
  if (right && row >= 0 && ids.IsEmpty()) ids.Add(static_cast<uint32_t>(List()->GetTipID(row)));
  if (ids.IsEmpty()) return;
  std::vector<std::string> names;
  CSelectTips dragged;
  for (const uint32_t id : ids) {
    const CDocRow* doc = List()->RowOf(static_cast<int32_t>(id));
    // A missing or unsafely named file is never offered.
    if (!doc || doc->missing) continue;
    // names and dragged grow together, so the files and the record ids describe the same
    // documents. names holds base names, which go with the folder passed below.
    names.push_back(DocFileName::BaseName(doc->localPath));
    dragged.Add(id);
  }
  if (dragged.IsEmpty()) return;
  auto* data = new CPIMDataObject;
  data->FilesToIDataObject(this, m_data->Folder(), names);
  CPIMDropData drop;
  drop.m_dwFlags = kDragFlags;
  drop.m_lDBID = m_db;
  drop.m_lCount = static_cast<int32_t>(dragged.GetSize());
  for (const uint32_t id : dragged) drop.m_aTipIDs.push_back(static_cast<int32_t>(id));
  drop.m_lKeepFiles = 1;
  const int size = List()->IconSize();
  // Only a right drag of a single document can carry a picture point, because the point is told by
  // one thumbnail.
  if (right && dragged.GetSize() == 1 && size > 0) {
    const CDocRow* doc = List()->RowOf(static_cast<int32_t>(dragged.GetAt(0)));
    const int item = List()->FindItem(doc->id);
    // The point pressed on the thumbnail, not where the pointer is once
    // the drag has started (it has moved by then).
    const QPoint press = List()->PressPoint();
    const QRect cell = List()->GetItemRect(item);
    // The thumbnail is taken to sit centred in its cell, 2 pixels from the top: a 120-pixel cell
    // at x 10 with a 96-pixel icon gives x 22. This has to match how the list draws it, or the
    // point is off.
    const QRect icon(cell.x() + (cell.width() - size) / 2, cell.y() + 2, size, size);
    // The picture's size from its header, as its thumbnail shows it.
    QSize picture;
    if (!doc->picturePath.empty()) COpelix::ReadFirstSize(doc->picturePath.c_str(), picture);
    int x = 0, y = 0;
    // Without a picture path the size stays invalid, and the drag goes on without a point.
    if (picture.isValid() && icon.contains(press) &&
        DocPicturePoint(press.x() - icon.x(), press.y() - icon.y(), size, picture.width(), picture.height(), &x, &y)) {
      drop.m_dwFlags |= PIMDROP_PICTUREPOINT;
      drop.m_strPicturePath = doc->picturePath;
      drop.m_lPictureX = x;
      drop.m_lPictureY = y;
    }
  }
  data->SetData(drop);
  CPIMDropSource source;
  source.SetLinkCursor();
  // The files are never moved out of the document folder.
  DoDragDrop(data, &source, right ? DROPEFFECT_COPY : DROPEFFECT_COPY | DROPEFFECT_LINK, nullptr, this);
}

int32_t CRivmelView::OnDragOver(CPIMDropData* data, uint32_t, QPoint, uint32_t) {
  if (!data) return -1;
  // Records of this same database are in the document folder already, so dropping them here is
  // refused.
  if ((data->m_dwFlags & PIMDROP_TIPS) && data->m_lDBID == m_db) return DROPEFFECT_NONE;
  if ((data->m_dwFlags & PIMDROP_TIPS) && !m_data->Treat().IsDocTipDropCopy()) return DROPEFFECT_LINK;
  return -1;
}

int32_t CRivmelView::OnDropOperation(CPIMDropData& data) {
  // The data belongs to the caller, so what ProcessDrop needs later is copied into members, and
  // the contents of an earlier drop are cleared first.
  m_dropFlags = data.m_dwFlags;
  m_dropIds.RemoveAll();
  m_dropFiles.clear();
  int accepted = 0;
  // Tested before the files, because a drag from another document list carries both flags
  // (kDragFlags); its records are then copied, not made anew from the files.
  if ((data.m_dwFlags & PIMDROP_TIPS) && data.m_lDBID != m_db) {
    m_dropDb = data.m_lDBID;
    for (const int32_t id : data.m_aTipIDs) m_dropIds.Add(static_cast<uint32_t>(id));
    accepted = 1;
    // Records of another database are copied in: a move's source keeps its own.
    data.m_lCopied = 1;
  } else if (data.m_dwFlags & PIMDROP_FILES) {
    m_dropFiles = data.m_aDropFiles;
    accepted = 1;
  }
  data.m_lAccept = accepted;
  data.m_bHandled = accepted != 0;
  // Posted, not called, so that this returns and the drag can end before copying starts or a
  // message box opens.
  PostMessage(this, DropDoneMessage(), 0, accepted);
  return 0;
}

void CRivmelView::ProcessDrop(int accepted) {
  CWaitCursorScope wait;
  if (!accepted) {
    CModalBracket bracket(*m_ostra, m_list);
    VAVARaraze(this).WarnMessageBox(789);
    return;
  }
  CSelectTips created;
  if ((m_dropFlags & PIMDROP_TIPS) && m_dropDb != m_db && !m_dropIds.IsEmpty()) {
    CSelectTips documents;
    for (const uint32_t tip : m_dropIds) {
      // Looked at before a copy is made: an unreadable record ends the drop with nothing copied,
      // while a record that is no document is warned about and passed over.
      const int32_t status = m_obj->GetTip(m_dropDb, 0, static_cast<int32_t>(tip));
      if (status != KIT_OK) {
        ShowError(785, 2114, status);
        return;
      }
      uint16_t kind = 0;
      m_obj->GetTipFlag(&kind);
      if ((kind & TIPFLAG_DOCUMENT) != TIPFLAG_DOCUMENT) {
        CModalBracket bracket(*m_ostra, m_list);
        VAVARaraze(this).WarnMessageBox(789);
        continue;
      }
      documents.Add(tip);
    }
    // The copies of one drop land together or none does: a failure throws
    // the batch away, and the files copied for it go again, so that no
    // copy the list does not show is left behind a failure said.
    std::vector<std::string> copiedFiles;
    int32_t status = KIT_OK;
    {
      CFukuroScope batch(*m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
      status = batch.Status();
      for (const uint32_t tip : documents) {
        if (status != KIT_OK) break;
        // One id for each call, all inside the same batch, so that a failure is noticed before the
        // next copy.
        status = m_data->Treat().DropCopyTips(m_dropDb, CSelectTips{tip}, &created, 0, &copiedFiles);
      }
      if (status != KIT_OK && batch.IsOpen()) batch.Abandon();
      // Close runs in either case, but its status counts only when nothing failed before, so the
      // first error is the one shown.
      if (const int32_t closed = batch.Close(); status == KIT_OK) status = closed;
    }
    if (status != KIT_OK) {
      // Abandoning the batch concerns the records; the files already copied to disk have to be
      // removed one by one.
      for (const std::string& file : copiedFiles) std::remove(file.c_str());
      ShowError(758, 2115, status);
      return;
    }
  } else if (!m_dropFiles.empty()) {
    {
      CFukuroScope lock(*m_obj, m_db, FUKURO_DOCUMENT, CFukuroScope::kLock);
      if (!lock.IsOpen()) {
        const int32_t status = lock.Status();
        // Given up before the message box, which can stay open for long.
        lock.Close();
        ShowError(758, 2114, status);
        return;
      }
    }
    std::vector<CDocDropRefusal> refused;
    const int32_t status = m_data->Treat().DropCreateTips(m_dropFiles, &created, 1, &refused);
    // What could be taken is shown; the files that could not are named.
    AddRecords(created);
    if (!refused.empty()) ShowText(DocDropRefusalText(refused));
    else if (status != KIT_OK) ShowError(785, 2114, status);
    m_dropFiles.clear();
    return;
  }
  AddRecords(created);
}

// ---- the right-click menu

QMenu* CRivmelView::MakeContextMenu() {
  // The caller owns the menu; null means nothing is selected. Each action holds its command number
  // as data, which ContextMenu reads back.
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return nullptr;
  auto* menu = new QMenu;
  auto add = [menu](QMenu* to, const QString& text, UINT id, bool enabled) {
    QAction* action = to->addAction(text);
    action->setData(static_cast<uint>(id));
    action->setEnabled(enabled);
  };
  // The menu every record window shows, from the shell's menu of the files,
  // with the window's own open, copy and delete; the copy here puts the
  // files on the clipboard.
  const CRecordMenu shared =
      BuildRecordMenu(ShellFileMenuItems(), ListSendToTargets(), {DocCmd_Open, kCopyFiles, DocCmd_DeleteSelection});
  for (const CRecordMenuItem& item : shared.items) {
    // An item without a command becomes the Send To submenu; the others are plain actions.
    if (item.command != 0) {
      add(menu, QString::fromStdString(item.text), item.command, true);
      continue;
    }
    QMenu* sendTo = menu->addMenu(QString::fromStdString(item.text));
    // Each entry carries its target's place among the targets, which
    // SendTo reads again.
    for (const CRecordSendToItem& target : shared.sendTo)
      add(sendTo, QString::fromStdString(target.name), kFirstSendToId + static_cast<UINT>(target.target), true);
  }
  add(menu, QStringLiteral("名前の変更(&M)"), DocCmd_Rename, SelectedRows().size() == 1);
  return menu;
}

int CRivmelView::ContextMenu(const QPoint& at) {
  // Taken before the menu opens: copy and Send To work on these ids even if the selection changes
  // while it is up. The answer is 1 once a menu was shown, else 0.
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return 0;
  // Files can go while the list shows them: with none left, refill.
  if (FilesOf(ids).empty()) {
    bool gone = true;
    for (const uint32_t id : ids) {
      CDocRow row;
      // GetTip is tried first because ReadOne reports a failure, and a record deleted elsewhere
      // should not bring up an error box here. One file found again is enough to go on to the
      // menu.
      if (m_obj->GetTip(m_db, 0, static_cast<int32_t>(id)) == KIT_OK && m_data->ReadOne(static_cast<int32_t>(id), row) &&
          !row.missing)
        gone = false;
    }
    if (gone) {
      Fill(false);
      return 0;
    }
  }
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(this);
  std::unique_ptr<QMenu> menu(MakeContextMenu());
  if (!menu) return 0;
  const QAction* chosen = menu->exec(at);
  // With a close waiting, the choice is dropped, since the window is about to go.
  if (!chosen || loop.CloseWaiting()) return 1;
  const UINT id = chosen->data().toUInt();
  // The numbers are tested in this order: kCopyFiles, then kFirstSendToId and up as a place among
  // the targets (two above it is target 2), then ordinary commands, which must therefore number
  // lower.
  if (id == kCopyFiles)
    CopyFiles(ids);
  else if (id >= kFirstSendToId)
    SendTo(id - kFirstSendToId, ids);
  else
    OnCommand(id);
  return 1;
}

void CRivmelView::CopyFiles(const CSelectTips& ids) {
  QList<QUrl> urls;
  for (const std::string& path : FilesOf(ids)) urls << QUrl::fromLocalFile(QString::fromStdString(path));
  if (urls.isEmpty()) return;
  auto* mime = new QMimeData;
  mime->setUrls(urls);
  // The clipboard takes ownership of mime.
  QApplication::clipboard()->setMimeData(mime);
}

void CRivmelView::SendTo(size_t target, const CSelectTips& ids) {
  const std::vector<CDesktopEntry> targets = ListSendToTargets();
  // The targets are read again after the menu has closed, so the chosen place may lie past the end
  // by now.
  if (target >= targets.size()) return;
  for (const std::string& path : FilesOf(ids)) {
    std::string error;
    if (!StartSendToTarget(targets[target], path, &error)) {
      ShowText(error);
      break;
    }
  }
}
