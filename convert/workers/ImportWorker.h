#pragma once
// The import worker: stores the records of a file on a thread of its own.
//
// Plain CSV (way 1): the file is read record by record; each record goes to
// the reader of the destination kind, which decodes the mapped columns,
// checks them and writes one new record (a plan also its own folder, its
// milestones and detail plans from the remarks column). The destination
// folder is held lock-open while the worker runs and released while it
// stands still. A cancelled run removes every record it wrote, plans with
// their folders and sub-records; what it cannot remove (another writer holds
// the folder) stays, and the run says so.
// Suite CSV (way 2): the caller hands the conversion object's reading
// operations in; the file's text goes to it and is read line by line. A
// cancelled run keeps what it stored, as a failed one does, and finishes it
// as the end mark would: the summary memos list it and the links among it
// are restored.
//
// Record results: 0 written, 3 a database step failed, 4 refused. Run
// results, plain: 0 done, 1 cancelled (undone), 2 the file did not open, 3
// the folder did not open or the last record failed, 4 the last record was
// refused, 5 cancelled but not undone (undoLeft records of the run stayed);
// suite: 0 done, 1 loading or reading failed, 2 cancelled (what was stored
// stays), 3 read to its end but the links among its records not saved. The
// job's failure says why for the plain run's 2, 3 and 5, the suite run's 1
// and 3, and a cancelled suite run whose finishing failed. A close of the
// destination's folders is where the engine commits: one that does not land
// fails the run (plain 3, suite 1), and the records it held are not counted
// as written or stored.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PIMTime.h"
#include "SelectTips.h"
#include "WinTypes.h"

class CConvertRun;
class CULDAObj;

struct ImportJob {
  HWND page = nullptr;
  CULDAObj* database = nullptr;
  int32_t databaseId = 0;
  std::string fileName;
  int way = 1;
  int attribute = 0;          // destination kind 0-5
  int firstLineIsData = 0;
  std::vector<uint16_t> columnMap;  // per file column its field number, 0xFFFF: not imported
  CPIMTime periodStart;
  CPIMTime periodEnd;
  int planPosition = 0;  // 1: imported plans get a row where bars do not overlap
  int32_t recordToOpen = 0;
  // Suite CSV: the conversion object's operations (text in, prepare for a
  // registration from a file, one line, the links).
  std::function<int(const unsigned char*, unsigned long)> suiteAdd;
  std::function<int()> suiteStart;
  std::function<int(int* end, int32_t* bytesUsed, int* linksPending, int32_t* summaryId)> suiteRead;
  std::function<int()> suiteSaveLinks;
  // Suite CSV: why the last preparation or line failed, in the reader's
  // words (CP932; empty when it says nothing).
  std::function<std::string()> suiteFailureText;
  // A run stopped before the end mark: what was stored stays and is
  // finished (summary memos, and whether links are pending).
  std::function<int(int* linksPending, int32_t* summaryId)> suiteStopKeeping;
  // The records of the text whose writes have landed (the reader's count):
  // what the run reports as stored, on every way out.
  std::function<int()> suiteStored;
  // Why the run failed, 0 when it did not (a conversion result code,
  // PELMAR_ERR_...). Plain: the file did not open, or the folder did not
  // (nothing stored). Suite: a text cut short or broken is refused before
  // anything is stored; a failure after that leaves the records stored
  // before it.
  int failure = 0;
  // Suite CSV: the reader's words for that failure, or for the failure of a
  // cancelled run's finishing (CP932, may be empty).
  std::string failureText;
  // Both ways: the records refused (each stored nothing, the run went on)
  // and what was said of the first kRefusalsTold of them: which record,
  // which field and why (CP932).
  int refused = 0;
  std::vector<std::string> refusals;
  // Plain: the records stored without a value of theirs that could not be
  // read (a colour, an alarm, a check date, a birthday...), and which
  // values, for the first kRefusalsTold of them (CP932).
  int leftOut = 0;
  std::vector<std::string> leftOuts;
  // Plain, run result 5: the records of the run the undo could not remove
  // (-1: they could not be counted).
  int undoLeft = 0;
  // Plain: where the reading stopped short of what the file holds, zeros
  // when it did not: the file ended inside an open quote of a record, which
  // ran on to the end. The record's place among the data records (the
  // result's data count counts it), the line it began on, the file's last
  // line.
  int cutRecord = 0;
  int cutLine = 0;
  int lastLine = 0;
  CConvertRun* run = nullptr;
};

inline constexpr int kRefusalsTold = 5;

// The result page's words for the records a run refused, and for those a
// plain run stored without values it could not read (CP932): how many,
// what was said of the first few, and how many more; empty when none.
std::string ImportRefusalReport(const ImportJob& job);

enum ImportRecordResult { IMPORT_WRITTEN = 0, IMPORT_DBFAILED = 3, IMPORT_REFUSED = 4 };

int ImportThreadProc(ImportJob* job, int* first = nullptr, int* second = nullptr);
int ImportPlainCsv(ImportJob& job, int* read, int* written);
int ImportSuiteCsv(ImportJob& job, int* stored);
// Removes the records a cancelled run wrote into folder (plans with their
// own folders, milestones and detail plans). The folder must not be held.
// A record of the run that is gone already (deleted meanwhile) is passed
// over; the others still go. 0 when none of them is left, else why not
// (PELMAR_ERR_LOCKED: another writer holds a folder; PELMAR_ERR_DATABASE)
// with *left the records of the run that stayed, as looked at after the
// failure (-1 when that look failed too; a plan's milestones and detail
// plans are counted only once the plan is gone). A plan goes whole or
// stays whole. A look that fails is a failure, never "none left". step,
// when given, hears (done, total) as the plans are gone through, one by
// one.
int UndoImport(CULDAObj& db, int32_t databaseId, int32_t folder, const CSelectTips& ids, int* left,
               const std::function<void(int done, int total)>& step = {});
// The destination folder of a kind, 0 for none.
int32_t ImportFolderOf(int attribute);
