#pragma once
// The records the address list shows, read from the database into pages
// (CAddressPages): a kana row from the address book box 0x3009, which keeps
// its records in reading order, and the company page from the address
// storage 0x300A. Also the reading questions of the list: a record's row,
// the kana jump and the default company.
//
// Loads answer 0, or a status: the open's status when the folder cannot be
// opened, the read's status when a read fails part way (the page then holds
// what was read; the caller reports it and keeps the row marked not loaded).
#include "AddressPages.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CULDAObj;
class COstra;

class CAddressListData {
 public:
  CAddressListData(CULDAObj* db, long dbId, COstra* host);
  ~CAddressListData();
  CAddressListData(const CAddressListData&) = delete;
  CAddressListData& operator=(const CAddressListData&) = delete;

  void SetDatabaseId(long dbId) { m_dbId = static_cast<int32_t>(dbId); }
  CAddressPages& Pages() { return m_pages; }
  AddressListPage& Page(int index) { return m_pages.Page(index); }

  void ClearPage(long folder, int row);
  // row 1..12 (12: 他, with empty bounds); linear reads from the start.
  int LoadRow(const char* lower, const char* upper, int category, int row, int linear);
  // check: 2 every record, else the record's check flag must equal it.
  int LoadCompany(long folder, const std::string& reading, const std::string& name, int category,
                  int check);
  // The company the company list shows first; outputs unchanged when the
  // folder cannot be read. Rows are read whatever the storage's order.
  void FindFirstCompany(std::string& name, std::string& reading);
  // The index in ids of the first record at or after kana (passing the
  // category), or -1: also when the folder cannot be read.
  int FindByReading(const char* kana, const std::vector<uint32_t>& ids, int category);
  // The id of that first record (in the category) within kana's own kana
  // row, or 0: none in the row, or the folder cannot be read. The walk ends
  // at the row's end, whatever the category leaves out.
  int32_t FindIdByReading(const char* kana, int category);
  int RowOfRecord(long id);
  void ReadRecordKeys(long id, RecordKeys* keys);
  // Appends the record in the buffer to kana page row (folder 0x3009) or the
  // company page.
  void AddRecord(long id, int row, long folder);
  int ApplyChange(int mode, long id, int* row, int* pos, int* companyPos, int* newRow);
  void RemoveRecords(int row, const std::vector<uint32_t>& ids);
  // Records deleted elsewhere: gone from every page read, kana rows and company.
  void RemoveDeleted(const std::vector<uint32_t>& ids);
  void UpdateRecords(int row, const std::vector<uint32_t>& ids);
  // Whether a changed record's read failed since the last ask (ReadRecordKeys,
  // UpdateRecords): a record that cannot be read is placed on no page and
  // keeps its row as read before, so the list must be read again whole.
  bool TakeChangeReadFailure();

  // Records read by the last load (the bisection's probes included).
  int64_t RecordsRead() const { return m_recordsRead; }

  // What the row source (CAddressRowSource) reads through a database object
  // of its own: the record in obj's buffer.
  static bool IsAddressRecordIn(CULDAObj& obj);
  static bool PassesFiltersIn(CULDAObj& obj, int secretMode, int category);
  static AddressEntry EntryFromBufferOf(CULDAObj& obj, uint32_t id);
  int SecretMode();
  int32_t DatabaseId() const { return m_dbId; }
  // The database object the list's row readings read through, one after
  // another: kept from reading to reading, so the folder's reading order it
  // builds is built once, not for every row shown. Null when it cannot start.
  CULDAObj* Walker();

 private:
  bool PassesFilters(int secretMode, int category) { return PassesFiltersIn(*m_db, secretMode, category); }
  AddressEntry EntryFromBuffer(uint32_t id) { return EntryFromBufferOf(*m_db, id); }

  CAddressPages m_pages;
  CULDAObj* m_db;
  int32_t m_dbId;
  COstra* m_host;
  int64_t m_recordsRead = 0;
  bool m_changeReadFailed = false;
  std::unique_ptr<CULDAObj> m_walker;
};
