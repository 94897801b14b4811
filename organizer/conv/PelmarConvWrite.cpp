// The conversion object's writing operations: whole texts through a writer
// made for the call, and line by line through the object's own writer.
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "KcfReader.h"
#include "KcfWriter.h"
#include "PelmarConv.h"
#include "TempFiles.h"
#include "TruvelProp.h"

// Fills m_buffer with the CSV text of the chosen records and can pass that text on to a file. The
// whole-text calls run all steps of a local writer at once; the stepwise calls keep m_writer, with
// m_writerPrepared telling whether its last Prepare succeeded. There SetWriteCSVLineInfo comes
// first, then WriteCSVLineToBuffer once per counted step. Both ways share the one buffer, which
// writing to a temporary file frees.
CPelmarConv::CPelmarConv() = default;
CPelmarConv::~CPelmarConv() = default;

bool CPelmarConv::EnsureBuffer() {
  if (!m_buffer) m_buffer.reset(new (std::nothrow) CCsvTextBuffer);
  return m_buffer != nullptr;
}

int CPelmarConv::WriteCSVDataToBuffer(QObject*, CULDAObj* database, const TRUVELPROP* settings,
                                      int32_t databaseId, const CSelectTips& ids, int hideSecret) {
  if (!EnsureBuffer() || !settings) return PELMAR_ERR_MEMORY;
  CKcfWriter writer;
  const int steps = writer.Prepare(database, databaseId, *settings, m_buffer.get(), ids, hideSecret, 1);
  // Prepare answers a step count or a negative error: 3 runs WriteStep three times, 0 gives
  // PELMAR_OK with no step run.
  if (steps < 0) return steps;
  for (int i = 0; i < steps; ++i) {
    if (int rc = writer.WriteStep(nullptr); rc != 0) return rc;
  }
  return PELMAR_OK;
}

int CPelmarConv::WriteCSVDataToFileWithPath(QObject* owner, CULDAObj* database, const TRUVELPROP* settings,
                                            int32_t databaseId, const CSelectTips& ids, const std::string& path,
                                            int hideSecret) {
  if (int rc = WriteCSVDataToBuffer(owner, database, settings, databaseId, ids, hideSecret); rc != 0) return rc;
  return WriteCSVBufferToFile(path);
}

int CPelmarConv::WriteCSVDataToTempFile(QObject* owner, CULDAObj* database, const TRUVELPROP* settings,
                                        int32_t databaseId, const CSelectTips& ids, std::string& path,
                                        int hideSecret) {
  const int rc = WriteCSVDataToBuffer(owner, database, settings, databaseId, ids, hideSecret);
  if (rc != 0) {
    // Drops what a failed write left; otherwise WriteCSVBufferToTempFile frees the text.
    if (m_buffer) m_buffer->Free();
    return rc;
  }
  return WriteCSVBufferToTempFile(path);
}

int CPelmarConv::WriteCSVBufferToTempFile(std::string& path) {
  const char* text = GetCSVDataBuffer();
  int rc = text ? PELMAR_OK : PELMAR_ERR_NOBUFFER;
  // Made whole, and held for as long as this suite lives or until it is
  // removed: another suite's start-up sweep leaves it (TempFiles.h).
  std::optional<std::string> made;
  if (rc == 0) {
    // The text ends at the first zero byte or at GetLength, whichever comes first: two letters and
    // two zeros in a length of 4 give 2 bytes.
    made = TempFiles::CreateHeld("kvp", "kcf", std::string_view(text, strnlen(text, m_buffer->GetLength())));
    if (!made) rc = PELMAR_ERR_TEMPFILE;
  }
  // Must follow CreateHeld, whose view points into this buffer. It runs after a failure too, so a
  // retry has to write the records again.
  if (m_buffer) m_buffer->Free();
  if (rc != 0) return rc;
  path = *made;
  return PELMAR_OK;
}

int CPelmarConv::SetWriteCSVLineInfo(QObject*, CULDAObj* database, const TRUVELPROP* settings, int32_t databaseId,
                                     const CSelectTips& ids, int* lineCount, int hideSecret, int withPictures) {
  if (!EnsureBuffer() || !settings) return PELMAR_ERR_MEMORY;
  if (!m_writer) m_writer.reset(new (std::nothrow) CKcfWriter);
  if (!m_writer) return PELMAR_ERR_MEMORY;
  // Cleared before Prepare, so that a failed one makes WriteCSVLineToBuffer refuse even after an
  // earlier good run.
  m_writerPrepared = false;
  m_writer->SetCancelCheck(m_writeCancelled);
  const int steps = m_writer->Prepare(database, databaseId, *settings, m_buffer.get(), ids, hideSecret, withPictures);
  if (steps < 0) return steps;
  if (lineCount) *lineCount = steps;
  m_writerPrepared = true;
  return PELMAR_OK;
}

int CPelmarConv::WriteCSVLineToBuffer(int32_t* recordId) {
  if (recordId) *recordId = 0;
  if (!m_writer || !m_writerPrepared) return PELMAR_ERR_MEMORY;
  if (!EnsureBuffer()) return PELMAR_ERR_MEMORY;
  return m_writer->WriteStep(recordId);
}

// Reaches the writer only through SetWriteCSVLineInfo, so set it before that call; whole-text
// writing never asks it.
void CPelmarConv::SetWriteCancelCheck(std::function<bool()> cancelled) { m_writeCancelled = std::move(cancelled); }

int CPelmarConv::StopWriteCSVLineToBuffer() {
  // After a failed Prepare this returns an error without touching the writer, so callers may stop
  // on any failure.
  if (!m_writer || !m_writerPrepared) return PELMAR_ERR_MEMORY;
  return m_writer->Stop();
}
