/*
 * Adapts the organizer link's converter interface to the conversion library. Each call goes on to
 * the one CPelmarConv the object owns, so a conversion's state between calls lives there and not
 * here. What this layer adds is the change between the link's long and the library's fixed-width
 * integers, and the factory through which the link gets its converters.
 */
#include "PelmarTruvelConverter.h"

#include "PelmarConv.h"

#include <QWidget>

#include <cstdint>

CPelmarTruvelConverter::CPelmarTruvelConverter() : m_conv(std::make_unique<CPelmarConv>()) {}
// Defined here because the unique_ptr needs the complete CPelmarConv to delete it, and the header
// only declares that class.
CPelmarTruvelConverter::~CPelmarTruvelConverter() = default;

int CPelmarTruvelConverter::SetWriteCSVLineInfo(QWidget* owner, CULDAObj* database, TRUVELPROP* settings,
                                                long databaseId, CSelectTips& ids, int* lineCount, int hideSecret,
                                                int withPictures) {
  // The database id is narrowed to 32 bits, so it must fit in an int32_t.
  return m_conv->SetWriteCSVLineInfo(owner, database, settings, static_cast<int32_t>(databaseId), ids, lineCount,
                                     hideSecret, withPictures);
}

int CPelmarTruvelConverter::WriteCSVLineToBuffer(long* recordId) {
  // A long may be 64 bits wide, so the caller's pointer cannot be handed on as an int32_t pointer.
  // The id is copied out whatever the result; it is 0 if the library set none.
  int32_t id = 0;
  const int result = m_conv->WriteCSVLineToBuffer(&id);
  if (recordId) *recordId = id;
  return result;
}

int CPelmarTruvelConverter::StopWriteCSVLineToBuffer() { return m_conv->StopWriteCSVLineToBuffer(); }

void CPelmarTruvelConverter::SetWriteCancelCheck(std::function<bool()> cancelled) {
  m_conv->SetWriteCancelCheck(std::move(cancelled));
}

const char* CPelmarTruvelConverter::GetCSVDataBuffer() { return m_conv->GetCSVDataBuffer(); }

int CPelmarTruvelConverter::FreeCSVBuffer() { return m_conv->FreeCSVBuffer(); }

int CPelmarTruvelConverter::AddCSVBuffer(const unsigned char* bytes, unsigned long length) {
  return m_conv->AddCSVBuffer(bytes, length);
}

int CPelmarTruvelConverter::SetReadCSVLineInfo(QWidget* owner, CULDAObj* database, TRUVELPROP* settings,
                                               long databaseId, unsigned int mode) {
  return m_conv->SetReadCSVLineInfo(owner, database, settings, static_cast<int32_t>(databaseId), mode);
}

int CPelmarTruvelConverter::ReadCSVLineFromBuffer(int* end, long* bytesUsed, int* linksPending, long* summaryId,
                                                  long* recordId, unsigned short* recordType) {
  // The link may leave out the outputs it does not need; the reader is
  // given places of its own for them.
  int ended = 0;
  // Started at zero and copied out even when the read fails, so a caller must look at the result
  // before using them.
  int32_t used = 0;
  int32_t summary = 0;
  int32_t record = 0;
  uint16_t type = 0;
  const int result = m_conv->ReadCSVLineFromBuffer(&ended, &used, linksPending, &summary, &record, &type);
  if (end) *end = ended;
  if (bytesUsed) *bytesUsed = used;
  if (summaryId) *summaryId = summary;
  if (recordId) *recordId = record;
  if (recordType) *recordType = type;
  return result;
}

std::string CPelmarTruvelConverter::GetReadFailureText() { return m_conv->GetReadFailureText(); }

int CPelmarTruvelConverter::GetReadStoredCount() { return m_conv->GetReadStoredCount(); }

int CPelmarTruvelConverter::StopReadCSVLineFromBuffer(int putReceived) {
  return m_conv->StopReadCSVLineFromBuffer(putReceived);
}

int CPelmarTruvelConverter::EndReadCSVLineFromBuffer() { return m_conv->EndReadCSVLineFromBuffer(); }

TruvelConverterFactory InstallPelmarTruvelConverter() {
  // Nothing is converted or built at this point: each run of the factory makes a new converter
  // with its own CPelmarConv, so two windows do not share buffers or progress.
  return SetTruvelConverterFactory([] { return std::make_unique<CPelmarTruvelConverter>(); });
}
