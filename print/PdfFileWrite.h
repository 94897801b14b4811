#pragma once
// CPdfFileWrite: the PDF file of a print job, written as every file the
// suite writes for the user is (ReplacingFile.h): into a work file beside
// the target, every write checked, and given the target's name only once it
// is whole, so that the user's old file of that name stays until then, and
// stays for good when the job failed or was given up.
//
// Qt's PDF writer opens its file by name and looks at none of its writes:
// it is handed the name of a pipe's end (/proc/self/fd/N) instead, and a
// thread of this object drains the pipe into the work file, so that a write
// that fails (a full disk) is known with its cause. After a failure the
// thread reads on and drops what it reads, so the writer never waits on a
// pipe nobody empties.
#include <QString>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

class CReplacingFile;

class CPdfFileWrite {
 public:
  // target: the file's path in the file system's bytes.
  explicit CPdfFileWrite(std::string target);
  // Gives up what was not committed: the old file stays.
  ~CPdfFileWrite();
  CPdfFileWrite(const CPdfFileWrite&) = delete;
  CPdfFileWrite& operator=(const CPdfFileWrite&) = delete;

  // The name the PDF writer is to open; empty when the work file or the
  // pipe cannot be made (Error tells why).
  QString Begin();
  // The writer has opened that name, or failed to: the pipe's end held for
  // it is let go, so the pipe ends once the writer closes its own.
  void WriterOpened();
  // The writer has closed the file: the last bytes drained, the work file
  // synced and closed and given the target's name. False (the old file
  // kept) when any of it failed.
  bool Commit();
  // The document is given up: what was written goes, the old file stays.
  void Abandon();
  // The first failure's errno, 0 while none. Asked once Commit or Abandon
  // has returned: until then the drain may still be writing it.
  int Error() const;
  // Whether a write has failed already, while the writer still writes: the
  // job need not draw the pages that could not be kept.
  bool WritesFailed() const { return m_writesFailed.load(); }

 private:
  void Drain();
  void Join();

  std::unique_ptr<CReplacingFile> m_file;
  int m_readEnd = -1;
  int m_writeEnd = -1;
  int m_readError = 0;
  std::atomic<bool> m_writesFailed{false};
  std::thread m_drain;
};

// What the user is told of a PDF file that could not be written: its path
// (UTF-8) and the cause of errno `error`, in CP932.
std::string PdfWriteFailureText(const std::string& pathUtf8, int error);
