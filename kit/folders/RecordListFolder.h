#pragma once
// CRecordListFolder: a record list's folder as the list's data reads it,
// the part every list data class does alike. It counts the folder's
// records, opens a reading of its rows on a database object of the
// reading's own, steps that reading on record by record, and pins records
// to the information board; a list's data class derives from it and reads
// the fields of its own records.
//
// Every failure goes to the error sink as the message number, the location
// (the step plus the operation base) and the status. The operation base is
// the one the last operation set, so reads and counts report under the
// value of the operation that runs them.
#include "RecordSteps.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CFukuroScope;
class CULDAObj;

class CRecordListFolder {
 public:
  using ErrorSink = std::function<void(int message, int location, int32_t status)>;

  CRecordListFolder(CULDAObj& obj, int32_t db, int32_t folder, int operationBase);

  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int OperationBase() const { return m_base; }
  void SetOperationBase(int base) { m_base = base; }
  int32_t Database() const { return m_db; }

  // The record count of folder (hidden records too); false on failure,
  // reported (785, step 22) only when report is set.
  bool RecordCount(int32_t folder, int32_t* count, bool report);
  // The same for the list's own folder.
  bool RecordCount(int32_t* count, bool report) { return RecordCount(m_folder, count, report); }

  // Starts a reading of the list's folder in walker, so that its read
  // position stays the reading's whatever this object opens meanwhile. The
  // folder stays open in open until the reading ends. False on failure
  // (reported: 785, step 0).
  bool BeginRowWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open);

  // What a row's check write did: wrote the record, had nothing to write
  // (the record shows the value already), found the record removed by
  // another program, or failed (reported by the write).
  enum class ECheckWrite { kWritten, kUnchanged, kGone, kFailed };

 protected:
  // The reading's next record in the folder's stored order: its id, or
  // *atEnd at the folder's end. False on failure (reported: 785, step 1 for
  // the read, step 2 for the id).
  bool NextRow(CULDAObj& walker, int32_t* id, bool* atEnd);
  // Pins ids to the information board in order until the first that is
  // refused (reported: 761, step 8), in one batch of the board, steps asked
  // before each (BoardPins.h); the count pinned, 0 when stopped (nothing
  // pinned then).
  int PinToBoard(const CSelectTips& ids, const RecordSteps& steps = {});
  // Turns the check of rows (record id, the check the row shows) to value
  // in one batch of the list's folder: write is called for each row that
  // shows another value; the ids changed go into changed, those found gone
  // into *gone (when given). The marks of one
  // command land together or none does: a write that fails throws the
  // batch away and answers false, as does a lock that cannot be taken
  // (758, step 0) or does not close (758, step 3); changed is then empty.
  // steps is asked before each row: a stop throws the batch away (nothing
  // changed, not reported) and answers false.
  bool CheckRowsLocked(const std::vector<std::pair<int32_t, int>>& rows, int value, CSelectTips& changed,
                       const std::function<ECheckWrite(int32_t id)>& write, const RecordSteps& steps = {},
                       CSelectTips* gone = nullptr);
  void Report(int message, int step, int32_t status);

  CULDAObj& m_obj;
  const int32_t m_db;
  const int32_t m_folder;

 private:
  int m_base;
  ErrorSink m_sink;
};
