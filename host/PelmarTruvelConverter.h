#pragma once
// CPelmarTruvelConverter: the organizer link's converter made of the
// conversion library's object. The link and the conversion library sit on
// the same floor and do not know each other; the host links both and joins
// them here: InstallPelmarTruvelConverter makes every comm window of the
// link convert through a CPelmarConv of its own.
#include "TruvelConverter.h"

#include <memory>

class CPelmarConv;

class CPelmarTruvelConverter : public CTruvelConverter {
 public:
  CPelmarTruvelConverter();
  ~CPelmarTruvelConverter() override;

  int SetWriteCSVLineInfo(QWidget* owner, CULDAObj* database, TRUVELPROP* settings, long databaseId,
                          CSelectTips& ids, int* lineCount, int hideSecret, int withPictures) override;
  int WriteCSVLineToBuffer(long* recordId) override;
  int StopWriteCSVLineToBuffer() override;
  void SetWriteCancelCheck(std::function<bool()> cancelled) override;

  const char* GetCSVDataBuffer() override;
  int FreeCSVBuffer() override;
  int AddCSVBuffer(const unsigned char* bytes, unsigned long length) override;

  int SetReadCSVLineInfo(QWidget* owner, CULDAObj* database, TRUVELPROP* settings, long databaseId,
                         unsigned int mode) override;
  int ReadCSVLineFromBuffer(int* end, long* bytesUsed, int* linksPending, long* summaryId, long* recordId,
                            unsigned short* recordType) override;
  std::string GetReadFailureText() override;
  int GetReadStoredCount() override;
  int StopReadCSVLineFromBuffer(int putReceived) override;
  int EndReadCSVLineFromBuffer() override;

 private:
  std::unique_ptr<CPelmarConv> m_conv;
};

// Installs the factory of CPelmarTruvelConverter for the organizer link;
// returns the factory it replaces.
TruvelConverterFactory InstallPelmarTruvelConverter();
