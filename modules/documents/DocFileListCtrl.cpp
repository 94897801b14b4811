/*
 * Shows document rows as a report or as icons, with the record id tying the parts together.
 * AddData puts each row into m_rows, m_order and m_cache whether or not it is shown, while the
 * base list holds items just for rows that pass the filter. A filter change can therefore empty
 * the items and build them again from those stores. Painting an icon asks the cache for a
 * thumbnail and draws the type icon until there is one; the cache's ready call then repaints the
 * view.
 */
#include "DocFileListCtrl.h"

#include "CodePage.h"
#include "ListColumnWidth.h"
#include "PIMDC.h"
#include "PIMTime.h"
#include "RivmelRules.h"
#include "RowRemoval.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHelpEvent>
#include <QListView>
#include <QMimeDatabase>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>
#include <unordered_map>

namespace {

// Draws image centred in rect at its size.
void DrawCentred(QPainter* p, const QRect& rect, const QImage& image) {
  if (image.isNull()) return;
  // Shrinks a large image to fit but leaves a small one at its own size: 48x24 in a 96x96 cell
  // scales to 96x48, is bounded back to 48x24 and is drawn 24 right and 36 down.
  const QSize size = image.size().scaled(rect.size(), Qt::KeepAspectRatio).boundedTo(image.size());
  const QRect at(rect.x() + (rect.width() - size.width()) / 2, rect.y() + (rect.height() - size.height()) / 2,
                 size.width(), size.height());
  p->drawImage(at, image);
}

// The link arrow drawn over a shortcut's icon.
QImage WithLinkOverlay(QImage image) {
  QPainter p(&image);
  // The arrow box is a third of the width but at least 6 pixels: 10 for a 32 pixel icon, 6 for a
  // 16 pixel one, where a third would be 5.
  const int side = std::max(6, image.width() / 3);
  const QRect box(0, image.height() - side, side, side);
  p.fillRect(box, Qt::white);
  p.setPen(QPen(Qt::black, 1));
  p.drawRect(box.adjusted(0, 0, -1, -1));
  p.drawLine(box.left() + 2, box.bottom() - 2, box.right() - 2, box.top() + 2);
  p.drawLine(box.right() - 2, box.top() + 2, box.right() - side / 2, box.top() + 2);
  p.drawLine(box.right() - 2, box.top() + 2, box.right() - 2, box.top() + side / 2);
  return image;
}

}  // namespace

CDocFileListCtrl::CDocFileListCtrl(IDocThumbnailer* thumbnailer, QWidget* parent)
    : CPIMListCtrl(833, parent),
      // A given thumbnailer (a test's) is borrowed for the list's life.
      m_cache(thumbnailer ? std::shared_ptr<IDocThumbnailer>(thumbnailer, [](IDocThumbnailer*) {})
                          : std::make_shared<COpelixThumbnailer>()) {
  // A thumbnail made off the window's thread replaces the icon drawn meanwhile.
  m_cache.SetReady([this](int32_t) {
    // The report draws type icons and no thumbnails, so it has nothing to repaint.
    if (m_mode != kDocModeReport) GetView()->viewport()->update();
  });
}

CDocFileListCtrl::~CDocFileListCtrl() = default;

void CDocFileListCtrl::InsertDocColumns(int nameWidth) {
  InsertColumn(0, "", 18, 2);
  // Width 0 keeps this column out of sight, yet it must exist: the text columns count from 2.
  InsertColumn(1, "", 0, 2);
  InsertColumn(kColName, Utf8ToCp932("ﾌｧｲﾙ名"), std::max(nameWidth, 0), 2);
  InsertColumn(kColType, Utf8ToCp932("ﾌｧｲﾙの種類"), 85, 2);
  InsertColumn(kColUpdate, Utf8ToCp932("更新日"), 65, 2);
  InsertColumn(kColDisplay, Utf8ToCp932("表示日"), 65, 2);
  // The two dates are never cut: as wide as the widest date in this font.
  std::vector<std::string> dates;
  for (const CPIMTime& date : WidestDateSamples()) dates.push_back(DocDateText(date));
  for (const int column : {kColUpdate, kColDisplay}) SetColumnWidth(column, ColumnWidthFor(*this, column, dates));
  // Applies the mode already held in m_mode, now that the columns are there.
  SetViewMode(m_mode);
}

bool CDocFileListCtrl::Passes(int32_t id, const CDocRow& row) {
  // With filter 0 no file header is read. With filter 1 a missing file is turned away before the
  // cache is asked.
  return m_filter == 0 || (!row.missing && m_cache.IsPicture(id));
}

int CDocFileListCtrl::AddShown(const CDocRow& row) {
  // Two empty texts stand for the icon columns and texts[0] is left out, so texts[1], the name,
  // lands in column 2 and texts[4] in column 5. The row must hold at least five texts.
  const std::vector<std::string> texts = {"", "", row.texts[1], row.texts[2], row.texts[3], row.texts[4]};
  const int added = CPIMListCtrl::AddData(texts, 0, row.id);
  // The preferred widths follow the widest name and type shown; a folder
  // holds few types, each measured once.
  m_preferredName = std::max(m_preferredName, GetStringWidth(row.texts[1]) + 2);
  auto type = m_typeWidths.find(row.texts[2]);
  if (type == m_typeWidths.end()) type = m_typeWidths.emplace(row.texts[2], GetStringWidth(row.texts[2])).first;
  m_preferredType = std::max(m_preferredType, type->second + 2);
  return added;
}

int CDocFileListCtrl::AddData(const CDocRow& row) {
  // A missing file gets an empty path, which the cache takes as no picture without reading
  // anything.
  m_cache.Put(row.id, row.texts, row.missing ? std::string() : row.picturePath);
  // An id given before keeps its first place in the order.
  if (m_rows.find(row.id) == m_rows.end()) m_order.push_back(row.id);
  m_rows[row.id] = row;
  // The row is already stored, so a later filter change can still show it.
  if (!Passes(row.id, row)) return kFilteredOut;
  AddShown(row);
  return kAdded;
}

void CDocFileListCtrl::UpdateItem(int item, const CDocRow& row) {
  const int32_t old = GetTipID(item);
  if (old != row.id) return;
  // Put alone would keep the old thumbnails when the path is unchanged. Removing the entry first
  // has the header tested and the thumbnails made anew.
  m_cache.Remove(row.id);
  m_cache.Put(row.id, row.texts, row.missing ? std::string() : row.picturePath);
  m_rows[row.id] = row;
  CPIMListCtrlDataType data({"", "", row.texts[1], row.texts[2], row.texts[3], row.texts[4]}, 0, row.id);
  SetData(item, &data);
  // The preferred widths can grow here but do not shrink when a name gets shorter; ClearAll sets
  // them back.
  m_preferredName = std::max(m_preferredName, GetStringWidth(row.texts[1]) + 2);
  m_preferredType = std::max(m_preferredType, GetStringWidth(row.texts[2]) + 2);
}

void CDocFileListCtrl::UpdateItems(const std::vector<CDocRow>& rows, size_t* looked) {
  std::unordered_map<int32_t, const CDocRow*> byId;
  // If an id comes twice in rows, emplace keeps the first. The pointers lead into rows, which must
  // stay unchanged during the call.
  for (const CDocRow& row : rows) byId.emplace(row.id, &row);
  const int items = GetItemCount();
  for (int item = 0; item < items; ++item) {
    const auto found = byId.find(GetTipID(item));
    // Rows without an item, such as those filtered out, are skipped, and their stored data stays
    // as it was.
    if (found != byId.end()) UpdateItem(item, *found->second);
  }
  // The two passes add up: 3 rows against 200 items give 203.
  if (looked) *looked = rows.size() + static_cast<size_t>(items);
}

bool CDocFileListCtrl::DeleteData(int item) {
  // The id is read first, because the item number no longer leads to it once the base class has
  // deleted the item.
  const int32_t id = GetTipID(item);
  m_cache.Remove(id);
  m_rows.erase(id);
  m_order.erase(std::remove(m_order.begin(), m_order.end(), id), m_order.end());
  return CPIMListCtrl::DeleteData(item);
}

int CDocFileListCtrl::FindItem(int32_t id) {
  for (int item = 0; item < GetItemCount(); ++item)
    if (GetTipID(item) == id) return item;
  return -1;
}

void CDocFileListCtrl::DeleteIds(const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  // The items and the entries in one pass each: taken one by one, every id
  // was sought through the items and the order, and every item erased moved
  // those after it.
  for (const uint32_t id : ids) {
    m_cache.Remove(static_cast<int32_t>(id));
    m_rows.erase(static_cast<int32_t>(id));
  }
  rowremoval::EraseIds(m_order, rowremoval::IdSet(ids.begin(), ids.end()), [](int32_t id) { return id; });
  DeleteItems(ids);
}

void CDocFileListCtrl::ClearAll(bool keepEntries) {
  DeleteAllData();
  // Back to the starting widths, so names and types no longer shown do not hold the columns wide.
  m_preferredName = 130;
  m_preferredType = 85;
  // A filter change stops here: the items are gone, but the rows, their order and the thumbnails
  // stay to build the new items from.
  if (keepEntries) return;
  m_cache.Clear();
  m_rows.clear();
  m_order.clear();
}

const CDocRow* CDocFileListCtrl::RowOf(int32_t id) const {
  auto found = m_rows.find(id);
  return found == m_rows.end() ? nullptr : &found->second;
}

int CDocFileListCtrl::IconSize() const {
  switch (m_mode) {
    case kDocModeIcon32: return 32;
    case kDocModeIcon64: return 64;
    case kDocModeIcon96: return 96;
    default: return 0;
  }
}

void CDocFileListCtrl::SetViewMode(int mode) {
  if (!DocIsViewMode(mode)) return;
  // Set before the view is changed, because IconSize() below reads it.
  m_mode = mode;
  if (mode == kDocModeReport) {
    ChangeViewStyle(1);
  } else {
    // Every item has the cell of its mode: the icon view lays out one, not
    // thousands, and stays quick at any folder size.
    SetImageListSize(IconSize(), IconSize());
    ChangeViewStyle(0);
    // The view is fetched after the style change, and the setting applies if that view is a
    // QListView.
    if (auto* icons = qobject_cast<QListView*>(GetView())) icons->setUniformItemSizes(true);
    Arrange();
  }
  update();
}

void CDocFileListCtrl::SetPictureFilter(int filter) {
  if (filter != 0 && filter != 1) return;
  if (filter == m_filter) return;
  m_filter = filter;
  ClearAll(true);
  for (const int32_t id : m_order) {
    const CDocRow& row = m_rows[id];
    // Turning the filter on reads the header of each present file not tested yet, so the first
    // switch costs more than later ones.
    if (m_cache.Find(id) && Passes(id, row)) AddShown(row);
  }
}

void CDocFileListCtrl::DropNonPictures() {
  // Gathered first and taken out in one pass, not an item at a time.
  CSelectTips dropped;
  for (int item = 0; item < GetItemCount(); ++item) {
    const int32_t id = GetTipID(item);
    const CDocRow* row = RowOf(id);
    // With the filter on, this also takes out items whose thumbnail failed after they were added,
    // since the failure cleared their picture mark. With the filter off, Passes accepts every row,
    // and an item goes only if its entry or row is gone.
    if (!m_cache.Find(id) || !row || !Passes(id, *row)) dropped.Add(static_cast<uint32_t>(id));
  }
  DeleteItems(dropped);
}

void CDocFileListCtrl::FitColumns(int width) {
  const std::vector<uint16_t> widths = GetSelWidth();
  // The indexes below go up to 5, so six columns must exist; before InsertDocColumns nothing is
  // fitted.
  if (widths.size() <= static_cast<size_t>(kColDisplay)) return;
  const int W = width > 0 ? width : GetView()->viewport()->width();
  // The width taken by the columns that are not fitted: with 18, 0, 65 and 65 it is 148, so a list
  // 500 wide leaves 352 for name and type.
  const int F = widths[0] + widths[1] + widths[kColUpdate] + widths[kColDisplay];
  const CDocColumnWidths fitted =
      DocFitColumns(W, F, m_preferredName, m_preferredType, widths[kColName], widths[kColType]);
  SetColumnWidth(kColName, fitted.name);
  SetColumnWidth(kColType, fitted.type);
}

void CDocFileListCtrl::SortByColumn(int column, int direction) {
  // The Part's column 0 and 1 both hold the shown name.
  const size_t at = static_cast<size_t>(std::clamp(column, 1, 4) + 1);
  SortItems([at, direction](const CPIMListCtrlDataType& a, const CPIMListCtrlDataType& b) {
    // An item with too few texts is compared as if its text were empty instead of being read past
    // the end.
    static const std::string none;
    const std::string& x = at < a.m_texts.size() ? a.m_texts[at] : none;
    const std::string& y = at < b.m_texts.size() ? b.m_texts[at] : none;
    return DocSortBefore(x, y, direction);
  });
}

QIcon CDocFileListCtrl::TypeIcon(const CDocRow& row) {
  if (row.missing) {
    // Returned before the icon store is used, so the warning icon is never kept for a file type.
    return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
  }
  const size_t dot = row.fileName.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : row.fileName.substr(dot);
  // Files share one icon per extension, with case kept, so ".PDF" and ".pdf" have separate
  // entries. A shortcut's key takes in its picturePath, and the leading \x01 keeps it apart from
  // extensions, which start with a dot.
  const std::string key = DocIsShortcut(row.fileName) ? "\x01lnk" + row.picturePath : ext;
  auto found = m_typeIcons.find(key);
  if (found != m_typeIcons.end()) return found->second;
  QIcon icon;
  const QMimeDatabase mimes;
  // Matched by the name's extension alone, so finding the type does not read the file.
  const QMimeType type = mimes.mimeTypeForFile(QString::fromStdString(row.localPath), QMimeDatabase::MatchExtension);
  // The search goes from the exact theme icon to the generic one, then to the icon provider, and
  // last to the style's plain file icon.
  if (type.isValid()) icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
  if (icon.isNull()) icon = QFileIconProvider().icon(QFileInfo(QString::fromStdString(row.localPath)));
  if (icon.isNull()) icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  if (DocIsShortcut(row.fileName)) {
    QIcon linked;
    // The arrow is drawn at each size the list shows, 16 in the report and 32, 64 or 96 as icons,
    // so it is not scaled with the picture.
    for (int side : {16, 32, 64, 96})
      linked.addPixmap(QPixmap::fromImage(WithLinkOverlay(icon.pixmap(side, side).toImage())));
    icon = linked;
  }
  m_typeIcons[key] = icon;
  return icon;
}

QImage CDocFileListCtrl::ItemImage(int32_t id, int size) {
  const CDocRow* row = RowOf(id);
  if (!row) return {};
  // A missing file does not reach the cache. The conditional gives a temporary copy, which the
  // reference keeps alive to the end of the function.
  const QImage& thumb = row->missing ? QImage() : m_cache.Image(id, size);
  if (!thumb.isNull()) return thumb;
  return TypeIcon(*row).pixmap(size, size).toImage();
}

void CDocFileListCtrl::DrawCheckBox(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) {
  (void)row;
  if (!data || !dc->GetPainter()) return;
  const CDocRow* doc = RowOf(data->m_tipID);
  if (!doc) return;
  // The base list's check box cell carries the small type icon here. No thumbnail is asked for, so
  // the report view starts no picture work.
  const QImage small = TypeIcon(*doc).pixmap(16, 16).toImage();
  DrawCentred(dc->GetPainter(), QRect(rect.left(), rect.top() + 1, 16, 16), small);
}

void CDocFileListCtrl::DrawIcon(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) {
  (void)row;
  if (!data || !dc->GetPainter() || m_mode == kDocModeReport) return;
  // Painting is what brings an item into view: its thumbnail is made now.
  DrawCentred(dc->GetPainter(), rect, ItemImage(data->m_tipID, IconSize()));
}

bool CDocFileListCtrl::OnEndLabelEdit(int row, const std::string& text) {
  // The view renames file and record and sets the texts itself.
  Q_EMIT LabelEdited(GetTipID(row), text);
  return false;
}

bool CDocFileListCtrl::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ToolTip && watched == GetView()->viewport()) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The event's position is relative to the viewport, so it is mapped to the list's own
    // coordinates before the hit test.
    const int item = HitTest(GetView()->viewport()->mapTo(this, help->pos()));
    const CDocRow* row = item >= 0 ? RowOf(GetTipID(item)) : nullptr;
    if (row && row->missing)
      QToolTip::showText(help->globalPos(), QStringLiteral("ファイルが見つかりません"), GetView()->viewport());
    else
      QToolTip::hideText();
    // Each tool tip event over the viewport ends here, even with nothing to show, so no other
    // handler puts up a tip of its own.
    return true;
  }
  return CPIMListCtrl::eventFilter(watched, event);
}
