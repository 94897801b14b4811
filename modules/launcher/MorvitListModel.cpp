/*
 * Serves the launcher's registered programs to Qt views as a two-column table over a list it does
 * not own. Changes made through its methods are announced to the views; code that alters the list
 * directly has to call Reset. The sort direction is kept here and decides the row for an insert or
 * a rename, so the list must already be in that order when either is called.
 */
#include "MorvitListModel.h"

#include "AppNames.h"
#include "CodePage.h"

#include <algorithm>

CMorvitListModel::CMorvitListModel(CAppList& entries, QObject* parent)
    : QAbstractTableModel(parent), m_entries(entries) {}

// A table's cells have no children, so a valid parent has no rows.
int CMorvitListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

int CMorvitListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant CMorvitListModel::data(const QModelIndex& index, int role) const {
  const CAppEntry* e = At(index.row());
  if (!e) return {};
  if (role == Qt::DisplayRole || role == Qt::EditRole)
    return FromCp932(index.column() == 0 ? e->name : e->programPath);
  if (role == Qt::DecorationRole && index.column() == 0) return m_icons.IconOf(*e);
  return {};
}

QVariant CMorvitListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  return section == 0 ? QStringLiteral("名前") : QStringLiteral("ﾌｫﾙﾀﾞ");
}

Qt::ItemFlags CMorvitListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && index.column() == 0) f |= Qt::ItemIsEditable;
  return f;
}

void CMorvitListModel::Reset() {
  beginResetModel();
  SortByName(m_entries, m_ascending);
  endResetModel();
}

void CMorvitListModel::SetAscending(bool ascending) {
  if (ascending == m_ascending) return;
  m_ascending = ascending;
  // Rows keep their entries through the re-sort, so selections follow them.
  Q_EMIT layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  // order is sorted instead of the entries, so that each old row's new place is known. From a, b,
  // c to descending, order is 2, 1, 0 and newRowOf moves a selection on row 2 to row 0.
  std::vector<size_t> order(m_entries.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
    const int c = CompareNoCase(m_entries[a].name, m_entries[b].name);
    return m_ascending ? c < 0 : c > 0;
  });
  CAppList sorted;
  std::vector<int> newRowOf(order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    newRowOf[order[i]] = static_cast<int>(i);
    sorted.push_back(std::move(m_entries[order[i]]));
  }
  m_entries = std::move(sorted);
  QModelIndexList after;
  for (const QModelIndex& i : before) after << index(newRowOf[static_cast<size_t>(i.row())], i.column());
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged();
}

// The first row that belongs strictly after name, so an entry goes behind others of an equal name;
// the row count when there is none.
int CMorvitListModel::SortedRowOf(const std::string& name) const {
  for (size_t i = 0; i < m_entries.size(); ++i) {
    const int c = CompareNoCase(m_entries[i].name, name);
    if (m_ascending ? c > 0 : c < 0) return static_cast<int>(i);
  }
  return static_cast<int>(m_entries.size());
}

int CMorvitListModel::Insert(CAppEntry entry) {
  const int row = SortedRowOf(entry.name);
  beginInsertRows(QModelIndex(), row, row);
  m_entries.insert(m_entries.begin() + row, std::move(entry));
  endInsertRows();
  return row;
}

// Done as a removal and an insertion, so the views lose the row's selection and the caller has to
// select the row answered.
int CMorvitListModel::Rename(int row, const std::string& name) {
  if (!At(row)) return -1;
  CAppEntry entry = m_entries[static_cast<size_t>(row)];
  beginRemoveRows(QModelIndex(), row, row);
  m_entries.erase(m_entries.begin() + row);
  endRemoveRows();
  entry.name = name;
  return Insert(std::move(entry));
}

const CAppEntry* CMorvitListModel::At(int row) const {
  return row >= 0 && row < static_cast<int>(m_entries.size()) ? &m_entries[static_cast<size_t>(row)] : nullptr;
}
