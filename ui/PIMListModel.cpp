#include "PIMListModel.h"

#include "CodePage.h"
#include "ColorRef.h"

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
  const Row* row = At(index.row());
  if (!row) return {};
  const size_t column = static_cast<size_t>(index.column());
  if (role == Qt::DisplayRole || role == Qt::EditRole) {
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
  if (!m_owner->OnEndLabelEdit(index.row(), text)) return false;
  const size_t column = static_cast<size_t>(index.column());
  std::vector<std::string>& texts = row->EditTexts();
  if (texts.size() <= column) texts.resize(column + 1);
  texts[column] = text;
  Q_EMIT dataChanged(index, index);
  return true;
}

int CPIMListModel::InsertColumn(int index, const std::string& heading) {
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
  m_rows.push_back(std::move(row));
  endInsertRows();
}

int CPIMListModel::InsertAtGap(std::vector<std::unique_ptr<Row>> rows, bool front) {
  const int at = m_gap >= 0 ? m_gap : static_cast<int>(m_rows.size());
  if (rows.empty()) return at;
  const int n = static_cast<int>(rows.size());
  beginInsertRows(QModelIndex(), at, at + n - 1);
  m_rows.insert(m_rows.begin() + at, std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
  if (front && m_gap >= 0) m_gap += n;
  endInsertRows();
  return at;
}

void CPIMListModel::Replace(int row, std::unique_ptr<Row> data) {
  if (!At(row)) return;
  m_rows[static_cast<size_t>(row)] = std::move(data);
  Q_EMIT dataChanged(index(row, 0), index(row, std::max(0, columnCount() - 1)));
}

void CPIMListModel::Remove(int row) {
  if (!At(row)) return;
  beginRemoveRows(QModelIndex(), row, row);
  m_rows.erase(m_rows.begin() + row);
  if (row < m_gap) --m_gap;
  endRemoveRows();
}

int CPIMListModel::RemoveIds(const std::unordered_set<int32_t>& ids, bool* reset) {
  constexpr int kMostRuns = 32;
  *reset = false;
  const auto listed = [&](size_t row) { return ids.count(m_rows[row]->m_tipID) != 0; };
  int runs = 0, removed = 0;
  for (size_t row = 0; row < m_rows.size(); ++row) {
    if (!listed(row)) continue;
    ++removed;
    if (row == 0 || !listed(row - 1)) ++runs;
  }
  if (removed == 0) return 0;
  if (runs > kMostRuns) {
    beginResetModel();
    if (m_gap >= 0)
      m_gap -= static_cast<int>(std::count_if(m_rows.begin(), m_rows.begin() + m_gap,
                                              [&](const std::unique_ptr<Row>& row) { return ids.count(row->m_tipID) != 0; }));
    std::erase_if(m_rows, [&](const std::unique_ptr<Row>& row) { return ids.count(row->m_tipID) != 0; });
    endResetModel();
    *reset = true;
    return removed;
  }
  // From the end, so that the runs still to go keep their row numbers.
  size_t end = m_rows.size();
  while (end > 0) {
    size_t last = end;
    while (last > 0 && !listed(last - 1)) --last;
    if (last == 0) break;
    size_t first = last - 1;
    while (first > 0 && listed(first - 1)) --first;
    beginRemoveRows(QModelIndex(), static_cast<int>(first), static_cast<int>(last) - 1);
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(first),
                 m_rows.begin() + static_cast<std::ptrdiff_t>(last));
    if (m_gap > static_cast<int>(first)) m_gap -= std::min(m_gap, static_cast<int>(last)) - static_cast<int>(first);
    endRemoveRows();
    end = first;
  }
  return removed;
}

void CPIMListModel::Clear() {
  beginResetModel();
  m_rows.clear();
  m_gap = -1;
  endResetModel();
}

CPIMListModel::Row* CPIMListModel::At(int row) const {
  if (row < 0 || row >= static_cast<int>(m_rows.size())) return nullptr;
  return m_rows[static_cast<size_t>(row)].get();
}

std::vector<int> CPIMListModel::Sort(const std::function<bool(const Row&, const Row&)>& less) {
  std::vector<int> order(m_rows.size());
  std::iota(order.begin(), order.end(), 0);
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
    newPos[static_cast<size_t>(order[i])] = static_cast<int>(i);
  }
  m_rows = std::move(sorted);
  QModelIndexList after;
  for (const QModelIndex& i : before) after << index(newPos[static_cast<size_t>(i.row())], i.column());
  changePersistentIndexList(before, after);
  Q_EMIT layoutChanged();
  return order;
}

int CPIMListModel::LabelColumn() const { return columnCount() > 2 ? 2 : columnCount() - 1; }
