/*
 * Draws a list whose rows are records or documents, with 16 pixel icons or cells of 32, 64 or 96
 * pixels, and tells which kinds of row it holds. Painting drives the images: DrawIcon asks
 * RowImage, which looks in the caches and calls MakeImage only for an empty slot. A picture's
 * thumbnail comes later through m_maker and is drawn into the cell already cached under the row's
 * tip ID. Apart from that, the kind counts follow the model's signals, and two stale flags put off
 * any full recount until RowKinds is called.
 */
#include "BoxListCtrl.h"

#include "FileIcon.h"
#include "HarnelCommands.h"
#include "MsgId.h"
#include "PIMDC.h"
#include "PIMDropTarget.h"
#include "Thumbnail.h"
#include "ThumbnailMaker.h"
#include "WindowMessages.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace {

// The image shrinks to fit but is never enlarged: in a 96 by 96 cell, 200 by 100 becomes 96 by 48
// with 24 pixels above, while 48 by 48 keeps its size.
void DrawCentred(QPainter* p, const QRect& rect, const QImage& image) {
  if (image.isNull()) return;
  const QSize size = image.size().scaled(rect.size(), Qt::KeepAspectRatio).boundedTo(image.size());
  p->drawImage(QRect(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2,
                     size.width(), size.height()),
               image);
}

// The thumbnail cell's mode for an icon size.
int CellMode(int size) { return size == 32 ? 2 : size == 64 ? 3 : 4; }

// A style may hand back a smaller pixmap than was asked for, so the result is scaled again to fill
// the size.
QImage WarningImage(int size) {
  return QApplication::style()
      ->standardIcon(QStyle::SP_MessageBoxWarning)
      .pixmap(size, size)
      .toImage()
      .scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

CBoxListCtrl::CBoxListCtrl(QWidget* parent)
    : CPIMListCtrl(113, parent), m_maker(std::make_unique<CThumbnailMaker>()) {
  // Rows that come in and go are counted as they do; anything else that may change what the rows hold makes
  // the counts again when they are next asked for. Both views share one model and one selection.
  QAbstractItemModel* model = GetView()->model();
  connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    // While the counts are stale there is no point in adjusting them, since RowKinds clears the
    // map and counts every row again.
    if (!m_allKindsStale) CountKinds(first, last, 1, m_allKinds);
  });
  // This must be the signal sent before removal, because CountKinds reads the kinds from the rows
  // themselves and they have to be there still.
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this](const QModelIndex&, int first, int last) {
    if (!m_allKindsStale) CountKinds(first, last, -1, m_allKinds);
    m_selectedKindsStale = true;
  });
  const auto stale = [this] {
    m_allKindsStale = true;
    m_selectedKindsStale = true;
  };
  connect(model, &QAbstractItemModel::modelReset, this, stale);
  connect(model, &QAbstractItemModel::layoutChanged, this, stale);
  connect(model, &QAbstractItemModel::dataChanged, this, stale);
  connect(GetView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { m_selectedKindsStale = true; });
}

CBoxListCtrl::~CBoxListCtrl() {
  if (m_drop) m_drop->Revoke();
}

bool CBoxListCtrl::Create(CULDAObj* obj, int32_t db, const QRect& rect, QWidget* parent, int id, DWORD style) {
  m_obj = obj;
  m_db = db;
  // The drop target is made only once the base control exists; if that fails, m_drop stays null,
  // which the destructor allows for.
  if (!CPIMListCtrl::Create(rect, parent, id, style, 0, 512, 6, 0)) return false;
  m_drop = std::make_unique<CPIMDropTarget>(this);
  m_drop->SetDropFormat(PIMDROP_TIPS);
  m_drop->Register(this);
  return true;
}

void CBoxListCtrl::SetImageListSize(int initial, int growth) {
  m_initialImages = std::max(initial, 1);
  m_growImages = growth;
}

int CBoxListCtrl::ImageSize() const {
  switch (m_mode) {
    case kHarnelModeSmall: return 32;
    case kHarnelModeMedium: return 64;
    case kHarnelModeLarge: return 96;
    default: return 16;
  }
}

void CBoxListCtrl::SetDisplayMode(int mode) {
  // An unknown mode falls back to the list, which matches the 16 pixel default of ImageSize.
  if (mode != kHarnelModeSmall && mode != kHarnelModeMedium && mode != kHarnelModeLarge) mode = kHarnelModeList;
  // Set before ImageSize is called below, as that reads m_mode: the medium mode gives 64 for both
  // image list numbers.
  m_mode = mode;
  if (mode == kHarnelModeList) {
    ChangeViewStyle(1);
  } else {
    const int s = ImageSize();
    SetImageListSize(s, s);
    ChangeViewStyle(0);
    Arrange();
  }
  if (GetView()) GetView()->viewport()->update();
}

// The row gets its slot number before the base class takes it, but the counter moves on only when
// the result is 0. After DeleteAllData the first row gets 3, and if adding it fails the next one
// tried gets 3 again.
int CBoxListCtrl::AddData(CPIMListCtrlDataType* data) {
  auto* row = dynamic_cast<CBoxRow*>(data);
  if (row) row->m_imageSlot = m_slotCounter;
  const int result = CPIMListCtrl::AddData(data);
  if (result == 0) ++m_slotCounter;
  return result;
}

bool CBoxListCtrl::DeleteData(int row) {
  // Read first, because after the deletion this index no longer stands for the same row. Erasing
  // the cache entry also makes a thumbnail still on its way find nothing to draw into.
  const int32_t id = GetTipID(row);
  if (!CPIMListCtrl::DeleteData(row)) return false;
  m_cache.erase(id);
  if (m_slotCounter > 3) --m_slotCounter;
  return true;
}

void CBoxListCtrl::DeleteAllData() {
  m_maker->DropAll();
  m_cache.clear();
  m_slotCounter = 3;
  CPIMListCtrl::DeleteAllData();
}

CBoxRow* CBoxListCtrl::BoxRow(int row) { return dynamic_cast<CBoxRow*>(GetData(row)); }

// Both ends are included, so an empty list, passed as 0 to -1, counts nothing. Rows that are not a
// CBoxRow are skipped, and a kind leaves the map when its count falls to zero.
void CBoxListCtrl::CountKinds(int first, int last, int sign, KindCounts& counts) {
  for (int row = first; row <= last; ++row) {
    ++m_kindRowsLooked;
    if (const CBoxRow* r = BoxRow(row)) {
      const auto at = counts.try_emplace(r->m_kind, 0).first;
      at->second += sign;
      if (at->second <= 0) counts.erase(at);
    }
  }
}

std::vector<std::pair<int, int>> CBoxListCtrl::SelectedRuns() const {
  const QItemSelection selection = GetView()->selectionModel()->selection();
  std::vector<std::pair<int, int>> runs;
  runs.reserve(static_cast<size_t>(selection.size()));
  for (const QItemSelectionRange& range : selection)
    if (range.isValid()) runs.emplace_back(range.top(), range.bottom());
  // Joining compares each run with the last one only, so they must be in order of first row. Runs
  // that merely touch are joined too: (2,5), (2,5) and (6,8) become (2,8), and no row is counted
  // twice.
  std::sort(runs.begin(), runs.end());
  // Ranges of one row's columns overlap: they are joined.
  std::vector<std::pair<int, int>> joined;
  for (const auto& run : runs) {
    if (!joined.empty() && run.first <= joined.back().second + 1)
      joined.back().second = std::max(joined.back().second, run.second);
    else
      joined.push_back(run);
  }
  return joined;
}

std::vector<uint16_t> CBoxListCtrl::KindsIn(const KindCounts& counts) {
  std::vector<uint16_t> kinds;
  kinds.reserve(counts.size());
  for (const auto& [kind, count] : counts)
    if (count > 0) kinds.push_back(kind);
  return kinds;
}

std::vector<uint16_t> CBoxListCtrl::RowKinds(bool selectedOnly) {
  // Needed for a selection as well, since the shortcut for a fully selected list answers from
  // these counts.
  if (m_allKindsStale) {
    m_allKinds.clear();
    CountKinds(0, GetItemCount() - 1, 1, m_allKinds);
    m_allKindsStale = false;
  }
  if (!selectedOnly) return KindsIn(m_allKinds);
  const std::vector<std::pair<int, int>> runs = SelectedRuns();
  int64_t selected = 0;
  for (const auto& [first, last] : runs) selected += last - first + 1;
  // Every row selected (Ctrl+A, the rows still arriving into it): the kinds of them all.
  if (selected == GetItemCount()) return KindsIn(m_allKinds);
  // The shortcut above leaves this flag alone, so counts that were stale then are still made
  // afresh once only part of the list is selected.
  if (m_selectedKindsStale) {
    m_selectedKinds.clear();
    for (const auto& [first, last] : runs) CountKinds(first, std::min(last, GetItemCount() - 1), 1, m_selectedKinds);
    m_selectedKindsStale = false;
  }
  return KindsIn(m_selectedKinds);
}

// Kind pictures count under 16 whatever size was asked for; a size never made gives 0.
int CBoxListCtrl::ImagesMade(int size) const {
  const auto found = m_made.find(size);
  return found == m_made.end() ? 0 : found->second;
}

// Returns a reference so that callers can fill or draw on the cached image itself. Any size but
// 32, 64 and 96 uses the small slot.
QImage& CBoxListCtrl::Slot(CImages& images, int size) {
  switch (size) {
    case 32: return images.i32;
    case 64: return images.i64;
    case 96: return images.i96;
    default: return images.small;
  }
}

QImage CBoxListCtrl::KindImage(uint16_t kind) {
  QImage image(16, 16, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Milestones and detail plans show a blank image.
  if (kind == 0x102 || kind == 0x103) {
    image.fill(Qt::white);
    return image;
  }
  QColor colour;
  QString mark;
  // Only the group digit chooses the picture, so 0x101 and 0x100 look alike; 0x102 and 0x103 had
  // to be caught earlier. An unlisted group stays transparent.
  switch (kind & 0xF00) {
    case 0x100: colour = QColor(0, 128, 128); mark = QStringLiteral("プ"); break;
    case 0x200: colour = QColor(0, 96, 192); mark = QStringLiteral("予"); break;
    case 0x300: colour = QColor(192, 96, 0); mark = QStringLiteral("ア"); break;
    case 0x400: colour = QColor(0, 128, 0); mark = QStringLiteral("住"); break;
    case 0x500: colour = QColor(160, 128, 0); mark = QStringLiteral("メ"); break;
    // A document's row shows its file's own icon; this picture is the kind's,
    // for the search window's kind button.
    case 0xF00: colour = QColor(128, 64, 160); mark = QStringLiteral("書"); break;
    default: return image;
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(colour);
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font = QApplication::font();
  font.setPixelSize(11);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, mark);
  return image;
}

// The order of the tests matters: a missing file shows the warning at every size, and at 32 only a
// row with a picture goes on to the cell, while 64 and 96 always do.
QImage CBoxListCtrl::MakeImage(const CBoxRow& row, int size) {
  if (row.m_missing) return WarningImage(size);
  if (size == 16 || (size == 32 && row.m_picturePath.empty())) return MakeFileIcon(row.m_filePath, size, row.m_shortcut);
  // The file's icon centred in the cell, until a picture's thumbnail is
  // drawn into it; it stays when the picture cannot be decoded.
  const std::optional<QImage> cell = ThumbnailCellOf(QImage(), row.m_filePath, CellMode(size), row.m_shortcut);
  if (!cell) return MakeFileIcon(row.m_filePath, size, row.m_shortcut);
  if (!row.m_picturePath.empty()) AskThumbnail(row, size);
  return *cell;
}

void CBoxListCtrl::AskThumbnail(const CBoxRow& row, int size) {
  const int32_t id = row.m_tipID;
  const std::string path = row.m_picturePath;
  // RowImage has already made this entry and holds a reference to one of its slots. The path noted
  // here lets the answer be checked against what the row shows by then.
  m_cache[id].picture = path;
  // The size is part of the key, so one row at 64 and at 96 makes two separate requests, such as
  // 42@64 and 42@96, each followed by the path.
  const std::string key = std::to_string(id) + "@" + std::to_string(size) + "|" + path;
  m_maker->Ask(
      key, [path, size] { return DecodeThumbnail(path, CellMode(size)); },
      [this, id, size, path](const QImage& thumbnail) {
        const auto found = m_cache.find(id);
        // The row went, or shows another file, since it was asked.
        if (thumbnail.isNull() || found == m_cache.end() || found->second.picture != path) return;
        QImage& slot = Slot(found->second, size);
        // The slot is filled only after MakeImage returns; without a cell there is nothing to draw
        // the thumbnail into.
        if (slot.isNull()) return;
        PutThumbnailInCell(slot, thumbnail);
        if (GetView()) GetView()->viewport()->update();
      });
}

QImage CBoxListCtrl::RowImage(const CBoxRow& row, int size) {
  if (row.m_kind != 0xF00) {
    // Records other than documents share their kind's picture: a list of
    // 100,000 rows keeps a handful of images, not one per row.
    auto found = m_kindImages.find(row.m_kind);
    if (found == m_kindImages.end()) {
      found = m_kindImages.emplace(row.m_kind, KindImage(row.m_kind)).first;
      ++m_made[16];
    }
    // At larger sizes these rows get a null image, for which DrawCentred draws nothing.
    return size == 16 ? found->second : QImage();
  }
  QImage& slot = Slot(m_cache[row.m_tipID], size);
  // A filled slot is returned as it is, without looking at the row's path or m_missing again. A
  // null result is not kept as an answer, so the next paint tries once more.
  if (slot.isNull()) {
    slot = MakeImage(row, size);
    ++m_made[size];
  }
  return slot;
}

void CBoxListCtrl::DrawCheckBox(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) {
  const auto* box = dynamic_cast<CBoxRow*>(data);
  if (box && box->m_checkBox == 0) return;  // plans and documents carry no check mark
  CPIMListCtrl::DrawCheckBox(row, data, rect, dc);
}

void CBoxListCtrl::DrawIcon(int, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) {
  const auto* box = dynamic_cast<CBoxRow*>(data);
  if (!box || !dc->GetPainter()) return;
  // Painting is what brings a row into view: its image is made now.
  const int size = ImageSize();
  if (size == 16)
    dc->GetPainter()->drawImage(rect.left() + 1, rect.top() + 1, RowImage(*box, 16));
  else
    DrawCentred(dc->GetPainter(), rect, RowImage(*box, size));
}

bool CBoxListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && GetView() && watched == GetView()->viewport()) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The event's position is relative to the viewport, so it is mapped to this control before the
    // hit test.
    const int item = HitTest(GetView()->viewport()->mapTo(this, help->pos()));
    const CBoxRow* row = item >= 0 ? BoxRow(item) : nullptr;
    if (row && row->m_missing)
      QToolTip::showText(help->globalPos(), QStringLiteral("ファイルが見つかりません"), GetView()->viewport());
    else
      QToolTip::hideText();
    // The event is consumed even when no tip is shown, so the base class does not handle it as
    // well.
    return true;
  }
  return CPIMListCtrl::eventFilter(watched, event);
}

// The parent decides the drop, and its answer is returned as the result. It receives this
// control's address as a QWidget pointer, so it must cast it back to that type first, and a
// pointer to the caller's own data, not a copy.
int32_t CBoxListCtrl::OnDropOperation(CPIMDropData& data) {
  return static_cast<int32_t>(
      SendMessage(parentWidget(), static_cast<UINT>(MsgId[46]), reinterpret_cast<WPARAM>(static_cast<QWidget*>(this)),
                  reinterpret_cast<LPARAM>(&data)));
}
