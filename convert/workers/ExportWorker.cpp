/*
 * Turns a job's records into one CSV text and puts the finished text in the target file.
 * ExportThreadProc picks the plain or the suite branch by the job's way, and both loop alike:
 * pause point, cancel check, end check, one step, progress notice. In the plain branch
 * GetExportSource settles folder and kind, GetTip fetches a record, and CExportLines builds its
 * line through getters that answer for the record fetched last. In the suite branch the job's
 * callbacks do the reading and hold the text.
 */
#include "ExportWorker.h"

#include <string>
#include <vector>

#include "ConvertRun.h"
#include "CsvEncoder.h"
#include "CsvFieldNames.h"
#include "CsvPeriod.h"
#include "CsvRecordKind.h"
#include "Fukuro.h"
#include "ReplaceFile.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

// Builds the line of the record in the kit's buffer; false leaves it out.
class CExportLines {
 public:
  CExportLines(ExportJob& job) : m_job(job), m_db(*job.database), m_enc(job.quoting, job.lineBreaks) {}

  // Appends the fetched record's columns to line, which must come in empty; the caller then runs
  // FinishLine on it. After false the line may already hold some columns and must be thrown away:
  // Action, for one, appends both dates before the period test can refuse the record.
  bool Build(int kind, std::string& line) {
    if (m_job.secretMode == 1) {
      int secret = 0;
      if (m_db.GetSecret(&secret) && secret) return false;
    }
    switch (kind) {
      case CSVKIND_ONEDAY: return OneDay(line);
      case CSVKIND_PERIOD: return Period(line);
      case CSVKIND_MEMO: return Memo(line);
      case CSVKIND_ACTION: return Action(line);
      case CSVKIND_ADDRESS: return Address(line);
      case CSVKIND_PLAN: return Plan(line);
      default: return false;
    }
  }
  const CCsvEncoder& Encoder() const { return m_enc; }

 private:
  // Filter 3 takes every record, 1 only those with check 0, and any other value only those with
  // check 1. So under filter 2 an unchecked record gives false and is left out.
  bool PassesCheckFilter(int check) const {
    if (m_job.checkFilter == 3) return true;
    if (m_job.checkFilter == 1) return check == 0;
    return check == 1;
  }
  // "チェック日" with the check filter; false leaves the record out.
  bool CheckColumn(std::string& line) {
    int check = 0;
    m_db.GetCheck(&check);
    if (!PassesCheckFilter(check)) return false;
    CPIMTime when;
    // A checked record whose date cannot be read still gets its column, left empty, so that the
    // columns after it keep their places.
    if (check == 1 && m_db.GetCheckDate(when))
      m_enc.AppendDateField(when, line);
    else
      m_enc.AppendEmptyField(line);
    return true;
  }
  int Secret() {
    int secret = 0;
    m_db.GetSecret(&secret);
    return secret;
  }
  // Ends the lines of both schedule kinds. The secret field gets FALSE here, with two columns
  // still to come; Memo, Action, Address and Plan end their lines with it and pass TRUE.
  void Tail(std::string& line) {
    uint32_t colour = 0;
    int pending = 0;
    m_enc.AppendSecretField(Secret(), line, FALSE);
    m_db.GetColor(&colour);
    m_enc.AppendNumberField(static_cast<int>(colour), line);
    m_db.GetPending(&pending);
    m_enc.AppendPendingField(pending, line, TRUE);
  }

  bool OneDay(std::string& line) {
    CPIMTime start, end, alarm;
    int mode = 0, endMode = 0, alarmOn = 0;
    if (!m_db.GetStartTime(start, &mode)) return false;
    // Only the start decides whether a one-day record falls in the period; a default CPIMTime
    // stands in for the end, and the end time read below plays no part.
    if (!InPeriod(start, CPIMTime(), m_job.periodStart, m_job.periodEnd)) return false;
    m_enc.AppendDateField(start, line);
    // Only mode 2 gives a time. Both branches append exactly one field, because the number of
    // columns must not depend on the record.
    if (mode == 2)
      m_enc.AppendTimeField(start, line);
    else
      m_enc.AppendEmptyField(line);
    if (m_db.GetEndTime(end, &endMode) && endMode == 2)
      m_enc.AppendTimeField(end, line);
    else
      m_enc.AppendEmptyField(line);
    std::string memo;
    if (!m_db.GetMemo(memo)) return false;
    m_enc.AppendTextField(memo, line, FALSE);
    if (!CheckColumn(line)) return false;
    if (m_db.GetAlarm(&alarmOn) && alarmOn == 1 && m_db.GetAlarmTime(alarm))
      m_enc.AppendAlarmField(start, alarm, line, TRUE);
    else
      m_enc.AppendEmptyField(line);
    Tail(line);
    return true;
  }

  bool Period(std::string& line) {
    CPIMTime start, end, alarm;
    int startMode = 0, endMode = 0, alarmOn = 0;
    const bool hasStart = m_db.GetStartTime(start, &startMode);
    const bool hasEnd = m_db.GetEndTime(end, &endMode);
    // A bound that could not be read goes in as a default CPIMTime, so the test never sees what a
    // failed getter may have left in start or end.
    if (!InPeriod(hasStart ? start : CPIMTime(), hasEnd ? end : CPIMTime(), m_job.periodStart, m_job.periodEnd))
      return false;
    m_enc.AppendDateField(start, line);
    if (startMode == 2)
      m_enc.AppendTimeField(start, line);
    else
      m_enc.AppendEmptyField(line);
    m_enc.AppendDateField(end, line);
    if (endMode == 2)
      m_enc.AppendTimeField(end, line);
    else
      m_enc.AppendEmptyField(line);
    std::string memo;
    m_db.GetMemo(memo);
    m_enc.AppendTextField(memo, line, FALSE);
    if (!CheckColumn(line)) return false;
    // The last argument is false only when start and end both have mode 1. With modes 2 and 1 it
    // is true, as it is for every one-day record.
    if (m_db.GetAlarm(&alarmOn) && alarmOn == 1 && m_db.GetAlarmTime(alarm))
      m_enc.AppendAlarmField(start, alarm, line, !(startMode == 1 && endMode == 1));
    else
      m_enc.AppendEmptyField(line);
    Tail(line);
    return true;
  }

  bool Memo(std::string& line) {
    uint16_t flag = 0;
    // Under way 1 the kind comes from job.attribute and not from the records, so each record's own
    // type has to be tested here.
    if (!m_db.GetTipFlag(&flag) || flag != TIPFLAG_MEMO) return false;
    std::string title, memo;
    m_db.GetFilename(title);
    m_db.GetMemo(memo);
    m_enc.AppendTextField(title, line, FALSE);
    m_enc.AppendTextField(memo, line, FALSE);
    if (!CheckColumn(line)) return false;
    m_enc.AppendSecretField(Secret(), line, TRUE);
    return true;
  }

  bool Action(std::string& line) {
    CPIMTime start, limit;
    const bool hasStart = m_db.GetDisplayStart(start);
    const bool hasLimit = m_db.GetLimitDay(limit);
    if (hasStart)
      m_enc.AppendDateField(start, line);
    else
      m_enc.AppendEmptyField(line);
    if (hasLimit)
      m_enc.AppendDateField(limit, line);
    else
      m_enc.AppendEmptyField(line);
    if (!InPeriod(hasStart ? start : CPIMTime(), hasLimit ? limit : CPIMTime(), m_job.periodStart, m_job.periodEnd))
      return false;
    int priority = 0;
    if (!m_db.GetPriority(&priority)) return false;
    m_enc.AppendPriorityField(priority, line);
    std::string memo;
    if (!m_db.GetMemo(memo)) return false;
    m_enc.AppendTextField(memo, line, FALSE);
    if (!CheckColumn(line)) return false;
    m_enc.AppendSecretField(Secret(), line, TRUE);
    return true;
  }

  bool Address(std::string& line) {
    using Getter = bool (CULDAObj::*)(std::string&);
    // The order of the table is the order of the columns. The header line is built apart from it,
    // by the encoder's BuildHeaderLine, so an entry moved here shifts the data without shifting
    // its heading.
    static const Getter kTexts[] = {
        &CULDAObj::GetName,           &CULDAObj::GetNameYomi,           &CULDAObj::GetOfficeName,
        &CULDAObj::GetOfficeNameYomi, &CULDAObj::GetSection,            &CULDAObj::GetPosition,
        &CULDAObj::GetOfficeTel1,     &CULDAObj::GetOfficeTel2,         &CULDAObj::GetOfficeFax,
        &CULDAObj::GetOfficeCellular, &CULDAObj::GetOfficePager,        &CULDAObj::GetOfficeEmailAddress,
        &CULDAObj::GetOfficeZip,      &CULDAObj::GetOfficeAddress,      &CULDAObj::GetOfficeRemark,
        &CULDAObj::GetFree1,          &CULDAObj::GetFree2,              &CULDAObj::GetPersonalTel,
        &CULDAObj::GetPersonalFax,    &CULDAObj::GetPersonalCellular,   &CULDAObj::GetPersonalPager,
        &CULDAObj::GetPersonalEmailAddress, &CULDAObj::GetPersonalZip,  &CULDAObj::GetPersonalAddress,
        &CULDAObj::GetBirthday,       &CULDAObj::GetPersonalRemark,     &CULDAObj::GetFree3,
        &CULDAObj::GetFree4,          &CULDAObj::GetFree5,
    };
    for (Getter get : kTexts) {
      std::string text;
      const bool ok = (m_db.*get)(text);
      // Getters are compared by address to single out the birthday, which has a field format of
      // its own. One that cannot be read takes the other branch and becomes an empty text.
      if (get == &CULDAObj::GetBirthday && ok)
        m_enc.AppendBirthdayField(text, line);
      else
        m_enc.AppendTextField(ok ? text : std::string(), line, FALSE);
    }
    if (!CheckColumn(line)) return false;
    m_enc.AppendSecretField(Secret(), line, TRUE);
    return true;
  }

  bool Plan(std::string& line) {
    std::string name;
    if (!m_db.GetMemo(name)) name.clear();
    m_enc.AppendTextField(name, line, FALSE);
    CPIMTime start, end;
    int mode = 0;
    const bool hasStart = m_db.GetStartTime(start, &mode);
    const bool hasEnd = m_db.GetEndTime(end, &mode);
    m_enc.AppendDateField(start, line);
    m_enc.AppendDateField(end, line);
    if (!InPeriod(hasStart ? start : CPIMTime(), hasEnd ? end : CPIMTime(), m_job.periodStart, m_job.periodEnd))
      return false;
    uint32_t colour = 0;
    int position = 0;
    // Colour, position and secret mark are read before AppendPlanRemarks, which fetches other
    // records with GetTip; after it the getters would answer for a milestone or detail plan. The
    // secret mark therefore waits in a local until its column, the last, is due.
    m_db.GetColor(&colour);
    m_db.GetDisplayPosition(&position);
    const int secret = Secret();
    m_enc.AppendNumberField(static_cast<int>(colour), line);
    m_enc.AppendPositionField(position, line);
    int32_t folder = 0;
    if (!m_db.GetParentPlanFukuro(&folder) || !AppendPlanRemarks(folder, line)) return false;
    m_enc.AppendSecretField(secret, line, TRUE);
    return true;
  }

  // Works in two passes: the first sorts the ids in the plan's folder by type, the second reads
  // each group through the folder of its type. Ids 5, 8 and 9 flagged milestone, detail plan,
  // milestone give miles 5 and 9 and details 8; ids of other types are passed over. Any failed
  // read answers false, and Plan then leaves the whole plan out.
  bool AppendPlanRemarks(int32_t planFolder, std::string& line) {
    const int32_t db = m_job.databaseId;
    CSelectTips ids, miles, details;
    if (m_db.GetTipList(db, planFolder, ids) != 0) return false;
    for (uint32_t id : ids) {
      uint16_t flag = 0;
      if (m_db.GetTip(db, 0, static_cast<int32_t>(id)) != 0 || !m_db.GetTipFlag(&flag)) return false;
      if (flag == TIPFLAG_MILESTONE) miles.Add(id);
      if (flag == TIPFLAG_DETAILPLAN) details.Add(id);
    }
    // The remarks keep their own copies of the dates they point at.
    std::vector<CPIMTime> limits(static_cast<size_t>(miles.GetSize()));
    // Sized once and never grown: milestones and plans hold pointers to these elements, and a
    // reallocation would leave them dangling.
    std::vector<CPIMTime> starts(static_cast<size_t>(details.GetSize())), ends(starts.size());
    std::vector<CCsvMilestone> milestones;
    std::vector<CCsvDetailPlan> plans;
    auto readAll = [&](int32_t folder, const CSelectTips& list, bool isMilestone) {
      if (list.IsEmpty()) return true;
      if (m_db.FukuroOpen(db, folder) != 0) {
        m_db.FukuroClose(db, folder);
        return false;
      }
      bool ok = true;
      for (int i = 0; i < list.GetSize() && ok; ++i) {
        uint32_t colour = 0;
        std::string name;
        ok = m_db.GetTip(db, folder, static_cast<int32_t>(list[i])) == 0 && m_db.GetMemo(name) &&
             m_db.GetColor(&colour);
        if (!ok) break;
        if (isMilestone) {
          ok = m_db.GetLimitDay(limits[static_cast<size_t>(i)]);
          milestones.push_back({name, &limits[static_cast<size_t>(i)], static_cast<int>(colour)});
        } else {
          int mode = 0, position = 0;
          ok = m_db.GetStartTime(starts[static_cast<size_t>(i)], &mode) &&
               m_db.GetEndTime(ends[static_cast<size_t>(i)], &mode) && m_db.GetDisplayPosition(&position);
          plans.push_back({name, &starts[static_cast<size_t>(i)], &ends[static_cast<size_t>(i)],
                           static_cast<int>(colour), position});
        }
      }
      // A failed read leaves the loop by its condition or a break, not by a return, so that the
      // folder is closed here in that case too.
      if (m_db.FukuroClose(db, folder) != 0) ok = false;
      return ok;
    };
    if (!readAll(FUKURO_MILESTONE, miles, true) || !readAll(FUKURO_DETAILPLAN, details, false)) return false;
    m_enc.AppendPlanRemarksField(milestones, plans, line);
    return true;
  }

  ExportJob& m_job;
  CULDAObj& m_db;
  CCsvEncoder m_enc;
};

}  // namespace

// Way 1 takes the kind from the job; the others take it from the first record, fetched with folder
// 0 because its folder is not known yet. Use the outputs only after true, since kind may be set
// before the answer turns out false.
bool GetExportSource(ExportJob& job, int32_t* folder, int* kind) {
  // Indexed by kind number, here and in the switch below, so the order must follow the CSVKIND
  // values.
  static const int32_t kFolders[kCsvKindCount] = {FUKURO_DAYSCHEDULE, FUKURO_PERIODSCHEDULE, FUKURO_MEMO,
                                                  FUKURO_ACTION,      FUKURO_ADDRESSBOOK,    FUKURO_PLAN};
  if (job.way == 1) {
    if (job.attribute < 0 || job.attribute >= kCsvKindCount) return false;
    *kind = job.attribute;
    *folder = kFolders[job.attribute];
    return true;
  }
  if (job.recordIds.IsEmpty()) return false;
  uint16_t flag = 0;
  if (job.database->GetTip(job.databaseId, 0, static_cast<int32_t>(job.recordIds[0])) != 0 ||
      !job.database->GetTipFlag(&flag))
    return false;
  // The caller's records are read where every record of their kind is
  // listed: schedules of both kinds from the one list of all schedules.
  *kind = CsvKindOfRecordType(flag);
  switch (*kind) {
    case CSVKIND_ONEDAY:
    case CSVKIND_PERIOD: *folder = FUKURO_SCHEDULE; return true;
    case CSVKIND_MEMO:
    case CSVKIND_ACTION:
    case CSVKIND_ADDRESS:
    case CSVKIND_PLAN: *folder = kFolders[*kind]; return true;
    default: return false;
  }
}

// Gathers the whole text in memory and touches the target only after the loop. The header takes a
// step of its own: 3 records with a header make 4 steps, step 0 for the header and steps 1 to 3
// for records 0 to 2. A record that Build leaves out still uses up its step, so the progress
// reaches the total even when fewer lines are written.
int ExportPlainCsv(ExportJob& job, int* count) {
  CULDAObj& db = *job.database;
  // Stands in when the job brings no run, so the loop needs no null checks; nothing outside can
  // pause or cancel it.
  CConvertRun fallback;
  CConvertRun& run = job.run ? *job.run : fallback;
  *count = 0;
  int32_t folder = 0;
  int kind = 0;
  if (!GetExportSource(job, &folder, &kind)) return EXPORT_READFAILED;
  const bool header = job.headerLine == 1;
  const int steps = job.recordIds.GetSize() + (header ? 1 : 0);
  if (db.FukuroOpen(job.databaseId, folder) != 0) {
    db.FukuroClose(job.databaseId, folder);
    return EXPORT_READFAILED;
  }
  CExportLines lines(job);
  std::string text;
  int result = EXPORT_DONE, written = 0;
  // The caller's own records: each one the user handed over is written, so
  // a record that the run's one kind does not take (another kind, a memo
  // that is no text memo) ends the run as a failure instead of being left
  // out of a file that would pass for the whole selection.
  const bool callersRecords = job.way == 3;
  uint16_t runKind = 0;
  for (int i = 0;; ) {
    run.PausePoint();
    if (run.IsCancelled()) {
      result = EXPORT_CANCELLED;
      break;
    }
    // Tested after the cancel check, so a cancel that comes once the last record is done still
    // keeps the file from being written.
    if (i == steps) break;
    std::string line;
    bool built = false;
    if (i == 0 && header) {
      lines.Encoder().BuildHeaderLine(line, kind);
      built = true;
    } else {
      const int32_t id = static_cast<int32_t>(job.recordIds[i - (header ? 1 : 0)]);
      if (db.GetTip(job.databaseId, folder, id) != 0) {
        result = EXPORT_READFAILED;
        break;
      }
      if (callersRecords) {
        // The first record's type has a plain line (GetExportSource); the
        // others must be of that very type.
        uint16_t flag = 0;
        if (!db.GetTipFlag(&flag)) {
          result = EXPORT_READFAILED;
          break;
        }
        // The first record sets the type for the run, and the ones after it are held against it.
        if (runKind == 0) runKind = flag;
        if (flag != runKind) {
          result = EXPORT_READFAILED;
          break;
        }
      }
      built = lines.Build(kind, line);
      if (built) lines.Encoder().FinishLine(line);
    }
    if (built) {
      text += line;
      ++written;
    }
    ++i;
    run.NotifyProgress(job.page, static_cast<WPARAM>(i), steps, i == steps);
  }
  // Every way out of the loop is a break, so the folder is closed after a cancel or failure as
  // well. The count then drops the header: a header and 2 records make written 3 and count 2.
  db.FukuroClose(job.databaseId, folder);
  *count = written - (header && written > 0 ? 1 : 0);
  if (result != EXPORT_DONE) return result;
  // The old target is replaced only by a complete file, and stays as it
  // was when that cannot be done.
  if (!WriteFileReplacing(job.fileName, text)) return EXPORT_WRITEFAILED;
  return EXPORT_DONE;
}

// Needs both suiteStep and suiteText, while suitePrepare is optional; without it the job's own
// lineCount gives the number of steps.
int ExportSuiteCsv(ExportJob& job, int* count) {
  CConvertRun fallback;
  CConvertRun& run = job.run ? *job.run : fallback;
  *count = 0;
  if (!job.suiteStep || !job.suiteText) return EXPORT_READFAILED;
  // A preparation that fails while the run is cancelled is reported as the cancel, not as a read
  // failure.
  if (job.suitePrepare && job.suitePrepare(&job.lineCount) != 0)
    return run.IsCancelled() ? EXPORT_CANCELLED : EXPORT_READFAILED;
  const int steps = job.lineCount;
  int result = EXPORT_DONE;
  for (int done = 0;;) {
    run.PausePoint();
    if (run.IsCancelled()) {
      result = EXPORT_CANCELLED;
      break;
    }
    if (done >= steps) break;
    int32_t id = 0;
    if (job.suiteStep(&id) != 0) {
      result = EXPORT_READFAILED;
      break;
    }
    ++done;
    run.NotifyProgress(job.page, static_cast<WPARAM>(done), steps, done == steps);
    // A step that answers id 0 moves the progress on but wrote no record: 5 steps with one such
    // answer give a count of 4.
    if (id != 0) ++*count;
  }
  if (result != EXPORT_DONE) return result;
  const char* text = job.suiteText();
  // Only a null pointer means that there is no text; an empty string is still written out as a
  // file.
  if (!text) return EXPORT_NOTEXT;
  if (!WriteFileReplacing(job.fileName, text)) return EXPORT_WRITEFAILED;
  return EXPORT_DONE;
}

int ExportThreadProc(ExportJob* job, int* count) {
  int n = 0, result = EXPORT_DONE;
  if (!job->database)
    result = EXPORT_READFAILED;  // no database object could be made for the run
  else if (job->way == 1 || job->way == 3)
    result = ExportPlainCsv(*job, &n);
  else if (job->way == 2 || job->way == 4)
    result = ExportSuiteCsv(*job, &n);
  // Posted for failed and cancelled runs too, so the page hears of every end. The notice carries
  // only the count; the result travels as the return value.
  if (job->run) job->run->NotifyEnd(job->page, static_cast<WPARAM>(n), 0);
  if (count) *count = n;
  return result;
}
