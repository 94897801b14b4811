// The conversion object's writing operations: whole texts through a writer
// made for the call, and line by line through the object's own writer.
#include <cstdio>
#include <new>

#include "KcfReader.h"
#include "KcfWriter.h"
#include "PelmarConv.h"
#include "TruvelProp.h"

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
  std::string temp;
  if (MakeTempFile(temp) != 0) return PELMAR_ERR_TEMPFILE;
  const int rc = WriteCSVDataToFileWithPath(owner, database, settings, databaseId, ids, temp, hideSecret);
  if (m_buffer) m_buffer->Free();
  if (rc != 0) {
    // The empty or partial file is of no use to anyone: a drag never sees it.
    std::remove(temp.c_str());
    return rc;
  }
  path = temp;
  return PELMAR_OK;
}

int CPelmarConv::SetWriteCSVLineInfo(QObject*, CULDAObj* database, const TRUVELPROP* settings, int32_t databaseId,
                                     const CSelectTips& ids, int* lineCount, int hideSecret, int withPictures) {
  if (!EnsureBuffer() || !settings) return PELMAR_ERR_MEMORY;
  if (!m_writer) m_writer.reset(new (std::nothrow) CKcfWriter);
  if (!m_writer) return PELMAR_ERR_MEMORY;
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

void CPelmarConv::SetWriteCancelCheck(std::function<bool()> cancelled) { m_writeCancelled = std::move(cancelled); }

int CPelmarConv::StopWriteCSVLineToBuffer() {
  if (!m_writer || !m_writerPrepared) return PELMAR_ERR_MEMORY;
  return m_writer->Stop();
}
