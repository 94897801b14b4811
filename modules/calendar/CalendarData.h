#pragma once
// The calendar's reading of its database: the anniversaries it sends to the
// organizer and the record counts it compares around an import. The calendar
// writes no records.
#include "SelectTips.h"

#include <cstdint>

class CULDAObj;

class CCalendarData {
 public:
  CCalendarData(CULDAObj& obj, int32_t db) : m_obj(obj), m_db(db) {}

  enum Result { Collected, Empty, Failed };
  // The anniversary folder's records to send, in its order. mode 2 takes
  // every record; modes 1 and 0 the records whose date can be read. Under
  // secret mode 1 records marked secret stay out. Failed (with the kit's
  // status in *status) when the folder cannot be opened or a record cannot
  // be read before its end: then ids is empty, so nothing half-read is sent.
  Result CollectAnniversaries(int mode, int secretMode, CSelectTips& ids, int32_t* status);

  // The record count of folder; -1 when it cannot be read.
  int32_t FolderSize(int32_t folder);

 private:
  CULDAObj& m_obj;
  int32_t m_db;
};
