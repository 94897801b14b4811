#pragma once
// The launcher's registered programs as the list shows them: one row per
// entry (name, and the program's path in the second column), icons looked
// up only for the rows a view asks about. The rows are the entries of the
// list the model is given, in its order; the model keeps that list sorted
// by name in the window's direction.
#include "AppEntry.h"
#include "AppIcons.h"

#include <QAbstractTableModel>

class CMorvitListModel : public QAbstractTableModel {
 public:
  CMorvitListModel(CAppList& entries, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The entries changed as a whole (and are sorted again).
  void Reset();
  void SetAscending(bool ascending);
  bool Ascending() const { return m_ascending; }
  // Inserts entry at its sorted place; answers its row.
  int Insert(CAppEntry entry);
  // Gives row the name and moves it to its sorted place; answers its new row.
  int Rename(int row, const std::string& name);
  const CAppEntry* At(int row) const;
  CAppIconCache& Icons() { return m_icons; }

 private:
  int SortedRowOf(const std::string& name) const;

  CAppList& m_entries;
  mutable CAppIconCache m_icons;
  bool m_ascending = true;
};
