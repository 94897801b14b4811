#pragma once
// CPIMDayDocumentCtrl: the documents of one day in the day picture dialog,
// one item per document record: in the list mode (icon mode 1) a single
// column of names with 16-pixel icons, in the thumbnail modes (2, 3, 4) an
// automatically arranged view of 32-, 64- or 96-pixel thumbnails. An item's
// text is the record's display string and its data the record id; a record
// that cannot be read, or has none, adds nothing. A double click asks the
// dialog to finish (the handler given).
#include <QListWidget>

#include <cstdint>
#include <functional>
#include <vector>

class CULDAObj;
class QImage;

class CPIMDayDocumentCtrl : public QListWidget {
 public:
  CPIMDayDocumentCtrl(CULDAObj* obj, int iconMode, QWidget* parent = nullptr);

  void Create(int32_t db);
  // Appends an item; false (nothing added) when the record cannot be read.
  bool AddIconItem(int32_t id, const QImage& icon);
  bool AddPictureItem(int32_t id, const QImage* thumbnail);
  // Shows thumbnail as the picture of id's item (one made after the item).
  void SetPictureItem(int32_t id, const QImage* thumbnail);
  // The selected items' record ids in item order.
  std::vector<uint32_t> SelectedRecords() const;
  int IconMode() const { return m_iconMode; }
  int ImageSize() const;

  std::function<void()> onDoubleClick;

 private:
  bool AddItem(int32_t id, const QImage* image);
  QIcon IconOf(const QImage& image) const;

  int32_t m_db = 0;
  CULDAObj* m_obj;
  int m_iconMode;
};
