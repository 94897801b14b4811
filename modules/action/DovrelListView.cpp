#include "DovrelListView.h"

#include "WindowConvert.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DovrelCommands.h"
#include "DovrelHandedOutFiles.h"
#include "DragTempFiles.h"
#include "DovrelRowSource.h"
#include "DovrelRules.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "KRVSDataOrder.h"
#include "KRVSPrint.h"
#include "KitStatus.h"
#include "ListColumnWidth.h"
#include "ListWork.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMListCtrl.h"
#include "PIMPrintScreen.h"
#include "QuenbyApp.h"
#include "RecordDragOut.h"
#include "SelectionMenu.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QComboBox>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int32_t kNotifyMask = 41280;
constexpr int kMinWidth = 370;
constexpr int kMinHeight = 260;

// The sort commands in mode order (1 to 6).
constexpr UINT kSortCommands[6] = {ListCmd_SortPriority, ListCmd_SortDueOld,   ListCmd_SortDueNew,
                                   ListCmd_SortStartOld, ListCmd_SortStartNew, ListCmd_SortDoneNew};

int SortModeOfCommand(UINT id) {
  for (int i = 0; i < 6; ++i)
    if (kSortCommands[i] == id) return i + 1;
  return 0;
}

CRecordListTraits ActionListTraits() {
  CRecordListTraits t;
  t.title = "アクションリスト";
  t.windowKind = WindowKind_ActionList;
  t.folder = FUKURO_ACTION;
  t.refreshCommand = ListCmd_Refresh;
  t.commands.always = {ListCmd_OtherDatabase, ListCmd_New,         ListCmd_NewButton, ListCmd_Import,
                       ListCmd_ImportQuiet,   ListCmd_Close,       ListCmd_CloseButton, ListCmd_SelectAll,
                       ListCmd_Search,        ListCmd_Refresh,     ListCmd_NextControl, ListCmd_PreviousControl,
                       ListCmd_PrintScreen};
  t.commands.selection = {ListCmd_Open,       ListCmd_ExportSelection,  ListCmd_Duplicate, ListCmd_DeleteSelection,
                          ListCmd_PutOnBoard, ListCmd_PutOnBoardButton, ListCmd_CheckOn,   ListCmd_CheckOff,
                          ListCmd_PrintDetail, ListCmd_PrintList};
  t.commands.rows = {ListCmd_ExportAll};
  t.commands.folder = {ListCmd_DeleteAll, ListCmd_DataOrder};
  t.common = {{ListCmd_Close, ListCmd_CloseButton}, ListCmd_SelectAll, ListCmd_NextControl, ListCmd_PreviousControl,
              ListCmd_Search, 4};
  t.common.open = ListCmd_Open;
  t.common.deleteSelection = ListCmd_DeleteSelection;
  return t;
}

}  // namespace

CDovrelListView::CDovrelListView(CCommandFrame* frame) : CRecordListView(frame, ActionListTraits()) {}

// The registration scope hands the notices back as the view goes.
CDovrelListView::~CDovrelListView() = default;

bool CDovrelListView::Init() {
  // The database object answers true or false here; false stands for 0.
  if (!StartView(1007, kNotifyMask,
                 Utf8ToCp932("アクションリストリストが起動できません。") + std::to_string(ListStartErrorNumber(1900, 0))))
    return false;
  m_data = std::make_unique<CDovrelListData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int location, int32_t status) { ShowError(message, location, status); });

  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_db, FUKURO_ACTION, 0);
  const int32_t registered = m_registration.Register();
  if (registered != KIT_OK) {
    ShowError(785, ErrorLocation(24, 1900), registered);
    m_registration.Release();
    return false;
  }

  m_combo = NewCheckFilterBox();
  connect(m_combo, &QComboBox::activated, this, [this](int index) {
    ChangeFilter(index);
    m_combo->setFocus();
  });

  m_list = new CPIMListCtrl(114, this);
  m_list->Create(QRect(2, 35, kMinWidth - 4, kMinHeight - 47), this, 103, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE, 6, 0, 1);
  connect(m_list, &CPIMListCtrl::rowsArrived, this, [this] { OnRowsArrived(); });
  connect(m_list, &CPIMListCtrl::readingFinished, this, [this](bool ok) { OnReadingFinished(ok); });
  // The frame cannot be made smaller than the combo and the list need.
  setMinimumSize(kMinWidth, kMinHeight);
  resize(kMinWidth, kMinHeight);

  SetTitle();
  m_list->InsertColumn(0, "", 1, 2);
  m_list->InsertColumn(1, "", 1, 2);
  m_list->InsertColumn(2, Utf8ToCp932("重"), 1, 2);
  m_list->InsertColumn(3, Utf8ToCp932("期限"), 1, 2);
  m_list->InsertColumn(4, Utf8ToCp932("内  容"), 1, 2);
  m_layoutReady = true;
  LayoutList(true);
  ReloadList(-1, -1, 0);
  UpdateMenus();
  return true;
}

// ---- settings, filter and sort

int CDovrelListView::SetFilter(int filter) {
  if (filter == -1) {
    m_filter = m_data->ReadFilter();
    bool unordered = false;
    m_sortMode = m_data->ReadSortMode(&unordered);
    // A folder never ordered gets the first order, so that the menu checks
    // the order its rows come in; a foreign stored order is left as it is.
    if (unordered) ChangeSortMode(1, true);
    m_combo->setCurrentIndex(m_filter);
    return 1;
  }
  const int previous = m_filter;
  m_filter = filter;
  m_combo->setCurrentIndex(filter);
  return filter != previous ? 1 : 0;
}

void CDovrelListView::ChangeFilter(int filter) {
  if (filter == m_filter || filter < 0 || filter > 2) {
    m_combo->setCurrentIndex(m_filter);
    return;
  }
  // The done-date order makes no sense for items that are not done.
  if (filter == 1 && m_sortMode == 6 && !ChangeSortMode(1)) {
    m_combo->setCurrentIndex(m_filter);
    return;
  }
  ReloadList(filter, -1, 0);
  UpdateMenus();
}

bool CDovrelListView::ChangeSortMode(int mode, bool force) {
  if (mode == m_sortMode && !force) return true;
  {
    CWaitCursorScope wait;
    if (!m_data->ChangeSort(mode)) return false;
  }
  m_sortMode = mode;
  WriteListSettings();
  return true;
}

void CDovrelListView::WriteListSettings() {
  if (m_data) m_data->WriteSettings(m_filter, m_sortMode);
}

void CDovrelListView::UpdateMenus() {
  // The marks are the command state's; the frame brings its menus and tool
  // bar up to date from it.
  m_frame->UpdateCommands();
  m_combo->setCurrentIndex(m_filter);
}

// ---- reading

int CDovrelListView::ReloadList(int filter, int cursor, int force, bool reordered) {
  // The same rows again (a change noticed, a refresh): the list keeps its
  // top row, its current row and its selection on their records itself.
  const bool again = cursor == -2 && filter == m_filter && !reordered && m_list->GetItemCount() > 0;
  CKeptPlace kept = KeepPlace(&cursor);
  // A place the reading before still waits for (its last rows not in yet)
  // stays the one wanted: this reading comes on top of it.
  if (kept.focusId == 0 && m_list->IsReading() && !m_list->UserActedWhileReading() && m_placement.waiting &&
      m_placement.keptId != 0) {
    kept.focusId = m_placement.keptId;
    kept.focusRow = m_placement.keptRow;
    kept.followers = m_placement.followers;
  }
  if (!force && SetFilter(filter) == 0) return 0;
  if (force && filter == -1) SetFilter(-1);

  int32_t n = 0;
  if (!m_data->RecordCount(&n, true)) {
    setFocus();
    return 0;
  }
  CWaitCursorScope wait;
  m_list->SetRedraw(false);
  m_placement = CPlacement{};
  m_source = std::make_shared<CDovrelRowSource>(*m_data, m_filter, m_secretMode);
  const bool ok = ShowRows(m_source, n, again);
  m_rows = m_list->GetItemCount();
  if (!ok || n == 0) {
    LayoutList(false);
    m_list->SetRedraw(true);
    setFocus();
    return ok ? 1 : 0;
  }
  // The first screen is in; the rest arrives between events. A place that
  // waits for rows still to come is taken when the last of them is in.
  // The same rows read again keep their place in the list itself.
  if (!again) {
    if (filter == -1) {
      if (m_rows > 0) m_list->SetCurPos(0, 1);
    } else if (kept.focusId != 0) {
      m_placement = CPlacement{true, kept.focusId, -1, kept.focusRow, std::move(kept.followers)};
    } else if (cursor >= 0 && cursor < m_rows) {
      m_list->SetCurPos(cursor, 0);
    } else {
      m_placement = CPlacement{true, 0, cursor, -1, {}};
    }
    RestoreSelection(kept);
  }
  if (!m_list->IsReading()) Place();
  m_list->SetRedraw(true);
  LayoutList(true);
  return 1;
}

void CDovrelListView::Place() {
  if (!m_placement.waiting) return;
  const CPlacement placement = m_placement;
  m_placement = CPlacement{};
  if (m_rows == 0) return;
  if (placement.keptId != 0) {
    if (const int row = RowOfRecord(placement.keptId); row >= 0) {
      m_list->SetCurPos(row, 0);
      return;
    }
    // The item left the list (checked under 未チェック, hidden by the secret
    // mode): stand on the first item after it still listed, the last when
    // none is, rather than on its row number, which may now hold an item
    // far away, or wherever the reading left the view.
    if (placement.keptRow >= 0) {
      const int next = RowOfFirstListed(placement.followers);
      m_list->SetCurPos(next >= 0 ? next : m_rows - 1, m_list->HasSelection() ? 0 : 1);
    }
  } else if (placement.cursor < 0) {
    m_list->SetCurPos(m_rows >= 2 ? m_rows - 1 : 0, 0);
  } else {
    m_list->SetCurPos(std::min(placement.cursor, m_rows - 1), 0);
  }
}

void CDovrelListView::OnRowsArrived() {
  m_rows = m_list->GetItemCount();
  LayoutList(false);
}

void CDovrelListView::OnReadingFinished(bool ok) {
  OnRowsArrived();
  // A user who moved in the list meanwhile keeps the place chosen.
  if (ok && !m_list->UserActedWhileReading())
    Place();
  else
    m_placement = CPlacement{};
}

// ---- layout

void CDovrelListView::LayoutList(bool withCombo) {
  const int usable = PlaceListUnder(withCombo ? m_combo : nullptr);
  // The mark and the due date are never cut: each column as wide as its
  // widest text in this font; the memo takes the rest.
  std::vector<std::string> priorities, dues;
  for (int priority = 1; priority <= 4; ++priority) priorities.push_back(PriorityText(priority));
  for (const CPIMTime& due : WidestDateSamples()) dues.push_back(DueText(true, due));
  const int priorityWidth = ColumnWidthFor(*m_list, 2, priorities);
  const int dueWidth = ColumnWidthFor(*m_list, 3, dues);
  const auto w16 = [](int v) { return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF)); };
  m_list->SetSelWidth({18, 18, w16(priorityWidth), w16(dueWidth), w16(usable - 40 - priorityWidth - dueWidth)});
}

void CDovrelListView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_layoutReady) LayoutList(true);
}

// ---- notices

void CDovrelListView::OwnChange(const CSelectTips& ids, bool deleted) {
  if (DeferWhileHidden()) return;
  if (deleted) {
    m_list->DeleteItems(ids);
    m_rows = m_list->GetItemCount();
    LayoutList(false);
  } else {
    ReloadList(m_filter, -2, 1);
  }
  UpdateMenus();
}

bool CDovrelListView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return CRecordListView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  if (m->message() == static_cast<UINT>(WM_ON_ADVISEDATA)) {
    const auto kind = static_cast<int32_t>(m->wParam());
    CAdviseDataGuard guard(*m_obj, kind);
    if (kind == 1 || kind == 2) {
      if (DeferWhileHidden()) return true;
      ReloadList(m_filter, -2, 1);
    } else if (kind == 3) {
      RemoveNoticedRows(*m);
      m_rows = m_list->GetItemCount();
    }
    if (kind >= 1 && kind <= 3) {
      LayoutList(false);
      UpdateMenus();
    }
    return true;
  }
  return CRecordListView::event(e);
}

// ---- host events

void CDovrelListView::ReloadShown() {
  ReloadList(m_filter, -2, 1);
  UpdateMenus();
}

void CDovrelListView::CloseWindow() {
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .stopReading = [this] { if (m_list) m_list->DeleteAllData(); },
                               .registration = &m_registration});
}

// ---- commands

bool CDovrelListView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  const bool selected = m_list && m_list->HasSelection();
  CQuenbyApp* app = GetPartsApp();
  const auto send = [&](bool exists, bool* on) {
    const ESendRule rule = SendRule(app->GetLineInfo(), app->GetTarget(), app->GetLineType(), app->GetSendMode());
    if (rule == ESendRule::Unchanged) return false;  // the state is left as it is
    *on = exists && rule == ESendRule::Enabled;
    return true;
  };
  if (const int mode = SortModeOfCommand(id)) {
    *enabled = !(id == ListCmd_SortDoneNew && m_filter == 1);
    *checked = mode == m_sortMode;
    return true;
  }
  if (ListCommandState(id, enabled)) return true;
  switch (id) {
    case ListCmd_ShowDone: case ListCmd_ShowNotDone: case ListCmd_ShowAll:
      *enabled = true;
      *checked = (id == ListCmd_ShowDone && m_filter == 0) || (id == ListCmd_ShowNotDone && m_filter == 1) ||
                 (id == ListCmd_ShowAll && m_filter == 2);
      return true;
    case ListCmd_SendSelection:
      return send(selected, enabled);
    case ListCmd_SendAll:
      return send(m_rows > 0, enabled);
    default:
      // The tool bar's list and store buttons, and help (there is no help
      // viewer on this platform), have no handler.
      *enabled = false;
      return false;
  }
}

void CDovrelListView::OnCommand(UINT id) {
  if (const int mode = SortModeOfCommand(id)) {
    if (id == ListCmd_SortDoneNew && m_filter == 1) return;
    if (mode != m_sortMode && ChangeSortMode(mode)) ReloadList(m_filter, -2, 1, true);
    UpdateMenus();
    return;
  }
  if (RunListCommand(id)) return;
  switch (id) {
    case ListCmd_OtherDatabase:
      m_data->SetOperationCode(1935);
      OpenOtherDatabase();
      break;
    case ListCmd_New:
    case ListCmd_NewButton:
      m_ostra->AskNewRecordWindow(m_db, WindowKind_ActionItem);
      break;
    case ListCmd_Import:
      Import(true);
      break;
    case ListCmd_ImportQuiet:
      Import(false);
      break;
    case ListCmd_ExportSelection: {
      const CSelectTips ids = SelectedIds();
      if (!ids.IsEmpty()) Export(ids, 1);
      break;
    }
    case ListCmd_ExportAll: {
      CSelectTips ids;
      if (!CollectAll(ids)) break;
      Export(ids, 2);
      break;
    }
    case ListCmd_Duplicate:
      DuplicateSelected();
      break;
    case ListCmd_DeleteAll:
      DeleteAll();
      break;
    case ListCmd_PutOnBoard:
    case ListCmd_PutOnBoardButton:
      PutOnBoard();
      break;
    case ListCmd_CheckOn:
      CheckSelected(1);
      break;
    case ListCmd_CheckOff:
      CheckSelected(0);
      break;
    case ListCmd_PrintDetail:
      Print(false);
      break;
    case ListCmd_PrintList:
      Print(true);
      break;
    case ListCmd_PrintScreen: {
      CModalBracket bracket(*m_ostra, this);
      CPIMPrintScreen().PrintScreen(Utf8ToCp932("アクションリスト").c_str(), m_frame);
      break;
    }
    case ListCmd_ShowDone:
      ChangeFilter(0);
      break;
    case ListCmd_ShowNotDone:
      ChangeFilter(1);
      break;
    case ListCmd_ShowAll:
      ChangeFilter(2);
      break;
    case ListCmd_Refresh:
      ReloadList(m_filter, -2, 1);
      UpdateMenus();
      break;
    case ListCmd_SendSelection:
      SendSelected();
      break;
    case ListCmd_SendAll:
      SendAll();
      break;
    case ListCmd_DataOrder:
      DataOrder();
      break;
    default:
      break;
  }
}

void CDovrelListView::Import(bool reload) {
  int32_t before = 0, after = 0;
  if (reload) m_data->RecordCount(&before, false);
  ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_ActionList);
  if (!reload) return;
  m_data->RecordCount(&after, false);
  if (after != before) {
    ReloadList(m_filter, -2, 1);
    UpdateMenus();
  }
}

void CDovrelListView::Export(const CSelectTips& ids, int scope) {
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, &ids, WindowKind_ActionList, scope);
}

void CDovrelListView::OpenSelection() { OpenSelectedIn(WindowKind_ActionItem, 2); }

LRESULT CDovrelListView::DragSelectionOut() {
  return DragRecordsOut(this, m_obj.get(), m_db, SelectedIds(), m_secretMode, DovrelHandedOutFiles());
}

int CDovrelListView::ContextMenu(const QPoint& at) {
  if (!m_list->HasSelection()) return 0;
  const CRecordMenuChoice choice = ShowSelectionMenu(this, m_obj.get(), m_db, SelectedIds(), m_secretMode,
                                                     DovrelHandedOutFiles(), at,
                                                     {ListCmd_Open, ListCmd_Duplicate, ListCmd_DeleteSelection});
  return AnswerRecordMenu(choice.shown, choice.command, choice.failure);
}

bool CDovrelListView::OnCheckClick(int value, int row) {
  const int32_t id = m_list->GetTipID(row);
  if (id == 0) return false;
  CSelectTips changed;
  m_data->CheckRows({{id, value == 1 ? 0 : 1}}, value, changed);
  m_obj->BeginAdviseData();
  if (changed.IsEmpty()) return false;
  // The list turns the row's own box; the other rows stay as they are
  // unless the row leaves the filter or moves in the done-date order.
  if (m_filter == 2 && m_sortMode != 6) return true;
  // The list is still inside its click when this answers: the reload that
  // may take the row away waits until the click is over.
  QTimer::singleShot(0, this, [this, changed] {
    if (!m_closed) OwnChange(changed, false);
  });
  return true;
}

void CDovrelListView::CheckSelected(int value) {
  const auto rows = SelectedCheckRows();
  if (rows.empty()) return;
  CSelectTips changed, gone;
  if (!RunListWork(this, value == 1 ? EListWork::kCheckOn : EListWork::kCheckOff,
                   [&](const RecordSteps& steps) { return m_data->CheckRows(rows, value, changed, steps, &gone); }))
    return;
  m_obj->BeginAdviseData();
  if (!changed.IsEmpty()) OwnChange(changed, false);
  // Items another program removed leave the list.
  if (!gone.IsEmpty()) OwnChange(gone, true);
  TellSelectionGone(ESelectionWork::kCheck, gone.GetSize(), static_cast<int>(rows.size()) - gone.GetSize());
}

void CDovrelListView::DuplicateSelected() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CSelectTips copies;
  int gone = 0;
  RunListWork(this, EListWork::kCopy, [&](const RecordSteps& steps) {
    copies = m_data->Duplicate(ids, steps, &gone);
    return !copies.IsEmpty();
  });
  m_obj->BeginAdviseData();
  TellSelectionGone(ESelectionWork::kCopy, gone, copies.GetSize());
  if (copies.IsEmpty()) return;
  OwnChange(copies, false);
  m_ostra->AskOpenWindow(m_db, WindowKind_ActionItem, reinterpret_cast<intptr_t>(&copies));
}

void CDovrelListView::DeleteSelection() {
  const int selected = m_list->GetSelectedCount();
  if (selected == 0 || selected > m_rows) return;
  if (WarnBox(803, MB_YESNO | MB_DEFBUTTON2) != IDYES) {
    PaintTitleBar();
    return;
  }
  CWaitCursorScope wait;
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  m_data->SetOperationCode(1920);
  int gone = 0;
  const bool removed = Remove(ids, &gone);
  m_obj->BeginAdviseData();
  // The rows of items another program removed go with the rest.
  if (removed) OwnChange(ids, true);
  PaintTitleBar();
  if (removed) TellSelectionGone(ESelectionWork::kDelete, gone, ids.GetSize() - gone);
}

bool CDovrelListView::Remove(const CSelectTips& ids, int* gone) {
  return DeleteRecords(ids.GetSize(), [this, &ids, gone](CULDAObj& obj, CRemovalRun& run) {
    CDovrelListData data(obj, m_db);
    data.SetErrorSink(run.ErrorSink());
    return data.Delete(ids, run.Progress(), gone);
  }, 1925);
}

void CDovrelListView::DeleteAll() {
  m_data->SetOperationCode(1920);
  int32_t n = 0;
  if (!m_data->RecordCount(&n, true) || n == 0) return;
  if (WarnBox(885, MB_YESNO | MB_DEFBUTTON2) != IDYES) {
    PaintTitleBar();
    return;
  }
  CSelectTips removed;
  // Items hidden by the secret mode are not the user's to remove; a
  // failure removes nothing, and the list shows what the folder holds.
  // Finding the items reads them, which is this thread's to do, behind
  // the wait box: its 中止 removes nothing either.
  bool ok = CollectAll(removed);
  CWaitCursorScope wait;
  if (ok && !removed.IsEmpty()) ok = Remove(removed);
  if (!ok) removed.RemoveAll();
  m_obj->BeginAdviseData();
  if (ok)
    OwnChange(removed, true);
  else
    ReloadList(m_filter, -2, 1);
  PaintTitleBar();
}

void CDovrelListView::PutOnBoard() {
  const CSelectTips ids = SelectedIds();
  int pinned = 0;
  RunListWork(this, EListWork::kBoard, [&](const RecordSteps& steps) {
    pinned = m_data->PutOnBoard(ids, steps);
    return pinned > 0;
  });
  if (pinned > 0 || ids.IsEmpty()) m_obj->BeginAdviseData();
}

void CDovrelListView::Print(bool list) {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  CModalBracket bracket(*m_ostra, this);
  if (list)
    print.PrintActionList2(&ids);
  else
    print.PrintActionList1(&ids);
}

void CDovrelListView::DataOrder() {
  if (!FolderHasRecords()) return;
  CKRVSDataOrder dialog(m_obj.get(), m_db, FUKURO_ACTION, m_secretMode, m_frame, 0);
  int answer = IDCANCEL;
  {
    CModalBracket bracket(*m_ostra, this);
    answer = dialog.DoModal();
  }
  if (answer == IDOK) {
    m_sortMode = m_data->ReadSortMode();
    ReloadList(m_filter, -2, 1);
    UpdateMenus();
  }
}

void CDovrelListView::SendSelected() {
  const CSelectTips ids = SelectedIds();
  if (!ids.IsEmpty()) SendRecords(ids);
}

void CDovrelListView::SendAll() {
  m_data->SetOperationCode(1950);
  if (!FolderHasRecords()) return;
  CSelectTips ids;
  if (!CollectAll(ids)) return;
  if (!ids.IsEmpty()) SendRecords(ids);
}

bool CDovrelListView::CollectAll(CSelectTips& ids) {
  const int secretMode = m_ostra->GetSecretMode(m_db);
  return RunListWork(this, EListWork::kRead,
                     [&](const RecordSteps& steps) { return m_data->CollectAllIds(true, secretMode, ids, steps); });
}
