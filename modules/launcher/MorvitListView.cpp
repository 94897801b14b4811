/*
 * Shows the registered applications in an icon view and a detail view that share one model and one
 * selection, and runs, renames and adds entries there. Init comes first: it makes the host
 * control, loads the lists and builds the model on m_lists.registered itself, so replacing m_lists
 * has to be followed by a model Reset. Renames and drops change memory alone; SaveLists, called
 * after the settings dialog's OK and on closing, writes when the encoded lists differ from
 * m_fileText. Dropped files and the new edit after a refused name are posted to the widget and
 * taken up in event().
 */
#include "MorvitListView.h"

#include "AppAddition.h"
#include "AppListCodec.h"
#include "AppListStore.h"
#include "AppNameDelegate.h"
#include "AppNames.h"
#include "AppRunner.h"
#include "AppSettingsDlg.h"
#include "CodePage.h"
#include "CommandFrame.h"
#include "KeepListDragDrop.h"
#include "MorvitIds.h"
#include "MorvitListModel.h"
#include "MorvitRules.h"
#include "MsgId.h"
#include "NestedLoopScope.h"
#include "OwnFileWords.h"
#include "Ostra.h"
#include "QuenbyApp.h"
#include "SettingChange.h"
#include "WaitCursor.h"
#include "VAVARaraze.h"
#include "WindowClosing.h"
#include "WindowMessages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QStackedWidget>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

int ProfileInt(const CMorvitProfileKey& k) {
  return GetPartsApp()->GetProfileInt(kProfileSection, k.key, k.defaultValue);
}
bool WriteProfileInt(const CMorvitProfileKey& k, int value) {
  return GetPartsApp()->WriteProfileInt(kProfileSection, k.key, value);
}

std::vector<std::string> LocalFilesOf(const QMimeData* data) {
  std::vector<std::string> paths;
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}

}  // namespace

CMorvitListView::CMorvitListView(CCommandFrame* frame) : QWidget(frame), m_frame(frame) {}

CMorvitListView::~CMorvitListView() = default;

// Answers false only when the store cannot load; the model and the views are not made then, and
// NewMorvitFrame deletes the frame.
bool CMorvitListView::Init() {
  m_ostra = new COstra;
  // Made before the lists are loaded, since the message boxes about a failed load already need it.
  m_ostra->CreateForWindow(this, kIdHostControl, WindowKind_Launcher, m_frame, kLauncherNotifyMask, nullptr);
  m_store = std::make_unique<CAppListStore>(GetPartsApp()->GetProfileString("", "ROOTDIR", ""));
  CAppList loaded;
  bool loadedOk = false;
  {
    CWaitCursorScope wait;
    loadedOk = m_store->Load(loaded);
  }
  if (!loadedOk) {
    CModalBracket bracket(*m_ostra);
    VAVARaraze(nullptr).TmpErrorMessageBox(
        Utf8ToCp932("データフォルダが設定されていないため、アプリケーションリストを開けません。"));
    return false;
  }
  TakeLists(std::move(loaded));
  if (!m_store->ListReadWhole()) {
    // The list shows what could be read, and the user hears that it is not all.
    CModalBracket bracket(*m_ostra);
    VAVARaraze(nullptr).TmpWarnMessageBox(
        Utf8ToCp932("アプリケーションリスト（APPDATA.DAT）を全部は読めませんでした。読めた項目だけを表示します。"
                    "読めなかった内容は、次に保存するときに APPDATA.DAT.bak として残します。"),
        MB_OK | MB_ICONEXCLAMATION);
  }

  m_model = new CMorvitListModel(m_lists.registered, this);
  m_model->Icons().SetDesktopIcons(m_store->DesktopIcons());
  m_model->SetAscending(ProfileInt(kProfileSort) != 0);
  // Needed even after SetAscending, which returns without sorting when the model already has that
  // direction.
  m_model->Reset();
  m_selection = new QItemSelectionModel(m_model, this);
  for (CAppNameDelegate** delegate : {&m_iconDelegate, &m_detailDelegate}) {
    *delegate = new CAppNameDelegate(this, [this](int row, const QString& text, bool taken) {
      NameEdited(row, text, taken);
    });
  }

  m_icons = new QListView;
  m_icons->setObjectName(QStringLiteral("icons"));
  m_details = new QTreeView;
  m_details->setObjectName(QStringLiteral("details"));
  m_details->setRootIsDecorated(false);
  m_details->setItemsExpandable(false);
  m_details->setUniformRowHeights(true);
  m_details->setAllColumnsShowFocus(true);
  for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_icons), static_cast<QAbstractItemView*>(m_details)}) {
    v->setModel(m_model);
    // setModel gives a view a selection model of its own, so the shared one has to be set after
    // it. Sharing it keeps the selected row when the view mode changes.
    v->setSelectionModel(m_selection);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setItemDelegate(v == m_icons ? m_iconDelegate : m_detailDelegate);
    v->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    // Keys arrive at the view, drags and drops at its viewport, so the filter is put on both.
    v->installEventFilter(this);
    v->viewport()->installEventFilter(this);
    v->viewport()->setAcceptDrops(true);
    connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
      if (!index.isValid()) return;
      SelectRow(index.row());
      RunSelected();
    });
    connect(v, &QWidget::customContextMenuRequested, this, [this, v](const QPoint& at) { ContextMenu(v, at); });
  }
  // Only a few icons are looked up: those of the rows on the screen.
  m_icons->setUniformItemSizes(true);
  {
    // Programs dropped from the desktop come in every view.
    CKeepListDragDrop keep(m_icons);
    m_icons->setMovement(QListView::Static);
  }
  m_icons->setResizeMode(QListView::Adjust);
  m_details->header()->setSectionsClickable(true);
  m_details->header()->setStretchLastSection(false);
  m_details->header()->resizeSection(0, ProfileInt(kProfileNameWidth));
  m_details->header()->resizeSection(1, ProfileInt(kProfileDirWidth));
  connect(m_details->header(), &QHeaderView::sectionClicked, this, [this](int section) {
    if (section == 0) ToggleSort();
  });
  connect(m_selection, &QItemSelectionModel::selectionChanged, m_frame, [this] { m_frame->UpdateCommands(); });

  m_stack = new QStackedWidget(this);
  m_stack->addWidget(m_icons);
  m_stack->addWidget(m_details);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_stack);
  // 0 is none of the modes 1 to 4, so SetViewMode cannot take the stored mode for the current one
  // and return early.
  m_mode = 0;
  SetViewMode(ViewModeOfStored(ProfileInt(kProfileViewMode)));
  return true;
}

QAbstractItemView* CMorvitListView::CurrentView() const {
  if (m_mode == kModeDetails) return m_details;
  return m_icons;
}

// Large icons, small icons and list are one QListView set up differently; details has a widget of
// its own. Nothing is stored here: OnCommand writes the profile before it calls this, and Init
// passes the stored mode.
void CMorvitListView::SetViewMode(int mode) {
  if (mode == m_mode) return;
  m_mode = mode;
  if (mode == kModeDetails) {
    m_stack->setCurrentWidget(m_details);
  } else {
    // In Qt, a list's setViewMode and setMovement also change whether it takes drops, so both
    // calls are made inside this scope.
    CKeepListDragDrop keep(m_icons);
    const bool large = mode == kModeLargeIcons;
    m_icons->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    m_icons->setFlow(mode == kModeList ? QListView::TopToBottom : QListView::LeftToRight);
    m_icons->setWrapping(true);
    m_icons->setWordWrap(large);
    m_icons->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    // Large icons stand in cells of one size, wide enough for a name of a
    // few words and tall enough for three lines of it under the icon: all
    // rows share one size (only the rows on the screen are looked at), so
    // it is that of a cell, never that of whichever row was measured.
    const QSize cell = large ? LargeIconCell() : QSize();
    m_iconDelegate->SetItemSize(cell);
    m_icons->setGridSize(cell);
    m_icons->setMovement(QListView::Static);
    m_stack->setCurrentWidget(m_icons);
    static_cast<QAbstractItemView*>(m_icons)->doItemsLayout();  // the cells measured anew
  }
  const int row = SelectedRow();
  if (row >= 0) CurrentView()->scrollTo(m_model->index(row, 0));
  m_frame->UpdateCommands();
}

// The width is seven full-width characters and 8 pixels, but at least 80; the height is the icon's
// 32, three lines and 12. With characters 14 wide and lines of 16 that is 106 by 92.
QSize CMorvitListView::LargeIconCell() const {
  const QFontMetrics metrics = m_icons->fontMetrics();
  const int width = std::max(80, metrics.horizontalAdvance(QString(7, QChar(0x3042))) + 8);
  return QSize(width, 32 + 3 * metrics.lineSpacing() + 12);
}

// Answers -1 when nothing is selected or Init has not yet made the selection model. SelectRow
// selects whole rows, so several indexes can belong to one row; the lowest row is taken.
int CMorvitListView::SelectedRow() const {
  if (!m_selection) return -1;
  int row = -1;
  for (const QModelIndex& i : m_selection->selectedIndexes())
    if (row < 0 || i.row() < row) row = i.row();
  return row;
}

void CMorvitListView::SelectRow(int row) {
  const QModelIndex index = m_model->index(row, 0);
  if (!index.isValid()) return;
  m_selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  CurrentView()->scrollTo(index);
}

// ---- commands

bool CMorvitListView::CommandState(UINT id, bool* enabled, bool* checked) {
  *checked = false;
  switch (id) {
    case kCmdOpen:
    case kCmdRename:
      *enabled = SelectedRow() >= 0;
      return true;
    case kCmdLargeIcons:
    case kCmdSmallIcons:
    case kCmdList:
    case kCmdDetails:
      *enabled = true;
      *checked = ViewModeOfCommand(id) == m_mode;
      return true;
    case kCmdClose:
    case kCmdSettings:
      *enabled = true;
      return true;
    default:
      // Help (F1) has no viewer on this platform: no handler, as in the
      // other modules.
      *enabled = false;
      return false;
  }
}

void CMorvitListView::OnCommand(UINT id) {
  switch (id) {
    case kCmdOpen:
      RunSelected();
      break;
    case kCmdRename:
      EditRow(SelectedRow());
      break;
    case kCmdLargeIcons:
    case kCmdSmallIcons:
    case kCmdList:
    case kCmdDetails: {
      const int mode = ViewModeOfCommand(id);
      if (mode == m_mode) break;
      // The view changes only after the new mode has been stored, so a failed write leaves window
      // and profile agreeing. ToggleSort does the same with the sort direction.
      if (StoreSetting(*m_ostra, this, QStringLiteral("表示方法"),
                       [mode] { return WriteProfileInt(kProfileViewMode, mode); }))
        SetViewMode(mode);
      break;
    }
    case kCmdSettings:
      OpenSettings();
      break;
    case kCmdClose:
      CloseLauncher();
      break;
    default:
      break;
  }
}

void CMorvitListView::ToggleSort() {
  const bool ascending = !m_model->Ascending();
  if (StoreSetting(*m_ostra, this, QStringLiteral("並べ替え"),
                   [ascending] { return WriteProfileInt(kProfileSort, ascending ? 1 : 0); }))
    m_model->SetAscending(ascending);
}

// ---- running and renaming

void CMorvitListView::RunSelected() {
  const CAppEntry* entry = m_model->At(SelectedRow());
  if (!entry || StartAppEntry(*entry)) return;
  CModalBracket bracket(*m_ostra, this);
  VAVARaraze(this).TmpInfoMessageBox(Utf8ToCp932("このｱﾌﾟﾘｹｰｼｮﾝは実行できません。"));
}

void CMorvitListView::EditRow(int row) {
  const QModelIndex index = m_model->index(row, 0);
  // Catches -1 from an empty selection, and a posted row that no longer exists when the message
  // arrives.
  if (!index.isValid()) return;
  QAbstractItemView* view = CurrentView();
  view->setFocus();
  SelectRow(row);
  view->edit(index);
}

void CMorvitListView::NameEdited(int row, const QString& text, bool taken) {
  // An edit that was not taken leaves the name alone, unlike in the settings dialog. A late call
  // after closing, or for a row that is gone, is dropped as well.
  if (!taken || m_closed || !m_model->At(row)) return;
  std::string name;
  std::string refusal;
  if (text.isEmpty()) refusal = Utf8ToCp932("ｱﾌﾟﾘｹｰｼｮﾝ名を入力してください。");
  else if (!AppCp932Of(text.toStdString(), &name))
    refusal = Utf8ToCp932(text.toStdString()) + Utf8ToCp932(" は\n登録できない文字を含んでいます。");
  if (!refusal.empty()) {
    {
      CModalBracket bracket(*m_ostra, this);
      VAVARaraze(this).TmpErrorMessageBox(refusal);
    }
    // Posted, not called, so this call returns to the delegate before the next edit opens; event()
    // hands the row to EditRow.
    PostMessage(this, static_cast<UINT>(MsgId[kMsgEditAgain]), static_cast<WPARAM>(row), 0);
    return;
  }
  // The model takes the row out and puts it in elsewhere, which loses its selection, so the new
  // row is selected again. The file is written later, by SaveLists.
  SelectRow(m_model->Rename(row, name));
}

// ---- drops

bool CMorvitListView::eventFilter(QObject* watched, QEvent* e) {
  const bool onViewport = watched == m_icons->viewport() || watched == m_details->viewport();
  if (onViewport && (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove)) {
    // QDragEnterEvent derives from QDragMoveEvent, so the cast holds for both types. Returning
    // true below keeps the view's own drag handling out.
    auto* drag = static_cast<QDragMoveEvent*>(e);
    if (LocalFilesOf(drag->mimeData()).empty()) {
      drag->ignore();
    } else {
      drag->setDropAction(Qt::CopyAction);
      drag->accept();
    }
    return true;
  }
  if (onViewport && e->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(e);
    const std::vector<std::string> paths = LocalFilesOf(drop->mimeData());
    if (paths.empty()) return true;
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    // Worked on once the drag has returned, with its boxes.
    m_dropped.insert(m_dropped.end(), paths.begin(), paths.end());
    PostMessage(this, static_cast<UINT>(MsgId[kMsgDroppedFiles]), 0, 0);
    return true;
  }
  if ((watched == m_icons || watched == m_details) && e->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(e);
    // While a name is being edited, Enter belongs to the editor and must not start the program.
    if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier &&
        !m_iconDelegate->OpenEditor() && !m_detailDelegate->OpenEditor()) {
      RunSelected();
      return true;
    }
  }
  return QWidget::eventFilter(watched, e);
}

void CMorvitListView::AddDroppedFiles() {
  // The whole batch is taken first, as a box below lets events through and another drop may add
  // paths; those wait for their own message. When two drops are waiting, the first message handles
  // both and the second finds nothing. clear() is needed because a moved-from vector has no
  // promised content.
  const std::vector<std::string> paths = std::move(m_dropped);
  m_dropped.clear();
  for (const std::string& path : paths) {
    // Examined one by one after the previous file went in, so a path dropped twice is checked
    // against lists that already hold it.
    const CAppAddition a = ExamineAddition(*m_store, m_lists, path);
    if (a.kind == CAppAddition::Refused) {
      if (a.text.empty()) continue;
      CModalBracket bracket(*m_ostra, this);
      VAVARaraze box(this);
      box.SetCaption(AppBoxCaption());
      box.TmpInfoMessageBox(a.text);
      continue;
    }
    if (a.kind == CAppAddition::AskRegister) {
      CModalBracket bracket(*m_ostra, this);
      VAVARaraze box(this);
      box.SetCaption(AppBoxCaption());
      if (box.TmpWarnMessageBox(a.text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) continue;
    }
    SelectRow(m_model->Insert(TakeAddedEntry(m_lists, a)));
  }
}

bool CMorvitListView::event(QEvent* e) {
  if (e->type() == CWinMessageEvent::eventType()) {
    auto* m = static_cast<CWinMessageEvent*>(e);
    const int message = static_cast<int>(m->message());
    if (message == MsgId[kMsgDroppedFiles]) {
      AddDroppedFiles();
      return true;
    }
    if (message == MsgId[kMsgEditAgain]) {
      EditRow(static_cast<int>(m->wParam()));
      return true;
    }
  }
  return QWidget::event(e);
}

void CMorvitListView::ContextMenu(QAbstractItemView* view, const QPoint& at) {
  if (SelectedRow() < 0) return;
  // Made before the menu: a close that comes while it is up waits until it is gone.
  CNestedLoopScope loop(this);
  QMenu menu(this);
  menu.addAction(QStringLiteral("開く(&O)"))->setData(kCmdOpen);
  menu.addAction(QStringLiteral("名前変更(&R)..."))->setData(kCmdRename);
  const QAction* chosen = menu.exec(view->viewport()->mapToGlobal(at));
  // exec answers null when the menu is dismissed; with a close waiting, the choice is dropped too.
  if (chosen && !loop.CloseWaiting()) OnCommand(chosen->data().toUInt());
}

// ---- settings and writing

void CMorvitListView::OpenSettings() {
  m_inSettings = true;
  // The dialog inserts at name positions and knows no sort direction, while the window's own list
  // may be descending, hence a sorted copy. Cancel simply drops it.
  CAppLists copy = m_lists;
  SortByName(copy.registered);
  SortByName(copy.excluded);
  SortByName(copy.missing);
  bool ok = false;
  {
    CModalBracket bracket(*m_ostra, this);
    CAppSettingsDlg dialog(this, *m_store, std::move(copy), m_model->Icons());
    ok = dialog.exec() == QDialog::Accepted;
    if (ok) {
      CWaitCursorScope wait;
      // This assigns the list the model refers to; Reset then sorts it in the window's direction
      // and tells the views.
      m_lists = dialog.Lists();
      m_model->Reset();
    }
  }
  if (ok) SaveLists();
  // Cleared after SaveLists, so OnQueryClose is still held off while a box of SaveLists is up.
  m_inSettings = false;
}

// Both m_fileText and the text SaveLists compares with it are made from this, so the two can be
// compared directly.
CAppList CMorvitListView::FileOrder() const {
  CAppList all;
  for (const CAppList* list : {&m_lists.registered, &m_lists.excluded, &m_lists.missing})
    all.insert(all.end(), list->begin(), list->end());
  return InFileOrder(all);
}

void CMorvitListView::TakeLists(CAppList all) {
  m_lists = {};
  for (CAppEntry& e : all) {
    if (e.state == kAppRegistered) m_lists.registered.push_back(std::move(e));
    else if (e.state == kAppExcluded) m_lists.excluded.push_back(std::move(e));
    else if (e.state == kAppMissing) m_lists.missing.push_back(std::move(e));
    // State 3 goes, so it is not written again.
  }
  // Made from the entries kept, after the split, so dropping state 3 does not by itself count as a
  // change to save.
  m_fileText = EncodeAppList(FileOrder());
}

bool CMorvitListView::SaveLists() {
  const CAppList all = FileOrder();
  if (EncodeAppList(all) == m_fileText) return true;
  CAppList now, refused;
  const CAppListStore::SaveResult saved = m_store->SaveChanges(all, &now, &refused);
  if (saved == CAppListStore::SaveResult::kSaved) {
    // What another suite saved meanwhile is shown beside this window's own changes.
    const std::string selected = SelectedRow() >= 0 ? m_model->At(SelectedRow())->programPath : std::string();
    // What the store answers becomes the window's state and the new basis for comparison. The
    // entries are replaced, so the selected program is found again by its path, which a changed
    // name or order does not affect.
    TakeLists(std::move(now));
    if (m_model) {
      m_model->Reset();
      for (int row = 0; !selected.empty() && m_model->At(row); ++row)
        if (m_model->At(row)->programPath == selected) {
          SelectRow(row);
          break;
        }
    }
    if (!refused.empty()) {
      CModalBracket bracket(*m_ostra, this);
      VAVARaraze box(this);
      box.SetCaption(AppBoxCaption());
      box.TmpInfoMessageBox(ChangesNotSavedText(refused));
    }
    return true;
  }
  CModalBracket bracket(*m_ostra, this);
  std::string said;
  if (saved == CAppListStore::SaveResult::kBusy)
    said = "アプリケーションリストを保存できませんでした。ほかのランチャーが保存を終えていません。しばらくしてからやり直してください。";
  else if (saved == CAppListStore::SaveResult::kNoTurn)
    // Saved without its turn, the list could lose what another suite saves
    // at the same moment.
    said = "アプリケーションリストを保存できませんでした。保存の順番を決めるロックファイル「" + m_store->LockFilePath() +
           "」は" + OwnCheckWords(m_store->TurnRefusal(), EOwnKind::kFile) +
           "。このファイルを削除してから、もう一度保存してください。";
  else
    said = "アプリケーションリストを保存できませんでした。空き容量と書き込み権限を確認してください。";
  // A failure takes nothing over: the lists and m_fileText are as before, so a later SaveLists
  // tries the same changes again.
  VAVARaraze(this).TmpErrorMessageBox(Utf8ToCp932(said));
  return false;
}

void CMorvitListView::WriteProfile() {
  // The frame's outer corner and its inside's size, as the placement reads
  // them back: a window reopens where it was, neither moved nor grown.
  const Qt::WindowStates states = m_frame->windowState();
  // The width of the frame's left and top edge. With the frame at (100, 100) and its inside at
  // (104, 130) this is (4, 30); subtracting it gives the corner (100, 100), and an inside of 800
  // by 600 is stored with right 900 and bottom 700.
  const QPoint border = m_frame->geometry().topLeft() - m_frame->frameGeometry().topLeft();
  QRect r = m_frame->geometry();
  // A maximised or minimised window stores the place it would return to, not the one it has now.
  if ((states & (Qt::WindowMaximized | Qt::WindowMinimized)) && m_frame->normalGeometry().isValid())
    r = m_frame->normalGeometry();
  const QPoint corner = r.topLeft() - border;
  WriteProfileInt(kProfileLeft, corner.x());
  WriteProfileInt(kProfileTop, corner.y());
  WriteProfileInt(kProfileRight, corner.x() + r.width());
  WriteProfileInt(kProfileBottom, corner.y() + r.height());
  const bool zoomed = states & Qt::WindowMaximized;
  WriteProfileInt(kProfileZoomed, zoomed ? 1 : 0);
  // Both states can be set at once; maximised then wins, and the two flags are never both 1.
  WriteProfileInt(kProfileIconic, !zoomed && (states & Qt::WindowMinimized) ? 1 : 0);
  const auto [name, dir] = ColumnWidthsAtClose(m_mode, m_details->header()->sectionSize(0),
                                               m_details->header()->sectionSize(1), width());
  WriteProfileInt(kProfileNameWidth, name);
  WriteProfileInt(kProfileDirWidth, dir);
}

// The close command, the frame's close event and the host's query all end here. m_closed also
// makes NameEdited pass over edits that end late.
void CMorvitListView::CloseLauncher() {
  // The launcher's lists are written before the host hears of the close.
  CloseModuleWindow(m_closed, {.frame = m_frame,
                               .host = m_ostra,
                               .tellHost =
                                   [this] {
                                     WriteProfile();
                                     SaveLists();
                                     m_ostra->WindowClosed(0);
                                   }});
}

// ---- host events

void CMorvitListView::OnQueryClose() {
  // Not while the settings dialog is open: its lists would be lost.
  if (!m_inSettings) CloseLauncher();
}

// 0 disables the frame, 1 enables it; other values change nothing.
void CMorvitListView::OnUIChangeState(int32_t state) {
  if (state == 0) m_frame->setEnabled(false);
  if (state == 1) m_frame->setEnabled(true);
}
