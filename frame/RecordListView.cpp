/*
 * Carries out what record list windows have in common, leaving rows, opening and deleting to the
 * deriving module's virtual methods. Messages from the list control enter through event and
 * commands through RunListCommand; both end in the same OpenSelection and DeleteSelection. Reading
 * the rows again ends in ReloadShown, either at once or, through m_pendingRefresh, at the next
 * show. A module reading again calls KeepPlace before the rows change and RestoreSelection
 * afterwards.
 */
#include "RecordListView.h"

#include "ChangeList.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "Ostra.h"
#include "PIMListCtrl.h"
#include "PIMListRowSource.h"
#include "QuenbyApp.h"
#include "RecordSend.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WindowMessages.h"
#include "WindowsInTurn.h"

#include <QComboBox>
#include <QCursor>
#include <QPoint>
#include <QStyle>

#include <algorithm>
#include <unordered_map>

// The base is initialised before m_traits, so it sees the traits whole before they are moved from.
CRecordListView::CRecordListView(CCommandFrame* frame, CRecordListTraits traits)
    : CDatabaseWindowView(frame, traits), m_traits(std::move(traits)) {}

CRecordListView::~CRecordListView() = default;

// ---- commands

bool CRecordListView::RunListCommand(UINT id) {
  // 0 marks a command the list lacks; without this test an id of 0 would match the first unset
  // member, for instance selectAll.
  if (id == 0) return false;
  const CListCommonCommands& c = m_traits.common;
  if (std::find(c.close.begin(), c.close.end(), id) != c.close.end()) {
    OnFrameClose();
  } else if (id == c.selectAll) {
    if (m_list) m_list->AllSelectItem();
  } else if (id == c.nextControl) {
    focusNextChild();
  } else if (id == c.previousControl) {
    focusPreviousChild();
  } else if (id == c.search) {
    // The kinds go to the host first, since the request for the window does not carry them.
    m_ostra->SetSearchKinds(c.searchKinds);
    m_ostra->AskOpenWindow(m_db, WindowKind_Search, 0);
  } else if (id == c.open) {
    // As the list's own open: the view is asked only with a selection.
    if (ListHasSelection()) OpenSelection();
  } else if (id == c.deleteSelection) {
    // Reached with or without a selection, so a module's DeleteSelection must cope with none.
    DeleteSelection();
  } else {
    return false;
  }
  // True means the id was recognised, even when nothing ran, as with open and no selection.
  return true;
}

// ---- command states

bool CRecordListView::ListCommandState(UINT id, bool* enabled) {
  CListCommandFacts facts;
  facts.selected = ListHasSelection();
  facts.rows = ListRowCount();
  // Passed as a function, so the folder is counted only if the table's rule calls for it.
  facts.folderHasRecords = [this] { return FolderHasRecords(); };
  const std::optional<bool> on = ListCommandEnabled(m_traits.commands, id, facts);
  // An empty optional means the table does not name id, and *enabled stays untouched; a contained
  // false is a real answer, disabled.
  if (!on) return false;
  *enabled = *on;
  return true;
}

bool CRecordListView::FolderHasRecords(int32_t folder) {
  int32_t n = 0;
  return m_db != 0 && m_obj->GetFukuroSize(m_db, folder, &n) == KIT_OK && n > 0;
}

CSelectTips CRecordListView::SelectedIds() const {
  CSelectTips ids;
  if (m_list) m_list->GetSelectItems(&ids);
  return ids;
}

std::vector<std::pair<int32_t, int>> CRecordListView::SelectedCheckRows() const {
  std::vector<std::pair<int32_t, int>> rows;
  if (!m_list) return rows;
  for (const int row : m_list->GetSelectedRows()) {
    CPIMListCtrl::CPIMListCtrlDataType data;
    // A row whose data cannot be read is skipped, so the result can be shorter than the selection.
    if (m_list->GetData(row, &data)) rows.emplace_back(data.m_tipID, data.m_check);
  }
  return rows;
}

int CRecordListView::RowOfRecord(int32_t id) const {
  if (!m_list || id == 0) return -1;
  for (int row = 0; row < m_list->GetItemCount(); ++row)
    if (m_list->GetTipID(row) == id) return row;
  return -1;
}

int CRecordListView::RowOfFirstListed(const std::vector<int32_t>& ids) const {
  if (!m_list || ids.empty()) return -1;
  std::unordered_map<int32_t, int> rows;
  rows.reserve(static_cast<size_t>(m_list->GetItemCount()));
  // One pass over the rows serves all the ids; emplace keeps the first row if an id appears twice.
  for (int row = 0; row < m_list->GetItemCount(); ++row) rows.emplace(m_list->GetTipID(row), row);
  // The order of ids decides, not that of the rows: with rows 10, 20, 30 and ids 99, 30, 10 the
  // answer is row 2.
  for (int32_t id : ids)
    if (const auto found = rows.find(id); found != rows.end()) return found->second;
  return -1;
}

void CRecordListView::OpenSelectedIn(int32_t windowKind, int location) {
  const CSelectTips selected = SelectedIds();
  if (selected.IsEmpty()) return;
  // Many windows are asked about before their records are looked for.
  const CWindowsAskedFirst asked(*m_ostra, this, selected.GetSize());
  if (!asked.MayOpen()) return;
  const CSelectTips ids = RecordsToOpen(selected, m_traits.folder, 785, location);
  if (ids.IsEmpty()) return;
  // The host gets the address of a local, valid only until this function returns.
  m_ostra->AskOpenWindow(m_db, windowKind, reinterpret_cast<intptr_t>(&ids));
}

CRecordListView::CKeptPlace CRecordListView::KeepPlace(int* position) const {
  CKeptPlace kept;
  if (!m_list) return kept;
  CPIMListCtrl::CKeptSelection selection = m_list->KeepSelection();
  kept.selected = std::move(selection.ids);
  kept.allSelected = selection.all;
  // Must precede the range test below, which gives -1 its other meaning. With 5 rows, -1 becomes
  // 0, 7 becomes -1 and -2 stays; with no rows, -1 becomes 0 and then -1 again.
  if (*position == -1) *position = 0;
  if (*position == -2) {
    kept.focusRow = m_list->GetCurSel();
    if (kept.focusRow >= 0) {
      kept.focusId = m_list->GetTipID(kept.focusRow);
      // With rows 10, 20, 30, 40 and the focus on 20, followers are 30 and 40.
      for (int row = kept.focusRow + 1; row < m_list->GetItemCount(); ++row)
        kept.followers.push_back(m_list->GetTipID(row));
    }
  }
  if (*position >= 0 && *position >= m_list->GetItemCount()) *position = -1;
  return kept;
}

void CRecordListView::RestoreSelection(const CKeptPlace& kept) {
  if (m_list) m_list->RestoreSelection({kept.selected, kept.allSelected});
}

bool CRecordListView::ShowRows(std::shared_ptr<CPIMListRowSource> source, int32_t records, bool again) {
  if (records > 0) return again ? m_list->ReadRowsAgain(std::move(source)) : m_list->SetRowSource(std::move(source));
  m_list->DeleteAllData();
  return true;
}

QComboBox* CRecordListView::NewCheckFilterBox() {
  auto* box = new QComboBox(this);
  box->setObjectName(QStringLiteral("filter"));
  box->addItems({QStringLiteral("チェック済"), QStringLiteral("未チェック"), QStringLiteral("すべて")});
  return box;
}

void CRecordListView::SendRecords(const CSelectTips& ids) { SendRecordsToOrganizer(*m_ostra, this, m_db, ids, 1); }

int CRecordListView::AnswerRecordMenu(bool shown, UINT command, const std::string& failure) {
  if (!shown) return 0;
  // A chosen command takes precedence over failure; with neither, the menu was merely dismissed
  // and the answer is still 1.
  if (command != 0) {
    OnCommand(command);
  } else if (!failure.empty()) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).TmpErrorMessageBox(failure);
  }
  return 1;
}

// ---- another database

void CRecordListView::OpenOtherDatabase() {
  const int32_t chosen = ChooseOtherDatabase();
  if (chosen != 0) m_ostra->AskOpenListWindow(chosen, m_traits.windowKind, 0);
}

// ---- layout

int CRecordListView::PlaceListUnder(QWidget* box) {
  const int w = width(), h = height();
  if (box) box->setGeometry(w - 123, 5, 120, box->sizeHint().height());
  m_list->setGeometry(2, 35, w - 4, h - 47);
  int usable = w - 4;
  // The height of row 0 stands for all rows; when it is 0 the fit cannot be worked out and the
  // full width is returned.
  const int r = m_list->GetItemRect(0).height();
  if (r > 0) {
    // Whole rows that fit under the header. For h = 400, r = 16 and a header of 20: (353 - 3 - 1 -
    // 20) / 16 = 20, so a 21st row costs the scroll bar's width.
    const int fit = (h - 47 - 3 - ((h - 47) % r) - m_list->GetHeaderHeight()) / r;
    if (m_list->GetItemCount() > fit) usable -= style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  }
  return usable;
}

// ---- changes while hidden

bool CRecordListView::DeferWhileHidden() {
  // Set both ways: a call while visible clears an earlier deferral, as the caller then updates the
  // rows itself.
  m_pendingRefresh = !isVisible();
  return m_pendingRefresh;
}

void CRecordListView::RemoveNoticedRows(const CWinMessageEvent& m) {
  const auto* list = reinterpret_cast<const CTipIDList*>(m.lParam());
  CSelectTips gone;
  if (list)
    for (const CChkItem* item : *list) gone.Add(static_cast<uint32_t>(item->m_tipId));
  m_list->DeleteItems(gone);
}

bool CRecordListView::DeleteRecords(int64_t records, const RemovalWork& work, int errorLocation) {
  std::vector<CRemovalError> errors;
  // Errors are only collected during the run and shown after it; they do not alter the answer, so
  // true can come with errors.
  const bool done = RunRemoval(*m_ostra, this, records, work, &errors, errorLocation);
  for (const CRemovalError& e : errors) ShowError(e.message, e.location, e.status);
  return done;
}

void CRecordListView::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // The list's own box (its wait for rows still to come) is one of the
  // window's boxes: a close that comes meanwhile waits for it.
  if (m_list) m_list->SetModalBracket([this] { return std::make_shared<CModalBracket>(*m_ostra, this); });
  if (!m_shownOnce) {
    m_shownOnce = true;
    TakeKeyboardInList();
    OnFirstShow();
  }
  if (!m_pendingRefresh) return;
  // Cleared before the reload, so a deferral made during it is not lost.
  m_pendingRefresh = false;
  ReloadShown();
}

void CRecordListView::TakeKeyboardInList() {
  // The keys a list window answers (arrows, Delete, Return) are its list's:
  // the window opens with the list holding the keyboard, not the first box
  // before it, and whatever gives the view the focus afterwards (the end of
  // every box) gives it to the list.
  auto* own = const_cast<QWidget*>(OwnList());
  if (!own) return;
  // A focus proxy the module has already set is kept.
  if (!focusProxy()) setFocusProxy(own);
  own->setFocus();
}

// ---- messages

const QWidget* CRecordListView::OwnList() const { return m_list; }

bool CRecordListView::ListHasSelection() const { return m_list && m_list->HasSelection(); }

int CRecordListView::ListRowCount() const { return m_list ? m_list->GetItemCount() : 0; }

bool CRecordListView::FromOwnList(const CWinMessageEvent& m) const {
  const QWidget* own = OwnList();
  // The sender is compared by address only, never dereferenced.
  return own && reinterpret_cast<const QWidget*>(m.wParam()) == own;
}

bool CRecordListView::OnListMessage(CWinMessageEvent& m) {
  const int message = static_cast<int>(m.message());
  if (message == MsgId[41]) {
    // The list sends the check and the row, not itself.
    m.setResult(OnCheckClick(static_cast<int>(m.wParam()), static_cast<int>(m.lParam())) ? 1 : 0);
    return true;
  }
  // False here lets event pass the message on to the base class.
  if (message != MsgId[45] && message != MsgId[42] && message != MsgId[43] && message != MsgId[47]) return false;
  if (!FromOwnList(m)) {
    // A foreign sender's message still counts as handled, so the base class does not see it.
    m.setResult(-1);
    return true;
  }
  if (message == MsgId[45]) {
    if (ListHasSelection()) OpenSelection();
    m.setResult(0);
  } else if (message == MsgId[42]) {
    DeleteSelection();
    m.setResult(0);
  } else if (message == MsgId[43]) {
    CWaitCursorScope wait;
    m.setResult(DragSelectionOut());
  } else {
    const auto* at = reinterpret_cast<const QPoint*>(m.lParam());
    // Without a point in the message the menu opens at the mouse cursor.
    m.setResult(ContextMenu(at ? *at : QCursor::pos()));
  }
  return true;
}

bool CRecordListView::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType() && OnListMessage(*static_cast<CWinMessageEvent*>(e))) return true;
  return CDatabaseWindowView::event(e);
}

// ---- host events

void CRecordListView::OnSecretModeChange() {
  // Only crossing mode 1 changes which records a list may show.
  const int mode = m_ostra->GetSecretMode(m_db);
  // 0 to 2 is no crossing; 1 to 0 and 2 to 1 are. The new mode is stored either way, for the next
  // comparison.
  const bool crossed = (mode == 1) != (m_secretMode == 1);
  m_secretMode = mode;
  if (crossed) ReloadShown();
}

// Running it through OnCommand gives the host's refresh the same path as the module's own command.
void CRecordListView::OnRefresh() { OnCommand(m_traits.refreshCommand); }
