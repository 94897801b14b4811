/*
 * Holds the import's column pairing as two lists that exchange field numbers: one entry for each
 * file column, and the fields still free. Reset comes first, because it sets the record kind whose
 * table the later lookups use. Pair and ApplyTemplate take fields out of the free list; Release
 * and ReleaseAll put them back through InsertCandidate, which restores table order.
 * GetMissingRequired and GetColumnMap then read the outcome from the two lists.
 */
#include "ColumnMapModel.h"

#include <algorithm>

#include "CodePage.h"
#include "CsvFieldNames.h"

namespace {

std::vector<SImportField> Table(std::initializer_list<int> fields, std::initializer_list<int> required) {
  std::vector<SImportField> table;
  for (int f : fields) table.push_back({f, std::find(required.begin(), required.end(), f) != required.end()});
  return table;
}

}  // namespace

// The tables are built once, on the first call, and live as long as the program, so the returned
// reference stays valid. The order within a table is the order the candidates are kept in.
const std::vector<SImportField>& GetImportFieldTable(int attribute) {
  static const std::vector<SImportField> kTables[6] = {
      Table({0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 4}),
      Table({12, 1, 13, 2, 4, 5, 6, 7, 8, 9, 10, 11}, {12, 13, 4}),
      Table({14, 4, 5, 6, 7, 9}, {4}),
      Table({12, 15, 16, 4, 5, 6, 7, 9}, {12, 4}),
      Table({18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 34, 35, 36, 37, 38, 40, 41, 42,
             43, 44, 45, 46, 47, 48, 49, 50, 52, 53, 54, 55, 56, 61, 58, 59, 60, 62, 63, 64, 7, 9},
            {18}),
      Table({65, 12, 13, 10, 66, 67, 9}, {65, 12, 13}),
  };
  static const std::vector<SImportField> kNone;
  if (attribute < 0 || attribute > 5) return kNone;
  return kTables[attribute];
}

void CColumnMapModel::Reset(int attribute, int rowCount) {
  m_attribute = attribute;
  // A negative count is taken as 0; cast to size_t as it stands, it would ask for a huge vector.
  m_rows.assign(static_cast<size_t>(std::max(rowCount, 0)), -1);
  m_candidates.clear();
  for (const SImportField& f : GetImportFieldTable(attribute)) m_candidates.push_back(f.field);
}

bool CColumnMapModel::IsRequired(int field) const {
  for (const SImportField& f : GetImportFieldTable(m_attribute))
    if (f.field == field) return f.required;
  return false;
}

int CColumnMapModel::TablePosition(int field) const {
  const auto& table = GetImportFieldTable(m_attribute);
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].field == field) return static_cast<int>(i);
  return -1;
}

// Positions are compared, not field numbers, since the tables are not sorted by number. In kind 1
// (12, 1, 13, 2, ...), giving back 13 to the candidates {12, 2} finds field 2 as the first one
// later in the table, so 13 goes in before it and the answer is 1.
int CColumnMapModel::InsertCandidate(int field) {
  const int pos = TablePosition(field);
  if (pos < 0) return -1;
  // A field a template paired twice comes back once.
  const auto present = std::find(m_candidates.begin(), m_candidates.end(), field);
  if (present != m_candidates.end()) return static_cast<int>(present - m_candidates.begin());
  // Before the first candidate that comes later in the table.
  auto it = std::find_if(m_candidates.begin(), m_candidates.end(), [&](int c) { return TablePosition(c) > pos; });
  it = m_candidates.insert(it, field);
  // insert may move the vector's storage, so the index is worked out from the iterator it
  // returned.
  return static_cast<int>(it - m_candidates.begin());
}

bool CColumnMapModel::Pair(int row, int candidateIndex, int* nextRow, int* nextCandidate) {
  if (row < 0 || row >= GetRowCount() || candidateIndex < 0 || candidateIndex >= static_cast<int>(m_candidates.size()))
    return false;
  const int field = m_candidates[static_cast<size_t>(candidateIndex)];
  // The chosen field leaves before the old one returns. The other way round, the insertion could
  // shift the list and candidateIndex would point at another field.
  m_candidates.erase(m_candidates.begin() + candidateIndex);
  const int old = m_rows[static_cast<size_t>(row)];
  if (old >= 0) InsertCandidate(old);
  m_rows[static_cast<size_t>(row)] = field;
  if (nextRow) *nextRow = std::min(row + 1, GetRowCount() - 1);
  // Keeps the selection at the same place in the shortened list: taking index 2 of three
  // candidates for an unpaired row leaves two, so index 1 is selected next.
  if (nextCandidate) {
    const int n = static_cast<int>(m_candidates.size());
    *nextCandidate = n == 0 ? -1 : std::min(candidateIndex, n - 1);
  }
  return true;
}

int CColumnMapModel::Release(int row) {
  if (row < 0 || row >= GetRowCount()) return -1;
  const int field = m_rows[static_cast<size_t>(row)];
  if (field < 0) return -1;
  m_rows[static_cast<size_t>(row)] = -1;
  return InsertCandidate(field);
}

void CColumnMapModel::ReleaseAll() {
  for (int row = 0; row < GetRowCount(); ++row) Release(row);
}

void CColumnMapModel::ApplyTemplate(const std::vector<int32_t>& values) {
  // Starts from the full candidate list, so nothing of an earlier pairing remains; rows past the
  // template's last value stay unpaired.
  ReleaseAll();
  for (size_t i = 0; i < values.size(); ++i) {
    const int field = values[i];
    if (field == -1) continue;
    // A value with no row to take it leaves the field a candidate, so no
    // field drops out of both lists.
    if (TablePosition(field) < 0 || i >= m_rows.size()) continue;
    auto it = std::find(m_candidates.begin(), m_candidates.end(), field);
    if (it != m_candidates.end()) m_candidates.erase(it);
    m_rows[i] = field;
  }
}

std::vector<int> CColumnMapModel::GetMissingRequired() const {
  std::vector<int> missing;
  // A paired field has left the candidates, so the rows need not be searched.
  for (int field : m_candidates)
    if (IsRequired(field)) missing.push_back(field);
  return missing;
}

std::vector<uint16_t> CColumnMapModel::GetColumnMap() const {
  std::vector<uint16_t> map;
  // The highest number in the tables is 67, so 0xFFFF cannot be mistaken for a field.
  for (int field : m_rows) map.push_back(field < 0 ? 0xFFFF : static_cast<uint16_t>(field));
  return map;
}

std::string BuildMissingRequiredMessage(const std::vector<int>& fields) {
  std::string text = Utf8ToCp932("必須の入力項目の選択がありません。\n選択されていない必須項目は、 ");
  for (int field : fields) text += CsvFieldName(field) + " ";
  return text + Utf8ToCp932("です。");
}
