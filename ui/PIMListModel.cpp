/*
 * Keeps the list's rows and headings in memory and answers the Qt views from them. m_rows owns the
 * row objects and m_ids repeats their record ids in the same order, so a change to one needs the
 * same change to the other; a removal can then find its rows from the ids alone. m_gap is a row
 * number and shifts when rows before it come or go. Bulk removals hand their rows to m_buried,
 * which a zero timer empties in slices, while edits are put to the owner before they are stored.
 */
#include "PIMListModel.h"

#include "CodePage.h"
#include "ColorRef.h"
#include "RecordIdSet.h"

#include <QTimer>

#include <algorithm>
#include <numeric>

CPIMListModel::CPIMListModel(CPIMListCtrl* owner) : m_owner(owner) {}

int CPIMListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CPIMListModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_headings.size());
}

QVariant CPIMListModel::data(const QModelIndex& index, int role) const {
  // An invalid index has row -1, so At answers null for it as well.
  const Row* row = At(index.row());
  if (!row) return {};
  const size_t column = static_cast<size_t>(index.column());
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
    // Columns 0 and 1 give no text unless one is the label column, as happens with two headings or
    // fewer.
    if (index.column() < 2 && index.column() != LabelColumn()) return {};
    return column < row->TextCount() ? FromCp932(row->Text(column)) : QString();
  }
  if (role == Qt::ForegroundRole && row->m_textColor != CPIMListCtrl::kDefaultTextColor)
    return ToQColor(row->m_textColor);
  return {};
}

QVariant CPIMListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  if (section < 0 || section >= static_cast<int>(m_headings.size())) return {};
  return FromCp932(m_headings[static_cast<size_t>(section)]);
}

Qt::ItemFlags CPIMListModel::flags(const QModelIndex& index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (m_editable && index.column() == LabelColumn()) f |= Qt::ItemIsEditable;
  return f;
}

bool CPIMListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  Row* row = At(index.row());
  if (!row || role != Qt::EditRole) return false;
  const std::string text = ToCp932(value.toString());
  // The owner is asked before the text is stored here; when it refuses, the view is told the edit
  // failed.
  if (!m_owner->OnEndLabelEdit(index.row(), text)) return false;
  const size_t column = static_cast<size_t>(index.column());
  std::vector<std::string>& texts = row->EditTexts();
  // A row may hold fewer texts than there are columns; those missing before this one become empty
  // strings.
  if (texts.size() <= column) texts.resize(column + 1);
  texts[column] = text;
  Q_EMIT dataChanged(index, index);
  return true;
}

int CPIMListModel::InsertColumn(int index, const std::string& heading) {
  // An index out of range goes to the nearest end: with 3 headings, -1 gives 0 and 10 gives 3.
  const int at = std::clamp(index, 0, static_cast<int>(m_headings.size()));
  beginInsertColumns(QModelIndex(), at, at);
  m_headings.insert(m_headings.begin() + at, heading);
  endInsertColumns();
  return at;
}

void CPIMListModel::SetHeading(int column, const std::string& heading) {
  if (column < 0 || column >= static_cast<int>(m_headings.size())) return;
  m_headings[static_cast<size_t>(column)] = heading;
  Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

std::string CPIMListModel::GetHeading(int column) const {
  if (column < 0 || column >= static_cast<int>(m_headings.size())) return {};
  return m_headings[static_cast<size_t>(column)];
}

void CPIMListModel::Append(std::unique_ptr<Row> row) {
  const int at = static_cast<int>(m_rows.size());
  beginInsertRows(QModelIndex(), at, at);
  // The id must be read before the move below, which leaves row null.
  m_ids.push_back(row->m_tipID);
  m_rows.push_back(std::move(row));
  endInsertRows();
}

int CPIMListModel::InsertAtGap(std::vector<std::unique_ptr<Row>> rows, bool front) {
  const int at = m_gap >= 0 ? m_gap : static_cast<int>(m_rows.size());
  if (rows.empty()) return at;
  const int n = static_cast<int>(rows.size());
  beginInsertRows(QModelIndex(), at, at + n - 1);
  std::vector<int32_t> ids;
  ids.reserve(rows.size());
  for (const auto& row : rows) ids.push_back(row->m_tipID);
  m_ids.insert(m_ids.begin() + at, ids.begin(), ids.end());
  m_rows.insert(m_rows.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  // With the gap at 100, 64 front rows take rows 100 to 163 and the gap becomes 164. As many tail
  // rows take the same places but leave the gap at 100, so the next tail rows land ahead of them.
  if (front && m_gap >= 0) m_gap += n;
  endInsertRows();
  return at;
}

void CPIMListModel::Replace(int row, std::unique_ptr<Row> data) {
  if (!At(row)) return;
  m_ids[static_cast<size_t>(row)] = data->m_tipID;
  m_rows[static_cast<size_t>(row)] = std::move(data);
  Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void CPIMListModel::SetChecks(const std::vector<int>& rows, int check) {
  for (const int row : rows)
    if (Row* data = At(row)) data->m_check = check;
}

void CPIMListModel::Remove(int row) {
  if (!At(row)) return;
  beginRemoveRows(QModelIndex(), row, row);
  m_ids.erase(m_ids.begin() + row);
  m_rows.erase(m_rows.begin() + row);
  // Without a gap m_gap is -1, which no valid row is below, so it stays -1.
  if (row < m_gap) --m_gap;
  endRemoveRows();
}

CPIMListModel::CRowsOf CPIMListModel::RowsOf(const CRecordIdSet& ids) const {
  // Each row looked at once: a row is a pointer away, and a million of those
  // cost more than anything else a removal does here.
  CRowsOf of;
  of.listed.assign(m_ids.size(), false);
  for (size_t row = 0; row < m_ids.size(); ++row) {
    if (!ids.Has(m_ids[row])) continue;
    of.listed[row] = true;
    ++of.count;
    // A run starts at a listed row whose neighbour before it is not listed: rows 2, 3 and 7 make
    // two runs.
    if (row == 0 || !of.listed[row - 1]) ++of.runs;
  }
  return of;
}

void CPIMListModel::RemoveRows(const CRowsOf& rows, bool* reset) {
  constexpr int kMostRuns = 32;
  *reset = false;
  // The flags go by row number, so they are of no use once the number of rows differs. Changes
  // that keep the number, such as a sort, are not noticed here.
  if (rows.count == 0 || rows.listed.size() != m_ids.size()) return;
  if (static_cast<size_t>(rows.count) == m_rows.size()) {
    // Every row: the rows go whole, in one step however many they are.
    beginRemoveRows(QModelIndex(), 0, rows.count - 1);
    Bury(std::move(m_rows));
    m_rows.clear();
    m_ids.clear();
    if (m_gap > 0) m_gap = 0;
    endRemoveRows();
    return;
  }
  // Up to 32 runs are removed one by one; from 33 on, a single pass closes up the kept rows.
  if (rows.runs > kMostRuns) {
    beginResetModel();
    std::vector<std::unique_ptr<Row>> gone;
    gone.reserve(static_cast<size_t>(rows.count));
    size_t kept = 0;
    int keptBeforeGap = 0;
    for (size_t row = 0; row < m_rows.size(); ++row) {
      if (rows.listed[row]) {
        gone.push_back(std::move(m_rows[row]));
        continue;
      }
      // Counts the kept rows that lay before the gap, which is the gap's new row number once the
      // others are gone.
      if (static_cast<int>(row) < m_gap) ++keptBeforeGap;
      m_ids[kept] = m_ids[row];
      // kept never passes row, so no unread row is overwritten. Until the first removed row the
      // two are equal, and a unique_ptr moved onto itself keeps its pointer.
      m_rows[kept++] = std::move(m_rows[row]);
    }
    m_ids.resize(kept);
    m_rows.resize(kept);
    if (m_gap >= 0) m_gap = keptBeforeGap;
    Bury(std::move(gone));
    endResetModel();
    *reset = true;
    return;
  }
  // From the end, so that the runs still to go keep their row numbers.
  size_t end = m_rows.size();
  while (end > 0) {
    // The run found is first up to but not including last. With rows 2, 3 and 7 of 10 listed, the
    // first round removes 7 and the second removes 2 and 3.
    size_t last = end;
    while (last > 0 && !rows.listed[last - 1]) --last;
    if (last == 0) break;
    size_t first = last - 1;
    while (first > 0 && rows.listed[first - 1]) --first;
    const auto from = static_cast<std::ptrdiff_t>(first), to = static_cast<std::ptrdiff_t>(last);
    beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last) - 1);
    Bury(std::vector<std::unique_ptr<Row>>(std::make_move_iterator(m_rows.begin() + from),
                                           std::make_move_iterator(m_rows.begin() + to)));
    m_ids.erase(m_ids.begin() + from, m_ids.begin() + to);
    m_rows.erase(m_rows.begin() + from, m_rows.begin() + to);
    // Takes off only the removed rows that lay before the gap. For a run of rows 3 to 6, a gap at
    // 5 moves to 3 and a gap at 10 moves to 6.
    if (m_gap > static_cast<int>(first)) m_gap -= std::min(m_gap, static_cast<int>(last)) - static_cast<int>(first);
    endRemoveRows();
    end = first;
  }
}

void CPIMListModel::Bury(std::vector<std::unique_ptr<Row>> rows) {
  if (rows.empty()) return;
  // A batch already waiting means a timer is already pending, so a second is not started. With
  // this as the context object, the call is dropped if the model goes first.
  if (m_buried.empty()) QTimer::singleShot(0, this, [this] { FreeBuried(); });
  m_buried.push_back(std::move(rows));
}

void CPIMListModel::FreeBuried() {
  // A slice at a time between events: a million rows take longer to free
  // than the user may wait for the window.
  constexpr size_t kFreedAtOnce = 50000;
  size_t budget = kFreedAtOnce;
  while (budget > 0 && !m_buried.empty()) {
    std::vector<std::unique_ptr<Row>>& batch = m_buried.back();
    const size_t n = std::min(budget, batch.size());
    // Taking rows off the back moves no others. A batch of 120000 goes in three calls: 50000,
    // 50000 and 20000.
    batch.erase(batch.end() - static_cast<std::ptrdiff_t>(n), batch.end());
    budget -= n;
    if (batch.empty()) m_buried.pop_back();
  }
  if (!m_buried.empty()) QTimer::singleShot(0, this, [this] { FreeBuried(); });
}

// Frees the rows at once, unlike ReplaceAll, which buries them.
void CPIMListModel::Clear() {
  beginResetModel();
  m_rows.clear();
  m_ids.clear();
  m_gap = -1;
  endResetModel();
}

// ids must match rows in length and order; this is not checked here.
void CPIMListModel::ReplaceAll(std::vector<std::unique_ptr<Row>> rows, std::vector<int32_t> ids) {
  beginResetModel();
  Bury(std::move(m_rows));
  m_rows = std::move(rows);
  m_ids = std::move(ids);
  m_gap = -1;
  endResetModel();
}

int32_t CPIMListModel::IdAt(int row) const {
  if (row < 0 || row >= static_cast<int>(m_ids.size())) return 0;
  return m_ids[static_cast<size_t>(row)];
}

CPIMListModel::Row* CPIMListModel::At(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  return m_rows[static_cast<size_t>(row)].get();
}

std::vector<int> CPIMListModel::Sort(const std::function<bool(const Row&, const Row&)>& less) {
  std::vector<int> order(m_rows.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts row numbers, leaving m_rows in place for less to read; rows that compare equal keep
  // their order.
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return less(*m_rows[static_cast<size_t>(a)], *m_rows[static_cast<size_t>(b)]);
  });
  Q_EMIT layoutAboutToBeChanged();
  const QModelIndexList before = persistentIndexList();
  std::vector<std::unique_ptr<Row>> sorted;
  sorted.reserve(m_rows.size());
  std::vector<int> newPos(m_rows.size());
  for (size_t i = 0; i < order.size(); ++i) {
    sorted.push_back(std::move(m_rows[static_cast<size_t>(order[i])]));
    // newPos is the inverse of order: rows C, A, B sorted by letter give order 1, 2, 0 and newPos
    // 2, 0, 1.
    newPos[static_cast<size_t>(order[i])] = static_cast<int>(i);
  }
  m_rows = std::move(sorted);
  for (size_t i = 0; i < m_rows.size(); ++i) m_ids[i] = m_rows[i]->m_tipID;
  QModelIndexList after;
  // The views' persistent indexes, such as the selection, follow their rows to the new positions.
  for (const QModelIndex& i : before) after << index(newPos[static_cast<size_t>(i.row())], i.column());
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged();
  return order;
}

// Three or more headings give column 2, two give 1, one gives 0 and none gives -1, which matches
// no valid index.
int CPIMListModel::LabelColumn() const { return columnCount() > 2 ? 2 : columnCount() - 1; }
