#pragma once
// Statuses of the record engine. 0 is done. The values collide with none of
// the database kit's own codes (0, 101, 107, 301, 407, 408, 701, 705, 706, 708,
// 710, 901, 3002, 3004, 3006), except the two that callers are meant to see
// from the engine: 103 (busy) and 701 (a folder open that failed; the caller
// does not close the folder).
#include <cstdint>

enum EngineStatus : int32_t {
  ENG_OK = 0,
  ENGERR_BUSY = 103,         // another writer holds the folder or database lock
  ENGERR_NOTOPENED = 701,    // folder open failed
  ENGERR_NODB = 5001,        // unknown database id
  ENGERR_NOFOLDER = 5002,    // unknown folder id
  ENGERR_NOTIP = 5003,       // no such record (in that folder)
  ENGERR_BADFILTER = 5004,   // malformed filter string
  ENGERR_TOOLONG = 5005,     // a value or block longer than the engine keeps
  ENGERR_BADARG = 5006,      // a null or malformed argument
  ENGERR_IO = 5007,          // the storage failed
  ENGERR_CORRUPT = 5008,     // the file is not a database of ours
  ENGERR_NOTOPEN = 5009,     // the folder is not open for reading
  ENGERR_NAME = 5010,        // a name the engine refuses
  ENGERR_NOBACKUP = 5011,    // DBRestore: the database has no backup
  ENGERR_ABANDONED = 5012,   // the batch was abandoned: nothing of it is written
  ENG_NOTYET = 5013,         // a read with a budget used it up first; read again from where it stopped
  ENGERR_CHANGED = 5014,     // the stored record is not as its writer read it: nothing written
};
