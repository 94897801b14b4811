/*
 * Fills a list widget with records, each shown by its display string and an optional picture, as
 * plain rows or as wrapped thumbnails. Create must run before items are added, since it stores the
 * database number used to look records up. Each item carries its record id as user data, by which
 * SetPictureItem finds it to set a picture later and SelectedRecords reports it.
 */
#include "PIMDayDocumentCtrl.h"

#include "CodePage.h"
#include "KitStatus.h"
#include "ULDAObj.h"

#include <QImage>
#include <QPixmap>

CPIMDayDocumentCtrl::CPIMDayDocumentCtrl(CULDAObj* obj, int iconMode, QWidget* parent)
    : QListWidget(parent), m_obj(obj), m_iconMode(iconMode) {}

int CPIMDayDocumentCtrl::ImageSize() const {
  switch (m_iconMode) {
    case 1: return 16;
    case 2: return 32;
    case 3: return 64;
    default: return 96;
  }
}

void CPIMDayDocumentCtrl::Create(int32_t db) {
  m_db = db;
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setIconSize(QSize(ImageSize(), ImageSize()));
  if (m_iconMode == 1) {
    setViewMode(QListView::ListMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
  } else {
    // Thumbnails arranged anew whenever the view's width changes.
    setViewMode(QListView::IconMode);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    setWrapping(true);
    setWordWrap(true);
  }
  // The callback is looked up at each double click, so it may be set after Create. A second Create
  // would connect again and call it twice.
  connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
    if (onDoubleClick) onDoubleClick();
  });
  setFocus();
}

QIcon CPIMDayDocumentCtrl::IconOf(const QImage& image) const {
  // The longer side fills the square: a 200 x 100 image becomes 64 x 32 in mode 3.
  return QIcon(QPixmap::fromImage(image.scaled(ImageSize(), ImageSize(), Qt::KeepAspectRatio)));
}

void CPIMDayDocumentCtrl::SetPictureItem(int32_t id, const QImage* thumbnail) {
  if (!thumbnail || thumbnail->isNull()) return;
  for (int i = 0; i < count(); ++i) {
    QListWidgetItem* it = item(i);
    // Ids pass through uint32_t here and in AddItem, so a negative id is not sign-extended on one
    // side and still matches.
    if (it->data(Qt::UserRole).toULongLong() == static_cast<qulonglong>(static_cast<uint32_t>(id)))
      it->setIcon(IconOf(*thumbnail));
  }
}

// Both lookups come before the allocation, so a failure adds nothing. The list owns the item once
// addItem has taken it.
bool CPIMDayDocumentCtrl::AddItem(int32_t id, const QImage* image) {
  if (!m_obj || m_obj->GetTip(m_db, 0, id) != KIT_OK) return false;
  std::string text;
  if (!m_obj->GetDisplayString(text) || text.empty()) return false;
  auto* item = new QListWidgetItem(QString::fromStdString(Cp932ToUtf8(text)));
  item->setData(Qt::UserRole, static_cast<qulonglong>(static_cast<uint32_t>(id)));
  if (image && !image->isNull()) item->setIcon(IconOf(*image));
  addItem(item);
  return true;
}

bool CPIMDayDocumentCtrl::AddIconItem(int32_t id, const QImage& icon) { return AddItem(id, &icon); }

bool CPIMDayDocumentCtrl::AddPictureItem(int32_t id, const QImage* thumbnail) { return AddItem(id, thumbnail); }

// Ids come in list order, not in the order of selection.
std::vector<uint32_t> CPIMDayDocumentCtrl::SelectedRecords() const {
  std::vector<uint32_t> ids;
  for (int i = 0; i < count(); ++i) {
    const QListWidgetItem* it = item(i);
    if (it->isSelected()) ids.push_back(static_cast<uint32_t>(it->data(Qt::UserRole).toULongLong()));
  }
  return ids;
}
