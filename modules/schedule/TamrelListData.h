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

class CTamrelListData {
 public:
  using ErrorSink = std::function<void(int message, int location, int32_t status)>;

  CTamrelListData(CULDAObj& obj, int32_t db);

  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int OperationBase() const { return m_base; }
  void SetOperationBase(int base) { m_base = base; }
  int32_t Database() const { return m_db; }

  // The record count of folder; false on failure, reported (785, step 22)
  // only when report is set.
  bool RecordCount(int32_t folder, int32_t* count, bool report);

  // The list's rows are read on a run at a time through walker, a database
  // object of the reading's own: its read position in folder 0x3003 stays
  // the reading's between runs, whatever this object opens meanwhile. The
  // folder stays open in open until the reading ends. False on failure
  // (reported: 785, step 0).
  bool BeginRowWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open);
  // Reads on up to `records` records in the folder's data order and appends
  // the schedule entries that filter and the secret mode let through;
  // *todayId gets the first entry read that starts on today's date, when it
  // is still 0; *atEnd is set at the folder's end. False on failure
  // (reported: 785, steps 1 and 2), the rows read before it kept.
  bool ReadRowsOn(CULDAObj& walker, size_t records, int filter, int secretMode, int timeMode,
                  std::vector<CTamrelRow>& rows, int32_t* todayId, bool* atEnd);

  // Checks (1) or unchecks (0) one record of an open folder: the check date,
  // the write, then the alarm folder by the alarm flag.
  bool SetEntryCheck(int check, int32_t folder, int32_t id);
  // Check or uncheck the given rows (id, current check); the ids that
  // changed. False when the folder cannot be opened.
  bool CheckRows(const std::vector<std::pair<int32_t, int>>& rows, int check, CSelectTips& changed);

  // A copy of an entry, unchecked and entered now; 0 when nothing was copied.
  bool DuplicateEntry(int32_t id, int32_t* newId);

  // Removes the entries. The alarm references go only after the records
  // are gone, so a refused removal leaves every alarm ringing.
  bool DeleteEntries(const CSelectTips& ids);
  // Removes every schedule entry of the database (hidden ones too); the ids
  // removed. Failures are reported and the rest still runs.
  void DeleteAllEntries(CSelectTips& removed);

  // Pins the entries to the information board in order; the count pinned.
  int PutOnBoard(const CSelectTips& ids);

  // Every schedule entry of folder 0x3003 of kind (0: both kinds), leaving
  // out the secret ones when secretMode is 1. false when the read failed
  // (reported with message).
  bool CollectIds(uint16_t kind, int secretMode, int message, CSelectTips& ids);

 private:
  void Report(int message, int step, int32_t status);

  CULDAObj& m_obj;
  int32_t m_db;
  int m_base = 11000;
  ErrorSink m_sink;
};
