#pragma once
// CTruvelConverter: what the organizer link needs of the organizer
// conversion object: the suite CSV text built line by line from records for
// sending, and received text appended and registered line by line. The
// conversion library's object answers these calls with the same names,
// arguments and codes; the link reaches it only through this interface,
// made by the factory that the process installs (the host installs the
// conversion library's). Without a factory nothing can be sent or received
// and the link says so.
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CULDAObj;
class CSelectTips;
class QWidget;
struct TRUVELPROP;

class CTruvelConverter {
 public:
  virtual ~CTruvelConverter() = default;

  // Writing: prepare for the ids (the number of lines to write in
  // *lineCount), then one line per call.
  virtual int SetWriteCSVLineInfo(QWidget* owner, CULDAObj* database, TRUVELPROP* settings, long databaseId,
                                  CSelectTips& ids, int* lineCount, int hideSecret, int withPictures) = 0;
  virtual int WriteCSVLineToBuffer(long* recordId) = 0;
  virtual int StopWriteCSVLineToBuffer() = 0;
  // Asked now and then while the preparation places the records and
  // collects their links: true stops it, and it answers -16.
  virtual void SetWriteCancelCheck(std::function<bool()> cancelled) { (void)cancelled; }

  // The text built or appended so far (NUL-terminated), or null.
  virtual const char* GetCSVDataBuffer() = 0;
  virtual int FreeCSVBuffer() = 0;
  virtual int AddCSVBuffer(const unsigned char* bytes, unsigned long length) = 0;

  // Reading: prepare, then one record per call until *end is 1.
  virtual int SetReadCSVLineInfo(QWidget* owner, CULDAObj* database, TRUVELPROP* settings, long databaseId,
                                 unsigned int mode) = 0;
  virtual int ReadCSVLineFromBuffer(int* end, long* bytesUsed, int* linksPending, long* summaryId, long* recordId,
                                    unsigned short* recordType) = 0;
  // Why the last ReadCSVLineFromBuffer failed, in words (CP932): which
  // record and what in it; empty when the converter cannot tell.
  virtual std::string GetReadFailureText() { return {}; }
  // The records of the text whose writes have landed since the
  // preparation: after a failure or a stop, what stays stored.
  virtual int GetReadStoredCount() = 0;
  // putReceived 1: what was stored goes into the receive-result box. Not 0
  // when what the stop closes did not land (GetReadFailureText says why).
  virtual int StopReadCSVLineFromBuffer(int putReceived) = 0;
  virtual int EndReadCSVLineFromBuffer() = 0;
};

using TruvelConverterFactory = std::function<std::unique_ptr<CTruvelConverter>()>;

// Installs the factory (empty: none); returns the one it replaces.
Q_DECL_EXPORT TruvelConverterFactory SetTruvelConverterFactory(TruvelConverterFactory factory);
// A new converter, or null when no factory is installed.
std::unique_ptr<CTruvelConverter> MakeTruvelConverter();
