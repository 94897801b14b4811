/*
 * Edits the category names in memory and writes them only on OK. Add, Change and Delete pass the
 * edit's text or the chosen row to m_state, and after a change Refill builds the list again from
 * it. Save hands the whole state to SaveCategoryEdit and closes the dialog only if that succeeds;
 * reject asks first when there are unsaved edits and can lead into Save. List rows are the
 * positions m_state works with, so the list must be refilled after each change of the state.
 */
#include "CategoryEditDialog.h"

#include "AddressAppInfo.h"
#include "CategoryEditData.h"
#include "CodePage.h"
#include "MessageBoxFlags.h"
#include "Ostra.h"
#include "VAVARaraze.h"
#include "WaitCursor.h"
#include "WorkSteps.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <optional>

CCategoryEditDialog::CCategoryEditDialog(QWidget* parent, int count, long dbId, CULDAObj* db, CQuenbyApp* app,
                                         COstra* host)
    : QDialog(parent), m_count(count), m_dbId(static_cast<int32_t>(dbId)), m_db(db), m_app(app), m_host(host) {
  setWindowTitle(QStringLiteral("カテゴリ編集"));
  m_edit = new QLineEdit(this);
  m_list = new QListWidget(this);
  m_add = new QPushButton(QStringLiteral("追加"), this);
  m_change = new QPushButton(QStringLiteral("変更"), this);
  m_delete = new QPushButton(QStringLiteral("削除"), this);
  m_ok = new QPushButton(QStringLiteral("OK"), this);
  auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  // Leaves OK as the only auto-default button, so Enter in the name edit does not press 追加 or
  // another button.
  for (QPushButton* b : {m_add, m_change, m_delete, cancel}) b->setAutoDefault(false);
  auto* grid = new QGridLayout(this);
  grid->addWidget(m_edit, 0, 0);
  grid->addWidget(new QLabel(QStringLiteral("カテゴリ名"), this), 1, 0);
  grid->addWidget(m_list, 2, 0, 4, 1);
  grid->addWidget(m_add, 0, 1);
  grid->addWidget(m_change, 1, 1);
  grid->addWidget(m_delete, 2, 1);
  grid->addWidget(m_ok, 4, 1);
  grid->addWidget(cancel, 5, 1);

  connect(m_add, &QPushButton::clicked, this, &CCategoryEditDialog::Add);
  connect(m_change, &QPushButton::clicked, this, &CCategoryEditDialog::Change);
  connect(m_delete, &QPushButton::clicked, this, &CCategoryEditDialog::Delete);
  connect(m_ok, &QPushButton::clicked, this, &CCategoryEditDialog::Save);
  connect(cancel, &QPushButton::clicked, this, &CCategoryEditDialog::reject);
  connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
    // A chosen name goes into the edit; no choice empties it.
    m_edit->setText(row >= 0 && m_list->item(row) ? m_list->item(row)->text() : QString());
  });

  // The count passed in is replaced by the one loaded here, which tells Load how many names to
  // look for.
  CAddressAppInfo info(m_db, m_dbId, m_app);
  m_count = info.LoadCategories();
  m_state.Load(info.Categories(), m_count);
  Refill();
}

int CCategoryEditDialog::DoModal() {
  return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CCategoryEditDialog::Ask(int number, unsigned type) {
  // The box runs with the dialog disabled and gives the focus back after.
  const bool wasEnabled = isEnabled();
  // Disabled by hand for the time of the box; wasEnabled keeps a dialog that was already disabled
  // from being enabled on the way out.
  setEnabled(false);
  std::optional<CModalBracket> modal;
  if (m_host) modal.emplace(*m_host, this);
  VAVARaraze box(this);
  const int answer = box.WarnMessageBox(number, type);
  // Ended here rather than at the return, so the bracket is closed before the dialog is enabled
  // and activated again.
  modal.reset();
  if (wasEnabled) setEnabled(true);
  activateWindow();
  return answer;
}

// -1 when no row is chosen; callers test for that before they touch the state.
int CCategoryEditDialog::Position() const {
  return m_list->currentRow();
}

void CCategoryEditDialog::Refill() {
  // With the signals blocked, the row handler does not run and the edit keeps its text, so Add,
  // Change and Delete clear it themselves.
  const QSignalBlocker block(m_list);
  m_list->clear();
  for (const std::string& name : m_state.ListNames()) m_list->addItem(FromCp932(name));
  m_list->setCurrentRow(-1);
}

void CCategoryEditDialog::Add() {
  std::string trimmed;
  const int message = m_state.Add(ToCp932(m_edit->text()), &trimmed);
  if (message) {
    // 844 means the edit was empty and trimmed was never set; for the other messages the trimmed
    // name is put back to be corrected.
    if (message != 844) m_edit->setText(FromCp932(trimmed));
    Ask(message, MB_OK);
    return;
  }
  if (trimmed.empty()) return;  // only blanks: nothing happens
  Refill();
  m_edit->clear();
}

void CCategoryEditDialog::Change() {
  const int position = Position();
  if (position < 0) {
    m_edit->clear();
    return;
  }
  // A name of blanks only also gives 0 here: nothing is renamed, but the list is refilled and the
  // edit cleared all the same.
  const int message = m_state.Rename(position, ToCp932(m_edit->text()));
  if (message) {
    Ask(message, MB_OK);
    m_edit->clear();
    return;
  }
  Refill();
  m_edit->clear();
}

void CCategoryEditDialog::Delete() {
  const int position = Position();
  if (position < 0) {
    m_edit->clear();
    return;
  }
  // No is the default button. A yes changes only m_state; the records are not touched until Save.
  if (Ask(853, MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  m_state.Delete(position);
  Refill();
  m_edit->clear();
}

void CCategoryEditDialog::Save() {
  CategorySaveResult r;
  {
    // A deleted category leaves every card that has it: over many cards the
    // wait box comes after a moment, and its 中止 saves nothing.
    CWaitCursorScope wait;
    CWorkSteps work(this, QStringLiteral("削除した分類をカードから外しています。"));
    r = SaveCategoryEdit(*m_db, m_dbId, m_app, m_state, work.Asking());
  }
  // Has to come before the Ok() test, which is false for a stopped save too and would bring up an
  // error box without a message.
  if (r.stopped) return;  // the dialog stays with its edits, nothing saved
  if (!r.Ok()) {
    // Nothing landed: the dialog stays open with its edits.
    std::optional<CModalBracket> modal;
    if (m_host) modal.emplace(*m_host, this);
    VAVARaraze box(this);
    box.UldaErrMsgDisp(r.status, r.message, r.context);
    return;
  }
  if (!r.refused.empty()) {
    // Saved, but for the changes another suite's change of the same
    // categories stood against: said, never overwritten unseen.
    std::optional<CModalBracket> modal;
    if (m_host) modal.emplace(*m_host, this);
    VAVARaraze(this).TmpWarnMessageBox(CategoryRefusalText(r.refused), MB_OK);
  }
  accept();
}

// Cancel, Esc and closing the window all come through here. After a yes, Save decides whether the
// dialog closes: a failed or stopped save leaves it open.
void CCategoryEditDialog::reject() {
  if (!m_state.Modified()) {
    QDialog::reject();
    return;
  }
  switch (Ask(854, MB_YESNOCANCEL)) {
    case IDYES: Save(); break;
    case IDNO: QDialog::reject(); break;
    default: break;
  }
}
