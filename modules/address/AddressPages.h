#pragma once
// The address list's pages in memory: twelve kana rows and the company page,
// each entry already turned into the texts the list shows. The database reads
// that fill them live in the list data; what a change notice means for the
// loaded pages is decided here, on the pages alone.
#include "RowRemoval.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr int kAddressColumnCount = 22;
inline constexpr int kCompanyPage = 12;
inline constexpr int kAddressPageCount = 13;

// One entry's texts and picture, as AddRecord builds them from the record.
struct AddressEntry {
  uint32_t id = 0;
  unsigned check = 0;
  std::string name;
  std::string reading;
  std::shared_ptr<const std::string> face;  // the picture's bytes, or null
  std::array<std::string, kAddressColumnCount> columns;
};

// Parallel arrays, index = entry in load order.
struct AddressListPage {
  int count = 0;
  std::vector<uint32_t> ids;
  std::vector<unsigned> checks;
  std::vector<std::string> names;
  std::vector<std::string> readings;
  std::vector<std::shared_ptr<const std::string>> faces;
  std::array<std::vector<std::string>, kAddressColumnCount> columns;  // slot 20 never filled

  void Append(const AddressEntry& entry);
  void Update(int index, const AddressEntry& entry);
  void Remove(int index);
  // Takes out every entry whose id is in ids, the rest kept in their order:
  // one pass over the page however many go. How many went.
  size_t RemoveIds(const rowremoval::IdSet& ids);
  void Clear();
  int Find(uint32_t id) const;  // -1 when absent
  // The positions of the entries whose ids are in ids, in page order: one
  // pass over the page however many are asked for.
  std::vector<int> PositionsOf(const rowremoval::IdSet& ids) const;

  // Rows looked at by the look-ups by id and moved by the removals since the
  // page was made: what they cost, kept for tests and benchmarks.
  mutable int64_t steps = 0;
};

// What change notices need to know of one record.
struct RecordKeys {
  std::string reading;
  int category[3] = {0, 0, 0};
  std::string companyName;
  std::string companyReading;
  int row = 0;  // kana row 0..11
};

class CAddressPages {
 public:
  AddressListPage& Page(int index) { return m_pages[static_cast<size_t>(index)]; }
  const AddressListPage& Page(int index) const { return m_pages[static_cast<size_t>(index)]; }

  std::string selectedCompanyName;
  std::string selectedCompanyReading;
  int loadedCategory = 0;

  // Change codes: kana part 1 stays in its row, 2 left the kana pages, 3 moved
  // to another row; company part 10 stays, 20 not (or no longer) there.
  // mode 1: changed (keys read from the record), else deleted (keys unused).
  // Outputs start at -1: the kana page and position where the id was found,
  // the company-page position, and the record's new row (mode 1).
  int ApplyChange(int mode, uint32_t id, const RecordKeys* keys, int* row, int* pos,
                  int* companyPos, int* newRow);
  // Records deleted: their entries leave every page, each page in one pass.
  void RemoveDeleted(const rowremoval::IdSet& ids);

 private:
  std::array<AddressListPage, kAddressPageCount> m_pages;
};
