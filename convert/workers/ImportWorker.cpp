#include "ImportWorker.h"

#include <string>

#include "CodePage.h"
#include "ConvertRun.h"
#include "CsvLineFile.h"
#include "EngineStatus.h"
#include "FukuroScope.h"
#include "Fukuro.h"
#include "ImportReaders.h"
#include "InputFile.h"
#include "PelmarConv.h"
#include "StoredTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

int32_t ImportFolderOf(int attribute) {
  static const int32_t kFolders[6] = {FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE, FUKURO_MEMO,
                                      FUKURO_ACTION,      FUKURO_ADDRESS,        FUKURO_PLAN};
  return attribute >= 0 && attribute < 6 ? kFolders[attribute] : 0;
}

namespace {

// A record the file ends inside a quoted field of ran on over every line
// after its start: the reading stopped there. record 0 is the field-name
// line.
void NoteCutRecord(ImportJob& job, const CCsvLineFile& file, DWORD began, int record) {
  job.cutRecord = record;
  job.cutLine = file.LineAt(began);
  job.lastLine = file.LineAt(file.GetLength() - 1);
}

// What a plain run says of one record: which (its place among the data
// records and the line it begins on) and what. Only the first few are
// told, so the line is looked for only for them.
std::string PlainRecordWords(const CCsvLineFile& file, DWORD began, int record, const std::string& what) {
  return Utf8ToCp932(std::to_string(record) + "件目（" + std::to_string(file.LineAt(began)) + "行目）：") + what;
}

void NotePlainRecord(ImportJob& job, const CCsvLineFile& file, DWORD began, int record, int result,
                     const CImportReaders& readers) {
  if (result != IMPORT_WRITTEN) {
    if (++job.refused > kRefusalsTold) return;
    const std::string why = file.WasCutInQuotes()
                                ? Utf8ToCp932("\" が閉じられないまま、ﾌｧｲﾙが終わっています。")
                                : readers.GetRefusal();
    job.refusals.push_back(PlainRecordWords(file, began, record, why));
    return;
  }
  const std::vector<std::string>& left = readers.GetLeftOut();
  if (left.empty() || ++job.leftOut > kRefusalsTold) return;
  std::string values;
  for (const std::string& v : left) values += (values.empty() ? "" : Utf8ToCp932("、")) + v;
  job.leftOuts.push_back(PlainRecordWords(file, began, record, values));
}

// A cancelled plain run takes back what it wrote; what it cannot take back
// is told (run result 5), never passed over as undone. The page hears first
// that the run is being taken back (the undo may wait for another writer's
// lock), then each whole percent of an undo that has steps.
int UndoCancelledRun(ImportJob& job, const CConvertRun& run, int32_t folder, const CSelectTips& written) {
  if (!written.IsEmpty()) run.NotifyTakingBack(job.page, 0, 0);
  long long shown = -1;
  const auto step = [&](int done, int total) {
    const long long percent = total > 0 ? 100LL * done / total : 0;
    if (percent == shown) return;
    shown = percent;
    run.NotifyTakingBack(job.page, static_cast<WPARAM>(done), static_cast<LPARAM>(total));
  };
  int left = 0;
  const int why = UndoImport(*job.database, job.databaseId, folder, written, &left, step);
  if (why == 0) return 1;
  job.failure = why;
  job.undoLeft = left;
  return 5;
}

}  // namespace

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
  job.cutRecord = job.cutLine = job.lastLine = 0;
  job.undoLeft = 0;
  DWORD bytes = 0;
  CSelectTips newIds;
  int landed = 0;  // newIds[0, landed) landed at an earlier close
  int broken = 0;  // why the folder could not be closed or taken again
  // The folder's close is the engine's commit: what was written since it
  // was opened lands there, or none of it does, and is then neither
  // counted nor taken back.
  auto closeFolder = [&] {
    if (!open) return true;
    open = false;
    if (db.FukuroClose(job.databaseId, folder) == 0) {
      landed = newIds.GetSize();
      return true;
    }
    *written -= newIds.GetSize() - landed;
    while (newIds.GetSize() > landed) newIds.RemoveAt(newIds.GetSize() - 1);
    return false;
  };
  CImportReaders readers(job);
  std::vector<std::string> fields;
  for (;;) {
    // While standing still the worker holds no folder.
    run.PausePoint(
        [&] {
          if (!closeFolder()) broken = PELMAR_ERR_DATABASE;
        },
        [&] {
          if (broken != 0 || open) return;
          if (const int32_t rc = db.FukuroLockOpen(job.databaseId, folder); rc != 0) {
            db.FukuroClose(job.databaseId, folder);
            broken = rc == ENGERR_BUSY ? PELMAR_ERR_LOCKED : PELMAR_ERR_DATABASE;
            return;
          }
          open = true;
        });
    if (run.IsCancelled()) {
      result = 1;
      break;
    }
    if (broken != 0) {
      job.failure = broken;
      result = 3;
      break;
    }
    if (last) break;
    const DWORD began = file.GetPosition();
    last = file.ReadRecord(fields, &bytes);
    const bool header = *read == 0 && !headerSkipped && job.firstLineIsData == 0;
    if (file.WasCutInQuotes()) NoteCutRecord(job, file, began, header ? 0 : *read + 1 - (headerSkipped ? 1 : 0));
    if (header) {
      headerSkipped = true;
      ++*read;
      run.NotifyProgress(job.page, bytes, static_cast<LPARAM>(length), last != 0);
      continue;
    }
    int32_t id = 0;
    // A record the file ends inside a quoted field of is not whole: it is
    // counted as read and refused, never stored cut.
    result = file.WasCutInQuotes() ? IMPORT_REFUSED : readers.Read(fields, &id);
    NotePlainRecord(job, file, began, *read + 1 - (headerSkipped ? 1 : 0), result, readers);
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
  if (!closeFolder() && result != 1) {
    job.failure = PELMAR_ERR_DATABASE;
    result = 3;
  }
  if (result == 1) result = UndoCancelledRun(job, run, folder, newIds);
  if (headerSkipped) --*read;
  return result;
}

namespace {

// What of list stayed after a removal that failed, looked at once the
// removal has landed or not: its count, or -1 when that cannot be read
// either (never a guess).
int CountLeft(CULDAObj& db, int32_t databaseId, const CSelectTips& list) {
  CSelectTips stored;
  return StoredTipsOf(db, databaseId, list, &stored) == 0 ? stored.GetSize() : -1;
}

void AddLeft(int* left, int more) { *left = *left < 0 || more < 0 ? -1 : *left + more; }

int WhyNot(int32_t rc) { return rc == ENGERR_BUSY ? PELMAR_ERR_LOCKED : PELMAR_ERR_DATABASE; }

// Removes list from the engine, folder lock-opened by the caller: 0, or the
// engine's status. The engine's removal is all or nothing: one record that
// is gone already (a window deleted it meanwhile) refuses the whole call, so
// the call is made again for those still there. A look at what is still
// there that fails is a failure, never "nothing left".
int32_t RemoveHeld(CULDAObj& db, int32_t databaseId, int32_t folder, const CSelectTips& list) {
  const int32_t rc = db.RemoveTip(databaseId, folder, list);
  if (rc != ENGERR_NOTIP) return rc;
  CSelectTips held;
  if (const int32_t read = StoredTipsOf(db, databaseId, list, &held); read != 0) return read;
  return held.IsEmpty() ? 0 : db.RemoveTip(databaseId, folder, held);
}

// Lock-opens folder, removes list from it and closes it (the close is where
// the removal lands): 0 when none of list is left, or why not with *left
// adding what of list stayed.
int RemoveFrom(CULDAObj& db, int32_t databaseId, int32_t folder, const CSelectTips& list, int* left) {
  if (list.IsEmpty()) return 0;
  int32_t rc = 0;
  {
    CFukuroScope lock(db, databaseId, folder, CFukuroScope::kLock);
    rc = lock.Status();
    if (rc == 0) rc = RemoveHeld(db, databaseId, folder, list);
    if (const int32_t closed = lock.Close(); rc == 0) rc = closed;
  }
  if (rc == 0) return 0;
  const int stayed = CountLeft(db, databaseId, list);
  if (stayed == 0) return 0;  // what failed was not the removal
  AddLeft(left, stayed);
  return WhyNot(rc);
}

// Before a plan goes: the milestones and detail plans of its own folder are
// noted, and the folder goes (in the caller's batch). 0, also for a plan
// gone meanwhile, or why not.
int32_t TakePlanFolder(CULDAObj& db, int32_t databaseId, int32_t plan, CSelectTips* milestones,
                       CSelectTips* details) {
  int32_t rc = db.GetTip(databaseId, FUKURO_PLAN, plan);
  if (rc == ENGERR_NOTIP) return 0;
  int32_t own = 0;
  if (rc != 0 || !db.GetParentPlanFukuro(&own)) return rc;
  CSelectTips children;
  {
    CFukuroScope open(db, databaseId, own);
    rc = open.Status();
    if (rc == 0) rc = db.GetTipList(databaseId, own, children);
  }
  for (uint32_t child : children) {
    if (rc != 0) return rc;
    uint16_t flag = 0;
    rc = db.GetTip(databaseId, 0, static_cast<int32_t>(child));
    if (rc == ENGERR_NOTIP) rc = 0;
    else if (rc == 0 && db.GetTipFlag(&flag) && flag == TIPFLAG_MILESTONE) milestones->Add(child);
    else if (rc == 0 && flag == TIPFLAG_DETAILPLAN) details->Add(child);
  }
  return rc != 0 ? rc : db.FukuroDelete(databaseId, own);
}

}  // namespace

int UndoImport(CULDAObj& db, int32_t databaseId, int32_t folder, const CSelectTips& ids, int* left,
               const std::function<void(int done, int total)>& step) {
  *left = 0;
  if (ids.IsEmpty()) return 0;
  if (folder != FUKURO_PLAN) return RemoveFrom(db, databaseId, folder, ids, left);
  CSelectTips milestones, details;
  int32_t rc = 0;
  {
    CFukuroScope lock(db, databaseId, FUKURO_PLAN, CFukuroScope::kLock);
    rc = lock.Status();
    const int total = ids.GetSize();
    int done = 0;
    for (uint32_t id : ids) {
      if (rc != 0) break;
      if (step) step(done++, total);
      rc = TakePlanFolder(db, databaseId, static_cast<int32_t>(id), &milestones, &details);
    }
    if (rc == 0 && step) step(done, total);
    if (rc == 0) rc = RemoveHeld(db, databaseId, FUKURO_PLAN, ids);
    // A plan goes whole or stays whole: a step that failed throws the batch
    // away, the plan folders deleted before it with it, so that no plan
    // stays without its folder.
    if (rc != 0 && lock.IsOpen()) lock.Abandon();
    if (const int32_t closed = lock.Close(); rc == 0) rc = closed;
  }
  if (rc != 0) {
    const int stayed = CountLeft(db, databaseId, ids);
    if (stayed != 0) {
      *left = stayed;
      return WhyNot(rc);
    }
  }
  // The sub-records go only with their plans.
  const int why = RemoveFrom(db, databaseId, FUKURO_MILESTONE, milestones, left);
  const int detailWhy = RemoveFrom(db, databaseId, FUKURO_DETAILPLAN, details, left);
  return why != 0 ? why : detailWhy;
}

namespace {

// Saves the links among what a suite run stored, when it has any: 0, or
// why they were not saved. None to save (all of their ends refused) is no
// failure.
int SaveSuiteLinks(ImportJob& job, int linksPending) {
  if (!linksPending || !job.suiteSaveLinks) return 0;
  const int rc = job.suiteSaveLinks();
  return rc == PELMAR_ERR_NOLINKS ? 0 : rc;
}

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

// A cancelled suite run keeps what it stored and finishes it as the end
// mark would: the summary memos list it, the links among it are saved.
int StopSuiteRun(ImportJob& job) {
  int links = 0;
  int32_t summary = 0;
  job.failure = job.suiteStopKeeping ? job.suiteStopKeeping(&links, &summary) : 0;
  job.recordToOpen = summary;
  if (job.failure != 0 && job.suiteFailureText) job.failureText = job.suiteFailureText();
  if (job.failure == 0) job.failure = SaveSuiteLinks(job, links);
  return 2;
}

// The text's lines, one a call, to its end mark, a failure or a cancel.
int ReadSuiteLines(ImportJob& job, CConvertRun& run, LPARAM size) {
  for (;;) {
    run.PausePoint();
    if (run.IsCancelled()) return StopSuiteRun(job);
    int end = 0, links = 0;
    int32_t used = 0, summary = 0;
    const int rc = job.suiteRead(&end, &used, &links, &summary);
    if (rc != 0 && rc != PELMAR_ERR_IMPORT) {
      // What landed before the failing line stays; the reader counts it.
      return SuiteFailure(job, rc);
    }
    if (rc == PELMAR_ERR_IMPORT) NoteSuiteRefusal(job);
    if (end) {
      job.recordToOpen = summary;
      run.NotifyProgress(job.page, static_cast<WPARAM>(used), size, true);
      job.failure = SaveSuiteLinks(job, links);
      return job.failure == 0 ? 0 : 3;
    }
    run.NotifyProgress(job.page, static_cast<WPARAM>(used), size, false);
  }
}

}  // namespace

namespace {

// "次のN件は…" and what was said of the first few, and how many more.
std::string Told(const char* headline, int count, const std::vector<std::string>& said) {
  if (count == 0) return {};
  std::string text = Utf8ToCp932("次の" + std::to_string(count) + "件" + headline);
  for (const std::string& words : said) text += "\n" + words;
  const int untold = count - static_cast<int>(said.size());
  if (untold > 0) text += Utf8ToCp932("\nほか " + std::to_string(untold) + "件");
  return text;
}

}  // namespace

std::string ImportRefusalReport(const ImportJob& job) {
  std::string text = Told("は登録できませんでした。", job.refused, job.refusals);
  const std::string left = Told("は、読めない値を除いて登録しました。", job.leftOut, job.leftOuts);
  if (!text.empty() && !left.empty()) text += "\n";
  return text + left;
}

int ImportSuiteCsv(ImportJob& job, int* stored) {
  CConvertRun fallback;
  CConvertRun& run = job.run ? *job.run : fallback;
  *stored = 0;
  job.failure = PELMAR_ERR_MEMORY;
  if (!job.suiteAdd || !job.suiteStart || !job.suiteRead || !job.suiteStored) return 1;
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
  const int result = ReadSuiteLines(job, run, size);
  // Only what the engine committed: a kind whose folders' close did not
  // land is not stored, however many of its lines were read.
  *stored = job.suiteStored();
  return result;
}

int ImportThreadProc(ImportJob* job, int* first, int* second) {
  int a = 0, b = 0, result = 0;
  if (!job->database) {
    // No database object could be made for the run: nothing is read.
    job->failure = PELMAR_ERR_MEMORY;
    result = job->way == 2 ? 1 : 3;
  } else if (job->way == 1)
    result = ImportPlainCsv(*job, &a, &b);
  else if (job->way == 2)
    result = ImportSuiteCsv(*job, &a);
  if (job->run) job->run->NotifyEnd(job->page, static_cast<WPARAM>(a), b);
  if (first) *first = a;
  if (second) *second = b;
  return result;
}
