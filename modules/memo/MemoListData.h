#pragma once
// The memo list's work on the database, without a window: reading the rows
// of the memo folder, writing check marks, duplicating, deleting, pinning
// to the information board and collecting the ids for print, export and
// sending. Every failure goes to the error sink with its message number,
// context and status; the operation then answers as the list expects.
#include "RecordSteps.h"
#include "SelectTips.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CFukuroScope;
class CULDAObj;

struct CMemoRow {
  int32_t id = 0;
  int check = 0;
  std::string summary;   // CP932
  std::string dateText;  // CP932
};

class CMemoListData {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;

  CMemoListData(CULDAObj& obj, int32_t db);
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int32_t Database() const { return m_db; }

  // The record count of the memo folder; -1 on failure (reported with
  // message and context when given).
  int32_t Count(int message = 0, int context = 0);

  // Readies walker, a database object of the reading's own, to read the
  // memo folder from its first record; open keeps the folder open for it.
  // False on failure (reported).
  bool BeginRowWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open);
  // Reads on up to `records` records in stored order and appends the memos
  // the filter and the secret mode let through; *atEnd is set once the
  // folder's last record was read. False on failure (reported), with the
  // rows read before it kept.
  bool ReadRowsOn(CULDAObj& walker, size_t records, int filter, int secretMode, std::vector<CMemoRow>& rows,
                  bool* atEnd);

  // Sets one memo's check mark (with today's date when set). 1 written or
  // nothing to do, 0 failure (reported).
  int WriteCheck(int32_t id, int value, bool forced);
  // Sets the check mark of the memos ids in one batch, steps asked before
  // each: marked gets those that now bear value (written, or bearing it
  // already), *gone (when given) those another program removed. False at
  // the first failure (reported) or when steps said stop (not reported):
  // no mark changed then.
  bool WriteChecks(const std::vector<int32_t>& ids, int value, CSelectTips& marked, const RecordSteps& steps = {},
                   CSelectTips* gone = nullptr);

  // Copies of the memos, entered now and unchecked, in one batch, steps
  // asked before each: all of them land, or none (a failure, reported, or a
  // stop). False then. A memo another program removed is passed over and
  // counted into *gone (when given).
  bool Duplicate(const CSelectTips& ids, CSelectTips& made, const RecordSteps& steps = {}, int* gone = nullptr);
  // The deletes announce nothing (the caller hands the notices on), and
  // leave the current-record buffer alone but where said, so that they may
  // run on a thread of their own (RecordRemoval.h); progress (when given)
  // hears how many of the memos are removed.
  using Progress = std::function<void(int64_t done, int64_t total)>;
  // What of ids is still stored goes, in one batch (StoredRemoval.h); those
  // another program removed are counted into *gone (when given).
  bool Delete(const CSelectTips& ids, const Progress& progress = {}, int* gone = nullptr);
  // The memos delete all removes: every memo of the folder, hidden by the
  // filter or not; with secret mode 1 the secret ones, which this user
  // cannot see, stay (finding them reads every memo into the buffer).
  bool DeleteAllIds(int secretMode, CSelectTips& ids, const RecordSteps& steps = {});
  bool DeleteAll(const CSelectTips& ids, const Progress& progress = {});
  bool DeleteAll(int secretMode, const Progress& progress = {});
  // Pins the memos to the board in order, steps asked before each
  // (BoardPins.h); the count pinned (0 when stopped: none then).
  int PutOnBoard(const CSelectTips& ids, const RecordSteps& steps = {});

  // The selected ids that print (kinds 0x501 to 0x505); list picks the
  // contexts of the list print. goOn (may be empty) is asked before each
  // memo is read: false stops there. False on failure (reported) or when
  // stopped (not reported).
  bool PrintIds(const CSelectTips& selected, bool list, CSelectTips& ids, const RecordSteps& goOn = {});
  // The memos to export (which -1) or send (which 0 all, 1 text, 2
  // handwritten, 3 ink), leaving out the secret ones under secret mode 1;
  // the filter does not apply. steps is asked before each memo is read.
  // False on failure (reported) or when steps said stop.
  bool CollectIds(int which, int secretMode, CSelectTips& ids, const RecordSteps& steps = {});

 private:
  void Report(int message, int context, int32_t status);
  // WriteCheck's read and write, inside a batch the caller holds; no notice.
  int WriteCheckIn(int32_t id, int value, bool forced, bool* gone = nullptr);

  CULDAObj& m_obj;
  int32_t m_db;
  ErrorSink m_sink;
};
