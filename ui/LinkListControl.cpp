#include "LinkListControl.h"

#include "DropTake.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "NestedLoopScope.h"
#include "PIMDropCopy.h"
#include "PIMDropData.h"
#include "PIMList.h"
#include "RecordsToOpen.h"
#include "RowRemoval.h"
#include "StoredTips.h"
#include "ULDAObj.h"
#include "WaitCursor.h"
#include "WindowMessages.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include <utility>

namespace {

bool LinkedAlready(const CSelectTips& ids, uint32_t id) {
  for (uint32_t one : ids)
    if (one == id) return true;
  return false;
}

}  // namespace

CLinkListControl::CLinkListControl(CPIMList* list, CLinkListOwner owner, QObject* parent)
    : QObject(parent), m_list(list), m_owner(std::move(owner)), m_dropCopy(std::make_unique<CPIMDropCopy>()) {}

CLinkListControl::~CLinkListControl() = default;

bool CLinkListControl::Dispatch(CWinMessageEvent* m) {
  if (!m || !m_list || reinterpret_cast<QObject*>(m->wParam()) != m_list) return false;
  const int message = static_cast<int>(m->message());
  if (message == MsgId[45]) {
    OpenSelected();
  } else if (message == MsgId[42]) {
    DeleteSelected();
  } else if (message == MsgId[46]) {
    Drop(reinterpret_cast<CPIMDropData*>(m->lParam()));
  } else if (message == MsgId[43] && m_owner.dragOut) {
    DragOut();
  } else if (message == MsgId[44] && m_owner.selectionChanged) {
    m_owner.selectionChanged();
  } else if (message == MsgId[47] && m_owner.menu) {
    const auto* at = reinterpret_cast<const QPoint*>(m->lParam());
    ShowMenu(at ? *at : QCursor::pos());
  } else {
    return false;
  }
  return true;
}

void CLinkListControl::Rebuild() {
  const int secret = m_owner.secretMode ? m_owner.secretMode() : 0;
  // Refilling the list must not take the focus from where the person is.
  const QPointer<QWidget> focus = QApplication::focusWidget();
  m_list->SetSecretMode(secret);
  m_list->setUpdatesEnabled(false);
  if (m_owner.readLinks) {
    std::vector<int32_t> shown;
    m_owner.readLinks(secret, shown);
    m_list->DeleteAllItems();
    for (int32_t id : shown) m_list->AddTipID(id);
  } else {
    // Links to records deleted since they were stored leave the record's
    // ids too, so that the limit counts only what is there; the record
    // keeps the shorter list from its next write on (StoredTips.h).
    if (m_owner.obj) DropGoneTips(*m_owner.obj, m_list->GetDBID(), *m_owner.links);
    m_list->SetSelectTips(m_owner.links);
  }
  m_list->setUpdatesEnabled(true);
  if (focus && focus != QApplication::focusWidget()) focus->setFocus();
  // A linked record that could not be read is not shown as if there were none: said once for the fill.
  if (const int32_t failed = m_list->TakeReadFailure(); failed != KIT_OK && m_owner.readFailed)
    m_owner.readFailed(failed);
}

void CLinkListControl::OpenSelected() {
  CSelectTips selected;
  m_list->GetSelectItems(&selected);
  Open(selected);
}

void CLinkListControl::Open(const CSelectTips& ids) {
  if (ids.IsEmpty() || !m_owner.openRecords) return;
  if (m_owner.beforeOpen) m_owner.beforeOpen();
  const int32_t db = m_list->GetDBID();
  std::vector<uint16_t> kinds;
  kinds.reserve(static_cast<size_t>(ids.GetSize()));
  int32_t firstFailure = KIT_OK;
  for (uint32_t one : ids) {
    const auto id = static_cast<int32_t>(one);
    uint16_t kind = 0;
    int32_t status = KIT_OK;
    if (m_owner.readKind) {
      status = m_owner.readKind(id, &kind);
    } else {
      status = m_owner.obj->GetTip(db, 0, id);
      if (status == KIT_OK && !m_owner.obj->GetTipFlag(&kind)) status = KITERR_MEMORY;
    }
    if (status != KIT_OK) {
      // Never opened with a kind left over from another record.
      kind = 0;
      if (firstFailure == KIT_OK) firstFailure = status;
      // A record another program removed: its link leaves this list, and
      // every other, as on a delete made here (RecordsToOpen.h).
      AnnounceIfGone(*m_owner.obj, db, 0, id, status);
    }
    kinds.push_back(kind);
  }
  // Told once, however many links could not be read: a box a link would be
  // thousands of boxes before the first window.
  if (firstFailure != KIT_OK && m_owner.readFailed) {
    QPointer<CLinkListControl> self(this);
    m_owner.readFailed(firstFailure);
    if (!self || Closed()) return;
  }
  m_owner.openRecords(kinds, ids);
}

void CLinkListControl::DeleteSelected() {
  CSelectTips selected;
  m_list->GetSelectItems(&selected);
  if (selected.IsEmpty()) return;
  if (m_owner.confirmDelete) {
    QPointer<CLinkListControl> self(this);
    const bool yes = m_owner.confirmDelete();
    if (!self || !yes || Closed()) return;
  }
  Remove(selected);
}

void CLinkListControl::Remove(const CSelectTips& ids) {
  if (m_owner.writeLinks) {
    m_owner.writeLinks(false, ids);
    return;
  }
  if (m_owner.linksChanging) m_owner.linksChanging();
  // Straight from the list in whatever style it shows: refilling it would
  // read every record again.
  m_list->setUpdatesEnabled(false);
  m_list->DeleteTipIDs(ids);
  const rowremoval::IdSet gone(ids.begin(), ids.end());
  CSelectTips kept;
  for (uint32_t id : *m_owner.links)
    if (gone.count(id) == 0) kept.Add(id);
  *m_owner.links = kept;
  m_list->setUpdatesEnabled(true);
  if (m_owner.linksChanged) m_owner.linksChanged();
}

void CLinkListControl::DragOut() {
  if (!m_owner.dragOut) return;
  CSelectTips selected;
  m_list->GetSelectItems(&selected);
  if (selected.IsEmpty()) return;
  QPointer<CLinkListControl> self(this);
  const CDropMove move = m_owner.dragOut(selected);
  // The drag runs its own loop: the window may have closed meanwhile.
  if (!self || Closed() || !move.moved) return;
  // The links go once the target has taken the records.
  AfterTake(move.take, this, [this, selected](bool taken) {
    if (Closed()) return;
    if (taken)
      Remove(selected);
    else if (m_owner.showBox)
      m_owner.showBox(kBoxMoveNotTaken);
  });
}

void CLinkListControl::Drop(CPIMDropData* data) {
  if (!data) return;
  const int result = m_list->DropDataCopy(m_owner.links->GetSize(), m_owner.limit, m_dropCopy.get(), data);
  // Records moved out of another database's list are copied in here: the
  // source keeps its links.
  if (result != CPIMList::kDropRefused && data->m_lDBID != m_list->GetDBID() && data->m_lListOrigin == 1)
    data->m_lCopied = 1;
  data->m_lAccept = result;
  // A move's source lets its items go once they are taken.
  if (result != CPIMList::kDropRefused) m_take = PromiseTake(*data);
  QMetaObject::invokeMethod(this, [this, result] { FinishDrop(result); }, Qt::QueuedConnection);
}

void CLinkListControl::FinishDrop(int result) {
  // The promised take ends here, whatever becomes of it.
  CDropTakePromise promise = std::move(m_take);
  if (Closed()) return;
  if (result == CPIMList::kDropRefused) {
    m_dropCopy->Clear();
    if (m_owner.showBox) m_owner.showBox(m_owner.refusedBox);
    return;
  }
  if (!m_owner.writeLinks && m_owner.linksChanging) m_owner.linksChanging();
  CSelectTips added;
  int32_t status = KIT_OK;
  {
    CWaitCursorScope wait;
    status = m_list->PasteBordCopyTips(m_owner.obj, m_list->GetDBID(), &added, m_dropCopy.get(), 1);
  }
  m_dropCopy->Clear();
  // What was stored is linked even when a later record failed: no copy is
  // left behind without the link that shows it.
  if (m_owner.writeLinks) {
    const bool attached = added.IsEmpty() || m_owner.writeLinks(true, added);
    promise.Settle(status == KIT_OK && attached);
    if (status != KIT_OK && attached && m_owner.pasteFailed) m_owner.pasteFailed(status);
    return;
  }
  promise.Settle(status == KIT_OK);
  for (uint32_t id : added)
    if (!LinkedAlready(*m_owner.links, id)) m_owner.links->Add(id);
  Rebuild();
  if (m_owner.linksChanged) m_owner.linksChanged();
  if (status != KIT_OK && m_owner.pasteFailed) m_owner.pasteFailed(status);
}

void CLinkListControl::ShowMenu(const QPoint& at) {
  if (!HasSelection()) return;
  QWidget* parent = m_list->parentWidget();
  // Made before the menu: a close that comes while the menu is up waits
  // until the menu is gone.
  CNestedLoopScope loop(m_list);
  QMenu menu(parent);
  QAction* open = menu.addAction(QStringLiteral("開く"));
  QAction* remove = menu.addAction(QString::fromUtf8(m_owner.deleteText));
  QMenu* styles = &menu;
  struct Choice {
    const char* text;
    int style;
  };
  static constexpr Choice kFlat[] = {
      {"サムネイル（中）", CPIMList::kStyleMedium}, {"サムネイル（小）", CPIMList::kStyleSmall}, {"一覧表示", CPIMList::kStyleList}};
  static constexpr Choice kListFirst[] = {
      {"一覧表示", CPIMList::kStyleList}, {"サムネイル（中）", CPIMList::kStyleMedium}, {"サムネイル（小）", CPIMList::kStyleSmall}};
  if (m_owner.styleSubmenu) {
    styles = menu.addMenu(QString::fromUtf8(m_owner.styleSubmenu));
  } else {
    menu.addSeparator();
  }
  std::vector<std::pair<QAction*, int>> styleActions;
  for (const Choice& c : m_owner.styleSubmenu ? kListFirst : kFlat) {
    QAction* a = styles->addAction(QString::fromUtf8(c.text));
    a->setCheckable(true);
    a->setChecked(ShowsStyle(c.style));
    styleActions.emplace_back(a, c.style);
  }
  QPointer<CLinkListControl> self(this);
  const QAction* chosen = menu.exec(at);
  if (!self || !chosen || Closed() || loop.CloseWaiting()) return;
  if (chosen == open) {
    OpenSelected();
  } else if (chosen == remove) {
    DeleteSelected();
  } else {
    for (const auto& [a, style] : styleActions)
      if (chosen == a) SetStyle(style);
  }
}

void CLinkListControl::SetStyle(int style) { m_list->ChangeViewStyle(style); }

CSelectTips CLinkListControl::GoneLinks() const {
  if (!m_owner.obj || !m_owner.links) return {};
  return GoneTips(*m_owner.obj, m_list->GetDBID(), *m_owner.links);
}

bool CLinkListControl::HasSelection() const {
  CSelectTips selected;
  m_list->GetSelectItems(&selected);
  return !selected.IsEmpty();
}

bool CLinkListControl::ShowsStyle(int style) const {
  const int shown = m_list->GetViewStyle();
  if (style == CPIMList::kStyleSmall || style == CPIMList::kStyleMedium) return shown == style;
  return shown != CPIMList::kStyleSmall && shown != CPIMList::kStyleMedium;
}
