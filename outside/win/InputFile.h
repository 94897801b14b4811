#pragma once
// Reading a whole file that comes from outside the suite (a data file, a
// list the user may have edited, a picture, an imported file).
//
// Such a file may be anything a name can stand for: a folder, a FIFO that
// nobody writes (an open for reading would wait for a writer for ever), a
// device, or a sparse file of many gigabytes. So a file is opened without
// blocking, taken only when it is a regular file, and read whole only when
// its size lies within a limit that the caller names for what the file can
// sensibly hold; the size is checked before anything is allocated. A file
// that grows past the limit while it is read is refused as well. Nothing
// here throws: a failed allocation answers TooLarge.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class InputFileStatus {
  Read,        // the bytes are there
  Missing,     // no such file
  NotAFile,    // a folder, FIFO, device or socket
  TooLarge,    // over the caller's limit
  Unreadable,  // no permission, an I/O error
};

class CInputFile {
 public:
  CInputFile() = default;
  ~CInputFile();
  CInputFile(const CInputFile&) = delete;
  CInputFile& operator=(const CInputFile&) = delete;

  // Opens path for reading: Read when it is an open regular file.
  InputFileStatus Open(const std::string& path);
  // The size and the last change (seconds since the epoch) the file had
  // when it was opened.
  uint64_t Size() const { return m_size; }
  int64_t ModifiedTime() const { return m_modified; }
  // Exactly n bytes at offset; false when they cannot all be read.
  bool ReadAt(uint64_t offset, void* out, size_t n) const;
  // The whole file when it is no larger than limit bytes.
  InputFileStatus ReadAll(size_t limit, std::string* bytes) const;
  InputFileStatus ReadAll(size_t limit, std::vector<unsigned char>* bytes) const;
  // For tests: the bytes every CInputFile of the process has read from its
  // file, the measure of how much of a file a reading looked at.
  static uint64_t BytesRead();

 private:
  int m_fd = -1;
  uint64_t m_size = 0;
  int64_t m_modified = 0;
};

// Open and ReadAll in one call; bytes is left empty unless Read.
InputFileStatus ReadInputFile(const std::string& path, size_t limit, std::string* bytes);
