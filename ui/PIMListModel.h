#pragma once
// The rows and column headings of a CPIMListCtrl as a Qt item model, shared
// by its report and icon views. Texts are held as CP932 and shown as Unicode.
//
// The gap: while a list reads its rows from the front and has already read
// its last ones (End), the rows are two runs, the front's and the tail's;
// the gap is where they meet, and the rows the front reading brings go in
// there. Without a tail there is no gap and rows go at the end.
#include "PIMListCtrl.h"

#include <QAbstractTableModel>

#include <memory>
#include <string>
#include <vector>

class CRecordIdSet;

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
  // Inserts rows in one insertion at the gap (at the end when there is
  // none): front rows before it (the gap moves on past them), tail rows
  // after it (the tail's first rows). The first row inserted.
  int InsertAtGap(std::vector<std::unique_ptr<Row>> rows, bool front);
  // The row the gap lies before, or -1 when there is none.
  int Gap() const { return m_gap; }
  // Opens a gap at the end (the rows so far are the front's), or closes it.
  void OpenGap() { m_gap = static_cast<int>(m_rows.size()); }
  void CloseGap() { m_gap = -1; }
  void Replace(int row, std::unique_ptr<Row> data);
  // Gives rows the check value, in place, telling the views nothing: the
  // list repaints what they show (CPIMListCtrl::SetChecks).
  void SetChecks(const std::vector<int>& rows, int check);
  void Remove(int row);
  // The rows whose record id is one of ids: a flag per row, how many, and
  // in how many runs of neighbouring rows.
  struct CRowsOf {
    std::vector<bool> listed;
    int count = 0;
    int runs = 0;
  };
  CRowsOf RowsOf(const CRecordIdSet& ids) const;
  // Removes those rows (as RowsOf found them, nothing changed since). Runs
  // of neighbouring rows go one by one, keeping the views' selection; rows
  // spread over many runs go in one pass that resets the model (*reset
  // true), since each run moves every row after it. The rows removed are
  // freed between events, a slice at a time.
  void RemoveRows(const CRowsOf& rows, bool* reset);
  void Clear();
  // The rows become rows (ids: theirs), in one change told to the views as
  // a reset; the rows before are freed between events.
  void ReplaceAll(std::vector<std::unique_ptr<Row>> rows, std::vector<int32_t> ids);
  Row* At(int row) const;
  // The record id of a row (0 past the rows), without touching the row: the
  // ids lie together, so a million of them are read in a moment.
  int32_t IdAt(int row) const;
  const std::vector<int32_t>& Ids() const { return m_ids; }
  // Sorts the rows by less; answers the old position of each new row.
  std::vector<int> Sort(const std::function<bool(const Row&, const Row&)>& less);
  // The first text column, shown as the label of the icon view.
  int LabelColumn() const;
  void SetEditable(bool on) { m_editable = on; }

 private:
  void Bury(std::vector<std::unique_ptr<Row>> rows);
  void FreeBuried();

  CPIMListCtrl* m_owner;
  std::vector<std::string> m_headings;
  std::vector<std::unique_ptr<Row>> m_rows;
  std::vector<int32_t> m_ids;  // each row's record id, in the rows' order
  std::vector<std::vector<std::unique_ptr<Row>>> m_buried;  // rows removed, to be freed
  int m_gap = -1;
  bool m_editable = false;
};
