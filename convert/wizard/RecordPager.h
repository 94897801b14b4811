#pragma once
// Pages through the records of a plain CSV file for the column-mapping page.
// Record start offsets are learnt as records are first read, so any earlier
// record is read again by seeking to it.
#include <string>
#include <vector>

#include "CsvLineFile.h"

class CRecordPager {
 public:
  // Opens the file; false when it cannot be opened.
  bool Open(const std::string& path);
  // Takes bytes already in memory as the file.
  bool OpenBytes(std::string bytes);
  void Close();
  CCsvLineFile& GetFile() { return m_file; }

  // Reads record n (0, an already seen record, or the one after the last
  // seen) into fields, quotes taken off. False for a record beyond that.
  bool Show(int n, std::vector<std::string>& fields);
  int GetShown() const { return m_shown; }
  bool CanGoBack() const { return m_shown > 0; }
  bool CanGoForward() const { return !m_shownIsLast; }

 private:
  void Reset();

  CCsvLineFile m_file;
  std::vector<DWORD> m_offsets;
  DWORD m_afterLast = 0;
  int m_shown = -1;
  bool m_shownIsLast = true;
  bool m_endSeen = false;
};
