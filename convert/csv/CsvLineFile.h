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
//
// Work: every byte is examined a bounded number of times, whatever the file
// holds. The look-ahead that tells whether only line ends follow a record
// remembers the run of line ends it walked, so a file of a million blank
// lines is walked once, not once for each line; Unquote takes a field apart
// in one pass. GetWork counts the bytes examined, for tests that check the
// work grows with the input and no faster.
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
  // Takes bytes already in memory as the file's content (at most
  // kLargestFile; FALSE leaves the object closed).
  BOOL OpenBytes(std::string bytes, time_t modified = 0);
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

  // The line (from 1) that holds the byte at offset: the LFs before it, plus
  // one. Walks the bytes before offset.
  int LineAt(DWORD offset) const;

  // The bytes ReadRecord has examined since the file was opened.
  uint64_t GetWork() const { return m_work; }

  // Takes the enclosing quotes off a field text; a phrase in doubled quotes
  // inside it ("" ... "") comes back with single quotes. work, when given,
  // has the bytes examined added.
  static void Unquote(std::string& text, uint64_t* work = nullptr);

 private:
  std::string m_data;
  DWORD m_nRemaining = 0;
  DWORD m_nLength = 0;
  BOOL m_bOpen = FALSE;
  bool m_cutInQuotes = false;
  time_t m_timeModified = 0;
  // The last run of line ends the look-ahead walked: every byte in
  // [m_endsFrom, m_endsTo) is a CR or LF, and the byte at m_endsTo is not
  // (or the file ends there).
  DWORD m_endsFrom = 0;
  DWORD m_endsTo = 0;
  uint64_t m_work = 0;
};
