#pragma once
// One memo as the memo window edits it, and its reading and writing
// through the kit.
//
// The write goes from the record as it was loaded: the last-modified stamp
// read at load (or at the last save) must still be the stored one, else
// the write answers 407 and the caller asks the user; overwrite then
// writes over it. The stored record is read again under the lock only to
// carry what the window does not write (an organizer picture or ink, a
// picture the window could not show, the entry date). A write that fails
// changes nothing here, so the window keeps the user's edits.
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;

struct CMemo {
  int32_t id = 0;
  uint16_t kind = 0x501;
  std::string title;  // CP932
  std::string text;   // CP932, text kinds
  std::vector<uint8_t> picture;  // WBMP, IMG1 or HTXT as stored
  int check = 0;
  CPIMTime checkDate;
  int secret = 0;
  bool hasEntryDate = false;
  CPIMTime entryDate;
  CSelectTips links;
  std::string stamp;  // the last-modified time when loaded ("%Y%m%d%H%M%S")
};

class CMemoData {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;

  CMemoData(CULDAObj& obj, int32_t db);
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int32_t Database() const { return m_db; }

  // Reads the memo; false when it cannot be read (785, 1100, reported) or
  // is not a memo (silently).
  bool Load(int32_t id, CMemo& memo);

  // Writes the memo (a new one gets its id and entry date). The picture
  // goes out as WBMP only when writeBitmap is set. KIT_OK; KITERR_CHANGED
  // when another window stored it since it was loaded (nothing written,
  // nothing reported); another failure (reported).
  int32_t Store(CMemo& memo, bool writeBitmap, bool overwrite = false);

  // Reads the stored check mark and its date (a change notice); false on
  // failure (785, 7, reported).
  bool ReadCheck(int32_t id, int* check, CPIMTime* date);

  // A copy of the stored memo, entered now and unchecked; its id, or 0
  // (reported: 761/12, 761/13, 761/14).
  int32_t Duplicate(int32_t id);
  // Removes the memo; false on failure (785, 3, reported).
  bool Delete(int32_t id);
  // Pins the memo to the information board; false on failure (785, 10).
  bool PutOnBoard(int32_t id);

 private:
  void Report(int message, int context, int32_t status);

  CULDAObj& m_obj;
  int32_t m_db;
  ErrorSink m_sink;
};
