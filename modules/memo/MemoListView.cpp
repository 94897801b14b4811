#include "MemoListView.h"

#include "WindowConvert.h"

#include "CodePage.h"
#include "CommandFrame.h"
#include "DragTempFiles.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KRVSDataOrder.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "ListWork.h"
#include "MemoCommands.h"
#include "MemoHandedOutFiles.h"
#include "MemoRowSource.h"
#include "MemoRules.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMListCtrl.h"
#include "PIMPrintScreen.h"
#include "QuenbyApp.h"
#include "RecordDragOut.h"
#include "RecordIdSet.h"
#include "RecordMenu.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowStyles.h"
#include "WorkSteps.h"

#include <QApplication>
#include <QComboBox>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace {

constexpr int32_t kNotifyMask = 0xA140;
constexpr UINT kHostControlId = 107;
constexpr UINT kListId = 1002;

int FilterOfCommand(UINT id) {
  return id == MemoListCmd_FilterChecked ? kMemoFilterChecked
         : id == MemoListCmd_FilterUnchecked ? kMemoFilterUnchecked
                                             : kMemoFilterAll;
}

CRecordListTraits MemoListTraits() {
  CRecordListTraits t;
  t.title = "メモリスト";
  t.windowKind = WindowKind_MemoList;
  t.folder = FUKURO_MEMO;
  t.refreshCommand = MemoListCmd_Refresh;
  t.commands.always = {MemoListCmd_OtherDatabase, MemoListCmd_New,   MemoListCmd_Import,
                       MemoListCmd_PrintScreen,   MemoListCmd_Close, MemoListCmd_SelectAll,
                       MemoListCmd_Search,        MemoListCmd_Refresh};
  t.commands.selection = {MemoListCmd_Open,    MemoListCmd_ExportSelection, MemoListCmd_Duplicate,
                          MemoListCmd_DeleteSelection, MemoListCmd_Board,   MemoListCmd_CheckOn,
                          MemoListCmd_CheckOff, MemoListCmd_PrintDetail,    MemoListCmd_PrintList};
  t.commands.rows = {MemoListCmd_ExportAll};
  t.commands.folder = {MemoListCmd_DeleteAll, MemoListCmd_DataOrder};
  t.common.close = {MemoListCmd_Close};
  t.common.selectAll = MemoListCmd_SelectAll;
  t.common.search = MemoListCmd_Search;
  t.common.searchKinds = 16;
  return t;
}

}  // namespace

CMemoListView::CMemoListView(CCommandFrame* frame) : CRecordListView(frame, MemoListTraits()) {}

// The registration scope hands the notices back as the view goes.
CMemoListView::~CMemoListView() = default;

bool CMemoListView::Init() {
  if (!StartView(kHostControlId, kNotifyMask, Utf8ToCp932("メモリストが起動できません。"))) return false;
  m_data = std::make_unique<CMemoListData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int context, int32_t status) { ShowError(message, context, status); });

  m_combo = new QComboBox(this);
  m_combo->setObjectName(QStringLiteral("filter"));
  m_combo->addItems({QStringLiteral("チェック済"), QStringLiteral("未チェック"), QStringLiteral("すべて")});
  connect(m_combo, &QComboBox::activated, this, [this](int index) {
    if (index != m_filter) ApplyFilter(index);
    m_combo->setFocus();
  });

  m_list = new CPIMListCtrl(114, this);
  m_list->Create(QRect(1, 37, 380, 300), this, kListId, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE, 6, 0, 1);
  m_list->setObjectName(QStringLiteral("memoList"));
  m_list->InsertColumn(0, "", 18, 2);
  m_list->InsertColumn(1, "", 18, 2);
  m_list->InsertColumn(2, Utf8ToCp932("内  容"), 200, 2);
  m_list->InsertColumn(3, Utf8ToCp932("記入日"), 76, 2);
  connect(m_list, &CPIMListCtrl::rowsArrived, this, [this] { LayoutList(); });
  connect(m_list, &CPIMListCtrl::readingFinished, this, [this](bool ok) { OnReadingFinished(ok); });
  resize(382, 349);
  SetTitle();
  FillList(-1, -1, false);
  LayoutList();
  m_list->setFocus();

  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_db, FUKURO_MEMO, 0);
  m_registration.Register();
  return true;
}

// ---- the filter

void CMemoListView::ReadFilterSetting() {
  int32_t number = 0;
  m_obj->EstFileReadLong(m_db, "MemoList", "DispStatus", 0, &number);
  std::string text;
  if (!m_obj->EstFileReadStr(m_db, "MemoList", "DispStatus", Utf8ToCp932("すべて").c_str(), text)) text.clear();
  const int filter = number >= 0 ? MemoFilterFromText(text) : -1;
  if (filter < 0) {
    m_filter = kMemoFilterAll;
    m_obj->EstFileWriteStr(m_db, "MemoList", "DispStatus", MemoFilterText(kMemoFilterAll));
  } else {
    m_filter = filter;
  }
  m_combo->setCurrentIndex(m_filter);
}

void CMemoListView::WriteFilterSetting() {
  m_obj->EstFileWriteStr(m_db, "MemoList", "DispStatus", MemoFilterText(m_filter));
}

void CMemoListView::ApplyFilter(int filter) {
  m_list->setFocus();
  m_list->SetRedraw(false);
  FillList(filter, -1, false);
  if (filter == kMemoFilterAll && m_list->GetItemCount() > 0) {
    m_placement.pending = false;  // the place is this one, whenever the rest arrives
    CSelectTips none;
    m_list->SetSelectItems(&none);
    m_list->SetCurPos(0, 0);
  }
  m_list->SetRedraw(true);
  LayoutList();
  m_frame->UpdateCommands();
}

// ---- reading

std::vector<int32_t> CMemoListView::RowIds() const {
  std::vector<int32_t> ids;
  for (int i = 0; i < m_list->GetItemCount(); ++i) ids.push_back(m_list->GetTipID(i));
  return ids;
}

int CMemoListView::FillList(int filter, int cursor, bool force) {
  bool changed = false;
  if (filter == -1) {
    ReadFilterSetting();
    changed = true;
  } else {
    changed = filter != m_filter;
    m_filter = filter;
    m_combo->setCurrentIndex(m_filter);
  }
  if (!force && !changed) return 0;
  // The same rows again (a change noticed, a refresh): the list keeps its
  // top row, its current row and its selection on their records itself.
  const bool again = cursor == -2 && filter != -1 && !changed && m_list->GetItemCount() > 0;
  // The selection as it stands: rows still to come are not waited for.
  CPIMListCtrl::CKeptSelection selected;
  if (filter != -1) selected = m_list->KeepSelection();
  int32_t cursorId = 0;
  if (cursor == -1) cursor = 0;
  if (cursor == -2) {
    const int current = m_list->GetCurSel();
    if (current >= 0) cursorId = m_list->GetTipID(current);
  }
  if (cursor >= m_list->GetItemCount()) cursor = -1;
  // A place the reading before still waits for (its last rows not in yet)
  // stays the one wanted: this reading comes on top of it.
  if (cursorId == 0 && m_list->IsReading() && !m_list->UserActedWhileReading() && m_placement.pending &&
      !m_placement.opening && m_placement.cursorId != 0) {
    cursorId = m_placement.cursorId;
    cursor = m_placement.cursor;
  }

  const int32_t n = m_data->Count(785, 1550);
  if (n < 0) {
    m_list->DeleteAllData();
    setFocus();
    return 0;
  }
  CWaitCursorScope wait;
  m_list->SetRedraw(false);
  m_secretMode = m_ostra->GetSecretMode(m_db);
  m_source = std::make_shared<CMemoRowSource>(*m_data, m_filter, m_secretMode);
  bool ok = true;
  if (n == 0)
    m_list->DeleteAllData();
  else
    ok = again ? m_list->ReadRowsAgain(m_source) : m_list->SetRowSource(m_source);
  // The first screen is in; the rest arrives between events, and a place
  // that needs the last rows is taken when they are in.
  m_placement = CPlacement{!again, filter == -1, cursor, cursorId, selected.ids, selected.all};
  if (filter != -1 && !again) m_list->RestoreSelection(selected);
  if (!m_list->IsReading() || m_placement.opening) Place();
  m_list->SetRedraw(true);
  if (!ok) {
    setFocus();
    return 0;
  }
  return 1;
}

void CMemoListView::Place() {
  if (!m_placement.pending || m_list->GetItemCount() == 0) return;
  m_placement.pending = false;
  if (m_placement.opening) {
    m_list->SetCurPos(0, 1);
    return;
  }
  int at = m_placement.cursor;
  if (m_placement.cursorId != 0) {
    at = -1;
    for (int i = 0; i < m_list->GetItemCount(); ++i)
      if (m_list->GetTipID(i) == m_placement.cursorId) at = i;
  }
  if (at < 0 || at >= m_list->GetItemCount()) at = m_list->GetItemCount() - 1;
  m_list->SetCurSel(at);
  m_list->RestoreSelection({m_placement.selected, m_placement.allSelected});
}

void CMemoListView::OnReadingFinished(bool ok) {
  // A user who moved in the list meanwhile keeps the place chosen.
  if (ok && !m_list->UserActedWhileReading()) Place();
  LayoutList();
  m_frame->UpdateCommands();
}

// ---- showing

void CMemoListView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  LayoutList();
}

void CMemoListView::LayoutList() {
  if (!m_list) return;
  // The view's own size: the frame's minimum (382 x 349) holds its menu
  // and tool bar too, so a form laid out at that size would run under the
  // window's lower edge and cut the list's last rows.
  const int w = width(), h = height();
  m_list->setGeometry(1, 37, std::max(0, w - 2), std::max(0, h - 49));
  m_combo->setGeometry(w - 123, 10, 120, m_combo->sizeHint().height());
  int usable = w - 2 - 116;
  const int rowHeight = m_list->GetItemCount() > 0 ? m_list->GetItemRect(0).height() : 0;
  if (rowHeight > 0 && m_list->GetItemCount() > (h - 49 - m_list->GetHeaderHeight() - 3) / rowHeight)
    usable -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  m_list->SetSelWidth({18, 18, static_cast<uint16_t>(std::max(0, usable)), 76});
  PaintTitleBar();
}

// ---- messages and host events

bool CMemoListView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return CRecordListView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  if (static_cast<int>(m->message()) == MsgId[44] && FromOwnList(*m)) {
    m_frame->UpdateCommands();
    return true;
  }
  return CRecordListView::event(e);
}

void CMemoListView::OnAdviseData(int32_t kind, const CTipIDList& list) {
  m_list->SetRedraw(false);
  if (kind == 1 || kind == 2) {
    FillList(m_filter, -2, true);
  } else if (kind == 3) {
    CSelectTips gone;
    for (const CChkItem* item : list) gone.Add(static_cast<uint32_t>(item->m_tipId));
    m_list->DeleteItems(gone);
  }
  m_list->SetRedraw(true);
  LayoutList();
  m_frame->UpdateCommands();
}

LRESULT CMemoListView::DragSelectionOut() {
  return DragRecordsOut(this, m_obj.get(), m_db, SelectedIds(), m_secretMode, MemoHandedOutFiles(), 0, nullptr,
                        kMemoFileTarget);
}

void CMemoListView::ReloadShown() {
  FillList(m_filter, -2, true);
  LayoutList();
  m_frame->UpdateCommands();
}

void CMemoListView::CloseListWindow() {
  // The filter is kept before the host hears of the close.
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .tellHost =
                                   [this] {
                                     WriteFilterSetting();
                                     m_ostra->CloseWindow(m_frame, false);
                                   },
                               .registration = &m_registration});
}

// ---- commands

bool CMemoListView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  if (ListCommandState(id, enabled)) return true;
  const bool selected = m_list && m_list->HasSelection();
  const bool rows = m_list && m_list->GetItemCount() > 0;
  switch (id) {
    case MemoListCmd_SendSelection:
    case MemoListCmd_SendAll:
    case MemoListCmd_SendText:
    case MemoListCmd_SendHandwritten:
    case MemoListCmd_SendInk: {
      const CQuenbyApp* app = GetPartsApp();
      CMemoSendLine line;
      line.target = app->GetTarget();
      line.lineType = app->GetLineType();
      line.sendMode = app->GetSendMode();
      line.lineMode1 = app->GetLineMode(1);
      line.lineMode2 = app->GetLineMode(2);
      *enabled = MemoListSendEnabled(id, line, rows, selected);
      return true;
    }
    case MemoListCmd_FilterChecked:
    case MemoListCmd_FilterUnchecked:
    case MemoListCmd_FilterAll:
      *enabled = true;
      *checked = FilterOfCommand(id) == m_filter;
      return true;
    case MemoListCmd_ListButton:
    case MemoListCmd_StoreButton: *enabled = false; return true;
    case MemoListCmd_Help:
    case MemoListCmd_HelpKey:
      // Help has no viewer on this platform.
      *enabled = false;
      return false;
    default: return false;
  }
}

void CMemoListView::OnCommand(UINT id) {
  if (m_closed) return;
  // Close, select all and search are every list's.
  if (!RunListCommand(id)) switch (id) {
    case MemoListCmd_OtherDatabase: OpenOtherDatabase(); break;
    case MemoListCmd_New:
      m_ostra->ClearPlacement();
      m_ostra->AskNewRecordWindow(m_db, WindowKind_Memo);
      break;
    case MemoListCmd_Open: OpenSelection(); break;
    case MemoListCmd_Import: Import(); break;
    case MemoListCmd_ExportSelection: Export(false); break;
    case MemoListCmd_ExportAll: Export(true); break;
    case MemoListCmd_Duplicate: Duplicate(); break;
    case MemoListCmd_DeleteSelection: DeleteSelection(); break;
    case MemoListCmd_DeleteAll: DeleteAll(); break;
    case MemoListCmd_Board: PutOnBoard(); break;
    case MemoListCmd_CheckOn: CheckSelection(1); break;
    case MemoListCmd_CheckOff: CheckSelection(0); break;
    case MemoListCmd_PrintScreen: {
      CModalBracket bracket(*m_ostra, QApplication::focusWidget());
      CPIMPrintScreen().PrintScreen(Utf8ToCp932("メモリスト").c_str(), m_frame);
      break;
    }
    case MemoListCmd_PrintDetail: Print(false); break;
    case MemoListCmd_PrintList: Print(true); break;
    case MemoListCmd_FilterChecked:
    case MemoListCmd_FilterUnchecked:
    case MemoListCmd_FilterAll: ApplyFilter(FilterOfCommand(id)); break;
    case MemoListCmd_Refresh:
      FillList(m_filter, -2, true);
      LayoutList();
      break;
    case MemoListCmd_SendSelection: SendSelection(); break;
    case MemoListCmd_SendAll: SendMemos(0); break;
    case MemoListCmd_SendText: SendMemos(1); break;
    case MemoListCmd_SendHandwritten: SendMemos(2); break;
    case MemoListCmd_SendInk: SendMemos(3); break;
    case MemoListCmd_DataOrder: DataOrder(); break;
    default: break;
  }
  if (!m_closed) m_frame->UpdateCommands();
}

bool CMemoListView::OnCheckClick(int check, int row) {
  const int32_t id = m_list->GetTipID(row);
  if (id == 0) return true;
  if (m_data->WriteCheck(id, check, false) == 0) return false;
  CPIMListCtrl::CPIMListCtrlDataType data;
  if (m_list->GetData(row, &data)) {
    data.m_check = check;
    m_list->SetData(row, &data);
  }
  LayoutList();
  m_frame->UpdateCommands();
  return true;
}

void CMemoListView::CheckSelection(int value) {
  // Nothing to do where every listed memo already has the mark.
  if ((value == 1 && m_filter == kMemoFilterChecked) || (value == 0 && m_filter == kMemoFilterUnchecked)) return;
  const std::vector<int> rows = m_list->GetSelectedRows();
  // The memos whose mark changes, read from the rows in place: a copy of
  // each row took a second for a million.
  std::vector<int32_t> ids;
  ids.reserve(rows.size());
  for (const int row : rows)
    if (const auto* data = m_list->GetData(row); data && data->m_check != value) ids.push_back(data->m_tipID);
  // Rows that leave the filtered list go together after the writes: one by
  // one, each moved every row after it.
  CSelectTips leaving, gone;
  RunListWork(this, value == 1 ? EListWork::kCheckOn : EListWork::kCheckOff, [&](const RecordSteps& steps) {
    CSelectTips marked;
    const bool written = m_data->WriteChecks(ids, value, marked, steps, &gone);
    // The rows take their marks behind the same box, a slice between two
    // turns (a million rows are a tenth of a second): the marks are
    // stored, so a 中止 now changes nothing.
    const CRecordIdSet changed(marked);
    const auto count = static_cast<int64_t>(ids.size());
    constexpr size_t kRowsASlice = size_t{1} << 17;
    for (size_t from = 0; from < rows.size() && !changed.IsEmpty(); from += kRowsASlice) {
      if (from > 0) GoOnAt(steps, count, count);
      std::vector<int> shown;
      for (size_t i = from; i < std::min(rows.size(), from + kRowsASlice); ++i) {
        const int32_t id = m_list->GetTipID(rows[i]);
        if (!changed.Has(id)) continue;
        if (m_filter == kMemoFilterAll)
          shown.push_back(rows[i]);
        else
          leaving.Add(static_cast<uint32_t>(id));
      }
      m_list->SetChecks(shown, value);
    }
    return written;
  });
  if (!leaving.IsEmpty()) {
    CWaitCursorScope wait;
    m_list->SetRedraw(false);
    m_list->DeleteItems(leaving);
    m_list->SetRedraw(true);
    LayoutList();
  }
  // Memos another program removed leave the list, once the marked rows,
  // found by their places, are done.
  if (gone.IsEmpty()) return;
  m_list->DeleteItems(gone);
  LayoutList();
  TellSelectionGone(ESelectionWork::kCheck, gone.GetSize(), static_cast<int>(ids.size()) - gone.GetSize());
}

void CMemoListView::OpenSelection() { OpenSelectedIn(WindowKind_Memo, 1100); }

void CMemoListView::Duplicate() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CSelectTips made;
  int gone = 0;
  const bool ok = RunListWork(this, EListWork::kCopy,
                              [&](const RecordSteps& steps) { return m_data->Duplicate(ids, made, steps, &gone); });
  // A failed or stopped copy leaves none.
  if (!ok) {
    setFocus();
    return;
  }
  TellSelectionGone(ESelectionWork::kCopy, gone, made.GetSize());
  if (made.IsEmpty()) {
    FillList(m_filter, -2, true);
    LayoutList();
    return;
  }
  m_ostra->ClearPlacement();
  m_ostra->AskOpenWindow(m_db, WindowKind_Memo, reinterpret_cast<intptr_t>(&made));
  FillList(m_filter, -2, true);
  LayoutList();
}

void CMemoListView::DeleteSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  if (WarnBox(821, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  CWaitCursorScope wait;
  int gone = 0;
  const bool removed = DeleteRecords(ids.GetSize(), [this, &ids, &gone](CULDAObj& obj, CRemovalRun& run) {
    CMemoListData data(obj, m_db);
    data.SetErrorSink(run.ErrorSink());
    return data.Delete(ids, run.Progress(), &gone);
  }, 1520);
  if (!removed) return;
  // The selected rows, by their ids: a run of a million goes in one step;
  // those of memos another program removed go with them.
  m_list->DeleteItems(ids);
  LayoutList();
  TellSelectionGone(ESelectionWork::kDelete, gone, ids.GetSize() - gone);
}

void CMemoListView::DeleteAll() {
  if (WarnBox(885, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  // Under secret mode 1 the memos this user cannot see are not this user's
  // to delete. Finding them reads the memos, which is this thread's to do,
  // behind the wait box (its 中止 deletes nothing); otherwise the removal
  // lists the folder itself.
  const int secretMode = m_ostra->GetSecretMode(m_db);
  CSelectTips ids;
  if (secretMode == 1 && !RunListWork(this, EListWork::kRead, [&](const RecordSteps& steps) {
        return m_data->DeleteAllIds(secretMode, ids, steps);
      }))
    return;
  CWaitCursorScope wait;
  const int64_t records = secretMode == 1 ? ids.GetSize() : std::max(0, m_data->Count());
  const bool removed = DeleteRecords(records, [this, secretMode, &ids](CULDAObj& obj, CRemovalRun& run) {
    CMemoListData data(obj, m_db);
    data.SetErrorSink(run.ErrorSink());
    return secretMode == 1 ? data.DeleteAll(ids, run.Progress()) : data.DeleteAll(secretMode, run.Progress());
  }, 1532);
  if (!removed) return;
  FillList(m_filter, -2, true);
  LayoutList();
}

void CMemoListView::PutOnBoard() {
  const CSelectTips ids = SelectedIds();
  RunListWork(this, EListWork::kBoard, [&](const RecordSteps& steps) { return m_data->PutOnBoard(ids, steps) > 0; });
}

int CMemoListView::ContextMenu(const QPoint& at) {
  if (!m_list->HasSelection()) return 0;
  std::string path;
  {
    CWaitCursorScope wait;
    const CSelectTips ids = SelectedIds();
    if (const int rc = WriteRecordsToTempFile(this, m_obj.get(), m_db, ids, m_secretMode, path, kMemoFileTarget); rc != 0) {
      const std::string failure = RecordFileFailureWords(rc);
      return AnswerRecordMenu(!failure.empty(), 0, failure);
    }
    // The file stays for whatever the menu hands it to, until the module goes.
    MemoHandedOutFiles().Add(path);
  }
  const CRecordMenuChoice choice = ShowRecordMenu(this, at, path, {MemoListCmd_Open, MemoListCmd_Duplicate, MemoListCmd_DeleteSelection});
  return AnswerRecordMenu(choice.shown, choice.command, choice.failure);
}

void CMemoListView::Print(bool list) {
  const CSelectTips selected = SelectedIds();
  if (selected.IsEmpty()) return;
  CSelectTips ids;
  {
    // Each memo's kind is read before the print's own box: a selection of
    // many thousands is read behind the wait box, whose 中止 prints nothing.
    CWaitCursorScope wait;
    CWorkSteps steps(this, QStringLiteral("メモを読み込んでいます。"));
    if (!m_data->PrintIds(selected, list, ids, steps.Asking())) return;
  }
  if (ids.IsEmpty()) return;
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  CModalBracket bracket(*m_ostra, this);
  const int result = list ? print.PrintMemoList(&ids) : print.PrintMemo(&ids);
  // A cancelled page set-up (1) is no failure.
  if (result == 2 || result == 3) VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932("メモリストの印刷に失敗しました"));
}

void CMemoListView::Import() {
  const int32_t before = m_data->Count();
  ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_MemoList);
  if (m_data->Count() != before) {
    FillList(m_filter, -2, true);
    LayoutList();
  }
}

void CMemoListView::Export(bool all) {
  CSelectTips ids;
  const int secretMode = m_ostra->GetSecretMode(m_db);
  if (all) {
    if (!RunListWork(this, EListWork::kRead,
                     [&](const RecordSteps& steps) { return m_data->CollectIds(-1, secretMode, ids, steps); }))
      return;
  } else {
    ids = SelectedIds();
  }
  if (ids.IsEmpty()) return;
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, &ids, WindowKind_MemoList, all ? 2 : 1);
}

void CMemoListView::SendSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  SendRecords(ids);
}

void CMemoListView::SendMemos(int which) {
  m_secretMode = m_ostra->GetSecretMode(m_db);
  CSelectTips ids;
  if (!RunListWork(this, EListWork::kRead,
                   [&](const RecordSteps& steps) { return m_data->CollectIds(which, m_secretMode, ids, steps); }))
    return;
  if (ids.IsEmpty()) return;
  SendRecords(ids);
}

void CMemoListView::DataOrder() {
  CKRVSDataOrder dialog(m_obj.get(), m_db, FUKURO_MEMO, m_ostra->GetSecretMode(m_db), m_frame, 0);
  CModalBracket bracket(*m_ostra, this);
  dialog.DoModal();
}
