#pragma once
// The file-box list's work on the database, without a window: reading the
// box's rows (with the secret rule of plans and their members), check
// marks in each kind's storage folder, removing references, the board,
// the ids for export and sending, and taking a drop in. Every failure goes
// to the error sink with its message number, context and status; the
// operation then answers as the list expects.
//
// Reading never deletes: a document whose file is gone or unreadable keeps
// its record and is listed as missing.
#include "RecordSteps.h"
#include "SelectTips.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CFukuroScope;
class CULDAObj;

// One record of the box as the list shows it.
struct CHarnelRow {
  int32_t id = 0;
  uint16_t kind = 0;
  int check = 0;
  std::string content;   // CP932
  std::string dateText;  // CP932
  // Documents: the file (local path, empty when missing), what a thumbnail
  // is made from (a shortcut's target), and whether it is a shortcut.
  bool missing = false;
  std::string filePath;
  std::string picturePath;
  bool shortcut = false;
};

// The secret flag of records read within one fill: a milestone or detail
// plan takes its plan's flag, read once per plan folder.
class CHarnelSecretCache {
 public:
  std::unordered_map<int32_t, int> planSecret;  // plan folder -> the plan's flag
  int folderOpens = 0;                          // plan folders read (for the tests)
};

class CHarnelListData {
 public:
  using ErrorSink = std::function<void(int message, int context, int32_t status)>;

  CHarnelListData(CULDAObj& obj, int32_t db, int32_t box);
  void SetErrorSink(ErrorSink sink) { m_sink = std::move(sink); }
  int32_t Database() const { return m_db; }
  int32_t Box() const { return m_box; }

  // The box's reference count; -1 on failure (reported when message is given).
  int32_t Count(int message = 0, int context = 0);
  // Whether the box is gone: the database knows no folder of its id any
  // more. Another program's deletion brings no notice here; the window
  // finds it as it reads the box again.
  bool Gone();
  // The box's name (CP932), a system box's own when it keeps none; false when
  // the box cannot be opened.
  bool Name(std::string& name);
  // The receive box keeps newest first: a stored order not led by the entry
  // day is replaced. Nothing for other boxes.
  void KeepReceiveOrder();

  // Readies walker to read the box from its first reference; open keeps the
  // box open for it. False on failure (reported with 785, 1300, unless the
  // box is gone: the window says that in words of its own).
  bool BeginRowWalk(CULDAObj& walker, std::unique_ptr<CFukuroScope>& open);
  // Reads on up to `records` references and appends the rows of records of
  // the filter that the secret mode lets through; *atEnd once the last was
  // read. False on failure (reported).
  bool ReadRowsOn(CULDAObj& walker, CHarnelSecretCache& secrets, size_t records, int filterValue, int secretMode,
                  std::vector<CHarnelRow>& rows, bool* atEnd);

  // The record's secret flag as the list judges it (the record is in
  // reader's buffer): a milestone's or detail plan's is its plan's.
  int SecretOf(CULDAObj& reader, CHarnelSecretCache& secrets);

  // ---- commands
  // Sets (1) or clears (0) the record's check mark in its kind's storage
  // folder; the date is set only when the mark is newly set. 1 stored
  // (or nothing to do), 0 failure (reported), -1 a stored value that is
  // neither 0 nor 1 (nothing changed), 2 a kind without check mark, 3 a
  // record another program removed (nothing to do).
  // Contexts: {lock, read, write} as the command gives them.
  int WriteCheck(int32_t id, int value, const int contexts[3]);
  // WriteCheck for each of ids in one batch of the box, steps asked before
  // each (told, as every walk of the box below, how far it has come, so
  // that the window's box answers there; false stops the work where the
  // caller says it may): results gets WriteCheck's answer of each id. The
  // marks land together or none does: false on a failure (reported) or a
  // stop, results empty then.
  bool WriteChecks(const CSelectTips& ids, int value, const int contexts[3], std::vector<int>& results,
                   const RecordSteps& steps = {});

  // Removes the references from the box (the records stay), a slice at a
  // time within one batch of the box: all of them, or none when steps says
  // stop. False on failure (reported with 785 and context) or when stopped
  // (not reported).
  bool RemoveReferences(const CSelectTips& ids, int context, const RecordSteps& steps = {});
  // The ids of the box in stored order; with hideSecret those the list
  // hides under secret mode 1 are left out. False on failure (reported).
  // steps: asked before each record read (only hideSecret reads them);
  // false also when it said stop.
  bool BoxIds(bool hideSecret, CSelectTips& ids, int context, const RecordSteps& steps = {});
  // The kinds of the records ids (read from the box), steps asked before
  // each; false on failure or a stop.
  bool KindsOf(const CSelectTips& ids, std::vector<uint16_t>& kinds, const RecordSteps& steps = {});
  // ids without milestones and detail plans (their kinds read as KindsOf).
  bool WithoutPlanMembers(const CSelectTips& ids, CSelectTips& out, const RecordSteps& steps = {});
  // Pins the records to the board in order until the first refused
  // (reported), steps asked before each (BoardPins.h); the count pinned (0
  // when stopped: none then).
  int PutOnBoard(const CSelectTips& ids, const RecordSteps& steps = {});

  // ---- drops
  // Takes the records pending from database srcDb into the box: from this
  // database by reference (a plan with its members), from another by copy;
  // the references go in a slice at a time within one batch of the box,
  // and the copies in the same batch: all of them land, or none. The new
  // references into added. 1 done (also when nothing was new), 0 failure
  // (reported; nothing of the take stays, a document's copied file
  // neither). steps
  // is told how far it has come, but its answer is not heard: a take is not
  // stopped half-way, since the drag it ends has answered taken, and a
  // move's source has let its references go.
  int TakeDrop(int32_t srcDb, const CSelectTips& pending, CSelectTips& added, const RecordSteps& steps = {});

 private:
  void Report(int message, int context, int32_t status);
  bool BuildRow(CULDAObj& reader, int32_t id, uint16_t kind, CHarnelRow& row);
  int TakeSameDatabase(const CSelectTips& pending, CSelectTips& added, const RecordSteps& steps);
  int TakeOtherDatabase(int32_t srcDb, const CSelectTips& pending, CSelectTips& added, const RecordSteps& steps);
  // Puts ids into the box (or takes them out) in slices within one batch of
  // the box, telling steps done + the slice's start of total before each:
  // whole, or nothing when steps says stop (KITERR_CANCELLED) or a slice
  // fails (its status).
  int32_t WriteReferences(const CSelectTips& ids, bool put, int64_t done, int64_t total, const RecordSteps& steps);

  CULDAObj& m_obj;
  int32_t m_db;
  int32_t m_box;
  ErrorSink m_sink;
};
