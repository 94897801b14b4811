#pragma once
// CPIMReportView: the report (details) view of the record list: a flat
// table of uniform rows with the column headings above, that moves as the
// suite's list view does: Home and End (with or without Ctrl) go to the
// first and the last row, Left and Right scroll the columns, Tab leaves the
// list. A table lays out no item per row (its rows are one run of equal
// heights), so a list of a million rows takes more rows in, and holds them,
// at the cost of a few rows: the views' own share of a big list stays small.
#include <QTableView>

class CPIMReportView : public QTableView {
  Q_OBJECT
 public:
  explicit CPIMReportView(QWidget* parent);
  void setSelectionModel(QItemSelectionModel* selection) override;

 protected:
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
  void changeEvent(QEvent* event) override;

 private:
  // Rows as tall as the list's delegate makes a line of text.
  void FitRowHeight();

  // The headings' own selection, which stays empty (setSelectionModel).
  QItemSelectionModel* m_headingSelection = nullptr;
};
