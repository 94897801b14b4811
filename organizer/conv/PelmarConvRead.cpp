// The conversion object's reading operations: whole texts on a reader made
// for the call, line by line on the object's own reader.
#include <new>

#include "KcfReader.h"
#include "PelmarConv.h"
#include "TruvelProp.h"

// Turns the CSV text in m_buffer into database records, in one call or step by step. The
// whole-text calls go through CKcfReader::ReadAll and leave m_reader alone. The stepwise calls
// share m_reader: SetReadCSVLineInfo comes first, as it creates and prepares the reader the others
// forward to.
int CPelmarConv::ReadCSVDataFromBuffer(QObject* owner, CULDAObj* database, const TRUVELPROP* settings,
                                       int32_t databaseId, unsigned mode) {
  if (!m_buffer || !m_buffer->GetData()) return PELMAR_ERR_NOBUFFER;
  if (!settings) return PELMAR_ERR_MEMORY;
  return CKcfReader::ReadAll(owner, database, *settings, databaseId, m_buffer.get(), mode);
}

int CPelmarConv::ReadCSVDataFromFileWithPath(QObject* owner, CULDAObj* database, const TRUVELPROP* settings,
                                             int32_t databaseId, const std::string& path) {
  // A file that fails to load ends the call with its own code, before any record is read.
  if (int rc = AddCSVFileToBuffer(path); rc != 0) return rc;
  return ReadCSVDataFromBuffer(owner, database, settings, databaseId, 1);
}

int CPelmarConv::SetReadCSVLineInfo(QObject* owner, CULDAObj* database, const TRUVELPROP* settings,
                                    int32_t databaseId, unsigned mode) {
  // Made once and reused by later runs; nothrow turns a failed allocation into the null tested
  // next.
  if (!m_reader) m_reader.reset(new (std::nothrow) CKcfReader);
  if (!m_reader || !settings) return PELMAR_ERR_MEMORY;
  if (!m_buffer || !m_buffer->GetData()) return PELMAR_ERR_NOBUFFER;
  return m_reader->Prepare(owner, database, *settings, databaseId, m_buffer.get(), mode);
}

int CPelmarConv::ReadCSVLineFromBuffer(int* end, int32_t* bytesUsed, int* linksPending, int32_t* summaryId,
                                       int32_t* recordId, uint16_t* recordType) {
  // Only these two results are required; the other pointers go on to the reader unchecked, null
  // included.
  if (!m_reader || !end || !bytesUsed) return PELMAR_ERR_MEMORY;
  return m_reader->ReadLine(end, bytesUsed, linksPending, summaryId, recordId, recordType);
}

std::string CPelmarConv::GetReadFailureText() const { return m_reader ? m_reader->GetFailureText() : std::string(); }

// 0 also stands for no reader yet, so it does not show that a read took place.
int CPelmarConv::GetReadStoredCount() const { return m_reader ? m_reader->GetStoredCount() : 0; }

int CPelmarConv::SaveStickData() {
  if (!m_reader) return PELMAR_ERR_MEMORY;
  return m_reader->SaveLinks();
}

int CPelmarConv::StopReadCSVLineFromBuffer(int putReceived) {
  if (!m_reader) return PELMAR_ERR_MEMORY;
  return m_reader->Stop(putReceived);
}

int CPelmarConv::StopReadCSVLineKeeping(int* linksPending, int32_t* summaryId) {
  if (!m_reader) return PELMAR_ERR_MEMORY;
  return m_reader->StopKeeping(linksPending, summaryId);
}

// The reader object stays in m_reader, so another SetReadCSVLineInfo can prepare it again.
int CPelmarConv::EndReadCSVLineFromBuffer() {
  if (!m_reader) return PELMAR_ERR_MEMORY;
  return m_reader->End();
}
