#pragma once
// The schedule list's work on the database, without a window: reading the
// rows of the schedule folder, checking, duplicating, deleting, pinning to
// the information board and collecting ids for export and sending.
//
// Every failure is reported through the error sink with the message number,
// the location (step + operation base) and the status, and the operation
// answers as the list expects (0 or false on failure). The operation base
// keeps the value of the last operation that set one, so reads and sends
// report under that value.
#include "RecordListFolder.h"
#include "RecordSteps.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFukuroScope;
class CULDAObj;

struct CTamrelRow {
  int32_t id = 0;
  uint16_t kind = 0;
  int check = 0;
  std::string dateText;  // CP932
  std::string memoText;  // CP932
};

// The record count, the operation base and the reading's walk of folder
// 0x3003 are CRecordListFolder's.
class CTamrelListData : public CRecordListFolder {
 public:
  CTamrelListData(CULDAObj& obj, int32_t db);

  // The list's rows are read a run at a time through walker (begun by
  // BeginRowWalk): reads on up to `records` records in the folder's data
  // order and appends the schedule entries that filter and the secret mode
  // let through;
  // *todayId gets the first entry read that starts on today's date, when it
  // is still 0; *atEnd is set at the folder's end. False on failure
  // (reported: 785, steps 1 and 2), the rows read before it kept.
  bool ReadRowsOn(CULDAObj& walker, size_t records, int filter, int secretMode, int timeMode,
                  std::vector<CTamrelRow>& rows, int32_t* todayId, bool* atEnd);

  // Checks (1) or unchecks (0) one record of a lock-opened folder: the
  // check date, the write, then the alarm folder by the alarm flag; a
  // failure is reported, and the caller throws its batch away.
  ECheckWrite SetEntryCheck(int check, int32_t folder, int32_t id);
  // Check or uncheck the given rows (id, current check), in one batch: the
  // ids that changed, those another program removed into *gone (when
  // given). False when a mark failed (reported), the folder cannot be
  // opened, or steps (asked before each row) said stop: nothing changed
  // then.
  bool CheckRows(const std::vector<std::pair<int32_t, int>>& rows, int check, CSelectTips& changed,
                 const RecordSteps& steps = {}, CSelectTips* gone = nullptr);

  // A copy of an entry, unchecked and entered now; 0 when nothing was copied
  // (*passedOver, when given, tells a record of another kind, which is no
  // failure; *gone, when given, an entry another program removed, which is
  // not reported then).
  bool DuplicateEntry(int32_t id, int32_t* newId, bool* passedOver = nullptr, bool* gone = nullptr);
  // Copies of the entries among ids, in one batch, steps asked before each:
  // every copy lands, or none (a failure, reported, or a stop); the copies
  // into copies. Records of other kinds are passed over, and so are entries
  // another program removed, counted into *gone (when given).
  bool DuplicateEntries(const CSelectTips& ids, CSelectTips& copies, const RecordSteps& steps = {},
                        int* gone = nullptr);

  // The deletes leave the current-record buffer alone, so that they may run
  // on a thread of their own (RecordRemoval.h); progress (when given) hears
  // how many records of all are removed.
  using Progress = std::function<void(int64_t done, int64_t total)>;
  // Removes the entries, one-day and period ones, in one batch: all of
  // them or none (a failure, reported). An entry another program removed
  // meanwhile is passed over and counted into *gone (when given). An
  // entry's alarm reference goes with it (the engine takes a removed record
  // out of every folder that refers to it), so a refused removal leaves
  // every alarm ringing.
  bool DeleteEntries(const CSelectTips& ids, const Progress& progress = {}, int* gone = nullptr);
  // Removes every schedule entry of the database (hidden ones too), listed
  // and removed in one batch: all or none (a failure, reported); the ids
  // removed.
  bool DeleteAllEntries(CSelectTips& removed, const Progress& progress = {});

  // Pins the entries to the information board in order; the count pinned
  // (0 when steps said stop: none then).
  int PutOnBoard(const CSelectTips& ids, const RecordSteps& steps = {});

  // Every schedule entry of folder 0x3003 of kind (0: both kinds), leaving
  // out the secret ones when secretMode is 1, steps asked before each
  // record read. false when the read failed (reported with message) or
  // steps said stop.
  bool CollectIds(uint16_t kind, int secretMode, int message, CSelectTips& ids, const RecordSteps& steps = {});
};
