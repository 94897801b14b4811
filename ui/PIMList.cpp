/*
 * Keeps an ordered vector of entries, one per record id, and rebuilds the visible rows from it.
 * ReadEntry turns an id into an entry through the database object, and Refill turns the shown
 * entries into rows, so a change of ids, mode or style ends in Refill. Rows carry their id in
 * Qt::UserRole, which leads selections and late thumbnails back to records. Gestures go to the
 * owner as messages. For a drop, DropDataCopy fills a buffer that PasteBordCopyTips then stores.
 * Create must come before any ids are set, since entries read without a database object stay
 * hidden.
 */
#include "PIMList.h"

#include "CodePage.h"
#include "DocFileName.h"
#include "DocTipTreat.h"
#include "EngineStatus.h"
#include "KeepListDragDrop.h"
#include "KitStatus.h"
#include "MsgId.h"
#include "Opelix.h"
#include "PIMDropCopy.h"
#include "PIMDropData.h"
#include "PIMDropTarget.h"
#include "PIMFont.h"
#include "QuenbyApp.h"
#include "RowRemoval.h"
#include "ThumbnailMaker.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WindowMessages.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <utility>
#include <filesystem>
#include <memory>
#include <unordered_set>

namespace {

constexpr DWORD kWsVisible = 0x10000000;
constexpr int32_t kDocumentLocation = 2;

// A plain mark per kind group: a tinted tile with the group's first letter.
QIcon KindIcon(uint16_t kind, int size) {
  QString letter;
  QColor tint;
  switch (kind & TIPFLAG_GROUPMASK) {
    case 0x100: letter = QStringLiteral("計"); tint = QColor(0x4A, 0x7E, 0xC8); break;
    case 0x200: letter = QStringLiteral("予"); tint = QColor(0x3C, 0x9A, 0x5C); break;
    case 0x300: letter = QStringLiteral("行"); tint = QColor(0xC8, 0x7A, 0x2C); break;
    case 0x400: letter = QStringLiteral("住"); tint = QColor(0x8A, 0x4C, 0xB0); break;
    case 0x500: letter = QStringLiteral("メ"); tint = QColor(0xC0, 0xA0, 0x20); break;
    default: letter = QStringLiteral("？"); tint = QColor(0x80, 0x80, 0x80); break;
  }
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(tint);
  p.setPen(tint.darker(130));
  // The half-pixel inset keeps the one-pixel outline whole inside the pixmap.
  p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 6.0, size / 6.0);
  QFont font = p.font();
  // A side of 16 gives a 10-pixel letter and 64 gives 42; below 12 the floor of 8 holds.
  font.setPixelSize(std::max(8, size * 2 / 3));
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter);
  return QIcon(pixmap);
}

// Judges by the suffix alone, in any case, so "A.JPG" passes and an empty path does not. A file
// that then fails to decode is dealt with in PictureIcon.
bool IsPicturePath(const std::string& path) {
  const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
  return suffix == QLatin1String("bmp") || suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg") ||
         suffix == QLatin1String("png") || suffix == QLatin1String("gif");
}

}  // namespace

CPIMList::CPIMList() : m_maker(std::make_unique<CThumbnailMaker>()) {
  // The suite's own font holds the Latin letters and the Japanese alike:
  // with the desktop's Latin font the Japanese of a row came from a smaller
  // fallback, and a schedule's row looked smaller than a file name's.
  setFont(GetPartsApp()->GetAppFont(1)->Font());
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setDragEnabled(true);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
  setDropIndicatorShown(false);
  setDragDropMode(QAbstractItemView::DragDrop);
  setDefaultDropAction(Qt::CopyAction);
  ChangeViewStyle(kStyleList);
  // Posted, not sent, so the owner acts on it after Qt has finished changing the selection.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (m_owner) PostMessage(m_owner, static_cast<UINT>(MsgId[44]), reinterpret_cast<WPARAM>(this), 0);
  });
}

CPIMList::~CPIMList() = default;

BOOL CPIMList::Create(CULDAObj* obj, int32_t db, QWidget* parent, const QRect& rect, UINT id, DWORD style,
                      DWORD flags) {
  if (!obj || !parent) return FALSE;
  m_pObj = obj;
  m_db = db;
  m_owner = parent;
  m_givenOrder = (flags & kFlagGivenOrder) != 0;
  setParent(parent);
  setGeometry(rect);
  setObjectName(QStringLiteral("PIMList%1").arg(id));
  if (style == 0 || (style & kWsVisible)) show();
  return TRUE;
}

void CPIMList::SetSecretMode(int mode) {
  if (mode == m_secretMode) return;
  // Only the mode's effect on Entry::shown matters here, but the secret mark is not kept in the
  // entry, so each record has to be read anew.
  m_secretMode = mode;
  // Whether a record shows depends on the mode: read them again.
  for (Entry& e : m_entries) e = ReadEntry(e.id);
  Refill();
}

void CPIMList::SetDBID(int32_t db) {
  m_db = db;
  // Ids mean something only within their database, so the old ones go and the caller has to set
  // new ones.
  m_entries.clear();
  Refill();
}

void CPIMList::SetSelectTips(const CSelectTips* ids) {
  // A null ids just empties the list. Repeated ids keep their first place: 5, 7, 5 becomes 5, 7.
  m_entries.clear();
  if (ids) {
    for (uint32_t tip : *ids) {
      if (!Holds(static_cast<int32_t>(tip))) m_entries.push_back(ReadEntry(static_cast<int32_t>(tip)));
    }
  }
  Refill();
}

void CPIMList::GetSelectTips(CSelectTips* ids) const {
  if (!ids) return;
  ids->RemoveAll();
  for (const Entry& e : m_entries) ids->Add(static_cast<uint32_t>(e.id));
}

void CPIMList::GetSelectItems(CSelectTips* ids) const {
  if (!ids) return;
  ids->RemoveAll();
  // Walks the rows, so hidden records are never among the selected, and ids are added from top to
  // bottom as displayed.
  for (int row = 0; row < count(); ++row) {
    const QListWidgetItem* it = item(row);
    if (it->isSelected()) ids->Add(static_cast<uint32_t>(it->data(Qt::UserRole).toInt()));
  }
}

// Taking the status also clears it, which lets ReadEntry record the next failure; until then later
// failures do not replace the first.
int32_t CPIMList::TakeReadFailure() { return std::exchange(m_readFailure, KIT_OK); }

void CPIMList::AddTipID(int32_t id) {
  if (Holds(id)) return;
  // Entries whose read failed get another try here, but only when the id is new: a held id has
  // returned already.
  for (Entry& e : m_entries)
    if (e.unread) e = ReadEntry(e.id);
  m_entries.push_back(ReadEntry(id));
  Refill();
}

void CPIMList::DeleteTipID(int32_t id) {
  m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; }),
                  m_entries.end());
  Refill();
}

void CPIMList::DeleteTipIDs(const CSelectTips& ids) {
  // One pass over the entries and one refill for them all: id by id, each
  // went through every entry and refilled the list.
  if (ids.IsEmpty()) return;
  rowremoval::EraseIds(m_entries, rowremoval::IdSet(ids.begin(), ids.end()), [](const Entry& e) { return e.id; });
  Refill();
}

void CPIMList::DeleteSelectItems() {
  // The ids are collected before anything is removed, because the refill deletes the rows that
  // hold the selection.
  CSelectTips selected;
  GetSelectItems(&selected);
  DeleteTipIDs(selected);
}

void CPIMList::DeleteAllItems() {
  m_entries.clear();
  Refill();
}

void CPIMList::ChangeViewStyle(int style) {
  if (style != kStyleSmall && style != kStyleList && style != kStyleMedium) return;
  m_style = style;
  {
    // The list gives and takes in every style.
    CKeepListDragDrop keep(this);
    if (style == kStyleList) {
      // Every property an icon style set goes back to a list's: once set,
      // Qt keeps them through a change of view mode.
      setViewMode(QListView::ListMode);
      // An invalid size switches the grid off, so rows take their own height again.
      setGridSize(QSize());
      setFlow(QListView::TopToBottom);
      setWrapping(false);
      setResizeMode(QListView::Fixed);
      setIconSize(QSize(16, 16));
      setWordWrap(false);
    } else {
      setViewMode(QListView::IconMode);
      // Medium gives 64-pixel icons in cells of 144 by 100, small gives 32-pixel icons in cells of
      // 80 by 68; the extra height leaves room for the text.
      const int side = style == kStyleMedium ? 64 : 32;
      setIconSize(QSize(side, side));
      setGridSize(QSize(side * 2 + 16, side + 36));
      setFlow(QListView::LeftToRight);
      setWrapping(true);
      setWordWrap(true);
      // Static keeps icons in the order Refill gave them. Qt also turns dragging and dropping off
      // with it, which is why the guard surrounds these calls.
      setMovement(QListView::Static);
      setResizeMode(QListView::Adjust);
    }
  }
  // Icons are made for one side length, so the rows are rebuilt once the new icon size is set.
  Refill();
}

void CPIMList::SetTextColor(COLORREF colour) {
  QPalette pal = palette();
  pal.setColor(QPalette::Text, ToQColor(colour));
  setPalette(pal);
}

std::vector<int32_t> CPIMList::ShownTips() const {
  std::vector<int32_t> ids;
  for (int row = 0; row < count(); ++row) ids.push_back(item(row)->data(Qt::UserRole).toInt());
  return ids;
}

bool CPIMList::Holds(int32_t id) const {
  // Looks through hidden and unread entries too, so an id that is not on screen still counts as
  // held.
  return std::any_of(m_entries.begin(), m_entries.end(), [id](const Entry& e) { return e.id == id; });
}

CPIMList::Entry CPIMList::ReadEntry(int32_t id) {
  Entry e;
  e.id = id;
  // The entry keeps its id but stays hidden, and is not marked unread.
  if (!m_pObj) return e;
  // A record another program removed shows nothing; one that cannot be read is not taken for it, nor for a
  // secret one: the list says it once (TakeReadFailure) and reads it again at its next fill.
  if (const int32_t status = m_pObj->GetTip(m_db, 0, id); status != KIT_OK) {
    if (status != ENGERR_NOTIP) {
      e.unread = true;
      if (m_readFailure == KIT_OK) m_readFailure = status;
    }
    return e;
  }
  // The getters from here on take no id: they work on the record GetTip has just loaded, so m_pObj
  // must not load another one in between.
  if (!m_pObj->GetTipFlag(&e.kind)) return e;
  int secret = 0;
  // In secret mode 1 a record shows only when it is known not to be secret.
  const bool secretKnown = m_pObj->GetSecret(&secret);
  // In mode 1 a failed GetSecret hides the record; in other modes it is shown whatever the mark
  // says.
  e.shown = m_secretMode != 1 || (secretKnown && secret == 0);
  std::string text;
  if ((e.kind & TIPFLAG_GROUPMASK) == TIPFLAG_DOCUMENT) {
    std::string name;
    std::string folder;
    if (m_pObj->GetFilename(name)) {
      text = name;
      // The file name comes from the record, so it must pass as a bare name before it is joined to
      // the folder. Otherwise picture stays empty: the row keeps its text and no thumbnail is
      // asked for.
      if (DocFileName::IsSafeCp932BaseName(name) && m_pObj->GetDBLocation(m_db, kDocumentLocation, folder)) {
        e.picture = DocFileName::Join(Cp932ToUtf8(folder), Cp932ToUtf8(name));
      }
    }
  } else {
    m_pObj->GetDisplayString(text);
  }
  e.text = FromCp932(text);
  return e;
}

void CPIMList::Refill() {
  // Clearing the rows drops the selection; with signals blocked the owner gets no selection
  // message for it.
  const bool blocked = blockSignals(true);
  clear();
  const int side = iconSize().width();
  QFileIconProvider icons;
  // Holds pointers into m_entries, which must not change until the rows are built.
  std::vector<const Entry*> order;
  for (const Entry& e : m_entries)
    if (e.shown) order.push_back(&e);
  // Given 3, 8, 5 with 8 hidden, the rows read 5, 3 by default and 3, 5 in the given order.
  if (!m_givenOrder) std::reverse(order.begin(), order.end());
  for (const Entry* it : order) {
    auto* row = new QListWidgetItem(it->text);
    row->setData(Qt::UserRole, it->id);
    QIcon icon;
    // Icons are tried in turn: thumbnail, the file's own icon, then the drawn tile of the kind.
    if ((it->kind & TIPFLAG_GROUPMASK) == TIPFLAG_DOCUMENT) {
      if (m_style != kStyleList && IsPicturePath(it->picture)) icon = PictureIcon(*it, side);
      if (icon.isNull()) icon = icons.icon(QFileInfo(QString::fromStdString(it->picture)));
    }
    if (icon.isNull()) icon = KindIcon(it->kind, side);
    row->setIcon(icon);
    addItem(row);
  }
  blockSignals(blocked);
}

QIcon CPIMList::PictureIcon(const Entry& entry, int side) {
  const QFileInfo file(QString::fromStdString(entry.picture));
  // The path comes last because it may hold a "|" itself, while the numbers before it cannot. A
  // changed size or time makes a new key, so the old thumbnail is no longer found.
  const std::string key = std::to_string(side) + "|" + std::to_string(file.size()) + "|" +
                          std::to_string(file.lastModified().toMSecsSinceEpoch()) + "|" + entry.picture;
  const auto made = m_thumbnails.find(key);
  // A stored null image means the file did not decode; the null icon sends Refill to the file's
  // icon without asking again.
  if (made != m_thumbnails.end()) return made->second.isNull() ? QIcon() : QIcon(QPixmap::fromImage(made->second));
  // Copied because the entry may be gone when the thumbnail arrives.
  const std::string path = entry.picture;
  const int32_t id = entry.id;
  // The first function runs off the window's thread, so it captures no widget and yields a QImage,
  // as a QPixmap belongs to the GUI thread. The second touches the rows and the map.
  m_maker->Ask(
      key,
      [path, side]() -> QImage {
        COpelix picture;
        const QImage* thumb = picture.LoadThumbNail(path.c_str(), QRect(0, 0, side, side), COpelix::kFitKeepAspect);
        // Returned by value, since the image pointed to belongs to picture, which ends here.
        return thumb ? *thumb : QImage();
      },
      [this, key, id, side](const QImage& thumb) {
        // Stored before the checks below, so a thumbnail that comes too late for the present style
        // still serves a later fill.
        m_thumbnails[key] = thumb;
        if (thumb.isNull() || iconSize().width() != side || m_style == kStyleList) return;
        // Rows are found by id, because a refill in the meantime has replaced the items.
        for (int row = 0; row < count(); ++row) {
          QListWidgetItem* it = item(row);
          if (it->data(Qt::UserRole).toInt() == id) it->setIcon(QIcon(QPixmap::fromImage(thumb)));
        }
      });
  return {};
}

void CPIMList::Notify(int index, LPARAM lParam) {
  // Sent, not posted: some callers pass the address of a local object in lParam and read the
  // owner's answer from it on return.
  if (m_owner) SendMessage(m_owner, static_cast<UINT>(MsgId[index]), reinterpret_cast<WPARAM>(this), lParam);
}

void CPIMList::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // The list removes nothing itself; the owner decides. The key is consumed even with nothing
    // selected.
    case Qt::Key_Delete:
      if (!selectedItems().isEmpty()) Notify(42, 0);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (!selectedItems().isEmpty()) Notify(45, 0);
      return;
    default:
      QListWidget::keyPressEvent(event);
  }
}

void CPIMList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  if (!selectedItems().isEmpty()) Notify(45, 0);
}

void CPIMList::contextMenuEvent(QContextMenuEvent* event) {
  // The owner gets this local point's address, valid only while the message is handled.
  QPoint screen = event->globalPos();
  Notify(47, reinterpret_cast<LPARAM>(&screen));
}

// The base class is not called, so Qt starts no drag of its own beside the owner's.
void CPIMList::startDrag(Qt::DropActions /*supported*/) {
  // The owner builds and runs the drag (its data object, its files).
  if (!selectedItems().isEmpty()) Notify(43, 0);
}

namespace {

// The proposed action, but a copy for the user's own files (IsFilesOnly).
void AcceptDrop(QDropEvent* event, const CPIMDropData& data) {
  // After a move the drag's source may delete the originals, so a proposed move of files becomes a
  // copy, and is refused if the source does not offer one.
  if (data.IsFilesOnly() && event->proposedAction() != Qt::CopyAction) {
    if (!(event->possibleActions() & Qt::CopyAction)) {
      event->ignore();
      return;
    }
    event->setDropAction(Qt::CopyAction);
    // Plain accept keeps the copy just set; acceptProposedAction would put the proposed action
    // back.
    event->accept();
    return;
  }
  event->acceptProposedAction();
}

}  // namespace

void CPIMList::dragEnterEvent(QDragEnterEvent* event) {
  const auto data = CPIMDropTarget::ReadDrop(event->mimeData());
  if (data && (data->m_dwFlags & (PIMDROP_TIPS | PIMDROP_FILES))) {
    AcceptDrop(event, *data);
  } else {
    event->ignore();
  }
}

void CPIMList::dragMoveEvent(QDragMoveEvent* event) {
  // A drag of this list's own items onto itself adds nothing.
  const auto data = CPIMDropTarget::ReadDrop(event->mimeData());
  if (event->source() == this || !data) {
    event->ignore();
    return;
  }
  AcceptDrop(event, *data);
}

void CPIMList::dropEvent(QDropEvent* event) {
  const auto data = CPIMDropTarget::ReadDrop(event->mimeData());
  if (!data || event->source() == this) {
    event->ignore();
    return;
  }
  // Cleared first, so an owner that does not answer refuses the drop.
  data->m_lAccept = 0;
  data->m_ptScreen = mapToGlobal(event->position().toPoint());
  Notify(46, reinterpret_cast<LPARAM>(data.get()));
  if (data->m_lAccept != 0) {
    AcceptDrop(event, *data);
  } else {
    event->ignore();
  }
}

namespace {

// One count for all lists in the process; it is never reset.
uint64_t g_dropLooks = 0;

}  // namespace

uint64_t CPIMList::DropLooks() { return g_dropLooks; }

int CPIMList::DropDataCopy(int count, int limit, CPIMDropCopy* buffer, CPIMDropData* data) {
  if (!buffer || !data) return kDropRefused;
  // Emptied before any check of the data and filled only on success, so a refusal leaves nothing
  // for PasteBordCopyTips to store.
  buffer->Clear();
  // Records come before files: when both flags are set, refused records do not fall back to the
  // files.
  if (data->m_dwFlags & PIMDROP_TIPS) {
    if (data->m_lCount <= 0) return kDropRefused;
    // Records of this database are linked, so one already here adds nothing.
    const bool sameDb = data->m_lDBID == m_db;
    std::unordered_set<int32_t> held;
    if (sameDb)
      for (const Entry& e : m_entries) held.insert(e.id);
    // Each id is looked up once or twice, and a drop that passes the limit
    // is refused there: a drag of a million ids is weighed in the time of
    // the few the list may take.
    std::unordered_set<int32_t> seen;
    CSelectTips taken;
    // The stated count may differ from the ids really present, so the smaller one bounds the loop.
    const size_t n = std::min(static_cast<size_t>(data->m_lCount), data->m_aTipIDs.size());
    for (size_t i = 0; i < n; ++i) {
      const int32_t id = data->m_aTipIDs[i];
      if (sameDb) {
        ++g_dropLooks;
        if (held.count(id) != 0) continue;
      }
      ++g_dropLooks;
      if (!seen.insert(id).second) continue;
      taken.Add(static_cast<uint32_t>(id));
      // The drop is taken whole or refused whole. With count 8, limit 10 and new ids 4, 4, 9, 12,
      // the second 4 is skipped, 9 makes 10 and 12 refuses everything.
      if (count + taken.GetSize() > limit) return kDropRefused;
    }
    if (taken.IsEmpty()) return kDropRefused;
    buffer->m_lSourceDB = data->m_lDBID;
    buffer->m_Tips = taken;
    // This value is also the answer, so it has to agree with kDropSameDB and kDropOtherDB.
    buffer->m_lValue = sameDb ? CPIMDropCopy::kSameDB : CPIMDropCopy::kOtherDB;
    return buffer->m_lValue;
  }
  if (data->m_dwFlags & PIMDROP_FILES) {
    std::vector<std::string> files;
    for (const std::string& path : data->m_aDropFiles) {
      std::error_code error;
      // The error_code form does not throw; folders and paths that cannot be examined are left
      // out.
      if (std::filesystem::is_regular_file(std::filesystem::path(path), error)) files.push_back(path);
    }
    if (files.empty() || count + static_cast<int>(files.size()) > limit) return kDropRefused;
    buffer->m_aFiles = std::move(files);
    buffer->m_lValue = CPIMDropCopy::kFiles;
    return kDropFiles;
  }
  return kDropRefused;
}

int32_t CPIMList::PasteBordCopyTips(CULDAObj* obj, int32_t db, CSelectTips* ids, CPIMDropCopy* buffer, int flag) {
  if (!obj || !ids || !buffer) return KITERR_BADARG;
  CSelectTips added;
  int32_t status = KIT_OK;
  CDocTipTreat docs(obj, db, this);
  switch (buffer->m_lValue) {
    case CPIMDropCopy::kSameDB:
      // Nothing is copied within one database; the ids themselves become the links.
      for (uint32_t tip : buffer->m_Tips) added.Add(tip);
      break;
    case CPIMDropCopy::kOtherDB:
      for (uint32_t tip : buffer->m_Tips) {
        const auto id = static_cast<int32_t>(tip);
        status = obj->GetTip(buffer->m_lSourceDB, 0, id);
        uint16_t kind = 0;
        // The kind decides the way: a document goes through docs so its file comes along, other
        // records are copied directly.
        if (status == KIT_OK && obj->GetTipFlag(&kind) && (kind & TIPFLAG_GROUPMASK) == TIPFLAG_DOCUMENT) {
          status = docs.DropCopyTips(buffer->m_lSourceDB, CSelectTips{tip}, &added, 0);
        } else if (status == KIT_OK) {
          int32_t newId = 0;
          status = obj->CopyTip(db, &newId, buffer->m_lSourceDB, id);
          if (status == KIT_OK) added.Add(static_cast<uint32_t>(newId));
        }
        // Leaves the loop, not the switch. Ids stored so far are still handed back below, along
        // with the failing status.
        if (status != KIT_OK) break;
      }
      break;
    case CPIMDropCopy::kFiles:
      status = docs.DropCreateTips(buffer->m_aFiles, &added, 1);
      break;
    default:
      return KITERR_BADARG;
  }
  for (uint32_t tip : added) {
    bool known = false;
    // Ids the caller already holds are not appended twice, as can happen with links inside one
    // database.
    for (uint32_t t : *ids) known = known || t == tip;
    if (!known) ids->Add(tip);
  }
  // ReadEntry reads from the list's own m_pObj and m_db, so flag 1 fits only when db is the list's
  // database.
  if (flag == 1) {
    for (uint32_t tip : added) {
      if (!Holds(static_cast<int32_t>(tip))) m_entries.push_back(ReadEntry(static_cast<int32_t>(tip)));
    }
    Refill();
  }
  return status;
}
