#pragma once
// The export worker: writes the export file on a thread of its own.
//
// Plain CSV (ways 1 and 3): every record of the job is read from the source
// folder of its kind and turned into one line; the text goes into a new
// temporary file beside the target, synced, and renamed over the target only
// when the whole run succeeded, so a cancelled or failed run leaves the old
// target whole. Secret records are left out when the job's secret mode is 1.
// Suite CSV (ways 2 and 4): the caller has prepared a conversion object and
// hands its two operations in (suiteStep, suiteText); one step per record.
//
// Way 3 writes the caller's records as the kind of the first: every one of
// them must be of that very record type, a type the plain form has a line
// for (CsvKindOfRecordType), or the run fails with 3 and writes nothing, for
// a record left out for its kind would make the file pass for the whole
// selection. The wizard refuses such a selection before it asks for a file;
// the worker holds to it whatever reaches it.
//
// Results: 0 done, 1 cancelled, 2 the file could not be written, 3 a folder
// or record could not be read, or read as the run's kind (plain), or a
// conversion step failed (suite), 5 the conversion object holds no text.
#include <cstdint>
#include <functional>
#include <string>

#include "PIMTime.h"
#include "SelectTips.h"
#include "WinTypes.h"

class CConvertRun;
class CULDAObj;

struct ExportJob {
  HWND page = nullptr;
  CULDAObj* database = nullptr;
  int32_t databaseId = 0;
  CSelectTips recordIds;
  std::string fileName;
  int way = 1;        // 1 plain of a kind, 2 suite of a kind, 3 plain of the caller's records, 4 suite
  int attribute = 0;  // record kind 0-5 for way 1
  int checkFilter = 3;
  int headerLine = 1;
  int lineBreaks = 1;
  int quoting = 1;
  CPIMTime periodStart;  // time value 0: no bound
  CPIMTime periodEnd;
  int secretMode = 0;  // 1: records marked secret are left out
  // Suite CSV: the conversion object's next step (recordId gets the id
  // written or 0; answers 0 or a negative code) and its text.
  std::function<int(int32_t* recordId)> suiteStep;
  std::function<const char*()> suiteText;
  // Suite CSV: the conversion object's preparation, run by the worker before
  // the steps (it reads every record, seconds for a large selection, so never
  // on the window's thread); answers 0 or a negative code and sets lineCount.
  std::function<int(int* lineCount)> suitePrepare;
  int lineCount = 0;
  CConvertRun* run = nullptr;
};

enum ExportResult {
  EXPORT_DONE = 0,
  EXPORT_CANCELLED = 1,
  EXPORT_WRITEFAILED = 2,
  EXPORT_READFAILED = 3,
  EXPORT_NOTEXT = 5,
};

// The thread entry: runs the branch of the job's way, posts the end notice
// and answers the result. count (may be null) gets the lines or records written.
int ExportThreadProc(ExportJob* job, int* count = nullptr);
int ExportPlainCsv(ExportJob& job, int* count);
int ExportSuiteCsv(ExportJob& job, int* count);
// The source folder and plain record kind of a job; false when there is none.
bool GetExportSource(ExportJob& job, int32_t* folder, int* kind);
