#include "NembraView.h"
#include "ChooseDatabase.h"

#include "NestedLoopScope.h"
#include "WindowConvert.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DocTipTreat.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "DropTake.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "NembraCommands.h"
#include "NembraHandedOutFiles.h"
#include "NembraRules.h"
#include "Ostra.h"
#include "PIMDropCopy.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "RecordDragOut.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WindowsInTurn.h"
#include "WaitCursor.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowStyles.h"
#include "WindowKind.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QResizeEvent>

namespace {

constexpr int32_t kNotifyMask = 0xA140;
constexpr UINT kHostControlId = 105;
constexpr UINT kListId = 102;

CRecordListTraits BoardTraits() {
  CRecordListTraits t;
  t.title = "情報ﾎﾞｰﾄﾞ";
  t.dashedTitle = false;
  t.windowKind = WindowKind_Board;
  t.folder = FUKURO_BOARD;
  t.refreshCommand = BoardCmd_Refresh;
  t.commands = BoardCommandTable();
  return t;
}

}  // namespace

CNembraView::CNembraView(CCommandFrame* frame)
    : CRecordListView(frame, BoardTraits()), m_dropCopy(std::make_unique<CPIMDropCopy>()) {}

CNembraView::~CNembraView() {
  // The style chosen last comes back with this database's next board.
  if (m_data) m_obj->SetPBMode(m_db, m_style);
  delete m_boardList;
  m_boardList = nullptr;
}

bool CNembraView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, Utf8ToCp932("情報ﾎﾞｰﾄﾞが起動できません。"))) return false;
  m_data = std::make_unique<CNembraData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int context, int32_t status) { ShowError(message, context, status); });
  m_boardList = new CPIMList;
  if (!m_boardList->Create(m_obj.get(), m_db, this, rect(), kListId, WS_VISIBLE, 0)) return false;
  m_boardList->setObjectName(QStringLiteral("board"));
  setFocusProxy(m_boardList);
  // Placed before it is first shown: a window moved while it is being shown
  // gets its place before the window manager has framed it, and comes back
  // a title bar higher each time it is opened.
  PlaceFrame();
  return true;
}

// ---- showing and loading

void CNembraView::PlaceFrame() {
  int width = 0, height = 0;
  BoardPlacement(m_ostra->GetWindowWidth(), m_ostra->GetWindowHeight(), &width, &height);
  m_frame->move(m_ostra->GetWindowLeft(), m_ostra->GetWindowTop());
  m_frame->resize(width, height);
}

void CNembraView::OnFirstShow() {
  if (!m_data) return;
  m_boardList->setGeometry(rect());
  int32_t stored = 0;
  const bool found = m_obj->GetPBMode(m_db, &stored);
  m_style = BoardStyleFromStored(found, stored);
  m_boardList->ChangeViewStyle(m_style);
  LoadBoard();
  m_boardList->setFocus();
}

void CNembraView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_boardList) m_boardList->setGeometry(rect());
}

void CNembraView::LoadBoard() {
  CWaitCursorScope wait;
  m_boardList->DeleteAllItems();
  m_content.RemoveAll();
  m_boardId = 0;
  std::string name;
  if (!m_obj->GetDBName(m_db, name)) {
    ShowError(785, kBoardCtxDatabaseName, 0);
    return;
  }
  SetTitle();
  CSelectTips content;
  int32_t boardId = 0;
  bool wrote = false;
  if (!m_data->Load(&boardId, content, &wrote)) return;
  if (wrote) m_obj->BeginAdviseData();
  m_content = content;
  m_boardId = boardId;
  m_boardList->SetSecretMode(m_ostra->GetSecretMode(m_db));
  ShowContent();
  Register(m_boardId);
  m_frame->UpdateCommands();
}

void CNembraView::ShowContent() {
  const CSelectTips shown = BoardShown(m_content);
  m_boardList->SetSelectTips(&shown);
  // A pinned record that could not be read is not taken for one that is not there: said once for the fill.
  if (const int32_t failed = m_boardList->TakeReadFailure(); failed != KIT_OK) ShowError(785, kBoardCtxRead, failed);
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

void CNembraView::Show(const CSelectTips& content, int32_t boardId) {
  m_content = content;
  m_boardId = boardId;
  // The folder as a whole: the board record may be replaced meanwhile.
  Register(0);
  m_obj->BeginAdviseData();
  ShowContent();
}

bool CNembraView::SaveChange(const CBoardChange& change) {
  bool saved = false;
  {
    CWaitCursorScope wait;
    CSelectTips content;
    int32_t boardId = m_boardId;
    saved = m_data->Save(change, content, &boardId);
    if (saved) Show(content, boardId);
  }
  // The list never shows what is not stored.
  if (!saved) LoadBoard();
  m_frame->UpdateCommands();
  return saved;
}

// ---- notices and host events

bool CNembraView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return CRecordListView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  const int message = static_cast<int>(m->message());
  if (message == WM_ON_ADVISEDATA) {
    const auto kind = static_cast<int32_t>(m->wParam());
    {
      CAdviseDataGuard guard(*m_obj, kind);
      if (kind >= 1 && kind <= 3) {
        Unregister();
        LoadBoard();
      }
    }
    PaintTitleBar();
    return true;
  }
  if (message == MsgId[1]) {
    Paste(static_cast<int>(m->wParam()));
    return true;
  }
  if (message == MsgId[46] && FromOwnList(*m)) {
    OnDrop(reinterpret_cast<CPIMDropData*>(m->lParam()));
    return true;
  }
  return CRecordListView::event(e);
}

const QWidget* CNembraView::OwnList() const { return m_boardList; }

bool CNembraView::ListHasSelection() const { return m_boardList && !m_boardList->selectedItems().isEmpty(); }

int CNembraView::ListRowCount() const { return m_boardList ? m_boardList->count() : 0; }

void CNembraView::ReloadShown() {
  m_boardList->SetSecretMode(m_ostra->GetSecretMode(m_db));
  m_boardList->DeleteAllItems();
  ShowContent();
  m_frame->UpdateCommands();
}

LRESULT CNembraView::DragSelectionOut() {
  DragOut();
  return 0;
}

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
  m_boardList->GetSelectItems(&ids);
  return ids;
}

bool CNembraView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  if (ListCommandState(id, enabled)) return true;
  CBoardMenuState state;
  state.selected = ListHasSelection();
  state.style = m_style;
  state.count = ListRowCount();
  return BoardCommandState(id, state, enabled, checked);
}

void CNembraView::OnCommand(UINT id) {
  switch (id) {
    case BoardCmd_OtherDatabase: OpenOtherBoard(); break;
    case BoardCmd_Open: OpenSelection(); break;
    case BoardCmd_Import: Import(); break;
    case BoardCmd_ExportSelection: Export(false); break;
    case BoardCmd_ExportAll: Export(true); break;
    case BoardCmd_Remove: TakeOff(true); break;
    case BoardCmd_SelectAll: m_boardList->selectAll(); break;
    case BoardCmd_Search: OpenSearch(); break;
    case BoardCmd_ThumbnailsMedium: case BoardCmd_ThumbnailsSmall: case BoardCmd_ThumbnailsList:
      SetStyle(BoardStyleOfCommand(id));
      break;
    case BoardCmd_Refresh:
      Unregister();
      LoadBoard();
      break;
    default: break;
  }
}

void CNembraView::SetStyle(int style) {
  m_boardList->ChangeViewStyle(style);
  m_style = style;
  m_frame->UpdateCommands();
}

void CNembraView::OpenSelection() {
  const CSelectTips selected = SelectedIds();
  // Many windows are asked about before their records are looked for.
  const CWindowsAskedFirst asked(*m_ostra, this, selected.GetSize());
  if (!asked.MayOpen()) return;
  const CSelectTips ids = RecordsToOpen(selected, FUKURO_BOARD, 785, kBoardCtxOpenRecord);
  if (ids.IsEmpty()) return;
  m_ostra->ClearPlacement();
  CDocTipTreat docs(m_obj.get(), m_db, this);
  OpenWindowsInTurn(*m_ostra, this, ids.GetSize(), [&](int i) {
    const auto id = static_cast<int32_t>(ids.GetAt(i));
    const int32_t status = m_obj->GetTip(m_db, 0, id);
    uint16_t kind = 0;
    if (status != KIT_OK || !m_obj->GetTipFlag(&kind)) {
      ShowError(785, kBoardCtxOpenRecord, status != KIT_OK ? status : KITERR_MEMORY);
      return false;
    }
    const BoardOpenStep step = BoardOpenStepFor(kind, i);
    if (step == BoardOpenStep::kStop) return false;
    if (step == BoardOpenStep::kSkip) return true;
    const int32_t windowKind = WindowKindOfGroup(kind);
    if (windowKind == WindowKind_DocumentList) m_ostra->SetDocumentPath(docs.DocTipOpen(id).c_str());
    const CSelectTips one{static_cast<uint32_t>(id)};
    const BoardOpenAnswer answer = BoardOpenAnswerOf(m_ostra->OpenWindow(m_db, windowKind, &one));
    if (answer == BoardOpenAnswer::kStop) return false;
    if (answer == BoardOpenAnswer::kNotOpened) {
      m_ostra->ReportNotOpened();
      return false;
    }
    return true;
  });
}

void CNembraView::RemoveFromList(const CSelectTips& ids, bool selection) {
  // The list leaves the list style while its rows go, as it always has.
  m_boardList->setUpdatesEnabled(false);
  const bool listStyle = m_style == CPIMList::kStyleList;
  if (listStyle) m_boardList->ChangeViewStyle(CPIMList::kStyleSmall);
  if (selection) {
    m_boardList->DeleteSelectItems();
  } else {
    m_boardList->DeleteTipIDs(ids);
  }
  if (listStyle) m_boardList->ChangeViewStyle(CPIMList::kStyleList);
  m_boardList->setUpdatesEnabled(true);
  m_boardList->update();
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
  const int answer = m_boardList->DropDataCopy(m_content.GetSize(), kBoardLimit, m_dropCopy.get(), data);
  // Records leaving a board of another database are copied in here, so the
  // source keeps its items even after a move.
  if (data->m_lDBID != m_db && data->m_lListOrigin == 1) data->m_lCopied = 1;
  data->m_lAccept = answer;
  // The records are taken once the drag has returned; a move's source lets
  // them go once they are.
  if (answer != 0) m_take = PromiseTake(*data);
  PostMessage(this, static_cast<UINT>(MsgId[1]), static_cast<WPARAM>(answer), 0);
}

void CNembraView::Paste(int answer) {
  // The promised take ends here, whatever becomes of it.
  CDropTakePromise promise = std::move(m_take);
  if (m_closed) return;
  if (answer == 0) {
    CModalBracket bracket(*m_ostra, m_boardList);
    VAVARaraze(this).WarnMessageBox(789, MB_OK);
    return;
  }
  // The drop is weighed again against the board as stored now, and the
  // records it makes are pinned, in one batch: another window or program
  // may have pinned since this window weighed the drop.
  const CPIMDropCopy& drop = *m_dropCopy;
  const bool linked = drop.m_lValue == CPIMDropCopy::kSameDB;
  const int made = linked ? 0 : drop.m_Tips.GetSize() + static_cast<int>(drop.m_aFiles.size());
  int32_t status = KIT_OK;
  CSelectTips content;
  int32_t boardId = m_boardId;
  bool saved = false;
  {
    CWaitCursorScope wait;
    saved = m_data->Drop(linked ? drop.m_Tips : CSelectTips(), made, [this](CSelectTips* added) {
      return m_boardList->PasteBordCopyTips(m_obj.get(), m_db, added, m_dropCopy.get(), 1);
    }, content, &boardId, &status);
    m_dropCopy->Clear();
  }
  if (saved) Show(content, boardId);
  promise.Settle(status == KIT_OK && saved);
  if (status != KIT_OK) ShowError(758, kBoardCtxSaveStore, status);
  // The list never shows what is not stored.
  if (!saved) LoadBoard();
  m_frame->UpdateCommands();
}

void CNembraView::DragOut() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CRecordDragEnd end;
  int result = 0;
  {
    CWaitCursorScope wait;
    m_frame->setEnabled(false);
    // Secret records go into the file whatever the secret mode: only 1
    // would leave them out.
    result = DragRecordsOut(this, m_obj.get(), m_db, ids, 3, NembraHandedOutFiles(), 1, &end);
    m_frame->setEnabled(true);
  }
  if (result != 0) return;
  // A move into another database copied the records: they stay here. A
  // move within it takes them off once the target has taken them.
  const CDropMove move = end.Move();
  if (!move.moved) return;
  AfterTake(move.take, this, [this, ids](bool taken) {
    if (m_closed) return;
    if (!taken) {
      CModalBracket bracket(*m_ostra, m_boardList);
      VAVARaraze(this).WarnMessageBox(kBoxMoveNotTaken, MB_OK);
      return;
    }
    setFocus();
    RemoveFromList(ids, false);
    CBoardChange change;
    change.removed = ids;
    SaveChange(change);
  });
}

void CNembraView::Import() { ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_Board); }

void CNembraView::Export(bool all) {
  CSelectTips ids;
  if (all) {
    // What the list shows: a reference whose record is gone has nothing to export.
    for (int32_t id : m_boardList->ShownTips()) ids.Add(static_cast<uint32_t>(id));
  } else {
    ids = SelectedIds();
  }
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, &ids, WindowKind_Board, all ? 2 : 1);
}

void CNembraView::OpenOtherBoard() {
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_obj, this, WindowKind_Board, m_db);
  if (chosen != 0) m_ostra->AskOpenWindow(chosen, WindowKind_Board, 0);
}

void CNembraView::OpenSearch() {
  m_ostra->SetSearchKinds(63);
  m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
}

// ---- the context menu (menu 110)

QMenu* CNembraView::MakeContextMenu() {
  if (m_boardList->count() == 0) return nullptr;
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

int CNembraView::ContextMenu(const QPoint& at) {
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(this);
  std::unique_ptr<QMenu> menu(MakeContextMenu());
  if (!menu) return 0;
  const QAction* chosen = menu->exec(at);
  if (chosen && !loop.CloseWaiting()) OnCommand(chosen->data().toUInt());
  return 1;
}
