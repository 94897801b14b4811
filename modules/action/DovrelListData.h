#pragma once
// The action list's work on the database, without a window: the stored
// filter and sort order, reading the rows of the action folder, marking
// done, duplicating, deleting, pasting to the information board and
// collecting ids for export and sending.
//
// Every failure is reported through the error sink with the message number,
// the location (step + operation code) and the status, and the operation
// answers as the list expects (false or 0 on failure). The operation code
// keeps the value of the last operation that set one.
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

struct CDovrelRow {
  int32_t id = 0;
  int done = 0;
  std::string priorityText;  // CP932
  std::string dueText;
  std::string memoText;
};

// The record count, the operation code (the folder's operation base) and
// the reading's walk of the action folder are CRecordListFolder's.
class CDovrelListData : public CRecordListFolder {
 public:
  CDovrelListData(CULDAObj& obj, int32_t db);

  int OperationCode() const { return OperationBase(); }
  void SetOperationCode(int code) { SetOperationBase(code); }

  // The stored filter; a missing or unknown word gives 2, and "すべて" is
  // written at once.
  int ReadFilter();
  // The sort mode the folder's stored condition names (-1: none of the six);
  // *unordered (when given) tells a folder that has no order stored at all.
  int ReadSortMode(bool* unordered = nullptr);
  void WriteSettings(int filter, int sortMode);
  // Stores the mode's order with the folder; false (reported) when refused.
  bool ChangeSort(int mode);

  // Reads on, in a reading begun by BeginRowWalk, up to `records` records in stored order and appends the rows
  // that the filter and the secret mode let through; *atEnd is set at the
  // folder's end. False on failure (reported: 785, steps 1 and 2), with the
  // rows read before it kept.
  bool ReadRowsOn(CULDAObj& walker, size_t records, int filter, int secretMode, std::vector<CDovrelRow>& rows,
                  bool* atEnd);

  // Marks one record of the lock-opened folder done (1) or not (0); nothing
  // is written when it already is; a failure is reported.
  ECheckWrite SetRecordCheck(int value, int32_t id);
  // Marks the given rows (id, shown done flag) in one batch; the ids
  // written, those another program removed into *gone (when given). False
  // when a mark failed (reported), the folder cannot be opened or the batch
  // did not land, or when steps (asked before each row) said stop: nothing
  // written then.
  bool CheckRows(const std::vector<std::pair<int32_t, int>>& rows, int value, CSelectTips& changed,
                 const RecordSteps& steps = {}, CSelectTips* gone = nullptr);

  // Copies entered now and not done, in one batch: all of them, or none (a
  // failure, reported, or a stop: steps is asked before each). An item
  // another program removed is passed over and counted into *gone (when
  // given). The copies made.
  CSelectTips Duplicate(const CSelectTips& ids, const RecordSteps& steps = {}, int* gone = nullptr);
  // Removes what of the items is still stored, in one batch (StoredRemoval.h);
  // those another program removed are counted into *gone (when given). It
  // leaves the current-record buffer alone, so that it may run on a thread
  // of its own (RecordRemoval.h); progress (when given) hears how many are
  // removed.
  using Progress = std::function<void(int64_t done, int64_t total)>;
  bool Delete(const CSelectTips& ids, const Progress& progress = {}, int* gone = nullptr);
  // Removes every action item; with secret mode 1 only those the list may
  // show. removed gets the ids removed. False on failure (reported), and
  // then nothing was removed. Finding the items reads every record of the
  // folder (CollectAllIds); a window does that on its own thread and the
  // removal (Delete) on the removal's.
  bool DeleteAll(int secretMode, CSelectTips& removed);
  // Pastes to the information board in order until the first failure; the
  // count pasted (0 when steps said stop: none then).
  int PutOnBoard(const CSelectTips& ids, const RecordSteps& steps = {});

  // Every action item of the folder, to its end as it stands when read;
  // with secretTest and secret mode 1, without the secret ones, steps asked
  // before each record read. False when the count or a read failed
  // (reported) or steps said stop.
  bool CollectAllIds(bool secretTest, int secretMode, CSelectTips& ids, const RecordSteps& steps = {});
};
