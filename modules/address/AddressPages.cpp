/*
 * Keeps the arrays of a page in step: each add, overwrite and removal is done at the same index in
 * the ids, checks, names, readings, faces and every column but one, so a position found by id
 * holds in all of them. CAddressPages owns the pages and works out what a changed or deleted
 * record means for them. ApplyChange looks the id up, removes rows that no longer belong and
 * returns a code; it neither inserts a moved row nor refreshes the texts of one that stays.
 */
#include "AddressPages.h"

#include "AddressRules.h"

#include <algorithm>

namespace {
// This column's vector stays empty while the others grow, so every loop over the columns must skip
// it: indexing it or erasing from it would go past its end.
constexpr int kNeverFilledSlot = 20;
}

void AddressListPage::Append(const AddressEntry& e) {
  ++count;
  ids.push_back(e.id);
  checks.push_back(e.check);
  names.push_back(e.name);
  readings.push_back(e.reading);
  faces.push_back(e.face);
  for (int s = 0; s < kAddressColumnCount; ++s) {
    if (s != kNeverFilledSlot) columns[static_cast<size_t>(s)].push_back(e.columns[static_cast<size_t>(s)]);
  }
}

// The index must be that of an existing row, since nothing is checked here. Count and order stay
// as they are.
void AddressListPage::Update(int index, const AddressEntry& e) {
  const auto i = static_cast<size_t>(index);
  ids[i] = e.id;
  checks[i] = e.check;
  names[i] = e.name;
  readings[i] = e.reading;
  faces[i] = e.face;  // the old picture goes once the new one is in place
  for (int s = 0; s < kAddressColumnCount; ++s) {
    if (s != kNeverFilledSlot) columns[static_cast<size_t>(s)][i] = e.columns[static_cast<size_t>(s)];
  }
}

void AddressListPage::Remove(int index) {
  const auto at = static_cast<std::ptrdiff_t>(index);
  // Counts the removed row and those that close up behind it: with 10 rows and index 3 that is 7,
  // one erased and six moved. It must run before the erase, while ids still has its old size.
  steps += static_cast<int64_t>(ids.size()) - at;
  --count;
  ids.erase(ids.begin() + at);
  checks.erase(checks.begin() + at);
  names.erase(names.begin() + at);
  readings.erase(readings.begin() + at);
  faces.erase(faces.begin() + at);
  for (int s = 0; s < kAddressColumnCount; ++s) {
    auto& col = columns[static_cast<size_t>(s)];
    if (s != kNeverFilledSlot) col.erase(col.begin() + at);
  }
}

size_t AddressListPage::RemoveIds(const rowremoval::IdSet& gone) {
  size_t n = 0;
  // The marks are made once, from the ids as they stand, and then used on every list. Erasing from
  // ids first and marking again would no longer match the other lists.
  const std::vector<bool> marked = rowremoval::Mark(ids, gone, &n);
  steps += static_cast<int64_t>(ids.size());
  if (n == 0) return 0;
  // Every row behind the first that goes moves once, in each list.
  const auto first = std::find(marked.begin(), marked.end(), true) - marked.begin();
  // With 10 rows, the first marked one at 3 and 2 to go, 10 - 3 - 2 = 5 rows move.
  steps += static_cast<int64_t>(ids.size()) - first - static_cast<int64_t>(n);
  rowremoval::Erase(ids, marked);
  rowremoval::Erase(checks, marked);
  rowremoval::Erase(names, marked);
  rowremoval::Erase(readings, marked);
  rowremoval::Erase(faces, marked);
  for (int s = 0; s < kAddressColumnCount; ++s) {
    if (s != kNeverFilledSlot) rowremoval::Erase(columns[static_cast<size_t>(s)], marked);
  }
  count -= static_cast<int>(n);
  return n;
}

void AddressListPage::Clear() {
  count = 0;
  ids.clear();
  checks.clear();
  names.clear();
  readings.clear();
  faces.clear();
  for (int s = 0; s < kAddressColumnCount; ++s) {
    if (s != kNeverFilledSlot) columns[static_cast<size_t>(s)].clear();
  }
}

int AddressListPage::Find(uint32_t id) const {
  const auto it = std::find(ids.begin(), ids.end(), id);
  // A hit at index 4 counts 5 rows. A miss would give size + 1, so it is capped at the size.
  steps += std::min<int64_t>(static_cast<int64_t>(ids.size()), (it - ids.begin()) + 1);
  return it == ids.end() ? -1 : static_cast<int>(it - ids.begin());
}

std::vector<int> AddressListPage::PositionsOf(const rowremoval::IdSet& wanted) const {
  std::vector<int> at;
  steps += static_cast<int64_t>(ids.size());
  if (wanted.size() == 1) {
    // One id, as each item of a change notice or a check click names it:
    // compared directly, cheaper than looking every row up in the set.
    const uint32_t id = *wanted.begin();
    for (size_t i = 0; i < ids.size(); ++i)
      if (ids[i] == id) at.push_back(static_cast<int>(i));
    return at;
  }
  const std::vector<bool> marked = rowremoval::Mark(ids, wanted);
  for (size_t i = 0; i < marked.size(); ++i)
    if (marked[i]) at.push_back(static_cast<int>(i));
  return at;
}

int CAddressPages::ApplyChange(int mode, uint32_t id, const RecordKeys* keys, int* row, int* pos,
                               int* companyPos, int* newRow) {
  *row = *pos = *companyPos = *newRow = -1;
  // Mode 1 without keys is handled as a deletion: newRow stays -1 and the entry goes from both
  // lists.
  const bool changed = mode == 1 && keys != nullptr;
  if (changed) {
    *newRow = keys->row;
  }
  // 2 is also the answer when no kana page holds the id, even for a changed record that would now
  // fit one; newRow then still names its row.
  int k = 2;
  for (int page = 0; page < kKanaRowCount; ++page) {
    const int j = m_pages[static_cast<size_t>(page)].Find(id);
    if (j < 0) {
      continue;
    }
    if (changed) {
      // Loaded category 0 lets every record through; otherwise one of the record's three must
      // match.
      const bool inCategory = loadedCategory == 0 || keys->category[0] == loadedCategory ||
                              keys->category[1] == loadedCategory ||
                              keys->category[2] == loadedCategory;
      k = !inCategory ? 2 : (page == *newRow ? 1 : 3);
    }
    if (k > 1) {
      // A moved record (3) leaves its old page just as one that dropped out (2) does. The position
      // reported below is the one it had before this removal.
      m_pages[static_cast<size_t>(page)].Remove(j);
    }
    *row = page;
    *pos = j;
    break;
  }
  int c = 20;
  AddressListPage& company = m_pages[kCompanyPage];
  const int t = company.Find(id);
  if (t >= 0) {
    // A record with neither company name nor reading is never a member. Without this test it would
    // match an empty selection, because IsCompanyMember finds two empty names equal.
    if (changed && !(keys->companyName.empty() && keys->companyReading.empty()) &&
        IsCompanyMember(keys->companyName, keys->companyReading, selectedCompanyName,
                        selectedCompanyReading)) {
      c = 10;
    }
    if (c == 20) {
      company.Remove(t);
    }
    *companyPos = t;
  }
  // The parts add up without overlap: 11 stays in both, 13 moved to another row but still in the
  // company, 22 in neither.
  return c + k;
}

void CAddressPages::RemoveDeleted(const rowremoval::IdSet& ids) {
  for (AddressListPage& page : m_pages) page.RemoveIds(ids);
}
