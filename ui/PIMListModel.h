#pragma once
// The rows and column headings of a CPIMListCtrl as a Qt item model, shared
// by its report and icon views. Texts are held as CP932 and shown as Unicode.
#include "PIMListCtrl.h"

#include <QAbstractTableModel>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class CPIMListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  using Row = CPIMListCtrl::CPIMListCtrlDataType;

  explicit CPIMListModel(CPIMListCtrl* owner);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  int InsertColumn(int index, const std::string& heading);
  void SetHeading(int column, const std::string& heading);
  std::string GetHeading(int column) const;

  void Append(std::unique_ptr<Row> row);
  // Appends rows at the end in one insertion.
  void AppendRows(std::vector<std::unique_ptr<Row>> rows);
  void Replace(int row, std::unique_ptr<Row> data);
  void Remove(int row);
  // Removes every row whose record id is one of ids; the count removed.
  // Runs of neighbouring rows go one by one, keeping the views' selection;
  // rows spread over many runs go in one pass that resets the model
  // (*reset true), since each run moves every row after it.
  int RemoveIds(const std::unordered_set<int32_t>& ids, bool* reset);
  void Clear();
  Row* At(int row) const;
  // Sorts the rows by less; answers the old position of each new row.
  std::vector<int> Sort(const std::function<bool(const Row&, const Row&)>& less);
  // The first text column, shown as the label of the icon view.
  int LabelColumn() const;
  void SetEditable(bool on) { m_editable = on; }

 private:
  CPIMListCtrl* m_owner;
  std::vector<std::string> m_headings;
  std::vector<std::unique_ptr<Row>> m_rows;
  bool m_editable = false;
};
