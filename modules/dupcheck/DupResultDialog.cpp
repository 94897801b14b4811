#include "DupResultDialog.h"

#include "AstrelView.h"
#include "CodePage.h"
#include "DatabaseTitle.h"
#include "DupBulkBox.h"
#include "FukuroNotice.h"
#include "HostIds.h"
#include "KitStatus.h"
#include "MessageBoxFlags.h"
#include "NestedLoopScope.h"
#include "Ostra.h"
#include "PIMDC.h"
#include "RecordRemoval.h"
#include "RecordsToOpenBox.h"
#include "RowRemoval.h"
#include "ULDAObj.h"
#include "VAVARaraze.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const char* KindTitle(DupKind kind) {
  switch (kind) {
    case DupKind::Schedule: return "重複ﾁｪｯｸ結果ﾘｽﾄ(ｽｹｼﾞｭｰﾙ)";
    case DupKind::Action: return "重複ﾁｪｯｸ結果ﾘｽﾄ(ｱｸｼｮﾝﾘｽﾄ)";
    case DupKind::Address: return "重複ﾁｪｯｸ結果ﾘｽﾄ(ｱﾄﾞﾚｽ帳)";
  }
  return "";
}

// Runs while work that the user waits for is under way.
class CWaitCursor {
 public:
  CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~CWaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Where a failure is shown: the button that asked for the work.
constexpr int kOpenLocation = 3653;
constexpr int kDeleteLocation = 3654;
constexpr int kBulkDeleteLocation = 3655;
constexpr int kReadLocation = 3656;

}  // namespace

CDupResultDialog::CDupResultDialog(CAstrelView* view, CULDAObj& obj, COstra& ostra, int32_t db, int32_t folder,
                                   DupKind kind, const DupPeriod& period, const CSelectTips& starts,
                                   const CSelectTips& members)
    : QDialog(nullptr), m_view(view), m_obj(obj), m_ostra(ostra), m_model(obj, db, folder, kind, period) {
  setModal(false);
  m_model.SetLists(starts, members);
  auto* layout = new QVBoxLayout(this);
  m_list = new QTreeWidget(this);
  m_list->setRootIsDecorated(false);
  m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  QStringList headers;
  for (const std::string& h : CDupResultModel::Headers(kind)) headers << QString::fromStdString(h);
  m_list->setHeaderLabels(headers);
  m_list->installEventFilter(this);
  layout->addWidget(m_list, 1);
  auto* buttons = new QHBoxLayout;
  m_open = new QPushButton(QStringLiteral("開く"), this);
  m_delete = new QPushButton(QStringLiteral("削除"), this);
  m_bulk = new QPushButton(QStringLiteral("一括削除"), this);
  m_refresh = new QPushButton(QStringLiteral("最新情報に更新"), this);
  m_close = new QPushButton(QStringLiteral("閉じる"), this);
  for (QPushButton* b : {m_open, m_delete, m_bulk, m_refresh, m_close}) {
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  resize(560, 320);

  connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
  connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { OnOpen(); });
  connect(m_open, &QPushButton::clicked, this, [this] { OnOpen(); });
  connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
  connect(m_bulk, &QPushButton::clicked, this, [this] { OnBulkDelete(); });
  connect(m_refresh, &QPushButton::clicked, this, [this] { RefreshFromDatabase(); });
  connect(m_close, &QPushButton::clicked, this, [this] { close(); });

  m_model.SetSecretMode(m_ostra.GetSecretMode(db));
  Fill();
  m_bulk->setEnabled(m_model.Members().GetSize() > 0);
  Register();
  UpdateTitle();
  OnDbColorChanged();
}

// The registration scope hands the notices back as the dialog goes.
CDupResultDialog::~CDupResultDialog() = default;

void CDupResultDialog::UpdateTitle() {
  std::string name;
  m_obj.GetDBName(m_model.Database(), name);
  setWindowTitle(DatabaseWindowTitle(QString::fromUtf8(KindTitle(m_model.Kind())), FromCp932(name)));
}

void CDupResultDialog::OnDbNameChanged() { UpdateTitle(); }

void CDupResultDialog::OnDbColorChanged() {
  COLORREF colour = 0;
  m_obj.GetDBColor(m_model.Database(), &colour);
  CPIMDC::DrawTitlebarDb(this, colour);
}

void CDupResultDialog::Fill() {
  m_list->clear();
  int32_t failed = KIT_OK;
  const std::vector<CDupRow> rows = m_model.ReadRows(&failed);
  for (const CDupRow& row : rows) {
    auto* item = new QTreeWidgetItem(m_list);
    for (size_t c = 0; c < row.texts.size(); ++c) item->setText(static_cast<int>(c), FromCp932(row.texts[c]));
    item->setData(0, Qt::UserRole, row.id);
  }
  for (int c = 0; c < m_list->columnCount(); ++c) m_list->resizeColumnToContents(c);
  UpdateButtons();
  // The rows read are shown; that some could not be is said.
  if (failed != KIT_OK) {
    CModalBracket bracket(m_ostra, m_list);
    VAVARaraze(this).UldaErrMsgDisp(failed, 785, kReadLocation);
  }
}

void CDupResultDialog::UpdateButtons() {
  const bool any = !m_list->selectedItems().isEmpty();
  m_open->setEnabled(any);
  m_delete->setEnabled(any);
  // Once the last member has gone (deleted here or elsewhere) a bulk delete
  // would ask and then find nothing. The button is only ever disabled here:
  // after a bulk delete it stays off although the kept members remain.
  if (m_model.Members().GetSize() == 0) m_bulk->setEnabled(false);
}

// The engine knows a registration by its list's address: one list that
// lives as long as the dialog, so the records can be handed back later.
void CDupResultDialog::Register() {
  m_registration.SetObj(&m_obj);
  for (uint32_t id : m_model.Members())
    m_registration.Add(m_model.Database(), m_model.Folder(), static_cast<int32_t>(id));
  m_registration.Register();
}

void CDupResultDialog::Unregister(const CSelectTips* only) {
  if (!only) {
    m_registration.Release();
    return;
  }
  m_registration.RemoveRecords(m_model.Database(), m_model.Folder(), *only);
}

void CDupResultDialog::SetNewLists(const CSelectTips& starts, const CSelectTips& members) {
  Unregister();
  m_model.SetLists(starts, members);
  Fill();
  m_bulk->setEnabled(m_model.Members().GetSize() > 0);
  Register();
}

void CDupResultDialog::RefreshFromDatabase() {
  {
    CWaitCursor wait;
    m_model.DropUnreadable();
    Fill();
  }
  if (m_model.Members().GetSize() == 0) m_close->setFocus();
  m_bulk->setEnabled(m_model.Members().GetSize() > 0);
}

void CDupResultDialog::OnSecretModeChange() {
  const int32_t mode = m_ostra.GetSecretMode(m_model.Database());
  if (mode == m_model.SecretMode()) return;
  m_model.SetSecretMode(mode);
  Fill();
}

CSelectTips CDupResultDialog::SelectedIds() const {
  CSelectTips ids;
  for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_list->topLevelItem(i);
    if (item->isSelected()) ids.Add(item->data(0, Qt::UserRole).toUInt());
  }
  return ids;
}

void CDupResultDialog::OnOpen() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  // A member another program removed is told once and leaves the list (its
  // removal comes back as a notice, as for a delete made here); no window is
  // asked for it, which would start empty.
  const CSelectTips stored =
      RecordsToOpenOrTell(m_ostra, this, m_obj, m_model.Database(), m_model.Folder(), ids, 785, kOpenLocation);
  if (stored.IsEmpty()) return;
  m_ostra.OpenWindow(m_model.Database(), DupWindowKind(m_model.Kind()), &stored);
}

void CDupResultDialog::OnDelete() {
  const CSelectTips ids = SelectedIds();
  if (ids.IsEmpty()) return;
  int answer = IDNO;
  {
    CModalBracket bracket(m_ostra, m_list);
    answer = VAVARaraze(this).WarnMessageBox(821, MB_YESNO | MB_DEFBUTTON2);
  }
  if (answer != IDYES) {
    m_list->setFocus();
    return;
  }
  CNestedLoopScope loop(&m_ostra);
  Delete(ids, kDeleteLocation);
}

void CDupResultDialog::OnBulkDelete() {
  const std::string question = Utf8ToCp932(
      "重複しているデータのうち、それぞれ１つを残して他をすべて削除します。\n一括削除しますか？");
  int answer = IDNO;
  {
    CModalBracket bracket(m_ostra, m_list);
    answer = VAVARaraze(this).TmpWarnMessageBox(question, MB_YESNO | MB_DEFBUTTON2);
  }
  if (answer != IDYES) return;
  // The delete reads and removes on a thread of its own, in one batch of
  // the folder: the box paints, the windows repaint, the host's events are
  // answered. What the user types or clicks waits, as behind any box (the
  // host's windows are disabled by the bracket), and the module's close
  // waits until the work is done.
  CNestedLoopScope loop(&m_ostra);
  CModalBracket bracket(m_ostra, m_close);
  CDupBulkBox busy(this);
  busy.show();
  // The groups as they stand now; the notices that come meanwhile change
  // the model's, never these.
  const CSelectTips starts = m_model.Starts(), members = m_model.Members();
  const int32_t secretMode = m_model.SecretMode();
  CDupBulkOutcome outcome;
  std::vector<CRemovalError> errors;
  RunRemoval(m_ostra, this, members.GetSize(), [&](CULDAObj& obj, CRemovalRun& run) {
    outcome = m_model.BulkDeleteIn(obj, starts, members, secretMode, run.Progress());
    if (outcome.status != KIT_OK) run.ErrorSink()(outcome.message, kBulkDeleteLocation, outcome.status);
    return outcome.status == KIT_OK;
  }, &errors, kBulkDeleteLocation);
  busy.hide();
  // Whole or not at all: a failure is said and the list stays as it was.
  for (const CRemovalError& e : errors) {
    CModalBracket said(m_ostra, m_list);
    VAVARaraze(this).UldaErrMsgDisp(e.status, e.message, e.location);
  }
  CSelectTips out = outcome.gone;
  for (uint32_t id : outcome.removed) out.Add(id);
  if (!out.IsEmpty()) {
    m_model.RemoveMembers(out);
    Unregister(&out);
    RemoveRows(out);
  }
  m_close->setFocus();
  UpdateButtons();
  if (errors.empty()) m_bulk->setEnabled(false);
}

bool CDupResultDialog::Delete(const CSelectTips& ids, int errorLocation) {
  std::vector<CRemovalError> errors;
  const bool removed = RunRemoval(m_ostra, this, ids.GetSize(), [this, &ids](CULDAObj& obj, CRemovalRun& run) {
    return m_model.RemoveFrom(obj, ids, run.Progress()) == KIT_OK;
  }, &errors, errorLocation);
  // A folder that cannot be lock-opened leaves everything as it was, and
  // says nothing: the user deletes again once the other window is done.
  // What the removal reports (its database object could not be made) is
  // shown.
  for (const CRemovalError& e : errors) {
    CModalBracket bracket(m_ostra, m_list);
    VAVARaraze(this).UldaErrMsgDisp(e.status, e.message, e.location);
  }
  if (!removed) return false;
  m_model.RemoveMembers(ids);
  Unregister(&ids);
  RemoveRows(ids);
  return true;
}

// The rows of ids leave the list in one pass; the others stay as they were
// read (the change notices keep them current).
void CDupResultDialog::RemoveRows(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  const rowremoval::IdSet gone(ids.begin(), ids.end());
  QList<QTreeWidgetItem*> kept;
  for (QTreeWidgetItem* item : m_list->invisibleRootItem()->takeChildren()) {
    if (gone.count(item->data(0, Qt::UserRole).toUInt()) != 0)
      delete item;
    else
      kept.append(item);
  }
  m_list->addTopLevelItems(kept);
  UpdateButtons();
}

void CDupResultDialog::OnAdviseData(int32_t kind, const CTipIDList* list) {
  if (!list) return;
  // A batch too large to list names the folder as a whole: whichever
  // members it took are found against the folder's ids, and leave the
  // result.
  if (NamesWholeFukuro(list, m_model.Database(), m_model.Folder())) {
    const CSelectTips gone = m_model.GoneMembers();
    if (!gone.IsEmpty()) {
      m_model.RemoveMembers(gone);
      Unregister(&gone);
    }
    // What was removed leaves the rows; anything else may have changed the
    // texts of those left.
    if (kind == ADVISE_REMOVED)
      RemoveRows(gone);
    else
      Fill();
    return;
  }
  // The members looked up in a set: a notice of many records sought each
  // through the whole result.
  const rowremoval::IdSet members(m_model.Members().begin(), m_model.Members().end());
  rowremoval::IdSet seen;
  CSelectTips mine;
  for (const CChkItem* item : *list)
    if (item && item->m_dbId == m_model.Database()) {
      const auto id = static_cast<uint32_t>(item->m_tipId);
      if (members.count(id) != 0 && seen.insert(id).second) mine.Add(id);
    }
  if (mine.IsEmpty()) return;
  if (kind == ADVISE_REMOVED) {
    m_model.RemoveMembers(mine);
    Unregister(&mine);
    RemoveRows(mine);
    return;
  }
  Fill();
}

bool CDupResultDialog::eventFilter(QObject* watched, QEvent* e) {
  if (watched == m_list && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Delete && !m_list->selectedItems().isEmpty()) {
    OnDelete();
    return true;
  }
  return QDialog::eventFilter(watched, e);
}

void CDupResultDialog::Finish() {
  if (m_finished) return;
  m_finished = true;
  m_list->clear();
  Unregister();
  if (m_view) m_view->PostResultClosed(m_model.Folder());
}

void CDupResultDialog::closeEvent(QCloseEvent* e) {
  Finish();
  QDialog::closeEvent(e);
}

void CDupResultDialog::reject() {
  Finish();
  QDialog::reject();
}
