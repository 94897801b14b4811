#pragma once
// The address list's commands on the database: duplicate, delete all, the
// check marks, the records that may be sent, and the postal-code batch.
// Each failure goes to the error sink with its message and context number
// (the window shows it), and the command stops as the window expects.
//
// Writes that must land whole (a copy with its new entry date and cleared
// check) run in one lock batch that is thrown away on failure. A check
// mark's change reads its record under the batch that writes it back, so
// that only the mark changes, whatever another suite wrote before.
#include "RecordSteps.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>

class CULDAObj;
class IZipLookup;

class CAddressListCommandData {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;

  CAddressListCommandData(CULDAObj& obj, int32_t db);
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  void SetDatabase(int32_t db) { m_db = db; }

  // Records of a folder; -1 when its size cannot be read.
  int32_t Count(int32_t folder);
  // Copies each id (0 skipped) in turn with a new entry date and no check
  // mark, in one batch, steps asked before each; made gets the copies.
  // False at the first failure (reported) or when steps said stop, and then
  // no copy stays. A card another program removed is passed over and
  // counted into *gone (when given).
  bool Duplicate(const CSelectTips& ids, CSelectTips& made, const RecordSteps& steps = {}, int* gone = nullptr);
  // The deletes announce nothing (the caller hands the notices on), and
  // leave the current-record buffer alone but where said, so that they may
  // run on a thread of their own (RecordRemoval.h); progress (when given)
  // hears how many records are removed.
  using Progress = std::function<void(int64_t done, int64_t total)>;
  // Removes what of ids is still stored, in one batch (StoredRemoval.h), a
  // failure reported at context; false on a failure. Those another program
  // removed are counted into *gone (when given).
  bool Delete(const CSelectTips& ids, int context, const Progress& progress = {}, int* gone = nullptr);
  // The records delete all removes: every one the secret mode lets the user
  // see (mode 1 leaves the secret ones, and finding them reads every record
  // into the buffer).
  bool DeleteAllIds(int secretMode, CSelectTips& ids, const RecordSteps& steps = {});
  // Removes them; DeleteAll(secretMode) finds and removes them.
  bool DeleteAll(const CSelectTips& ids, const Progress& progress = {}) { return Delete(ids, 1906, progress); }
  bool DeleteAll(int secretMode, const Progress& progress = {});
  // Sets (1) or clears (0) the check mark of ids; records that already have
  // it are not written, nor are those another program removed (into *gone,
  // when given). False at the first failure, or when steps (asked before
  // each record) said stop: no mark changed then.
  bool SetChecks(const CSelectTips& ids, int value, const RecordSteps& steps = {}, CSelectTips* gone = nullptr);
  // Writes one record's check mark (the list's check box); a set mark gets
  // today as its date. False on a failure.
  bool WriteCheck(int32_t id, int value);
  // Clears every check mark (mode 1: not of secret records); stops at the
  // first failed read or write, or when steps (asked before each record
  // read and each written) said stop: no mark changed then.
  bool ResetChecks(int secretMode, const RecordSteps& steps = {});
  // Puts ids on the information board (BoardPins.h); how many were put.
  int PutOnBoard(const CSelectTips& ids, const RecordSteps& steps = {});
  // The ids the send-all command sends (secret ones left out in mode 1,
  // steps asked before each record read then); false on a failure or a stop.
  bool SendableIds(int secretMode, CSelectTips& ids, const RecordSteps& steps = {});
  // Whether any record may be sent; false also when it cannot be read.
  bool AnySendable(int secretMode);
  // Every record id of the storage in stored order; false on a failure.
  bool AllIds(CSelectTips& ids);

  // The postal-code batch over every record of the storage: between records
  // goOn() is asked and false ends the run. written gets the codes written
  // (only of records whose write landed), failed the records that could not
  // be written. False when the storage could not be opened or read.
  struct CZipRun {
    int written = 0;
    int failed = 0;
    int records = 0;
  };
  bool ConvertZips(IZipLookup& lookup, const std::function<bool()>& goOn, CZipRun& run);

 private:
  void Report(int message, int context, int32_t status);
  // Reads each of ids under one lock batch of the storage, lets change set
  // what it changes (*write: whether the record is to be written; false
  // from it stops), and writes it back. A failed read reports 785 at
  // readContext, a failed write or close 758 at writeContext; it stops at
  // the first failure and throws the batch away, so that the command's
  // writes land together or none does. A record another program removed is
  // passed over, into *gone (when given). steps (asked before each record,
  // done counted from done): a stop throws the batch away.
  bool RewriteUnderLock(const CSelectTips& ids, int readContext, int writeContext,
                        const std::function<bool(bool* write)>& change, const RecordSteps& steps = {},
                        int64_t done = 0, int64_t total = 0, CSelectTips* gone = nullptr);

  CULDAObj& m_obj;
  int32_t m_db;
  ErrorSink m_sink;
};
