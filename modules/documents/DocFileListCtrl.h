#pragma once
// CDocFileListCtrl: the documents as a report (a small icon and the name,
// type, update date and display date columns) or as icons of 32, 64 or 96
// pixels, where pictures show their thumbnails. Every record handed to the
// list keeps an entry (DocEntryCache) with its texts and each thumbnail
// made, so mode and filter changes re-add items from the entries and never
// make an image twice; thumbnails are made when an item is painted at the
// size on show, so only items in view cost a decode.
//
// A document whose file is missing shows a warning icon and the tool tip
// "ファイルが見つかりません", and is no picture for the filter.
#include "DocEntryCache.h"
#include "PIMListCtrl.h"
#include "RivmelData.h"

#include <QIcon>

#include <map>
#include <memory>
#include <set>
#include <vector>

class CDocFileListCtrl : public CPIMListCtrl {
  Q_OBJECT
 public:
  // Results of AddData.
  static constexpr int kAdded = 0;
  static constexpr int kFilteredOut = 2;
  // Model columns: the small icon, the (unused) image column, then the four
  // text columns.
  static constexpr int kColName = 2;
  static constexpr int kColType = 3;
  static constexpr int kColUpdate = 4;
  static constexpr int kColDisplay = 5;

  // thumbnailer: null for COpelix's.
  explicit CDocFileListCtrl(IDocThumbnailer* thumbnailer = nullptr, QWidget* parent = nullptr);
  ~CDocFileListCtrl() override;

  // The columns; nameWidth is the name column's first width.
  void InsertDocColumns(int nameWidth);

  int AddData(const CDocRow& row);
  // Replaces the item's texts and its entry (after a rename or a new date).
  void UpdateItem(int item, const CDocRow& row);
  // The same for each row shown, its item found by one pass over the items
  // (a new date for a whole folder's selection sought each row through all
  // of them). looked, when given, gets the items and rows gone through.
  void UpdateItems(const std::vector<CDocRow>& rows, size_t* looked = nullptr);
  bool DeleteData(int item) override;
  // Deletes the items showing ids and their entries, shown or filtered out.
  void DeleteIds(const CSelectTips& ids);
  void ClearAll(bool keepEntries);

  void SetViewMode(int mode);
  int ViewMode() const { return m_mode; }
  void SetPictureFilter(int filter);
  int PictureFilter() const { return m_filter; }
  // Takes out the items that are no pictures (their entries stay).
  void DropNonPictures();
  // Fits the name and type columns to width (0: the list's own width).
  void FitColumns(int width);
  // Sorts by the list's column c (0 name to 4 display day) in direction (1 ascending).
  void SortByColumn(int column, int direction);

  CDocEntryCache& Cache() { return m_cache; }
  const CDocRow* RowOf(int32_t id) const;
  int32_t IdAt(int item) { return GetTipID(item); }
  int FindItem(int32_t id);
  // The ids of the entries (shown or filtered out), in the order given.
  std::vector<int32_t> AllIds() const { return m_order; }
  // The icon size of the mode on show (0 in the report).
  int IconSize() const;
  // The image an item shows at size (a thumbnail, or its type icon).
  QImage ItemImage(int32_t id, int size);

 protected:
  void DrawCheckBox(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) override;
  void DrawIcon(int row, CPIMListCtrlDataType* data, const QRect& rect, CPIMDC* dc) override;
  bool OnEndLabelEdit(int row, const std::string& text) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 Q_SIGNALS:
  // The user ended editing the label of record id's item with a new text (CP932).
  void LabelEdited(int32_t id, const std::string& text);

 private:
  bool Passes(int32_t id, const CDocRow& row);
  int AddShown(const CDocRow& row);
  QIcon TypeIcon(const CDocRow& row);
  void WatchToolTips();

  CDocEntryCache m_cache;
  std::map<int32_t, CDocRow> m_rows;
  std::vector<int32_t> m_order;
  std::map<std::string, QIcon> m_typeIcons;
  std::map<std::string, int> m_typeWidths;
  int m_mode = 1;
  int m_filter = 0;
  int m_preferredName = 130;
  int m_preferredType = 85;
};
