#include "ImportWorker.h"

#include <string>

#include "CodePage.h"
#include "ConvertRun.h"
#include "CsvLineFile.h"
#include "EngineStatus.h"
#include "Fukuro.h"
#include "ImportReaders.h"
#include "InputFile.h"
#include "PelmarConv.h"
#include "TipFlag.h"
#include "ULDAObj.h"

int32_t ImportFolderOf(int attribute) {
  static const int32_t kFolders[6] = {FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE, FUKURO_MEMO,
                                      FUKURO_ACTION,      FUKURO_ADDRESS,        FUKURO_PLAN};
  return attribute >= 0 && attribute < 6 ? kFolders[attribute] : 0;
}

int ImportPlainCsv(ImportJob& job, int* read, int* written) {
  CULDAObj& db = *job.database;
  CConvertRun fallback;
  CConvertRun& run = job.run ? *job.run : fallback;
  *read = *written = 0;
  CCsvLineFile file;
  job.failure = 0;
  if (!file.Open(job.fileName)) {
    job.failure = PELMAR_ERR_READFILE;
    return 2;
  }
  const DWORD length = file.GetLength();
  const int32_t folder = ImportFolderOf(job.attribute);
  if (folder == 0) return 0;
  if (const int32_t rc = db.FukuroLockOpen(job.databaseId, folder); rc != 0) {
    db.FukuroClose(job.databaseId, folder);
    job.failure = rc == ENGERR_BUSY ? PELMAR_ERR_LOCKED : PELMAR_ERR_DATABASE;
    return 3;
  }
  bool open = true;
  int result = 0, last = 0;
  bool headerSkipped = false;
  DWORD bytes = 0;
  CSelectTips newIds;
  CImportReaders readers(job);
  std::vector<std::string> fields;
  for (;;) {
    // While standing still the worker holds no folder.
    run.PausePoint(
        [&] {
          if (open) db.FukuroClose(job.databaseId, folder);
          open = false;
        },
        [&] {
          if (!open) db.FukuroLockOpen(job.databaseId, folder);
          open = true;
        });
    if (run.IsCancelled()) {
      result = 1;
      break;
    }
    if (last) break;
    last = file.ReadRecord(fields, &bytes);
    if (*read == 0 && !headerSkipped && job.firstLineIsData == 0) {
      headerSkipped = true;
      ++*read;
      run.NotifyProgress(job.page, bytes, static_cast<LPARAM>(length), last != 0);
      continue;
    }
    int32_t id = 0;
    // A record the file ends inside a quoted field of is not whole: it is
    // counted as read and refused, never stored cut.
    result = file.WasCutInQuotes() ? IMPORT_REFUSED : readers.Read(fields, &id);
    ++*read;
    if (result == IMPORT_WRITTEN) {
      ++*written;
      newIds.Add(static_cast<uint32_t>(id));
    }
    // The last notice is sent, not posted: the page has handled every
    // notice before it (and any cancel they caused) when the send returns,
    // and the cancel check that follows still undoes the whole run.
    run.NotifyProgress(job.page, bytes, static_cast<LPARAM>(length), last != 0);
  }
  file.Close();
  // The folder is let go before the undo, so that the undo's own lock-open
  // of it (plans: with their folders and children) is the one that counts.
  if (open) db.FukuroClose(job.databaseId, folder);
  if (result == 1) UndoImport(db, job.databaseId, folder, newIds);
  if (headerSkipped) --*read;
  return result;
}

void UndoImport(CULDAObj& db, int32_t databaseId, int32_t folder, const CSelectTips& ids) {
  if (ids.IsEmpty()) return;
  auto removeFrom = [&](int32_t f, const CSelectTips& list) {
    if (list.IsEmpty()) return true;
    const bool opened = db.FukuroLockOpen(databaseId, f) == 0;
    if (opened) db.RemoveTip(databaseId, f, list);
    const bool closed = db.FukuroClose(databaseId, f) == 0;
    return opened && closed;
  };
  if (folder != FUKURO_PLAN) {
    removeFrom(folder, ids);
    return;
  }
  CSelectTips milestones, details;
  if (db.FukuroLockOpen(databaseId, FUKURO_PLAN) != 0) {
    db.FukuroClose(databaseId, FUKURO_PLAN);
    return;
  }
  for (uint32_t id : ids) {
    int32_t own = 0;
    if (db.GetTip(databaseId, FUKURO_PLAN, static_cast<int32_t>(id)) != 0 || !db.GetParentPlanFukuro(&own)) continue;
    CSelectTips children;
    if (db.FukuroOpen(databaseId, own) == 0 && db.GetTipList(databaseId, own, children) == 0) {
      for (uint32_t child : children) {
        uint16_t flag = 0;
        if (db.GetTip(databaseId, 0, static_cast<int32_t>(child)) != 0 || !db.GetTipFlag(&flag)) continue;
        if (flag == TIPFLAG_MILESTONE) milestones.Add(child);
        if (flag == TIPFLAG_DETAILPLAN) details.Add(child);
      }
    }
    db.FukuroClose(databaseId, own);
    db.FukuroDelete(databaseId, own);
  }
  db.RemoveTip(databaseId, FUKURO_PLAN, ids);
  if (db.FukuroClose(databaseId, FUKURO_PLAN) != 0) return;
  removeFrom(FUKURO_MILESTONE, milestones);
  removeFrom(FUKURO_DETAILPLAN, details);
}

namespace {

// A record line the reader refused stored nothing and the run goes on; its
// words are kept for the result, as the organizer's receive says them.
void NoteSuiteRefusal(ImportJob& job) {
  ++job.refused;
  if (job.refused <= kRefusalsTold && job.suiteFailureText) job.refusals.push_back(job.suiteFailureText());
}

// The reader's words for the failure that ended the run.
int SuiteFailure(ImportJob& job, int code) {
  job.failure = code;
  job.failureText = job.suiteFailureText ? job.suiteFailureText() : std::string();
  return 1;
}

}  // namespace

std::string SuiteRefusalReport(const ImportJob& job) {
  if (job.refused == 0) return {};
  std::string text = Utf8ToCp932("次の" + std::to_string(job.refused) + "件は登録できませんでした。");
  for (const std::string& said : job.refusals) text += "\n" + said;
  const int untold = job.refused - static_cast<int>(job.refusals.size());
  if (untold > 0) text += Utf8ToCp932("\nほか " + std::to_string(untold) + "件");
  return text;
}

int ImportSuiteCsv(ImportJob& job, int* stored) {
  CConvertRun fallback;
  CConvertRun& run = job.run ? *job.run : fallback;
  *stored = 0;
  job.failure = PELMAR_ERR_MEMORY;
  if (!job.suiteAdd || !job.suiteStart || !job.suiteRead) return 1;
  // A regular file only, read without waiting, of a size a suite CSV file can have.
  std::string text;
  job.failure = PELMAR_ERR_READFILE;
  if (ReadInputFile(job.fileName, CPelmarConv::kLargestCsvFile, &text) != InputFileStatus::Read) return 1;
  const size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  const LPARAM size = static_cast<LPARAM>(text.size());
  job.failure = job.suiteAdd(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  if (job.failure != 0) return 1;
  // A cut or broken text is refused here, before anything is stored.
  if (const int rc = job.suiteStart(); rc != 0) return SuiteFailure(job, rc);
  for (;;) {
    run.PausePoint();
    if (run.IsCancelled()) return 0;
    int end = 0, links = 0;
    int32_t used = 0, summary = 0;
    const int rc = job.suiteRead(&end, &used, &links, &summary);
    if (rc != 0 && rc != PELMAR_ERR_IMPORT) {
      // What was stored before the failing line stays; *stored says how much.
      return SuiteFailure(job, rc);
    }
    if (rc == PELMAR_ERR_IMPORT) NoteSuiteRefusal(job);
    if (end) {
      job.recordToOpen = summary;
      run.NotifyProgress(job.page, static_cast<WPARAM>(used), size, true);
      if (links && job.suiteSaveLinks) job.suiteSaveLinks();
      return 0;
    }
    run.NotifyProgress(job.page, static_cast<WPARAM>(used), size, false);
    if (rc == 0) ++*stored;
  }
}

int ImportThreadProc(ImportJob* job, int* first, int* second) {
  int a = 0, b = 0, result = 0;
  if (job->way == 1)
    result = ImportPlainCsv(*job, &a, &b);
  else if (job->way == 2)
    result = ImportSuiteCsv(*job, &a);
  if (job->run) job->run->NotifyEnd(job->page, static_cast<WPARAM>(a), b);
  if (first) *first = a;
  if (second) *second = b;
  return result;
}
