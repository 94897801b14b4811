#include "NembraView.h"
#include "ChooseDatabase.h"

#include "ConvertEntry.h"
#include "ConvertInfo.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DatabaseTitle.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "NembraCommands.h"
#include "NembraHandedOutFiles.h"
#include "NembraRules.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "PIMDropCopy.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "RecordDragOut.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QResizeEvent>

namespace {

constexpr int32_t kNotifyMask = 0xA140;
constexpr UINT kHostControlId = 105;
constexpr UINT kListId = 102;

struct CWaitCursor {
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

CNembraView::CNembraView(CCommandFrame* frame)
    : QWidget(frame), m_frame(frame), m_obj(std::make_unique<CULDAObj>()), m_dropCopy(std::make_unique<CPIMDropCopy>()) {}

CNembraView::~CNembraView() {
  // The style chosen last comes back with this database's next board.
  if (m_data) m_obj->SetPBMode(m_db, m_style);
  delete m_list;
  m_list = nullptr;
}

bool CNembraView::Init() {
  if (!m_obj->Init(this)) return false;
  m_ostra = new COstra;
  if (!m_ostra->CreateForWindow(this, kHostControlId, WindowKind_Board, m_frame, kNotifyMask, &m_db)) return false;
  if (m_db == 0) m_obj->GetDefaultDBID(&m_db);
  m_data = std::make_unique<CNembraData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int context, int32_t status) { ShowError(message, context, status); });
  m_list = new CPIMList;
  if (!m_list->Create(m_obj.get(), m_db, this, rect(), kListId, WS_VISIBLE, 0)) return false;
  m_list->setObjectName(QStringLiteral("board"));
  setFocusProxy(m_list);
  // Placed before it is first shown: a window moved while it is being shown
  // gets its place before the window manager has framed it, and comes back
  // a title bar higher each time it is opened.
  PlaceFrame();
  return true;
}

// ---- showing and loading

void CNembraView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (m_shown || !m_data) return;
  m_shown = true;
  FirstShow();
}

void CNembraView::PlaceFrame() {
  int width = 0, height = 0;
  BoardPlacement(m_ostra->GetWindowWidth(), m_ostra->GetWindowHeight(), &width, &height);
  m_frame->move(m_ostra->GetWindowLeft(), m_ostra->GetWindowTop());
  m_frame->resize(width, height);
}

void CNembraView::FirstShow() {
  m_list->setGeometry(rect());
  int32_t stored = 0;
  const bool found = m_obj->GetPBMode(m_db, &stored);
  m_style = BoardStyleFromStored(found, stored);
  m_list->ChangeViewStyle(m_style);
  LoadBoard(true);
  m_list->setFocus();
}

void CNembraView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_list) m_list->setGeometry(rect());
}

// The database colour on the frame (the window manager draws the title bar
// itself; the library shows the colour where it can).
void CNembraView::PaintTitleBar() {
  CPIMDC::DrawTitlebarDb(m_frame, *m_obj, m_db);
}

bool CNembraView::SetTitle() {
  std::string name;
  if (!m_obj->GetDBName(m_db, name)) return false;
  m_frame->setWindowTitle(DatabaseWindowTitle(QStringLiteral("情報ﾎﾞｰﾄﾞ"), FromCp932(name)));
  return true;
}

void CNembraView::LoadBoard(bool withTitleBar) {
  CWaitCursor wait;
  m_list->DeleteAllItems();
  m_content.RemoveAll();
  m_boardId = 0;
  if (!SetTitle()) {
    ShowError(785, kBoardCtxDatabaseName, 0);
    return;
  }
  if (withTitleBar) PaintTitleBar();
  CSelectTips content;
  int32_t boardId = 0;
  if (!m_data->Load(&boardId, content)) return;
  m_content = content;
  m_boardId = boardId;
  m_list->SetSecretMode(m_ostra->GetSecretMode(m_db));
  ShowContent();
  Register(m_boardId);
  m_frame->UpdateCommands();
}

void CNembraView::ShowContent() {
  const CSelectTips shown = BoardShown(m_content);
  m_list->SetSelectTips(&shown);
}

void CNembraView::Register(int32_t boardId) {
  Unregister();
  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_db, FUKURO_BOARD, boardId);
  const CSelectTips shown = BoardShown(m_content);
  for (uint32_t id : shown) m_registration.Add(m_db, 0, static_cast<int32_t>(id));
  m_registration.Register();
}

void CNembraView::Unregister() { m_registration.Release(); }

void CNembraView::ShowError(int message, int context, int32_t status) {
  CModalBracket bracket(*m_ostra, m_list);
  VAVARaraze(this).UldaErrMsgDisp(status, message, context);
}

void CNembraView::SaveChange(const CBoardChange& change) {
  bool saved = false;
  {
    CWaitCursor wait;
    CSelectTips content;
    int32_t boardId = m_boardId;
    saved = m_data->Save(change, content, &boardId);
    if (saved) {
      m_content = content;
      m_boardId = boardId;
      // The folder as a whole: the board record may be replaced meanwhile.
      Register(0);
      m_obj->BeginAdviseData();
      ShowContent();
    }
  }
  // The list never shows what is not stored.
  if (!saved) LoadBoard(false);
  m_frame->UpdateCommands();
}

// ---- notices and host events

bool CNembraView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return QWidget::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDATA) {
    const auto kind = static_cast<int32_t>(m->wParam());
    {
      CAdviseDataGuard guard(*m_obj, kind);
      if (kind >= 1 && kind <= 3) {
        Unregister();
        LoadBoard(false);
      }
    }
    PaintTitleBar();
    return true;
  }
  if (message == WM_ON_ADVISEDBNAME) {
    SetTitle();
    PaintTitleBar();
    return true;
  }
  if (message == WM_ON_ADVISEDBCOLOR) {
    PaintTitleBar();
    return true;
  }
  if (message == MsgId[1]) {
    Paste(static_cast<int>(m->wParam()));
    return true;
  }
  if (reinterpret_cast<QWidget*>(m->wParam()) != m_list) return QWidget::event(e);
  if (message == MsgId[42]) {
    // The list asks for it from the Delete key, which always asks first.
    TakeOff(true);
    return true;
  }
  if (message == MsgId[43]) {
    DragOut();
    return true;
  }
  if (message == MsgId[45]) {
    OpenSelection();
    return true;
  }
  if (message == MsgId[46]) {
    OnDrop(reinterpret_cast<CPIMDropData*>(m->lParam()));
    return true;
  }
  if (message == MsgId[47]) {
    const auto* at = reinterpret_cast<const QPoint*>(m->lParam());
    ContextMenu(at ? *at : QCursor::pos());
    return true;
  }
  return QWidget::event(e);
}

void CNembraView::OnQueryClose() { CloseBoard(); }

void CNembraView::OnSecretModeChange() {
  m_list->SetSecretMode(m_ostra->GetSecretMode(m_db));
  m_list->DeleteAllItems();
  ShowContent();
  m_frame->UpdateCommands();
}

void CNembraView::OnUIChangeState(int32_t state) {
  if (state == 0) m_frame->setEnabled(false);
  if (state == 1) m_frame->setEnabled(true);
}

void CNembraView::OnRefresh() { OnCommand(BoardCmd_Refresh); }

void CNembraView::CloseBoard() {
  // The board keeps its place itself, without its size.
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .tellHost =
                                   [this] {
                                     m_ostra->SetWindowTop(m_frame->y());
                                     m_ostra->SetWindowLeft(m_frame->x());
                                     m_ostra->WindowClosed(0);
                                   },
                               .registration = &m_registration});
}

// ---- commands

CSelectTips CNembraView::SelectedIds() const {
  CSelectTips ids;
  m_list->GetSelectItems(&ids);
  return ids;
}

bool CNembraView::CommandState(UINT id, bool* enabled, bool* checked) {
  CBoardMenuState state;
  state.selected = m_list && !m_list->selectedItems().isEmpty();
  state.style = m_style;
  state.count = m_list ? m_list->count() : 0;
  return BoardCommandState(id, state, enabled, checked);
}

void CNembraView::OnCommand(UINT id) {
  switch (id) {
    case BoardCmd_OtherDatabase: OpenOtherDatabase(); break;
    case BoardCmd_Open: OpenSelection(); break;
    case BoardCmd_Import: Import(); break;
    case BoardCmd_ExportSelection: Export(false); break;
    case BoardCmd_ExportAll: Export(true); break;
    case BoardCmd_Remove: TakeOff(true); break;
    case BoardCmd_SelectAll: m_list->selectAll(); break;
    case BoardCmd_Search: OpenSearch(); break;
    case BoardCmd_ThumbnailsMedium: case BoardCmd_ThumbnailsSmall: case BoardCmd_ThumbnailsList:
      SetStyle(BoardStyleOfCommand(id));
      break;
    case BoardCmd_Refresh:
      Unregister();
      LoadBoard(true);
      break;
    default: break;
  }
}

void CNembraView::SetStyle(int style) {
  m_list->ChangeViewStyle(style);
  m_style = style;
  m_frame->UpdateCommands();
}

void CNembraView::OpenSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  m_ostra->ClearPlacement();
  CDocTipTreat docs(m_obj.get(), m_db, this);
  for (int i = 0; i < ids.GetSize(); ++i) {
    const auto id = static_cast<int32_t>(ids.GetAt(i));
    const int32_t status = m_obj->GetTip(m_db, 0, id);
    uint16_t kind = 0;
    if (status != KIT_OK || !m_obj->GetTipFlag(&kind)) {
      ShowError(785, kBoardCtxOpenRecord, status != KIT_OK ? status : KITERR_MEMORY);
      return;
    }
    const BoardOpenStep step = BoardOpenStepFor(kind, i);
    if (step == BoardOpenStep::kStop) return;
    if (step == BoardOpenStep::kSkip) continue;
    const int32_t windowKind = BoardOpenKind(kind);
    if (windowKind == WindowKind_DocumentList) m_ostra->SetDocumentPath(docs.DocTipOpen(id).c_str());
    const CSelectTips one{static_cast<uint32_t>(id)};
    const BoardOpenAnswer answer = BoardOpenAnswerOf(m_ostra->OpenWindow(m_db, windowKind, &one));
    if (answer == BoardOpenAnswer::kStop) return;
    if (answer == BoardOpenAnswer::kNotOpened) {
      m_ostra->ReportNotOpened();
      return;
    }
  }
}

void CNembraView::RemoveFromList(const CSelectTips& ids, bool selection) {
  // The list leaves the list style while its rows go, as it always has.
  m_list->setUpdatesEnabled(false);
  const bool listStyle = m_style == CPIMList::kStyleList;
  if (listStyle) m_list->ChangeViewStyle(CPIMList::kStyleSmall);
  if (selection) {
    m_list->DeleteSelectItems();
  } else {
    for (uint32_t id : ids) m_list->DeleteTipID(static_cast<int32_t>(id));
  }
  if (listStyle) m_list->ChangeViewStyle(CPIMList::kStyleList);
  m_list->setUpdatesEnabled(true);
  m_list->update();
}

void CNembraView::TakeOff(bool ask) {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  if (ask) {
    int answer = IDNO;
    {
      CModalBracket bracket(*m_ostra, QApplication::focusWidget());
      answer = VAVARaraze(this).WarnMessageBox(859, MB_YESNO);
    }
    if (answer != IDYES) return;
  }
  m_frame->raise();
  m_frame->activateWindow();
  RemoveFromList(ids, false);
  CBoardChange change;
  change.removed = ids;
  SaveChange(change);
}

void CNembraView::OnDrop(CPIMDropData* data) {
  if (!data) return;
  const int answer = m_list->DropDataCopy(m_content.GetSize(), kBoardLimit, m_dropCopy.get(), data);
  // Records leaving a board of another database are copied in here, so the
  // source keeps its items even after a move.
  if (data->m_lDBID != m_db && data->m_lListOrigin == 1) data->m_lCopied = 1;
  data->m_lAccept = answer;
  // The records are taken once the drag has returned.
  PostMessage(this, static_cast<UINT>(MsgId[1]), static_cast<WPARAM>(answer), 0);
}

void CNembraView::Paste(int answer) {
  if (m_closed) return;
  if (answer == 0) {
    CModalBracket bracket(*m_ostra, m_list);
    VAVARaraze(this).WarnMessageBox(789, MB_OK);
    return;
  }
  CSelectTips added;
  int32_t status = KIT_OK;
  {
    CWaitCursor wait;
    status = m_list->PasteBordCopyTips(m_obj.get(), m_db, &added, m_dropCopy.get(), 1);
    m_dropCopy->Clear();
  }
  // What was stored before a failure is kept on the board.
  if (!added.IsEmpty()) {
    CBoardChange change;
    change.added = added;
    SaveChange(change);
  }
  if (status != KIT_OK) {
    ShowError(758, kBoardCtxSaveStore, status);
    if (added.IsEmpty()) LoadBoard(false);
  }
}

void CNembraView::DragOut() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CRecordDragEnd end;
  int result = 0;
  {
    CWaitCursor wait;
    m_frame->setEnabled(false);
    // Secret records go into the file whatever the secret mode: only 1
    // would leave them out.
    result = DragRecordsOut(this, m_obj.get(), m_db, ids, 3, NembraHandedOutFiles(), 1, &end);
    m_frame->setEnabled(true);
  }
  if (result != 0) return;
  // A move into another database copied the records: they stay here.
  if (end.effect == DROPEFFECT_MOVE && end.copied != 1) {
    setFocus();
    RemoveFromList(ids, true);
    CBoardChange change;
    change.removed = ids;
    SaveChange(change);
  }
}

void CNembraView::Import() {
  tagREADCONVINFO info;
  info.database = m_obj.get();
  info.databaseId = m_db;
  info.host = m_ostra;
  CModalBracket bracket(*m_ostra, this);
  ReadConvertFile(&info);
}

void CNembraView::Export(bool all) {
  CSelectTips ids;
  if (all) {
    // What the list shows: a reference whose record is gone has nothing to export.
    for (int32_t id : m_list->ShownTips()) ids.Add(static_cast<uint32_t>(id));
  } else {
    ids = SelectedIds();
  }
  if (ids.IsEmpty()) return;
  tagWRITECONVINFO info;
  info.database = m_obj.get();
  info.databaseId = m_db;
  info.selection = &ids;
  info.callerKind = WindowKind_Board;
  info.scope = all ? 2 : 1;
  info.secretMode = m_ostra->GetSecretMode(m_db);
  CModalBracket bracket(*m_ostra, this);
  WriteConvertFile(&info);
}

void CNembraView::OpenOtherDatabase() {
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_obj, this, WindowKind_Board, m_db);
  if (chosen != 0) m_ostra->AskOpenWindow(chosen, WindowKind_Board, 0);
}

void CNembraView::OpenSearch() {
  m_ostra->SetSearchKinds(63);
  m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
}

// ---- the context menu (menu 110)

QMenu* CNembraView::MakeContextMenu() {
  if (m_list->count() == 0) return nullptr;
  auto* menu = new QMenu;
  const std::pair<const char*, UINT> items[] = {
      {"開く", BoardCmd_Open},
      {"削除", BoardCmd_Remove},
      {nullptr, 0},
      {"サムネイル（中）", BoardCmd_ThumbnailsMedium},
      {"サムネイル（小）", BoardCmd_ThumbnailsSmall},
      {"一覧表示", BoardCmd_ThumbnailsList},
  };
  for (const auto& [text, id] : items) {
    if (!text) {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromUtf8(text));
    bool enabled = false, checked = false;
    CommandState(id, &enabled, &checked);
    action->setEnabled(enabled);
    action->setCheckable(checked);
    action->setChecked(checked);
    action->setData(static_cast<uint>(id));
  }
  return menu;
}

void CNembraView::ContextMenu(const QPoint& at) {
  std::unique_ptr<QMenu> menu(MakeContextMenu());
  if (!menu) return;
  const QAction* chosen = menu->exec(at);
  if (chosen) OnCommand(chosen->data().toUInt());
}
