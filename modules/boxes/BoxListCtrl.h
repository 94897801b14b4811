#pragma once
// CBoxListCtrl: the file-box list's record list. Rows of every kind carry a
// small kind image (documents their file's icon); plans, milestones,
// detail plans and documents show no check box. Besides the report it
// shows icons of 32, 64 or 96 pixels, where pictures show thumbnails and
// other documents their file's icon. A document's images are made once per
// record and size, when its row is first painted at that size, and kept
// until the row goes: a mode switch makes only the images still missing.
// A picture's thumbnail is decoded off the window's thread (CThumbnailMaker):
// its cell shows the file's icon until the thumbnail is drawn into it.
// Other records share one picture per kind.
//
// A document whose file is missing shows a warning image and the tool tip
// "ファイルが見つかりません".
//
// Drops of records reach the owner as MsgId[46] (wParam this control,
// lParam the CPIMDropData*); the owner answers 1 when it took them.
#include "PIMListCtrl.h"
#include "PIMNotifyClass.h"

#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class CPIMDropTarget;
class CThumbnailMaker;
class CULDAObj;

// A row of the list: the base's texts, check value and id (its further
// value is the record kind), and what this list adds.
struct CBoxRow : public CPIMListCtrl::CPIMListCtrlDataType {
  using CPIMListCtrlDataType::CPIMListCtrlDataType;
  std::unique_ptr<CPIMListCtrlDataType> Clone() const override { return std::make_unique<CBoxRow>(*this); }

  int m_imageSlot = 0;
  int m_checkBox = 1;
  uint16_t m_kind = 0;
  // Documents: the file (local path), the picture a thumbnail comes from.
  bool m_missing = false;
  bool m_shortcut = false;
  std::string m_filePath;
  std::string m_picturePath;
};

class CBoxListCtrl : public CPIMListCtrl, public CPIMNotifyClass {
  Q_OBJECT
 public:
  explicit CBoxListCtrl(QWidget* parent = nullptr);
  ~CBoxListCtrl() override;

  // Places the list and registers it as a drop target for records.
  bool Create(CULDAObj* obj, int32_t db, const QRect& rect, QWidget* parent, int id, DWORD style);
  // Kept for the image lists' sizing; images are made on demand here.
  void SetImageListSize(int initial, int growth);

  // 1 report, 0 / 100 / 150 icons of 32 / 64 / 96 pixels.
  void SetDisplayMode(int mode);
  int DisplayMode() const { return m_mode; }
  // The icon size of the mode on show (16 in the report).
  int ImageSize() const;

  int AddData(CPIMListCtrlDataType* data) override;
  bool DeleteData(int row) override;
  void DeleteAllData() override;
  // The row's extra members; null for no such row.
  CBoxRow* BoxRow(int row);
  // The kinds among the rows listed (selectedOnly: among the rows selected that are read), each once. They are
  // kept as counts by kind while rows come and go and the selection changes, so that a command state asks no
  // walk of the rows: a list of a million walked them all at every state update.
  std::vector<uint16_t> RowKinds(bool selectedOnly);
  // How many rows the counts have looked at so far.
  uint64_t KindRowsLooked() const { return m_kindRowsLooked; }

  // The row's image at size (16, 32, 64 or 96), made now when missing.
  QImage RowImage(const CBoxRow& row, int size);
  // How many images of that size were made so far, and how many records
  // have a cache entry.
  int ImagesMade(int size) const;
  int CachedRecords() const { return static_cast<int>(m_cache.size()); }
  int ImageSlotCounter() const { return m_slotCounter; }

  // The small picture of a record kind.
  static QImage KindImage(uint16_t kind);

  int32_t OnDropOperation(CPIMDropData& data) override;

 protected:
  void DrawCheckBox(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) override;
  void DrawIcon(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct CImages {
    QImage small, i32, i64, i96;
    std::string picture;  // the file the thumbnails were asked of
  };
  using KindCounts = std::map<uint16_t, int64_t>;
  // Adds sign for the kind of each row of [first, last] to counts.
  void CountKinds(int first, int last, int sign, KindCounts& counts);
  // The selected rows read, as runs (first, last), in order, none overlapping.
  std::vector<std::pair<int, int>> SelectedRuns() const;
  static std::vector<uint16_t> KindsIn(const KindCounts& counts);

  QImage& Slot(CImages& images, int size);
  QImage MakeImage(const CBoxRow& row, int size);
  void AskThumbnail(const CBoxRow& row, int size);

  CULDAObj* m_obj = nullptr;
  int32_t m_db = 0;
  int m_mode = 1;
  int m_slotCounter = 3;
  int m_initialImages = 1;
  int m_growImages = 10;
  std::unordered_map<int32_t, CImages> m_cache;     // documents, by record id
  std::unordered_map<uint16_t, QImage> m_kindImages;  // other records, by kind
  std::map<int, int> m_made;
  // The kinds of every row and of the rows selected, by count; a stale count is made again when next asked.
  KindCounts m_allKinds, m_selectedKinds;
  bool m_allKindsStale = true;
  bool m_selectedKindsStale = true;
  uint64_t m_kindRowsLooked = 0;
  std::unique_ptr<CPIMDropTarget> m_drop;
  QWidget* m_watched = nullptr;
  // Last: it goes first, so no thumbnail arrives for images already gone.
  std::unique_ptr<CThumbnailMaker> m_maker;
};
