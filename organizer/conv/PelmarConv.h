#pragma once
// CPelmarConv: the organizer conversion object. Callers keep one on their
// stack for one conversion: it holds the suite CSV text in a growing buffer
// (CCsvTextBuffer), moves it to and from files, and makes and clears the
// temporary files that drags of records out of a window offer; it also
// resolves and creates the shortcut files that documents may be.
//
// Temporary files are made atomically (name and file in one step) in the
// user's private temporary folder, "kvp" followed by a unique part and
// ".kcf", and held (locked) by this process while they live; the caller
// removes a file (TempFiles::Remove) when its drag has ended, and files
// left by an earlier run, which no running suite holds, are swept at
// start-up (RemoveLeftoverTempFiles). The
// temporary-file list is the registry key Software\Velto\KORVSTL\Pelmar,
// string values "temp1", "temp2", ... naming files to delete later.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "CsvTextBuffer.h"

class CKcfReader;
class CKcfWriter;
class CSelectTips;
class CULDAObj;
class QObject;
struct TRUVELPROP;

// Return codes of the conversion object (0 done).
enum PelmarStatus {
  PELMAR_OK = 0,
  PELMAR_ERR_MEMORY = -1,       // or a line operation before its preparation
  PELMAR_ERR_SELECT = -2,
  PELMAR_ERR_DATABASE = -3,
  PELMAR_ERR_WRITEFILE = -4,
  PELMAR_ERR_READFILE = -5,
  PELMAR_ERR_NOBUFFER = -6,
  PELMAR_ERR_NOENDMARK = -7,    // the text ends without its end mark
  PELMAR_ERR_TEMPFILE = -8,
  PELMAR_ERR_LOCKED = -11,      // a folder is held by another writer; try again
  PELMAR_ERR_NOLINKS = -12,
  PELMAR_ERR_SHORTCUT = -13,
  PELMAR_ERR_IMPORT = -14,      // a record line stored nothing
  PELMAR_ERR_NOHEADING = -15,   // a record line comes before any field-code line
  PELMAR_ERR_CANCELLED = -16,   // the caller's cancel check said stop
};

inline constexpr const char* kPelmarTempListKey = "Software\\Velto\\KORVSTL\\Pelmar";

class CPelmarConv {
 public:
  CPelmarConv();
  ~CPelmarConv();
  CPelmarConv(const CPelmarConv&) = delete;
  CPelmarConv& operator=(const CPelmarConv&) = delete;

  // The text built or added so far (NUL-terminated), or nullptr when there
  // is none.
  char* GetCSVDataBuffer();
  // -6 when there is no buffer, else 0 with the text released.
  int FreeCSVBuffer();
  // Makes the buffer if needed and appends the bytes; -1 when memory fails.
  int AddCSVBuffer(const unsigned char* bytes, unsigned long length);

  // Writes the buffered text up to its NUL to a file at a local path,
  // replacing an old one whole; -6 without text, -4 when it cannot be written.
  // The text stays in the buffer.
  int WriteCSVBufferToFile(const std::string& path);
  // Reads a whole file and appends it up to its first NUL byte; -5 when it
  // cannot be opened or read or is no regular file, -1 when memory fails or
  // the file is larger than kLargestCsvFile.
  int AddCSVFileToBuffer(const std::string& path);
  // A suite CSV file is held in memory whole; one of an organizer's data
  // comes to a few megabytes.
  static constexpr size_t kLargestCsvFile = 256u << 20;

  // The private temporary folder, ending with "/"; -8 when it cannot be had.
  static int GetTempFileFolder(std::string& folder);
  // Creates a new empty "kvp....kcf" file there, held by this process until
  // TempFiles::Remove, and gives its path; -8 on failure.
  static int MakeTempFile(std::string& path);
  // Deletes the files the temporary-file list names, then the list; 0.
  static int RemoveTempFile();
  // Deletes the "kvp*.kcf" files left in the private temporary folder by an
  // earlier run (none a running suite holds); called once at start-up.
  // Returns the number removed.
  static int RemoveLeftoverTempFiles();

  // The target of the shortcut file at link (a local path) into target; the
  // same string may be passed twice. 1 resolved, 0 not (target untouched).
  static int ResolveLink(std::string& target, const std::string& link);
  // A shortcut file at link that stands for target; 1 done, 0 on failure.
  static int CreateLink(const std::string& target, const std::string& link);

  // Whole-text writes: a writer of their own, pictures included; with
  // hideSecret 1 secret records are left out. The writer's code.
  int WriteCSVDataToBuffer(QObject* owner, CULDAObj* database, const TRUVELPROP* settings, int32_t databaseId,
                           const CSelectTips& ids, int hideSecret);
  // As WriteCSVDataToBuffer, then the text into a file at path (replaced
  // whole); -6 without text, -4 when it cannot be written. The text stays.
  int WriteCSVDataToFileWithPath(QObject* owner, CULDAObj* database, const TRUVELPROP* settings,
                                 int32_t databaseId, const CSelectTips& ids, const std::string& path,
                                 int hideSecret);
  // The text into a new temporary file whose path is given on success; the
  // buffer's text is released either way; -8 without a temporary file.
  int WriteCSVDataToTempFile(QObject* owner, CULDAObj* database, const TRUVELPROP* settings, int32_t databaseId,
                             const CSelectTips& ids, std::string& path, int hideSecret);
  // The buffered text (a whole-text or a line-by-line write's) into a new
  // temporary file the same way; -6 without text.
  int WriteCSVBufferToTempFile(std::string& path);

  // Line-by-line writing: places the selection and gives the number of
  // steps; then one record per WriteCSVLineToBuffer (recordId gets the id
  // written or 0 for one left out); StopWriteCSVLineToBuffer gives up early.
  // The line calls answer -1 before a preparation.
  int SetWriteCSVLineInfo(QObject* owner, CULDAObj* database, const TRUVELPROP* settings, int32_t databaseId,
                          const CSelectTips& ids, int* lineCount, int hideSecret, int withPictures);
  int WriteCSVLineToBuffer(int32_t* recordId);
  int StopWriteCSVLineToBuffer();
  // Asked now and then while SetWriteCSVLineInfo places a long selection and
  // collects its links (a step of its own for each record): true stops the
  // preparation with -16. Kept for the object's later preparations; empty:
  // never asked.
  void SetWriteCancelCheck(std::function<bool()> cancelled);
  // The writer of the line calls, null before the first preparation.
  CKcfWriter* GetLineWriter() { return m_writer.get(); }

  // Whole-text reading into the database: stops at the first error and
  // restores links after the end mark. mode 1 (a file registration) also
  // writes summary memos. -6 without text.
  int ReadCSVDataFromBuffer(QObject* owner, CULDAObj* database, const TRUVELPROP* settings, int32_t databaseId,
                            unsigned mode);
  // A whole file appended to the buffer and read with mode 1; -5 when it
  // cannot be read.
  int ReadCSVDataFromFileWithPath(QObject* owner, CULDAObj* database, const TRUVELPROP* settings,
                                  int32_t databaseId, const std::string& path);

  // Line-by-line reading (CKcfReader has the meaning of each output); the
  // line calls answer -1 before SetReadCSVLineInfo.
  int SetReadCSVLineInfo(QObject* owner, CULDAObj* database, const TRUVELPROP* settings, int32_t databaseId,
                         unsigned mode);
  int ReadCSVLineFromBuffer(int* end, int32_t* bytesUsed, int* linksPending, int32_t* summaryId, int32_t* recordId,
                            uint16_t* recordType);
  int SaveStickData();
  // Why the last ReadCSVLineFromBuffer failed, in words (CP932); empty when
  // it succeeded or nothing was read.
  std::string GetReadFailureText() const;
  // The records of the text read line by line whose writes have landed
  // (CKcfReader::GetStoredCount): after a failure or a stop, what stays.
  int GetReadStoredCount() const;
  int StopReadCSVLineFromBuffer(int putReceived);
  // A file registration stopped before its end mark that keeps what it
  // stored (CKcfReader::StopKeeping); SaveStickData may follow.
  int StopReadCSVLineKeeping(int* linksPending, int32_t* summaryId);
  int EndReadCSVLineFromBuffer();
  CKcfReader* GetLineReader() { return m_reader.get(); }

  const CCsvTextBuffer* GetTextBuffer() const { return m_buffer.get(); }

 private:
  bool EnsureBuffer();

  std::unique_ptr<CCsvTextBuffer> m_buffer;
  std::unique_ptr<CKcfWriter> m_writer;
  bool m_writerPrepared = false;
  std::function<bool()> m_writeCancelled;
  std::unique_ptr<CKcfReader> m_reader;
};
