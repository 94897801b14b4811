#include "PIMDropTarget.h"

#include "PIMDataObject.h"
#include "PIMDropData.h"
#include "PIMNotifyClass.h"
#include "TempFiles.h"

#include <QAbstractScrollArea>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <filesystem>

namespace {

uint32_t KeysOf(const QDropEvent* e) {
  uint32_t keys = 0;
  if (e->buttons() & Qt::LeftButton) keys |= MK_LBUTTON;
  if (e->buttons() & Qt::RightButton) keys |= MK_RBUTTON;
  if (e->modifiers() & Qt::ShiftModifier) keys |= MK_SHIFT;
  if (e->modifiers() & Qt::ControlModifier) keys |= MK_CONTROL;
  return keys;
}

uint32_t EffectsOf(Qt::DropActions actions) {
  uint32_t effects = 0;
  if (actions & Qt::CopyAction) effects |= DROPEFFECT_COPY;
  if (actions & Qt::MoveAction) effects |= DROPEFFECT_MOVE;
  if (actions & Qt::LinkAction) effects |= DROPEFFECT_LINK;
  return effects;
}

Qt::DropAction ActionOf(uint32_t effect) {
  if (effect & DROPEFFECT_MOVE) return Qt::MoveAction;
  if (effect & DROPEFFECT_COPY) return Qt::CopyAction;
  if (effect & DROPEFFECT_LINK) return Qt::LinkAction;
  return Qt::IgnoreAction;
}

// Only files that lie in our private temporary folder may be marked as
// throw-away copies: a receiver deletes those after taking the records, and
// a payload from elsewhere must never make it delete a user's own file.
void GuardKeepFiles(CPIMDropData& data) {
  if (data.m_lKeepFiles != 0 || data.m_aDropFiles.empty()) return;
  const auto folder = TempFiles::Folder();
  if (!folder) {
    data.m_lKeepFiles = 1;
    return;
  }
  std::error_code error;
  const auto root = std::filesystem::weakly_canonical(std::filesystem::path(*folder), error);
  for (const std::string& file : data.m_aDropFiles) {
    const auto parent = std::filesystem::weakly_canonical(std::filesystem::path(file), error).parent_path();
    if (error || parent != root) {
      data.m_lKeepFiles = 1;
      return;
    }
  }
}

}  // namespace

CPIMDropTarget::CPIMDropTarget(CPIMNotifyClass* notify) : m_notify(notify) {}

CPIMDropTarget::~CPIMDropTarget() { Revoke(); }

bool CPIMDropTarget::Register(QWidget* window) {
  if (!window || m_window) return false;
  // A list or other scrolling view gets its drags on its viewport.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(window)) {
    window->setAcceptDrops(true);
    window = area->viewport();
  }
  m_window = window;
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  return true;
}

void CPIMDropTarget::Revoke() {
  if (!m_window) return;
  m_window->removeEventFilter(this);
  m_window->setAcceptDrops(false);
  m_window = nullptr;
  m_current.reset();
}

std::shared_ptr<CPIMDropData> CPIMDropTarget::ReadDrop(const QMimeData* mime) {
  if (!mime) return nullptr;
  std::shared_ptr<CPIMDropData> data;
  if (const auto* ours = qobject_cast<const CPIMDataObject*>(mime); ours && ours->Shared()) {
    data = ours->Shared();
  } else if (mime->hasFormat(kDropDataMimeType)) {
    auto decoded = CPIMDropData::FromMimeBytes(mime->data(kDropDataMimeType));
    if (decoded) data = std::make_shared<CPIMDropData>(std::move(*decoded));
  }
  if (!data && mime->hasUrls()) {
    auto files = std::make_shared<CPIMDropData>();
    for (const QUrl& url : mime->urls()) {
      if (url.isLocalFile()) files->m_aDropFiles.push_back(url.toLocalFile().toStdString());
    }
    if (files->m_aDropFiles.empty()) return nullptr;
    files->m_dwFlags = PIMDROP_FILES;
    files->m_lKeepFiles = 1;
    data = files;
  }
  if (data) GuardKeepFiles(*data);
  return data;
}

bool CPIMDropTarget::eventFilter(QObject* watched, QEvent* event) {
  if (watched != m_window || !m_notify) return QObject::eventFilter(watched, event);
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* e = static_cast<QDragMoveEvent*>(event);
      if (event->type() == QEvent::DragEnter) {
        m_current = ReadDrop(e->mimeData());
        if (m_current) m_notify->OnDragEnter(m_current.get());
      }
      if (!m_current) {
        e->ignore();
        return true;
      }
      m_current->m_ptScreen = m_window->mapToGlobal(e->position().toPoint());
      m_current->m_nButton = (e->buttons() & Qt::RightButton) ? 2 : 1;
      const uint32_t proposed = EffectsOf(e->proposedAction());
      int32_t effect = m_notify->OnDragOver(m_current.get(), KeysOf(e), e->position().toPoint(), proposed);
      if (effect == -1) effect = (m_current->m_dwFlags & m_format) ? static_cast<int32_t>(proposed) : 0;
      if (m_current->IsFilesOnly() && (effect & DROPEFFECT_MOVE)) effect = DROPEFFECT_COPY;
      // Only what the source allows can be answered.
      effect &= static_cast<int32_t>(EffectsOf(e->possibleActions()));
      m_lastEffect = effect;
      if (effect == 0 && event->type() == QEvent::DragEnter && (m_current->m_dwFlags & m_format)) {
        // Where the drag comes in is rarely where it is meant to land (the
        // edge of a shelf row, not its box): a window that takes this kind
        // keeps the drag, or Qt would give every later move and the drop to
        // a parent, and answers "not here" until a move reaches a place
        // that takes it.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
      } else if (effect == 0) {
        e->ignore();
      } else {
        e->setDropAction(ActionOf(static_cast<uint32_t>(effect)));
        e->accept();
      }
      return true;
    }
    case QEvent::DragLeave:
      m_notify->OnDragLeave();
      m_current.reset();
      return true;
    case QEvent::Drop: {
      auto* e = static_cast<QDropEvent*>(event);
      std::shared_ptr<CPIMDropData> data = m_current ? m_current : ReadDrop(e->mimeData());
      m_current.reset();
      if (!data || m_lastEffect == 0) {
        e->ignore();
        return true;
      }
      data->m_ptScreen = m_window->mapToGlobal(e->position().toPoint());
      data->m_bHandled = false;
      data->m_lAccept = 0;
      data->m_dwEffect = DROPEFFECT_NONE;
      m_notify->OnDropOperation(*data);
      uint32_t effect = data->m_dwEffect;
      // The drag itself can only end with an effect the source allowed; a
      // report beyond them (a cabinet shelf dragged for copy and moved)
      // stays in the drop record, where the source reads it.
      if (effect == DROPEFFECT_NONE && (data->m_bHandled || data->m_lAccept)) effect = static_cast<uint32_t>(m_lastEffect);
      if ((effect & EffectsOf(e->possibleActions())) == 0 && effect != DROPEFFECT_NONE) {
        effect = static_cast<uint32_t>(m_lastEffect);
      }
      if (data->IsFilesOnly() && (effect & DROPEFFECT_MOVE)) effect = DROPEFFECT_COPY;
      effect &= EffectsOf(e->possibleActions());
      if (effect == DROPEFFECT_NONE) {
        e->ignore();
      } else {
        e->setDropAction(ActionOf(effect));
        e->accept();
      }
      return true;
    }
    default:
      return QObject::eventFilter(watched, event);
  }
}
