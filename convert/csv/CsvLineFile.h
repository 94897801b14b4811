#pragma once
// CCsvLineFile: reads a plain CSV file (see CsvEncoder.h) one record at a
// time.
//
// Splitting: outside double quotes "," ends a field, a CR is dropped and an LF
// ends the record; inside quotes every byte belongs to the field. Quotes stay
// in the field texts (Unquote takes them off where a text is expected). A
// record that ends with "," has no empty last field; one that begins with ","
// has an empty first field. Every LF in a field that does not follow a CR
// becomes CR LF. An unbalanced quote runs the field on over the following
// lines; the reader judges no fields, the callers do. Only a quoted field
// that the file ends inside is reported (WasCutInQuotes): the file was cut
// there, and the record is not whole.
// The bytes are examined one at a time: no trail byte of a CP932 two-byte
// character equals a quote, ",", CR or LF.
//
// The whole file is read at opening (only a regular file, of at most a
// gigabyte); every index stays within those bytes.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "WinTypes.h"

class CCsvLineFile {
 public:
  // Offsets and lengths of the form are 32-bit, and the file is held in
  // memory whole, so a file past a gigabyte (millions of records) is refused
  // rather than read.
  static constexpr size_t kLargestFile = size_t{1} << 30;

  CCsvLineFile() = default;
  CCsvLineFile(const CCsvLineFile&) = delete;
  CCsvLineFile& operator=(const CCsvLineFile&) = delete;

  // Opens the file at a local path for reading; FALSE leaves the object closed.
  BOOL Open(const std::string& path);
  void Close();
  BOOL IsOpen() const { return m_bOpen; }
  void GetModifiedTime(time_t* out) const { *out = m_timeModified; }
  // Moves to a byte offset from the start (clamped to the length).
  void Seek(DWORD offset);
  DWORD GetPosition() const { return m_nLength - m_nRemaining; }
  DWORD GetLength() const { return m_nLength; }

  // Reads one record into fields (emptied first) and stores the bytes this
  // call consumed. Returns 1 when this record is the last of the file (only
  // line ends follow it, or nothing was left), else 0.
  int ReadRecord(std::vector<std::string>& fields, DWORD* bytesRead);
  // The record ReadRecord read last ran into the end of the file inside a
  // quoted field (its closing quote never came).
  bool WasCutInQuotes() const { return m_cutInQuotes; }

  // Takes the enclosing quotes off a field text; a phrase in doubled quotes
  // inside it ("" ... "") comes back with single quotes.
  static void Unquote(std::string& text);

 private:
  std::string m_data;
  DWORD m_nRemaining = 0;
  DWORD m_nLength = 0;
  BOOL m_bOpen = FALSE;
  bool m_cutInQuotes = false;
  time_t m_timeModified = 0;
};
