/*
 * Edits a copy of the registered and excluded lists in two trees side by side. Index 0 is the
 * registered side and 1 the excluded one, and row n of a tree shows entry n of its list, so
 * moving, adding and renaming change list and tree at the same index. m_changed decides whether a
 * cancel asks first. A refused name goes from NameEdited or reject to RefuseName, which notes the
 * item as pending and has Rename open its editor again from the event loop.
 */
#include "AppSettingsDlg.h"

#include "AppAddition.h"
#include "AppIcons.h"
#include "AppListStore.h"
#include "AppNameDelegate.h"
#include "AppNames.h"
#include "AppSettingsLists.h"
#include "CodePage.h"
#include "MorvitIds.h"
#include "PlainTextBoxes.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Dialog units of the dialog's design, in pixels.
QRect Du(int x, int y, int w, int h) { return QRect(x * 3 / 2, y * 13 / 8, w * 3 / 2, h * 13 / 8); }

QString ChooseWithFileDialog(QWidget* parent) {
  // Its boxes about a file named in it show the name as typed or listed.
  CPlainTextBoxes plain;
  // Programs here carry no ".exe": every file may be chosen; shortcuts
  // come back as themselves, not as their targets.
  return QFileDialog::getOpenFileName(parent, QStringLiteral("アプリケーションの選択"), QString(),
                                      QStringLiteral("ﾌﾟﾛｸﾞﾗﾑ (*)"), nullptr, QFileDialog::DontResolveSymlinks);
}

AppFileChooser& Chooser() {
  static AppFileChooser chooser = ChooseWithFileDialog;
  return chooser;
}

}  // namespace

AppFileChooser SetAppFileChooser(AppFileChooser chooser) {
  AppFileChooser old = Chooser();
  Chooser() = chooser ? std::move(chooser) : AppFileChooser(ChooseWithFileDialog);
  return old;
}

// The dialog holds its lists by value, so the caller sees no edit until it reads Lists(); store
// and icons are references and have to outlive the dialog.
CAppSettingsDlg::CAppSettingsDlg(QWidget* parent, CAppListStore& store, CAppLists lists, CAppIconCache& icons)
    : QDialog(parent), m_store(store), m_lists(std::move(lists)), m_icons(icons) {
  CWaitCursorScope wait;
  setWindowTitle(QStringLiteral("アプリケーション設定"));
  setFixedSize(Du(0, 0, 302, 215).size());
  const QRect places[2] = {Du(5, 7, 117, 160), Du(178, 7, 117, 160)};
  const QString titles[2] = {QStringLiteral("登録リスト"), QStringLiteral("除外リスト")};
  const char* names[2] = {"registered", "excluded"};
  for (int which = 0; which < 2; ++which) {
    auto* tree = new QTreeWidget(this);
    tree->setObjectName(QString::fromLatin1(names[which]));
    tree->setGeometry(places[which]);
    tree->setHeaderLabels({titles[which]});
    tree->setRootIsDecorated(false);
    tree->setUniformRowHeights(true);
    tree->setIconSize(QSize(16, 16));
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tree->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    tree->header()->setStretchLastSection(true);
    m_delegates[which] = new CAppNameDelegate(this, [this, which](int row, const QString& text, bool) {
      // A cancelled edit keeps what was typed, as an ended one does.
      NameEdited(which, row, text);
    });
    tree->setItemDelegate(m_delegates[which]);
    tree->installEventFilter(this);
    for (const CAppEntry& e : ListOf(which)) tree->addTopLevelItem(NewItem(e));
    m_trees[which] = tree;
  }
  const auto button = [this](const char* text, const QRect& r, auto slot) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setGeometry(r);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would press the
    // one with the focus instead of OK.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, slot);
    return b;
  };
  button("除外 >>", Du(127, 34, 46, 15), [this] { Move(0); });
  button("<< 登録", Du(127, 71, 46, 15), [this] { Move(1); });
  button("名前の変更", Du(127, 137, 47, 15), [this] { Rename(); });
  button("追加", Du(76, 171, 46, 15), [this] { Add(); });
  QPushButton* ok = button("OK", Du(193, 196, 45, 15), [this] { accept(); });
  ok->setDefault(true);
  button("ｷｬﾝｾﾙ", Du(248, 196, 47, 15), [this] { reject(); });
  // Halfway between the add button and the OK button: 171 units give y 277 and 15 give a height of
  // 24, so the bottom is 300; 196 units give 318, and the line lies at 309.
  m_lineY = (Du(76, 171, 46, 15).bottom() + Du(193, 196, 45, 15).top()) / 2;
}

CAppSettingsDlg::~CAppSettingsDlg() = default;

QTreeWidgetItem* CAppSettingsDlg::NewItem(const CAppEntry& entry) {
  auto* item = new QTreeWidgetItem({FromCp932(entry.name)});
  item->setIcon(0, m_icons.IconOf(entry));
  item->setFlags(item->flags() | Qt::ItemIsEditable);
  return item;
}

void CAppSettingsDlg::paintEvent(QPaintEvent* e) {
  QDialog::paintEvent(e);
  QPainter p(this);
  p.setPen(palette().color(QPalette::Dark));
  p.drawLine(0, m_lineY, width(), m_lineY);
  p.setPen(palette().color(QPalette::Light));
  p.drawLine(0, m_lineY + 1, width(), m_lineY + 1);
}

// Clears one tree's selection when the other gets the focus, so the two are not left selected side
// by side. The event is passed on, as the tree still has to handle it.
bool CAppSettingsDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusIn) {
    for (int which = 0; which < 2; ++which)
      if (watched == m_trees[which]) m_trees[1 - which]->clearSelection();
  }
  return QDialog::eventFilter(watched, e);
}

void CAppSettingsDlg::ShowInfo(const std::string& text) {
  VAVARaraze box(this);
  box.SetCaption(AppBoxCaption());
  box.TmpInfoMessageBox(text);
}

// Rows are noted first and handled from the last to the first, because taking one shifts those
// below it: with rows 1 and 3 selected, taking 3 leaves 1 where it was.
void CAppSettingsDlg::Move(int from) {
  QTreeWidget* source = m_trees[from];
  QTreeWidget* target = m_trees[1 - from];
  std::vector<int> rows;
  for (QTreeWidgetItem* item : source->selectedItems()) rows.push_back(source->indexOfTopLevelItem(item));
  std::sort(rows.begin(), rows.end());
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    QTreeWidgetItem* item = source->takeTopLevelItem(*it);
    const QIcon icon = item->icon(0);
    delete item;
    // One row is moved at a time, so [0] is its place in the target list. The answer is empty for
    // a row outside the list, so tree and list must match here.
    const int at = MoveEntries(ListOf(from), ListOf(1 - from), {*it}, from == 0 ? kAppExcluded : kAppRegistered)[0];
    auto* moved = new QTreeWidgetItem({FromCp932(ListOf(1 - from)[static_cast<size_t>(at)].name)});
    moved->setIcon(0, icon);  // the item's own image goes along
    moved->setFlags(moved->flags() | Qt::ItemIsEditable);
    target->insertTopLevelItem(at, moved);
  }
  if (!rows.empty()) m_changed = true;
}

void CAppSettingsDlg::Add() {
  // With both selections empty, the item selected for AskRegister below is the only one that
  // Move(1) finds.
  m_trees[0]->clearSelection();
  m_trees[1]->clearSelection();
  const QString path = Chooser()(this);
  if (path.isEmpty()) return;
  const CAppAddition a = ExamineAddition(m_store, m_lists, path.toStdString());
  // Counted as a change before the answer is looked at, so it holds even when the file is then
  // refused or the question answered with no.
  if (a.found) m_changed = true;
  switch (a.kind) {
    case CAppAddition::Refused:
      if (!a.text.empty()) ShowInfo(a.text);
      return;
    case CAppAddition::AskRegister: {
      VAVARaraze box(this);
      box.SetCaption(AppBoxCaption());
      if (box.TmpWarnMessageBox(a.text, MB_YESNO | MB_ICONEXCLAMATION) != IDYES) return;
      m_trees[1]->topLevelItem(a.index)->setSelected(true);
      Move(1);
      return;
    }
    default: {
      const int at = static_cast<int>(InsertAtNamePosition(m_lists.registered, TakeAddedEntry(m_lists, a)));
      m_trees[0]->insertTopLevelItem(at, NewItem(m_lists.registered[static_cast<size_t>(at)]));
      return;
    }
  }
}

// An item left pending by RefuseName comes first; without one, the registered tree's current item
// is taken, then the excluded tree's. Both the button and RefuseName's timer call this.
void CAppSettingsDlg::Rename() {
  QTreeWidget* tree = nullptr;
  QTreeWidgetItem* item = nullptr;
  if (m_pendingList >= 0) {
    tree = m_trees[m_pendingList];
    item = tree->topLevelItem(m_pendingRow);
  }
  for (int which = 0; which < 2 && !item; ++which) {
    tree = m_trees[which];
    item = tree->currentItem();
  }
  if (!item) return;
  const int which = tree == m_trees[0] ? 0 : 1;
  m_trees[1 - which]->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_pendingList = m_pendingRow = -1;
  tree->setFocus();
  tree->setCurrentItem(item);
  tree->editItem(item, 0);
}

void CAppSettingsDlg::RefuseName(int which, int row, const std::string& text) {
  m_trees[1 - which]->setSelectionMode(QAbstractItemView::SingleSelection);
  ShowInfo(text);
  if (QTreeWidgetItem* item = m_trees[which]->topLevelItem(row)) item->setText(0, QString());
  m_pendingList = which;
  m_pendingRow = row;
  // Waits for the event loop, so the edit that is just ending has returned before a new one opens;
  // tied to this, the call is dropped if the dialog goes first.
  QTimer::singleShot(0, this, [this] { Rename(); });
}

void CAppSettingsDlg::NameEdited(int which, int row, const QString& text) {
  QTreeWidget* tree = m_trees[which];
  if (row < 0 || row >= tree->topLevelItemCount()) return;
  std::string name;
  if (text.isEmpty() || !AppCp932Of(text.toStdString(), &name)) {
    // When reject() has already shown the message, an empty text that arrives here meanwhile is
    // passed over once and the flag cleared.
    if (!m_shown) {
      RefuseName(which, row,
                 text.isEmpty() ? Utf8ToCp932("名前が必要です。")
                                : Utf8ToCp932(text.toStdString() + " は\n登録できない文字を含んでいます。"));
    }
    m_shown = false;
    return;
  }
  m_shown = false;
  // RenameEntry takes the entry out before it looks for the place, and the tree does the same, so
  // the index fits both: in a, c, e, renaming a to d leaves c, e and puts d at 1.
  const int at = RenameEntry(ListOf(which), row, name);
  QTreeWidgetItem* item = tree->takeTopLevelItem(row);
  item->setText(0, text);
  tree->insertTopLevelItem(at, item);
  tree->clearSelection();
  tree->setCurrentItem(item);
  item->setSelected(true);
  tree->scrollToItem(item, QAbstractItemView::PositionAtCenter);
  m_changed = true;
}

// Escape and the window's close button come here too, as QDialog sends both to reject(). An open
// editor with no text stops the closing before the question about changes.
void CAppSettingsDlg::reject() {
  for (int which = 0; which < 2; ++which) {
    QLineEdit* editor = m_delegates[which]->OpenEditor();
    if (!editor || !editor->text().isEmpty()) continue;
    // Set before the message, as NameEdited may be called while the box is up.
    m_shown = true;
    RefuseName(which, m_trees[which]->currentIndex().row(), Utf8ToCp932("名前が必要です。"));
    return;
  }
  if (m_changed) {
    const int answer = VAVARaraze(this).TmpWarnMessageBox(Utf8ToCp932("設定が変更されています。このまま終了しますか？"),
                                                          MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2);
    if (answer != IDYES) return;
  }
  QDialog::reject();
}
