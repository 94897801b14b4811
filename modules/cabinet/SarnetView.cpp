/*
 * Runs the cabinet window: it joins one database's model, the two panes that show it and the host
 * control that opens and closes windows. Commands arrive in OnCommand, act on the model's current
 * selection and either change the model or ask the host for another window. Init must succeed
 * before the other methods are used, since it creates the host control and the panes. Name dialogs
 * let other events run while they are open, so the flows around them note the shelf's or box's id
 * first and look it up again before a retry.
 */
#include "SarnetView.h"

#include "WindowConvert.h"

#include "AdviseMessages.h"
#include "BoxShelfWnd.h"
#include "CabNameDlg.h"
#include "CabinetFailure.h"
#include "CabinetModel.h"
#include "CodePage.h"
#include "ChooseDatabase.h"
#include "CommandFrame.h"
#include "DatabaseTitle.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "SarnetCommands.h"
#include "SarnetRules.h"
#include "SettingChange.h"
#include "ShelfListWnd.h"
#include "SystemShelfWnd.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr int32_t kNotifyMask = 0x2500;
constexpr UINT kHostControlId = 1065;
constexpr const char* kModeSection = "Harnel";
constexpr const char* kModeKey = "ViewMode";

struct SystemBox {
  int32_t kind;
  int32_t folder;
};
// The index is the command number less SarnetCmd_OpenPlans, so the rows must keep the menu's
// order. The last two open the same kind of window and differ only in the folder.
constexpr SystemBox kSystemBoxes[8] = {
    {WindowKind_PlanList, FUKURO_PLAN},           {WindowKind_ScheduleList, FUKURO_SCHEDULE},
    {WindowKind_MemoList, FUKURO_MEMO},           {WindowKind_ActionList, FUKURO_ACTION},
    {WindowKind_AddressList, FUKURO_ADDRESSBOOK}, {WindowKind_DocumentList, FUKURO_DOCUMENT},
    {WindowKind_FileBoxList, FUKURO_RECEIVE},     {WindowKind_FileBoxList, FUKURO_SEARCHRESULT},
};

}  // namespace

CSarnetView::CSarnetView(CCommandFrame* frame)
    : QWidget(frame), m_frame(frame), m_model(std::make_unique<CCabinetModel>()) {}

// Left to Qt, the child panes would be deleted in the QWidget destructor, which runs after the
// member m_model is already gone. After a failed Init the pointers may still be null, which delete
// accepts.
CSarnetView::~CSarnetView() {
  // The panes go before the model they read.
  delete m_system;
  delete m_list;
  m_system = nullptr;
  m_list = nullptr;
}

// The order matters: the host control supplies the database, the model is opened on it, and the
// panes come once model and palette are ready. The shelf mode is read before MinimumSizes and
// Layout, which depend on it.
bool CSarnetView::Init() {
  m_ostra = new COstra;
  if (!m_ostra->CreateForWindow(this, kHostControlId, WindowKind_Cabinet, m_frame, kNotifyMask, &m_db)) return false;
  // Zero means that the host named no database, so the default one is used.
  if (m_db == 0) m_model->GetDatabase()->GetDefaultDBID(&m_db);
  int32_t status = 0;
  if (!m_model->Init(this, m_db, &status)) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).UldaErrMsgDisp(status, 785, 1300);
    return false;
  }
  m_model->SetHostControl(this);
  // The shared colour table's entries from the profile's section "Main".
  BuildPalette(
      [](const char* section, const char* key, int32_t def) {
        // The test is for presence, so a stored colour of 0 is used and does not fall back to def.
        const auto value = Registry::ReadDword(section, key);
        return value ? static_cast<int32_t>(*value) : def;
      },
      m_palette);
  m_system = new CSystemShelfWnd(this, this);
  m_list = new CShelfListWnd(this, this);
  m_showSystem = ShowsSystemShelf(GetPartsApp()->GetProfileInt(kModeSection, kModeKey, 2));
  m_system->setVisible(m_showSystem);
  MinimumSizes();
  SetTitle();
  CPIMDC::DrawTitlebarDb(m_frame, m_model->GetDBColor());
  Layout();
  return true;
}

// Called at start and again on WM_ON_ADVISEDBNAME, so the name is read from the model each time.
void CSarnetView::SetTitle() {
  std::string name;
  m_model->GetDBName(name);
  m_frame->setWindowTitle(DatabaseWindowTitle(QStringLiteral("ﾌｧｲﾙﾎﾞｯｸｽ"), FromCp932(name)));
}

void CSarnetView::MinimumSizes() {
  const int height = m_showSystem ? kMinClientHeightWithSystem : kMinClientHeightWithout;
  m_frame->SetMinimumFrameSize(QSize(kMinClientWidth, height));
}

// A resize can arrive before Init has made the panes, hence the early return. At the two minimum
// heights the list gets the same room: 267 - 134 and 137 - 4 are both 133.
void CSarnetView::Layout() {
  if (!m_list) return;
  const int w = width(), h = height();
  if (m_showSystem) {
    m_system->setGeometry(2, 2, w - 4, kSystemShelfHeight);
    m_list->setGeometry(0, 132, w - 2, std::max(h - 134, 0));
  } else {
    m_list->setGeometry(0, 2, w, std::max(h - 4, 0));
  }
}

void CSarnetView::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Layout();
}

void CSarnetView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().color(QPalette::Button));
}

// The values written are the ones ShowsSystemShelf reads back: 4 hides the shelf, 2 shows it.
void CSarnetView::ChangeSystemShelfShown(bool shown) {
  if (StoreSetting(*m_ostra, this, QStringLiteral("KRVS棚/ﾕｰｻﾞ棚表示"),
                   [shown] { return GetPartsApp()->WriteProfileInt(kModeSection, kModeKey, shown ? 2 : 4); }))
    SetSystemShelfShown(shown);
}

void CSarnetView::SetSystemShelfShown(bool shown) {
  m_showSystem = shown;
  m_system->setVisible(shown);
  MinimumSizes();
  // 2 * 127 + 13 is 267, the minimum height with the system shelf. The frame grows by what the
  // view lacks, because its own height also holds the menu bar: a view of 137 adds 130. Hiding the
  // shelf leaves the frame's size alone and the list takes the room.
  if (shown && height() < 2 * kSystemShelfHeight + 13)
    m_frame->resize(m_frame->width(), m_frame->height() + 2 * kSystemShelfHeight + 13 - height());
  Layout();
  m_frame->UpdateCommands();
}

// ---- host side of the model

void CSarnetView::NotifyBox(int32_t code, int32_t boxId) { m_ostra->NotifyBox(code, boxId); }

void CSarnetView::ChangeUIState(int32_t state) { m_ostra->ChangeUIState(state); }

void CSarnetView::OpenCabinetWindow(int32_t db) {
  m_ostra->ClearPlacement();
  m_ostra->OpenWindow(db, WindowKind_Cabinet, intptr_t{0});
  // The property named the other database only for that call.
  m_ostra->SetDatabaseId(m_db);
}

// The database list the host keeps for this kind of window; one with no
// other database to offer says so instead of showing an empty list.
void CSarnetView::OpenOtherDatabase() {
  // Zero means nothing was chosen; choosing the database already shown opens no second window.
  const int32_t chosen = ChooseDatabase(*m_ostra, *m_model->GetDatabase(), this, WindowKind_Cabinet, m_db);
  if (chosen != 0 && chosen != m_db) OpenCabinetWindow(chosen);
}

// Host notices about the database's name and colour are answered here; other events, including
// other window messages, go on to QWidget.
bool CSarnetView::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    const int message = static_cast<int>(m->message());
    if (message == WM_ON_ADVISEDBNAME) {
      SetTitle();
      return true;
    }
    if (message == WM_ON_ADVISEDBCOLOR) {
      CPIMDC::DrawTitlebarDb(m_frame, m_model->GetDBColor());
      return true;
    }
  }
  return QWidget::event(e);
}

void CSarnetView::OnQueryClose() { CloseCabinet(); }

// State 0 disables the whole frame, menu included, and 1 enables it again; other values change
// nothing.
void CSarnetView::OnUIChangeState(int32_t state) {
  if (state == 0) m_frame->setEnabled(false);
  if (state == 1) m_frame->setEnabled(true);
}

void CSarnetView::OnRefresh() { Refresh(); }

// GetBoxCount is called for the reading it causes, not for its result. The failure is taken once
// after the loop, so a refresh shows at most one message, however many shelves could not be read.
void CSarnetView::Refresh() {
  m_model->TakeReadFailure();  // what a paint met before is read again now
  m_model->Reload();
  // Every shelf is read now, so that one that cannot be read is said with the F5 rather than painted without
  // its name or boxes.
  for (int s = 0; s < m_model->GetShelfCount(); ++s) m_model->GetBoxCount(s);
  if (const int32_t failed = m_model->TakeReadFailure(); failed != KIT_OK) {
    CModalBracket bracket(*m_ostra, this);
    VAVARaraze(this).UldaErrMsgDisp(failed, 785, 1300);
  }
}

// The close button, the menu, Ctrl+W and the host's query all end here and share m_closed.
void CSarnetView::CloseCabinet() {
  // The cabinet keeps its size with its place.
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .tellHost = [this] { m_ostra->CloseWindow(m_frame, true); }});
}

// ---- dialogs and flows

bool CSarnetView::AskName(int mode, std::string& name) {
  // Modes 1 and 3 name a new shelf and a new box, 2 and 4 rename a shelf and a box. name goes in
  // as the starting text and is changed only on acceptance, so a caller that loops offers the last
  // typed text again. The bracket lasts until the function returns, around the whole dialog.
  CModalBracket bracket(*m_ostra, this);
  CCabNameDlg dialog(mode, name, this);
  if (dialog.exec() != QDialog::Accepted) return false;
  name = dialog.Name();
  return true;
}

// The cause comes from the model's last failure, so call this right after the operation that
// failed, before another model call can replace it.
void CSarnetView::ShowFailure(const char* text) {
  CModalBracket bracket(*m_ostra, this);
  const std::string why = CabinetFailureCause(m_model->Failed());
  VAVARaraze(this).TmpInfoMessageBox(Utf8ToCp932(text), why.c_str());
}

// The view can be destroyed while the dialog is open, so self is tested after AskName and before
// any member is touched.
void CSarnetView::NewShelf(bool thenFirstBox) {
  QPointer<CSarnetView> self(this);
  if (!m_model->CheckShelfRoom()) return;
  m_model->ClearSelection();
  std::string name;
  // A failed create keeps what was typed: the dialog comes back with it.
  for (;;) {
    if (!AskName(1, name) || !self) return;
    // Room is checked again because shelves may have been added while the dialog was open. A
    // failed create asks again only while the count is below the maximum.
    if (m_model->CheckShelfRoom() && m_model->CreateShelf(name, 1)) break;
    if (m_model->GetShelfCount() >= CCabinetModel::kMaxShelves) return;
  }
  // The first box goes to the last index, which relies on the new shelf standing at the end.
  if (thenFirstBox) NewBox(m_model->GetShelfCount() - 1);
}

void CSarnetView::NewBox(int shelf) {
  QPointer<CSarnetView> self(this);
  if (shelf < 0 || shelf >= m_model->GetShelfCount() || !m_model->CheckBoxRoom(shelf)) return;
  m_model->ClearSelection();
  // The index may point to another shelf once the dialog closes, so the retry finds the shelf by
  // this id.
  const int32_t id = m_model->GetShelfId(shelf);
  std::string name;
  for (;;) {
    if (!AskName(3, name) || !self) return;
    if (m_model->CreateBox(shelf, name)) return;
    // Asked again for the same shelf wherever it stands now; gone, or full, there is nothing to ask.
    shelf = m_model->FindShelf(m_db, id);
    if (shelf < 0 || m_model->GetBoxCount(shelf) >= CCabinetModel::kMaxBoxes) return;
  }
}

void CSarnetView::RenameShelf(int shelf) {
  QPointer<CSarnetView> self(this);
  std::string name;
  m_model->GetShelfName(shelf, name);
  const int32_t id = m_model->GetShelfId(shelf);
  for (;;) {
    if (!AskName(2, name) || !self) return;
    if (m_model->RenameShelf(shelf, name)) return;
    {
      // The inner block ends this bracket before AskName opens its own on the next round.
      CModalBracket bracket(*m_ostra, this);
      const std::string why = CabinetFailureCause(m_model->Failed());
      VAVARaraze(this).InfoMessageBox(734, why.c_str());
    }
    // Gone meanwhile: there is nothing left to rename.
    shelf = m_model->FindShelf(m_db, id);
    if (shelf < 0) return;
  }
}

// The box is followed by id: if it was moved to another shelf while the dialog was open, FindBox
// gives both its new shelf and its new position. The loop ends when the box no longer exists.
void CSarnetView::RenameBox(int shelf, int box) {
  QPointer<CSarnetView> self(this);
  std::string name;
  m_model->GetBoxName(shelf, box, name);
  const int32_t id = m_model->GetBoxId(shelf, box);
  for (;;) {
    if (!AskName(4, name) || !self) return;
    if (m_model->RenameBox(shelf, box, name)) return;
    int s = -1, b = -1;
    if (!m_model->FindBox(id, &s, &b)) return;
    shelf = s;
    box = b;
  }
}

// boxId counts only with index 8, where it serves as the folder; for 0 to 7 the table supplies the
// folder.
void CSarnetView::OpenBox(int index, int32_t boxId) {
  if (index < 0 || index > 8) return;
  const int32_t kind = index == 8 ? WindowKind_FileBoxList : kSystemBoxes[index].kind;
  const int32_t folder = index == 8 ? boxId : kSystemBoxes[index].folder;
  m_ostra->AskOpenListWindow(m_db, kind, folder);
}

// ---- commands

// Every command the view carries answers here: the frame greys an item and
// ignores a key whose command has no state, so a command left out is dead.
// Those that depend on the selection follow it; the keys are always taken
// and do nothing where there is nothing to act on.
bool CSarnetView::CommandState(UINT id, bool* enabled, bool* checked) {
  // A selected box also has its shelf set, so shelf >= 0 with box < 0 means the shelf itself is
  // selected. That is why a new box is offered in both cases, but deleting or renaming a shelf
  // only in the second.
  int shelf = -1, box = -1;
  m_model->GetSelection(&shelf, &box);
  *checked = false;
  switch (id) {
    case SarnetCmd_NewBox: *enabled = shelf >= 0; return true;
    case SarnetCmd_DeleteBox:
    case SarnetCmd_RenameBox:
    case SarnetCmd_OpenSelected: *enabled = box >= 0; return true;
    case SarnetCmd_DeleteShelf:
    case SarnetCmd_RenameShelf: *enabled = shelf >= 0 && box < 0; return true;
    case SarnetCmd_ShowSystemShelf: *enabled = true; *checked = m_showSystem; return true;
    case SarnetCmd_HideSystemShelf: *enabled = true; *checked = !m_showSystem; return true;
    case SarnetCmd_OtherDatabase:
    case SarnetCmd_NewShelf:
    case SarnetCmd_Import:
    case SarnetCmd_Export:
    case SarnetCmd_Refresh:
    case SarnetCmd_Close:
    case SarnetCmd_KeyDelete:
    case SarnetCmd_KeyUp:
    case SarnetCmd_KeyDown:
    case SarnetCmd_KeyRight:
    case SarnetCmd_KeyLeft:
    case SarnetCmd_KeyReturn:
    case SarnetCmd_KeyTab:
    case SarnetCmd_KeyPageUp:
    case SarnetCmd_KeyPageDown: *enabled = true; return true;
    case SarnetCmd_Help: *enabled = false; return true;  // no help viewer on this platform
    default:
      *enabled = id >= SarnetCmd_OpenPlans && id <= SarnetCmd_OpenSearchResults;
      // A number outside the system box range is reported as having no state, with enabled false.
      return *enabled;
  }
}

// Nothing happens unless box matches the kind of selection, so the menu's shelf command cannot
// delete a shelf while one of its boxes is selected. Only the outcome Failed brings a message.
void CSarnetView::DeleteSelected(bool box) {
  int shelf = -1, b = -1;
  m_model->GetSelection(&shelf, &b);
  if (box && b >= 0) {
    if (m_model->DeleteBox(shelf, b, 1) == CabDeleteOutcome::Failed) ShowFailure("ﾌｧｲﾙﾎﾞｯｸｽの削除に失敗しました。");
  } else if (!box && shelf >= 0 && b < 0) {
    if (m_model->DeleteShelf(shelf, 1, 1) == CabDeleteOutcome::Failed) ShowFailure("棚の削除に失敗しました。");
  }
}

void CSarnetView::Import() { ImportFromWindow(*m_ostra, *m_model->GetDatabase(), m_db, this, WindowKind_Cabinet); }

void CSarnetView::Export() {
  ExportFromWindow(*m_ostra, *m_model->GetDatabase(), m_db, this, nullptr, WindowKind_Cabinet, 0);
}

// Moves the view, not the selection. A step past either end is refused; the last shelf may scroll
// up to the top row.
void CSarnetView::ScrollShelves(int delta) {
  const int target = m_model->GetShelfDisplayPos() + delta;
  if (target < 0 || target > m_model->GetShelfCount() - 1) return;
  m_model->SetShelfDisplayPos(target, 1);
}

// Works on the selected shelf only. With 5 boxes at position 4, a step right would give 5 and is
// dropped.
void CSarnetView::ScrollBoxes(int delta) {
  const int shelf = m_model->GetSelectedShelf();
  if (shelf < 0) return;
  const int count = m_model->GetBoxCount(shelf);
  const int target = m_model->GetBoxDisplayPos(shelf) + delta;
  if (target < 0 || target > count - 1 || count <= 1) return;
  m_model->SetBoxDisplayPos(shelf, target, 1);
}

void CSarnetView::SelectNextBox() {
  int shelf = -1, box = -1;
  m_model->GetSelection(&shelf, &box);
  if (shelf < 0) return;
  const int count = m_model->GetBoxCount(shelf);
  const int rows = m_list->RowCount();
  // The same condition under which NextBox finds a box: one box is enough when none is selected,
  // otherwise two are needed. A Tab that would select nothing therefore does not scroll.
  if (count > (box >= 0 ? 1 : 0)) {
    const int dsp = ShowShelfDisplayPos(shelf, m_model->GetShelfDisplayPos(), rows);
    if (dsp >= 0) m_model->SetShelfDisplayPos(dsp, 1);
  }
  // The scroll comes first because only a shelf in view has a row window; RowOf gives null for the
  // others.
  if (CBoxShelfWnd* row = m_list->RowOf(shelf)) row->SelectNextBox();
}

// The target is scrolled into view before it is selected. With four shelves and the last one
// selected, Page Down goes to shelf 0.
void CSarnetView::PageShelf(int direction) {
  int shelf = -1, box = -1;
  m_model->GetSelection(&shelf, &box);
  const int target = PageTarget(direction, shelf, box, m_model->GetShelfCount());
  if (target < 0) return;
  const int dsp = ShowShelfDisplayPos(target, m_model->GetShelfDisplayPos(), m_list->RowCount());
  if (dsp >= 0) m_model->SetShelfDisplayPos(dsp, 1);
  m_model->SelectShelf(target);
}

// The selection is tested again here although CommandState greys the menu items, because the key
// commands are enabled whatever is selected. A new command needs a case in both functions.
void CSarnetView::OnCommand(UINT id) {
  int shelf = -1, box = -1;
  m_model->GetSelection(&shelf, &box);
  switch (id) {
    case SarnetCmd_OtherDatabase: OpenOtherDatabase(); break;
    case SarnetCmd_NewBox:
      if (shelf >= 0) NewBox(shelf);
      break;
    case SarnetCmd_NewShelf: NewShelf(false); break;
    case SarnetCmd_Import: Import(); break;
    case SarnetCmd_Export: Export(); break;
    case SarnetCmd_OpenSelected:
      if (box >= 0) OpenBox(8, m_model->GetBoxId(shelf, box));
      break;
    case SarnetCmd_DeleteBox: DeleteSelected(true); break;
    case SarnetCmd_DeleteShelf: DeleteSelected(false); break;
    case SarnetCmd_RenameBox:
      if (box >= 0) RenameBox(shelf, box);
      break;
    case SarnetCmd_RenameShelf:
      if (shelf >= 0 && box < 0) RenameShelf(shelf);
      break;
    case SarnetCmd_Refresh: Refresh(); break;
    case SarnetCmd_ShowSystemShelf:
      if (!m_showSystem) ChangeSystemShelfShown(true);
      break;
    case SarnetCmd_HideSystemShelf:
      if (m_showSystem) ChangeSystemShelfShown(false);
      break;
    case SarnetCmd_KeyDelete: DeleteSelected(box >= 0); break;
    case SarnetCmd_KeyUp: ScrollShelves(-1); break;
    case SarnetCmd_KeyDown: ScrollShelves(1); break;
    case SarnetCmd_KeyRight: ScrollBoxes(1); break;
    case SarnetCmd_KeyLeft: ScrollBoxes(-1); break;
    // Return opens a selected box, but on a selected shelf it starts the rename.
    case SarnetCmd_KeyReturn:
      if (box >= 0) OpenBox(8, m_model->GetBoxId(shelf, box));
      else if (shelf >= 0) RenameShelf(shelf);
      break;
    case SarnetCmd_KeyTab: SelectNextBox(); break;
    case SarnetCmd_KeyPageUp: PageShelf(-1); break;
    case SarnetCmd_KeyPageDown: PageShelf(1); break;
    case SarnetCmd_Close: CloseCabinet(); break;
    case SarnetCmd_Help: break;  // no help viewer on this platform
    default:
      // 32780 to 32787 become indexes 0 to 7; other unknown numbers are dropped.
      if (id >= SarnetCmd_OpenPlans && id <= SarnetCmd_OpenSearchResults) OpenBox(static_cast<int>(id - SarnetCmd_OpenPlans), 0);
      break;
  }
}
