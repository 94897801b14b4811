/*
 * Runs the schedule list: reads the rows through a filter, keeps the cursor and selection over
 * reloads, and carries out the commands. Init sets up database access, notices, combo box and list
 * in that order, then does the first Reload. Commands that change rows write through
 * CTamrelListData and call OwnNotice, which takes rows out or reads again; other notices reach
 * event() as window messages. Reading goes on between events, so the cursor's place may wait in
 * m_placement until OnReadingFinished. The operation base kept in m_data steers OwnNotice.
 */
#include "TamrelListView.h"

#include "WindowConvert.h"

#include "AdviseDataGuard.h"
#include "AdviseMessages.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "DragTempFiles.h"
#include "Fukuro.h"
#include "HostIds.h"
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
#include "TamrelCommands.h"
#include "TamrelHandedOutFiles.h"
#include "TamrelRowSource.h"
#include "TamrelRules.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowClosing.h"
#include "WindowMessages.h"
#include "WindowStyles.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kMinWidth = 370;
constexpr int kMinHeight = 260;

// The show and send commands are missing from these groups because CommandState decides them
// itself. Those named in t.common have no case in OnCommand, which relies on RunListCommand to
// take them first.
CRecordListTraits ScheduleListTraits() {
  CRecordListTraits t;
  t.title = "スケジュールリスト";
  t.windowKind = WindowKind_ScheduleList;
  t.folder = FUKURO_SCHEDULE;
  t.refreshCommand = ListCmd_Refresh;
  t.commands.always = {ListCmd_OtherDatabase, ListCmd_New,     ListCmd_NewButton,   ListCmd_Import,
                       ListCmd_Close,         ListCmd_CloseButton, ListCmd_SelectAll, ListCmd_Search,
                       ListCmd_Refresh,       ListCmd_NextControl, ListCmd_PreviousControl, ListCmd_PrintScreen};
  t.commands.selection = {ListCmd_Open,       ListCmd_ExportSelection,  ListCmd_Duplicate, ListCmd_DeleteSelection,
                          ListCmd_PutOnBoard, ListCmd_PutOnBoardButton, ListCmd_CheckOn,   ListCmd_CheckOff,
                          ListCmd_PrintDetail, ListCmd_PrintList};
  t.commands.rows = {ListCmd_ExportAll};
  t.commands.folder = {ListCmd_DeleteAll};
  t.common = {{ListCmd_Close, ListCmd_CloseButton}, ListCmd_SelectAll, ListCmd_NextControl, ListCmd_PreviousControl,
              ListCmd_Search, 2};
  t.common.open = ListCmd_Open;
  t.common.deleteSelection = ListCmd_DeleteSelection;
  return t;
}

}  // namespace

CTamrelListView::CTamrelListView(CCommandFrame* frame) : CRecordListView(frame, ScheduleListTraits()) {}

// The registration scope hands the notices back as the view goes.
CTamrelListView::~CTamrelListView() = default;

bool CTamrelListView::Init() {
  // The database object answers true or false here; false stands for 0.
  const int answer = 0;
  // The number behind the text works out as (20 + 11000) * 10000 + 0 = 110200000. Nothing below
  // may run after a failure, since all of it needs m_obj.
  if (!StartView(1000, kNotifyMask,
                 Utf8ToCp932("スケジュールリストが起動できません。") + std::to_string((20 + 11000) * 10000 + answer)))
    return false;
  m_data = std::make_unique<CTamrelListData>(*m_obj, m_db);
  m_data->SetErrorSink([this](int message, int location, int32_t status) { ShowError(message, location, status); });

  // The object has to be set and the folder added before Register, which takes no arguments and
  // works from what it was given.
  m_registration.SetObj(m_obj.get());
  m_registration.Add(m_db, FUKURO_SCHEDULE, 0);
  m_registration.Register();

  m_combo = NewCheckFilterBox();
  // Qt emits activated for the user's choice only, so the setCurrentIndex calls in LoadFilter,
  // SetFilter and SetFilterMarks do not come back here. Choosing the current filter again reads
  // nothing but is still stored.
  connect(m_combo, &QComboBox::activated, this, [this](int index) {
    if (index != m_filter) {
      Reload(index, -1, 0);
      SetFilterMarks();
    }
    SaveFilter();
  });

  m_list = new CPIMListCtrl(117, this);
  m_list->Create(QRect(2, 35, kMinWidth - 4, kMinHeight - 47), this, 111, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE, 6, 0, 1);
  connect(m_list, &CPIMListCtrl::rowsArrived, this, [this] { OnRowsArrived(); });
  connect(m_list, &CPIMListCtrl::readingFinished, this, [this](bool ok) { OnReadingFinished(ok); });
  resize(kMinWidth, kMinHeight);

  SetTitle();
  m_list->InsertColumn(0, "", 1, 2);
  m_list->InsertColumn(1, "", 1, 2);
  m_list->InsertColumn(2, Utf8ToCp932("設定日時"), 1, 2);
  m_list->InsertColumn(3, Utf8ToCp932("内  容"), 1, 2);
  // Layout measures column 2 and sets four widths, so a resize event that comes before the columns
  // exist must not reach it.
  m_layoutReady = true;
  Layout(true);
  // Filter -1 makes SetFilter load the stored filter and marks this reading as the opening one for
  // Place.
  Reload(-1, -1, 0);
  SetFilterMarks();
  return true;
}

// ---- filter

void CTamrelListView::LoadFilter() {
  m_data->SetOperationBase(11400);
  std::string text;
  if (!m_obj->EstFileReadStr(m_db, "ScheduleList", "DispStatus", "", text)) text.clear();
  const int filter = FilterFromText(text);
  // A stored text that gives no filter is replaced by the one for all entries, in the store as
  // well, so the next opening finds a valid text.
  if (filter < 0) {
    m_filter = kFilterAll;
    m_obj->EstFileWriteStr(m_db, "ScheduleList", "DispStatus", FilterText(kFilterAll));
  } else {
    m_filter = filter;
  }
  m_combo->setCurrentIndex(m_filter);
}

void CTamrelListView::SaveFilter() {
  // The frame may close after Init failed in StartView; m_data is then still null and there is
  // nothing to store.
  if (!m_data) return;
  m_data->SetOperationBase(11400);
  m_obj->EstFileWriteStr(m_db, "ScheduleList", "DispStatus", FilterText(m_filter));
}

// Answers 1 when the rows have to be read: for -1 in any case, otherwise only on a change. With
// m_filter at 2, asking for 1 answers 1 and asking for 2 answers 0.
int CTamrelListView::SetFilter(int filter) {
  if (filter == -1) {
    LoadFilter();
    return 1;
  }
  const int previous = m_filter;
  m_filter = filter;
  m_combo->setCurrentIndex(filter);
  return filter != previous ? 1 : 0;
}

void CTamrelListView::SetFilterMarks() {
  // The marks are the command state's (checked for the current filter); the
  // frame brings its menus up to date when they open.
  m_frame->UpdateCommands();
  m_combo->setCurrentIndex(m_filter);
}

// ---- reading

int CTamrelListView::Reload(int filter, int position, int force) {
  // The same rows again (a change noticed, a refresh): the list keeps its
  // top row, its current row and its selection on their records itself.
  const bool again = position == -2 && filter == m_filter && m_list->GetItemCount() > 0;
  // The place has to be taken before the filter or the rows change. KeepPlace gets position by
  // address and may rewrite it, which is why the test for -2 stands above this call.
  CKeptPlace kept = KeepPlace(&position);
  // A place the reading before still waits for (its last rows not in yet)
  // stays the one wanted: this reading comes on top of it.
  if (kept.focusId == 0 && m_list->IsReading() && !m_list->UserActedWhileReading() && m_placement.focusId != 0) {
    kept.focusId = m_placement.focusId;
    kept.focusRow = m_placement.focusRow;
    kept.followers = m_placement.followers;
  }
  // A forced call skips SetFilter altogether, so the filter passed with force has to be m_filter
  // already; any other value would still be read by the old filter.
  if (!force && SetFilter(filter) == 0) return 0;

  int32_t n = 0;
  if (!m_data->RecordCount(FUKURO_SCHEDULE, &n, true)) {
    setFocus();
    return 0;
  }
  CWaitCursorScope wait;
  // Drawing stays off until the rows and the cursor are in place. Each way out from here has to
  // turn it on again, as both returns below do.
  m_list->SetRedraw(false);
  // The source is made with the filter, secret mode and time mode of this moment, so a change in
  // one of them needs a new source, not just a repaint. The view keeps a share of it because Place
  // asks it for today's entry later.
  m_source = std::make_shared<CTamrelRowSource>(*m_data, m_filter, m_secretMode, GetPartsApp()->GetTimeMode());
  const bool ok = ShowRows(m_source, n, again);
  // n was asked for the whole folder without the filter, so the number of rows shown has to come
  // from the list.
  m_rows = m_list->GetItemCount();
  if (!ok || n == 0) {
    Layout(false);
    m_list->SetRedraw(true);
    setFocus();
    return ok ? 1 : 0;
  }
  // The first screen is in; the rest arrives between events, and the rows
  // that wait for the last of it are placed when it is in.
  m_placement = again ? CPlacement{}
                      : CPlacement{filter == -1, force != 0, kept.focusId, kept.focusRow, std::move(kept.followers)};
  // On opening, Place alone chooses the row, and on a repeated reading the list keeps its own
  // place, so both skip this. A position still at -1 moves nothing here.
  if (filter != -1 && !again) {
    if (position >= 0) m_list->SetCurPos(position, 0);
    RestoreSelection(kept);
  }
  // With rows still to come, OnReadingFinished calls Place instead; a record beyond the first
  // screen could not be found yet.
  if (!m_list->IsReading()) Place();
  m_list->SetRedraw(true);
  Layout(false);
  return 1;
}

void CTamrelListView::Place() {
  if (m_placement.opening) {
    // Without an entry for today the cursor goes to the last row: with 40 rows and none for today
    // that is row 39. An empty list is left alone.
    const int today = m_placement.forced || !m_source ? -1 : RowOfRecord(m_source->TodayId());
    if (m_rows > 0) m_list->SetCurPos(today >= 0 ? today : m_rows - 1, 1);
  } else if (m_placement.focusId != 0) {
    const int row = RowOfRecord(m_placement.focusId);
    if (row >= 0) {
      m_list->SetCurPos(row, 0);
    } else if (m_placement.focusRow >= 0 && m_rows > 0) {
      // The entry left the list (checked under 未チェック, hidden by the
      // secret mode): stand on the first entry after it still listed, the
      // last when none is, rather than on its row number, which may now
      // hold an entry far away, or wherever the reading left the view.
      int next = RowOfFirstListed(m_placement.followers);
      if (next < 0) next = m_rows - 1;
      m_list->SetCurPos(next, m_list->HasSelection() ? 0 : 1);
    }
  }
}

// Runs for every batch, so m_rows grows along with the list; DeleteSelection measures the
// selection against it.
void CTamrelListView::OnRowsArrived() {
  m_rows = m_list->GetItemCount();
  Layout(false);
}

// A reading that failed still brings the count up to date, but the cursor is not moved.
void CTamrelListView::OnReadingFinished(bool ok) {
  OnRowsArrived();
  // A user who moved in the list meanwhile keeps the place chosen.
  if (ok && !m_list->UserActedWhileReading()) Place();
}

// ---- layout

void CTamrelListView::Layout(bool withCombo) {
  const int usable = PlaceListUnder(withCombo ? m_combo : nullptr);
  // The samples depend on the time mode, so the date column is fitted again at every layout.
  const int dateWidth = ColumnWidthFor(*m_list, 2, RowDateSamples(GetPartsApp()->GetTimeMode()));
  // The text column takes what is left: with 366 usable and a date width of 120 it gets 206. The
  // floor at 0 matters because of the cast: in a narrow window -10 would turn into 65526.
  m_list->SetSelWidth({18, 18, static_cast<uint16_t>(dateWidth), static_cast<uint16_t>(std::max(0, usable - 40 - dateWidth))});
}

void CTamrelListView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (m_layoutReady) Layout(true);
}

// ---- notices

void CTamrelListView::OwnNotice(int32_t folder, const CSelectTips* ids) {
  if (DeferWhileHidden()) return;
  // Folder 0 without ids names no particular entry, so the whole list is read again. Ids have to
  // come with the schedule folder, or the notice is dropped below.
  if (folder == 0 && !ids) {
    Reload(m_filter, -2, 1);
    SetFilterMarks();
    return;
  }
  if (folder != FUKURO_SCHEDULE || !ids) return;
  // 11200 is the base that DeleteSelection and DeleteAll set before they call here. Their entries
  // are gone for good, so the rows are taken out without a reading: 3 deleted out of 50 leave 47.
  // Under another base an entry may have changed, moved or been added, and only a new reading
  // shows that. A command that sets its own base therefore has to do so before this call.
  if (m_data->OperationBase() == 11200) {
    m_list->DeleteItems(*ids);
    m_rows = m_list->GetItemCount();
    Layout(false);
  } else {
    Reload(m_filter, -2, 1);
  }
  SetFilterMarks();
}

bool CTamrelListView::event(QEvent* e) {
  if (e->type() != CWinMessageEvent::eventType()) return CRecordListView::event(e);
  auto* m = static_cast<CWinMessageEvent*>(e);
  if (m->message() == static_cast<UINT>(WM_ON_ADVISEDATA)) {
    const auto kind = static_cast<int32_t>(m->wParam());
    // The guard lives until the return below, so it covers the reload or removal as well as the
    // choice between them. A kind other than 1, 2 or 3 changes nothing but still counts as
    // handled.
    CAdviseDataGuard guard(*m_obj, kind);
    if (kind == 1 || kind == 2) {
      Reload(m_filter, -2, 1);
      SetFilterMarks();
    } else if (kind == 3) {
      RemoveNoticedRows(*m);
      m_rows = m_list->GetItemCount();
      Layout(false);
      SetFilterMarks();
    }
    return true;
  }
  return CRecordListView::event(e);
}

// ---- host events

void CTamrelListView::ReloadShown() {
  Reload(m_filter, -2, 1);
  SetFilterMarks();
}

// Both the row source and the width of the date column are made for one time mode, so the rows
// have to be read again in full.
void CTamrelListView::OnTimeModeChange() { ReloadShown(); }

// Closing the frame and closing the view both end here, with m_closed going along as the state
// they share. Reading may still be under way between events and is stopped through the list, which
// does not exist yet if Init failed early.
void CTamrelListView::CloseList() {
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .stopReading = [this] { if (m_list) m_list->DeleteAllData(); },
                               .registration = &m_registration});
}

// ---- commands

bool CTamrelListView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  const bool selected = m_list && m_list->HasSelection();
  CQuenbyApp* app = GetPartsApp();
  // Without records SendAllowed is not asked at all. For the three commands that send everything,
  // the test looks at the folder and not at the rows, so they can be enabled while the filter
  // shows an empty list.
  const auto send = [&](int command, bool exists) {
    return exists && SendAllowed(command, app->GetLineInfo(), app->GetTarget(), app->GetLineType(), app->GetSendMode());
  };
  if (ListCommandState(id, enabled)) return true;
  switch (id) {
    case ListCmd_ShowChecked: case ListCmd_ShowUnchecked: case ListCmd_ShowAll:
      *enabled = true;
      *checked = (id == ListCmd_ShowChecked && m_filter == 0) || (id == ListCmd_ShowUnchecked && m_filter == 1) ||
                 (id == ListCmd_ShowAll && m_filter == 2);
      return true;
    case ListCmd_SendSelection:
      *enabled = send(kSendSelection, selected);
      return true;
    case ListCmd_SendAll:
      *enabled = send(kSendAll, FolderHasRecords(FUKURO_SCHEDULE));
      return true;
    case ListCmd_SendAllDay:
      *enabled = send(kSendAllDay, FolderHasRecords(FUKURO_DAYSCHEDULE));
      return true;
    case ListCmd_SendAllPeriod:
      *enabled = send(kSendAllPeriod, FolderHasRecords(FUKURO_PERIODSCHEDULE));
      return true;
    default:
      // The tool bar's list and store buttons, and help (there is no help
      // viewer on this platform), have no handler.
      *enabled = false;
      return false;
  }
}

void CTamrelListView::OnCommand(UINT id) {
  // Open, delete, search, select all and close are dealt with here, through the traits and the
  // overrides; the switch sees only what is left.
  if (RunListCommand(id)) return;
  switch (id) {
    case ListCmd_OtherDatabase:
      m_data->SetOperationBase(11350);
      OpenOtherDatabase();
      break;
    case ListCmd_New:
    case ListCmd_NewButton:
      // AskNewRecordWindow is given just the database and the window kind. The record, dates and
      // times lie in the host, so values from an earlier request have to be cleared before the
      // call.
      m_ostra->SetRecordId(0);
      m_ostra->SetStartDate(0);
      m_ostra->SetEndDate(0);
      m_ostra->SetStartTime(0);
      m_ostra->SetEndTime(0);
      m_ostra->AskNewRecordWindow(m_db, WindowKind_ScheduleEntry);
      break;
    case ListCmd_Import:
      Import();
      break;
    case ListCmd_ExportSelection:
      ExportSelection();
      break;
    case ListCmd_ExportAll:
      ExportAll();
      break;
    case ListCmd_Duplicate:
      Duplicate();
      break;
    case ListCmd_DeleteAll:
      DeleteAll();
      break;
    case ListCmd_PutOnBoard:
    case ListCmd_PutOnBoardButton:
      PutOnBoard();
      break;
    case ListCmd_CheckOn:
      CheckSelection(1);
      break;
    case ListCmd_CheckOff:
      CheckSelection(0);
      break;
    case ListCmd_PrintDetail:
      Print(false);
      break;
    case ListCmd_PrintList:
      Print(true);
      break;
    case ListCmd_PrintScreen: {
      // The bracket has to last as long as the modal work and ends with this block. The braces
      // also keep its construction out of reach of the jumps to the later cases.
      CModalBracket bracket(*m_ostra, this);
      CPIMPrintScreen().PrintScreen(Utf8ToCp932("スケジュールリスト").c_str(), m_frame);
      break;
    }
    case ListCmd_ShowChecked:
    case ListCmd_ShowUnchecked:
    case ListCmd_ShowAll:
      // 0, 1 and 2 are at once the filter values and the combo box's indexes. The reading is not
      // forced, so picking the current filter reads nothing. Unlike a choice in the combo box,
      // this one is stored when the frame closes.
      Reload(id == ListCmd_ShowChecked ? 0 : id == ListCmd_ShowUnchecked ? 1 : 2, -1, 0);
      SetFilterMarks();
      break;
    case ListCmd_Refresh:
      Reload(m_filter, -2, 1);
      SetFilterMarks();
      m_ostra->Notify(0x4000);
      break;
    case ListCmd_SendSelection:
      SendSelection();
      break;
    case ListCmd_SendAll:
      SendAll(0);
      break;
    case ListCmd_SendAllDay:
      SendAll(TIPFLAG_DAYSCHEDULE);
      break;
    case ListCmd_SendAllPeriod:
      SendAll(TIPFLAG_PERIODSCHEDULE);
      break;
    default:
      break;
  }
}

void CTamrelListView::Import() {
  int32_t before = 0, after = 0;
  m_data->RecordCount(FUKURO_SCHEDULE, &before, false);
  ImportFromWindow(*m_ostra, *m_obj, m_db, this, WindowKind_ScheduleList);
  m_data->RecordCount(FUKURO_SCHEDULE, &after, false);
  // The import window reports no result to this method, so the two counts decide: 12 before and 15
  // after read the list again, equal counts leave it alone. Going through the command also sends
  // the host the notice that belongs to a refresh.
  if (after != before) OnCommand(ListCmd_Refresh);
}

void CTamrelListView::Export(const CSelectTips& ids, int scope) {
  ExportFromWindow(*m_ostra, *m_obj, m_db, this, &ids, WindowKind_ScheduleList, scope);
}

void CTamrelListView::ExportSelection() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  Export(ids, 1);
}

void CTamrelListView::ExportAll() {
  int32_t n = 0;
  if (!m_data->RecordCount(FUKURO_SCHEDULE, &n, true) || n == 0) return;
  CSelectTips ids;
  const int secretMode = m_ostra->GetSecretMode(m_db);
  // The ids are collected from the folder and the filter is not handed over, so entries that the
  // combo box hides are exported too. When the collecting does not succeed, no export window opens
  // for a partial set.
  if (!RunListWork(this, EListWork::kRead, [&](const RecordSteps& steps) {
        return m_data->CollectIds(0, secretMode, 784, ids, steps);
      }))
    return;
  Export(ids, 2);
}

void CTamrelListView::OpenSelection() { OpenSelectedIn(WindowKind_ScheduleEntry, 2); }

LRESULT CTamrelListView::DragSelectionOut() {
  return DragRecordsOut(this, m_obj.get(), m_db, SelectedIds(), m_secretMode, TamrelHandedOutFiles());
}

int CTamrelListView::ContextMenu(const QPoint& at) {
  if (!m_list->HasSelection()) return 0;
  const CRecordMenuChoice choice = ShowSelectionMenu(this, m_obj.get(), m_db, SelectedIds(), m_secretMode,
                                                     TamrelHandedOutFiles(), at,
                                                     {ListCmd_Open, ListCmd_Duplicate, ListCmd_DeleteSelection});
  return AnswerRecordMenu(choice.shown, choice.command, choice.failure);
}

bool CTamrelListView::OnCheckClick(int check, int row) {
  const int32_t id = m_list->GetTipID(row);
  if (id == 0) return false;
  // Each pair holds the record and the state it had before the click, the opposite of the one
  // wanted: ticking a row passes {id, 0} with check 1.
  std::vector<std::pair<int32_t, int>> rows{{id, check == 1 ? 0 : 1}};
  CSelectTips changed;
  m_data->CheckRows(rows, check, changed);
  // With all entries shown the row stays where it is and no reload is needed. Under the other
  // filters the ids are copied into the timer's function, since this local set is gone by the time
  // it runs, and a view destroyed meanwhile cancels the call.
  if (!changed.IsEmpty()) {
    m_obj->BeginAdviseData();
    // The list is still inside its click when this answers: the reload
    // that takes the row away waits until the click is over.
    if (m_combo->currentIndex() != kFilterAll)
      QTimer::singleShot(0, this, [this, changed] { OwnNotice(FUKURO_SCHEDULE, &changed); });
  }
  return !changed.IsEmpty();
}

void CTamrelListView::CheckSelection(int check) {
  const auto rows = SelectedCheckRows();
  if (rows.empty()) return;
  CSelectTips changed, gone;
  // The answer is not looked at on purpose of what follows: entries changed before a stop still
  // have to be announced and shown, and changed and gone tell which they are.
  RunListWork(this, check == 1 ? EListWork::kCheckOn : EListWork::kCheckOff,
              [&](const RecordSteps& steps) { return m_data->CheckRows(rows, check, changed, steps, &gone); });
  m_obj->BeginAdviseData();
  // The list is read again: entries another program removed leave it too.
  if (!changed.IsEmpty() || !gone.IsEmpty()) OwnNotice(FUKURO_SCHEDULE, changed.IsEmpty() ? &gone : &changed);
  // With 5 entries selected and 2 of them gone, this passes 2 and 3.
  TellSelectionGone(ESelectionWork::kCheck, gone.GetSize(), static_cast<int>(rows.size()) - gone.GetSize());
}

void CTamrelListView::Duplicate() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  // This base differs from the one for deletions, so OwnNotice reads the list again and the copies
  // appear in it.
  m_data->SetOperationBase(11150);
  CSelectTips copies;
  int gone = 0;
  RunListWork(this, EListWork::kCopy,
              [&](const RecordSteps& steps) { return m_data->DuplicateEntries(ids, copies, steps, &gone); });
  // Told before the test for copies, so the user hears of missing entries even when nothing could
  // be copied.
  TellSelectionGone(ESelectionWork::kCopy, gone, copies.GetSize());
  if (copies.IsEmpty()) return;
  CWaitCursorScope wait;
  m_obj->BeginAdviseData();
  OwnNotice(FUKURO_SCHEDULE, &copies);
  // The host gets the address of a local set, which is valid only until this method returns.
  m_ostra->AskOpenWindow(m_db, WindowKind_ScheduleEntry, reinterpret_cast<intptr_t>(&copies));
}

void CTamrelListView::DeleteSelection() {
  const int selected = m_list->GetSelectedCount();
  // A selection larger than the rows counted so far means the two are out of step, and nothing is
  // deleted on that footing.
  if (selected == 0 || selected > m_rows) return;
  if (WarnBox(803, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  CWaitCursorScope wait;
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  m_data->SetOperationBase(11200);
  int gone = 0;
  // The deletion works on the database object handed in, through a data object of its own, so
  // errors and progress go to the run and m_data stays bound to m_obj. The captured locals outlive
  // the call because its answer is waited for here.
  const bool removed = DeleteRecords(ids.GetSize(), [this, &ids, &gone](CULDAObj& obj, CRemovalRun& run) {
    CTamrelListData data(obj, m_db);
    data.SetErrorSink(run.ErrorSink());
    return data.DeleteEntries(ids, run.Progress(), &gone);
  }, 11205);
  // After a failure the rows stay and no notice goes out.
  if (!removed) return;
  m_obj->BeginAdviseData();
  // The rows of entries another program removed go with the rest.
  OwnNotice(FUKURO_SCHEDULE, &ids);
  PaintTitleBar();
  TellSelectionGone(ESelectionWork::kDelete, gone, ids.GetSize() - gone);
}

void CTamrelListView::DeleteAll() {
  m_data->SetOperationBase(11200);
  int32_t n = 0;
  if (!m_data->RecordCount(FUKURO_SCHEDULE, &n, true) || n == 0) return;
  if (WarnBox(885, MB_YESNO | MB_DEFBUTTON2, m_list) != IDYES) return;
  CWaitCursorScope wait;
  CSelectTips removed;
  // The answer is left aside: removed lists the entries that were deleted, so OwnNotice takes out
  // just those rows even if the run ended early.
  DeleteRecords(n, [this, &removed](CULDAObj& obj, CRemovalRun& run) {
    CTamrelListData data(obj, m_db);
    data.SetErrorSink(run.ErrorSink());
    return data.DeleteAllEntries(removed, run.Progress());
  }, 11205);
  m_obj->BeginAdviseData();
  OwnNotice(FUKURO_SCHEDULE, &removed);
}

void CTamrelListView::PutOnBoard() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  int pinned = 0;
  // RunListWork passes on only success or failure, so the number pinned is carried out through the
  // captured variable. The list itself shows no difference, and only the notice follows.
  RunListWork(this, EListWork::kBoard, [&](const RecordSteps& steps) {
    pinned = m_data->PutOnBoard(ids, steps);
    return pinned > 0;
  });
  if (pinned > 0) m_obj->BeginAdviseData();
}

// The secret mode is asked from the host for each print. Leaving on an empty selection comes
// first, so the modal bracket is not opened for nothing.
void CTamrelListView::Print(bool list) {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  CKRVSPrint print(this, m_obj.get(), m_db, m_ostra->GetSecretMode(m_db));
  CModalBracket bracket(*m_ostra, this);
  if (list)
    print.PrintScheduleList(&ids);
  else
    print.PrintSchedule(&ids);
}

void CTamrelListView::SendSelection() {
  const CSelectTips ids = SelectedIds();
  if (!ids.IsEmpty()) SendRecords(ids);
}

// kind goes straight to CollectIds: 0 is what ExportAll passes too, and the day and period
// commands pass their flag. The filter plays no part, so entries not shown are sent as well.
void CTamrelListView::SendAll(uint16_t kind) {
  CSelectTips ids;
  if (!RunListWork(this, EListWork::kRead,
                   [&](const RecordSteps& steps) { return m_data->CollectIds(kind, m_secretMode, 785, ids, steps); }))
    return;
  SendRecords(ids);
}
