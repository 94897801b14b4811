/*
 * Decodes one CSV record and stores it through the shared database buffer m_db, with one reader
 * for each destination kind. Read spreads the columns into slots by field number, then hands over
 * to the reader the job's attribute selects. A reader refuses the record when a required value is
 * missing or unreadable, but only notes an optional value it cannot read and stores the rest.
 * Setters fill the buffer piece by piece and Store turns it into a new record, so it comes after
 * them. A plan takes further steps, a folder of its own and sub-records, and takes them back when
 * one fails.
 */
#include "ImportReaders.h"

#include "AddressText.h"
#include "CodePage.h"
#include "CsvDecoders.h"
#include "CsvLineFile.h"
#include "CsvFieldNames.h"
#include "CsvPeriod.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ImportWorker.h"
#include "PlanRemarks.h"
#include "PlanRows.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <algorithm>

namespace {

// Field numbers run from 0 to 67, the plan remarks being the highest read here. Map sizes both
// slot vectors by this, so a reader for a higher field number needs it raised first.
constexpr int kFieldSlots = 68;

using AddressText::ReadsAsNoText;  // the text that makes a record one: a lone cut character is none

// A value as the words about it show it: its first bytes, cut at a
// character, so that a long field does not fill the result page.
std::string Shown(const std::string& value) {
  // Counted in bytes, not characters: 24 bytes hold 12 double-byte characters. With 23 single-byte
  // characters and then a double-byte one, 23 + 2 exceeds 24, so the cut falls at 23 and no half
  // character is shown.
  constexpr size_t kShown = 24;
  if (value.size() <= kShown) return value;
  size_t end = 0;
  while (end < value.size()) {
    const size_t n = Cp932CharLength(value, end);
    if (end + n > kShown) break;
    end += n;
  }
  return value.substr(0, end) + Utf8ToCp932("…");
}

// Why a record was refused, when no one field says it.
const char* const kNoDate = "日付として正しくないか、1901年から2099年の範囲の外です。";
// Written as UTF-8; Refuse converts these whole sentences to CP932. The date text above is instead
// the end of a sentence that RefuseValue begins with the field and its value.
const char* const kEndWithoutStart = "「終了時刻」があって「開始時刻」がありません。";
const char* const kEndBeforeStart = "「開始時刻」が「終了時刻」より後です。";
const char* const kEndDayBeforeStart = "「開始日」が「終了日」より後です。";
const char* const kOneTimeOnOneDay = "開始日と終了日が同じ日で、「開始時刻」と「終了時刻」の片方しかありません。";
const char* const kOutsidePeriod = "ｲﾝﾎﾟｰﾄする期間の外です。";

// The field name is joined without conversion, so CsvFieldName has to answer CP932 like the
// brackets around it.
std::string Named(int field) { return Utf8ToCp932("「") + CsvFieldName(field) + Utf8ToCp932("」"); }

// Text parts joined by CR LF, empty parts left out.
std::string Joined(const std::string& a, const std::string& b, const std::string& c) {
  // For "a", "" and "c" this gives "a", CR LF, "c", with no blank line for the missing middle
  // part.
  std::string out = a;
  if (!b.empty()) out += "\r\n" + b;
  if (!c.empty()) out += "\r\n" + c;
  return out;
}

}  // namespace

CImportReaders::CImportReaders(ImportJob& job) : m_job(job), m_db(*job.database) {}

void CImportReaders::Map(std::vector<std::string>& fields) {
  // Both vectors are reset for each record, so a short record does not inherit values from the one
  // before it.
  m_values.assign(kFieldSlots, std::string());
  m_present.assign(kFieldSlots, false);
  // Stops at the shorter of record and map: surplus columns are ignored, and mapped columns the
  // record lacks stay absent.
  for (size_t i = 0; i < fields.size() && i < m_job.columnMap.size(); ++i) {
    const int field = m_job.columnMap[i];
    // Keeps the slot index below the vectors' size; a column mapped to such a number is dropped
    // without a word.
    if (field >= kFieldSlots) continue;
    ConvertFieldBreaks(fields[i]);
    m_values[static_cast<size_t>(field)] = fields[i];
    m_present[static_cast<size_t>(field)] = true;
  }
}

bool CImportReaders::Has(int field) const { return m_present[static_cast<size_t>(field)]; }
const std::string& CImportReaders::Raw(int field) const { return m_values[static_cast<size_t>(field)]; }
// Unquotes a copy and leaves the slot as it came, because the value parsers and the refusal words
// take the Raw form.
std::string CImportReaders::Text(int field) const {
  std::string t = Raw(field);
  if (Has(field)) CCsvLineFile::Unquote(t);
  return t;
}

// Stores whatever the setters have put into m_db so far, so the whole record must be set before
// this call. The id is zeroed first and is meaningful only with IMPORT_WRITTEN.
int CImportReaders::Store(int32_t folder, int32_t* newId) {
  *newId = 0;
  return m_db.PutNewTip(m_job.databaseId, folder, newId) == 0 ? IMPORT_WRITTEN : IMPORT_DBFAILED;
}

int CImportReaders::Read(std::vector<std::string>& fields, int32_t* newId) {
  Map(fields);
  m_why.clear();
  m_leftOut.clear();
  // Stays as the answer for an attribute outside 0 to 5; ImportPlainCsv returns before reading any
  // record for those, as they have no folder.
  int rc = IMPORT_REFUSED;
  switch (m_job.attribute) {
    case 0: rc = OneDay(newId); break;
    case 1: rc = Period(newId); break;
    case 2: rc = Memo(newId); break;
    case 3: rc = Action(newId); break;
    case 4: rc = Address(newId); break;
    case 5: rc = Plan(newId); break;
    default: break;
  }
  // The general words are used only when the reader left none. Plan gives its own when no row is
  // free, although it too answers IMPORT_DBFAILED.
  if (rc == IMPORT_DBFAILED && m_why.empty()) m_why = Utf8ToCp932("ﾃﾞｰﾀﾍﾞｰｽに登録できませんでした。");
  if (rc != IMPORT_WRITTEN) m_leftOut.clear();  // nothing of it was stored
  return rc;
}

bool CImportReaders::Given(int field) const { return Has(field) && !Text(field).empty(); }

int CImportReaders::Refuse(const std::string& why) {
  m_why = Utf8ToCp932(why);
  return IMPORT_REFUSED;
}

int CImportReaders::RefuseMissing(int field) {
  m_why = Named(field) + Utf8ToCp932("がありません。");
  return IMPORT_REFUSED;
}

// Builds 「field」の「value」は followed by form, so form must be a predicate that completes the
// sentence. The value is shown raw and shortened.
int CImportReaders::RefuseValue(int field, const char* form) {
  m_why = Named(field) + Utf8ToCp932("の「") + Shown(Raw(field)) + Utf8ToCp932("」は") + Utf8ToCp932(form);
  return IMPORT_REFUSED;
}

void CImportReaders::LeaveOut(int field) {
  m_leftOut.push_back(Named(field) + Utf8ToCp932("の「") + Shown(Raw(field)) + Utf8ToCp932("」"));
}

// Three answers rather than two, so that a caller can tell a missing date from one that is there
// but unreadable; when holds a usable date only with kRead.
CImportReaders::EValue CImportReaders::DateOf(int field, CPIMTime& when) const {
  if (!Given(field)) return EValue::kNone;
  return ParseDate(when, Raw(field)) == 1 ? EValue::kRead : EValue::kBad;
}

bool CImportReaders::OptionalDate(int field, CPIMTime& when) {
  const EValue r = DateOf(field, when);
  if (r == EValue::kBad) LeaveOut(field);
  return r == EValue::kRead;
}

// Call only when read is not kRead: anything but kNone is worded as an unreadable date.
int CImportReaders::RefuseDate(int field, EValue read) {
  return read == EValue::kNone ? RefuseMissing(field) : RefuseValue(field, kNoDate);
}

bool CImportReaders::OptionalTime(int field, CPIMTime& when) {
  if (!Given(field)) return false;
  if (ParseTime(when, Raw(field))) return true;
  LeaveOut(field);
  return false;
}

// When the column is absent *colour is not touched, so the caller must set its default beforehand.
void CImportReaders::Colour(int* colour) {
  if (Has(10) && !ParseColor(colour, Raw(10))) LeaveOut(10);
}

// The defaults are what a record without these columns gets. The times and the check date mean
// something only when their flag is true.
struct CImportReaders::ScheduleColumns {
  struct Alarm {
    bool on = false;
    int amount = 0, unit = 0;
  };
  CPIMTime start, end, checkDate;
  bool hasStart = false, hasEnd = false, checked = false;
  std::string p1, p2, p3;
  Alarm alarm;
  int colour = 0xFF0000;
};

void CImportReaders::ReadScheduleColumns(ScheduleColumns& c) {
  c.hasStart = OptionalTime(1, c.start);
  c.hasEnd = OptionalTime(2, c.end);
  c.p1 = Text(4);
  c.p2 = Text(5);
  c.p3 = Text(6);
  c.checked = OptionalDate(7, c.checkDate);
  // ParseAlarm runs only for a given value, so alarm.on is false both for no alarm and for an
  // unreadable one; the next test reports the second alone.
  c.alarm.on = Given(8) && ParseAlarm(&c.alarm.amount, &c.alarm.unit, Raw(8));
  if (Given(8) && !c.alarm.on) LeaveOut(8);
  Colour(&c.colour);
}

// Call after the start and end are set. Without a start time begin is midnight of the first day,
// so the alarm is then offset from 00:00.
bool CImportReaders::WriteScheduleColumns(const ScheduleColumns& c, const CPIMTime& begin) {
  CPIMTime alarmAt = begin;
  if (c.alarm.on) ApplyAlarmOffset(alarmAt, c.alarm.amount, c.alarm.unit);
  // The chain stops at the first setter that fails. A missing check or alarm is written as 0
  // outright, so neither depends on what the buffer held before.
  return m_db.SetMemo(Joined(c.p1, c.p2, c.p3)) &&
         (c.checked ? m_db.SetCheck(1) && m_db.SetCheckDate(c.checkDate) : m_db.SetCheck(0)) &&
         (c.alarm.on ? m_db.SetAlarm(1) && m_db.SetAlarmTime(alarmAt) : m_db.SetAlarm(0)) &&
         m_db.SetSecret(ParseSecret(Raw(9))) && m_db.SetColor(static_cast<uint32_t>(c.colour)) &&
         m_db.SetPending(ParsePending(Raw(11)));
}

int CImportReaders::OneDay(int32_t* newId) {
  CPIMTime date;
  const EValue dated = DateOf(0, date);
  ScheduleColumns c;
  // Read ahead of the refusals below; whatever it notes as left out is dropped by Read if the
  // record is refused after all.
  ReadScheduleColumns(c);
  const bool hasStart = c.hasStart, hasEnd = c.hasEnd;
  const CPIMTime &start = c.start, &end = c.end;
  if (dated != EValue::kRead) return RefuseDate(0, dated);
  if (ReadsAsNoText(c.p1)) return RefuseMissing(4);
  // A start without an end is accepted and stored with an empty end time; only the reverse is
  // refused.
  if (hasEnd && !hasStart) return Refuse(kEndWithoutStart);
  // Hour and minute become one number that sorts as time does: 9:30 gives 930 and 10:05 gives
  // 1005. Equal times pass.
  if (hasStart && hasEnd &&
      start.GetHour() * 100 + start.GetMinute() > end.GetHour() * 100 + end.GetMinute())
    return Refuse(kEndBeforeStart);
  if (!InPeriod(date, CPIMTime(), m_job.periodStart, m_job.periodEnd)) return Refuse(kOutsidePeriod);
  // The buffer is first touched here, after the last check that can refuse the record.
  if (!m_db.SetTipID(0) || !m_db.SetTipFlag(TIPFLAG_DAYSCHEDULE)) return IMPORT_DBFAILED;
  // Date and time come from separate columns and are merged here. A start of 09:30 gives that day
  // at 09:30, set with 2 as second argument; no start time gives 00:00, set with 1.
  const CPIMTime begin(date.GetYear(), date.GetMonth(), date.GetDay(), hasStart ? start.GetHour() : 0,
                       hasStart ? start.GetMinute() : 0, 0);
  const bool ok =
      m_db.SetStartTime(begin, hasStart ? 2 : 1) &&
      (hasEnd ? m_db.SetEndTime(CPIMTime(date.GetYear(), date.GetMonth(), date.GetDay(), end.GetHour(), end.GetMinute(), 0), 2)
              : m_db.SetEndTime()) &&
      WriteScheduleColumns(c, begin);
  if (!ok) return IMPORT_DBFAILED;
  return Store(FUKURO_DAYSCHEDULE, newId);
}

// Works as OneDay does, but with two required dates, and with a start or an end time allowed alone
// when the dates differ.
int CImportReaders::Period(int32_t* newId) {
  CPIMTime from, to;
  const EValue fromRead = DateOf(12, from);
  const EValue toRead = DateOf(13, to);
  ScheduleColumns c;
  ReadScheduleColumns(c);
  const bool hasStart = c.hasStart, hasEnd = c.hasEnd;
  const CPIMTime &start = c.start, &end = c.end;
  if (fromRead != EValue::kRead) return RefuseDate(12, fromRead);
  if (toRead != EValue::kRead) return RefuseDate(13, toRead);
  if (ReadsAsNoText(c.p1)) return RefuseMissing(4);
  // Puts the date into one comparable number without its time: 31 December 2024 gives 20241231,
  // below 20250101 for the next day.
  auto day = [](const CPIMTime& t) { return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(); };
  if (day(from) > day(to)) return Refuse(kEndDayBeforeStart);
  // The times are compared on their own, whatever the days: 22:00 with 06:00 is refused even in a
  // period of several days.
  if (hasStart && hasEnd && start.GetHour() * 100 + start.GetMinute() > end.GetHour() * 100 + end.GetMinute())
    return Refuse(kEndBeforeStart);
  // On a single day both times or neither must be given.
  if (day(from) == day(to) && hasStart != hasEnd) return Refuse(kOneTimeOnOneDay);
  if (!InPeriod(from, to, m_job.periodStart, m_job.periodEnd)) return Refuse(kOutsidePeriod);
  if (!m_db.SetTipID(0) || !m_db.SetTipFlag(TIPFLAG_PERIODSCHEDULE)) return IMPORT_DBFAILED;
  const CPIMTime begin(from.GetYear(), from.GetMonth(), from.GetDay(), hasStart ? start.GetHour() : 0,
                       hasStart ? start.GetMinute() : 0, 0);
  const CPIMTime finish(to.GetYear(), to.GetMonth(), to.GetDay(), hasEnd ? end.GetHour() : 0,
                        hasEnd ? end.GetMinute() : 0, 0);
  const bool ok = m_db.SetStartTime(begin, hasStart ? 2 : 1) && m_db.SetEndTime(finish, hasEnd ? 2 : 1) &&
                  WriteScheduleColumns(c, begin);
  if (!ok) return IMPORT_DBFAILED;
  return Store(FUKURO_PERIODSCHEDULE, newId);
}

// A memo has no date of its own, so the import period is not checked. Its only required column is
// the first text part; an absent title is stored empty.
int CImportReaders::Memo(int32_t* newId) {
  CPIMTime checkDate;
  const std::string p1 = Text(4), p2 = Text(5), p3 = Text(6), title = Text(14);
  const bool checked = OptionalDate(7, checkDate);
  if (ReadsAsNoText(p1)) return RefuseMissing(4);
  if (!m_db.SetTipID(0) || !m_db.SetTipFlag(TIPFLAG_MEMO)) return IMPORT_DBFAILED;
  const bool ok = m_db.SetFilename(title) && m_db.SetMemo(Joined(p1, p2, p3)) &&
                  (checked ? m_db.SetCheck(1) && m_db.SetCheckDate(checkDate) : m_db.SetCheck(0)) &&
                  m_db.SetSecret(ParseSecret(Raw(9)));
  if (!ok) return IMPORT_DBFAILED;
  return Store(FUKURO_MEMO, newId);
}

int CImportReaders::Action(int32_t* newId) {
  CPIMTime start, limit, checkDate;
  const EValue started = DateOf(12, start);
  const bool hasLimit = OptionalDate(15, limit);
  // The priority when the column is absent or empty.
  int priority = 2;
  if (Given(16) && !ParsePriority(&priority, Raw(16))) LeaveOut(16);
  const std::string p1 = Text(4), p2 = Text(5), p3 = Text(6);
  const bool checked = OptionalDate(7, checkDate);
  if (started != EValue::kRead) return RefuseDate(12, started);
  if (ReadsAsNoText(p1)) return RefuseMissing(4);
  // Without a limit a default CPIMTime stands in for the end, as it does for a one-day schedule.
  if (!InPeriod(start, hasLimit ? limit : CPIMTime(), m_job.periodStart, m_job.periodEnd)) return Refuse(kOutsidePeriod);
  if (!m_db.SetTipID(0) || !m_db.SetTipFlag(TIPFLAG_ACTION)) return IMPORT_DBFAILED;
  // The limit setter is skipped, not called with an empty date, when there is no limit.
  const bool ok = m_db.SetDisplayStart(start) && (!hasLimit || m_db.SetLimitDay(limit)) &&
                  m_db.SetPriority(priority) && m_db.SetMemo(Joined(p1, p2, p3)) &&
                  (checked ? m_db.SetCheck(1) && m_db.SetCheckDate(checkDate) : m_db.SetCheck(0)) &&
                  m_db.SetSecret(ParseSecret(Raw(9)));
  if (!ok) return IMPORT_DBFAILED;
  return Store(FUKURO_ACTION, newId);
}

int CImportReaders::Address(int32_t* newId) {
  // Done before the checks, unlike in the other readers, because the loop below fills the buffer
  // while it reads. A refusal for a missing name therefore leaves a part-filled buffer, but no
  // record, since Store is not reached.
  if (!m_db.SetTipID(0) || !m_db.SetTipFlag(TIPFLAG_ADDRESS)) return IMPORT_DBFAILED;
  using Setter = bool (CULDAObj::*)(const std::string&);
  // Fields that go to their setter with no change but unquoting. Those that are joined, filtered
  // or parsed are handled one by one after the loop.
  static const struct {
    int field;
    Setter set;
  } kAtOnce[] = {
      {24, &CULDAObj::SetSection},        {25, &CULDAObj::SetPosition},        {26, &CULDAObj::SetOfficeTel1},
      {27, &CULDAObj::SetOfficeTel2},     {28, &CULDAObj::SetOfficeFax},       {29, &CULDAObj::SetOfficeCellular},
      {30, &CULDAObj::SetOfficePager},    {31, &CULDAObj::SetOfficeEmailAddress}, {32, &CULDAObj::SetOfficeZip},
      {43, &CULDAObj::SetFree1},          {44, &CULDAObj::SetFree2},           {45, &CULDAObj::SetPersonalTel},
      {46, &CULDAObj::SetPersonalFax},    {47, &CULDAObj::SetPersonalCellular}, {48, &CULDAObj::SetPersonalPager},
      {49, &CULDAObj::SetPersonalEmailAddress}, {50, &CULDAObj::SetPersonalZip}, {62, &CULDAObj::SetFree3},
      {63, &CULDAObj::SetFree4},          {64, &CULDAObj::SetFree5},
  };
  // An absent column is skipped, while a mapped but empty one is set to empty text.
  for (const auto& f : kAtOnce)
    if (Has(f.field) && !(m_db.*f.set)(Text(f.field))) return IMPORT_DBFAILED;
  const std::string n1 = Text(18), n2 = Text(19), n3 = Text(20);
  if (ReadsAsNoText(n1)) return RefuseMissing(18);
  // Parts are joined by one space and empty ones add none: "A", "" and "C" give "A C".
  std::string name = n1;
  if (!n2.empty()) name += " " + n2;
  if (!n3.empty()) name += " " + n3;
  std::string reading = Text(21), officeReading = Text(23);
  FilterReading(reading);
  FilterReading(officeReading);
  std::string officeAddress, privateAddress;
  // Five consecutive fields make up each address, joined in field order with nothing between them.
  for (int f = 34; f <= 38; ++f) officeAddress += Text(f);
  for (int f = 52; f <= 56; ++f) privateAddress += Text(f);
  std::string birthday = Raw(61);
  const bool hasBirthday = Has(61) && ParseBirthday(birthday) == 1;
  if (Has(61) && !hasBirthday) LeaveOut(61);
  CPIMTime checkDate;
  const bool checked = OptionalDate(7, checkDate);
  const bool ok = m_db.SetName(name) && m_db.SetNameYomi(reading) && m_db.SetOfficeName(Text(22)) &&
                  m_db.SetOfficeNameYomi(officeReading) && m_db.SetOfficeAddress(officeAddress) &&
                  m_db.SetOfficeRemark(Joined(Text(40), Text(41), Text(42))) &&
                  m_db.SetPersonalAddress(privateAddress) &&
                  m_db.SetPersonalRemark(Joined(Text(58), Text(59), Text(60))) &&
                  (!hasBirthday || m_db.SetBirthday(birthday)) &&
                  (checked ? m_db.SetCheck(1) && m_db.SetCheckDate(checkDate) : m_db.SetCheck(0)) &&
                  m_db.SetSecret(ParseSecret(Raw(9)));
  if (!ok) return IMPORT_DBFAILED;
  return Store(FUKURO_ADDRESS, newId);
}

// Checks first, then picks a row, creates the plan's folder, stores the plan, joins it to that
// folder and adds the sub-records from the remarks. The row is marked as taken only when all of
// this has worked.
int CImportReaders::Plan(int32_t* newId) {
  CPIMTime start, end;
  const std::string name = Text(65);
  const EValue started = DateOf(12, start);
  const EValue ended = DateOf(13, end);
  // -1 means no row chosen yet. An unreadable position leaves it negative and is noted as left
  // out.
  int colour = 0xFF0000, position = -1;
  Colour(&colour);
  if (Given(66)) {
    ParsePosition(&position, Raw(66));
    if (position < 0) LeaveOut(66);
  }
  // Kept in raw form, since that is what DecodePlanRemarks is given.
  const std::string remarks = Raw(67);
  if (ReadsAsNoText(name)) return RefuseMissing(65);
  if (started != EValue::kRead) return RefuseDate(12, started);
  if (ended != EValue::kRead) return RefuseDate(13, ended);
  if (end < start) return Refuse(kEndDayBeforeStart);
  if (!InPeriod(start, end, m_job.periodStart, m_job.periodEnd)) return Refuse(kOutsidePeriod);
  // A free row is looked for when the record names none, or for each plan when planPosition is 1,
  // which overrides a row the record gives.
  if (position == -1 || m_job.planPosition == 1) {
    // The rows are read once a run and kept as plans are stored. Plans that
    // cannot be read refuse this one rather than have it share their row,
    // and a plan that finds no free row is not stored at a row no view shows.
    if (!m_planRows.IsLoaded() && m_planRows.Load(m_db, m_job.databaseId) != 0) return IMPORT_DBFAILED;
    position = m_planRows.FindFree(start, end);
    // Rows count from 1 here, so 0 or less means none was found. The buffer takes them from 0: row
    // 3 is set as 2.
    if (position <= 0) {
      m_why = Utf8ToCp932("その期間に、ﾌﾟﾗﾝを置ける空いた行がありません。");
      return IMPORT_DBFAILED;
    }
  }
  // The folder comes before the plan record because the record stores the folder's id as its
  // parent.
  int32_t planFolder = 0;
  if (m_db.FukuroCreate(m_job.databaseId, &planFolder, name, 0) != 0) return IMPORT_DBFAILED;
  // From here on a step that fails takes the plan back whole, its folder
  // with it: a plan is stored with its own folder holding it, or not at all.
  CSelectTips taken;
  // Nothing is in taken yet, so DropPlan removes only the folder.
  if (!m_db.SetTipID(0) || !m_db.SetTipFlag(TIPFLAG_PLAN)) return DropPlan(planFolder, taken);
  const bool ok = m_db.SetMemo(name) && m_db.SetStartTime(start, 1) && m_db.SetEndTime(end, 1) &&
                  m_db.SetDisplayPosition(position - 1) && m_db.SetColor(static_cast<uint32_t>(colour)) &&
                  m_db.SetSecret(ParseSecret(Raw(9))) && m_db.SetCheck(0) && m_db.SetParentPlanFukuro(planFolder) &&
                  m_db.SetLinkData(CSelectTips());
  if (!ok) return DropPlan(planFolder, taken);
  if (int rc = Store(FUKURO_PLAN, newId); rc != 0) return DropPlan(planFolder, taken);
  // From here a failure removes the plan record as well; *newId is zeroed on those paths so that
  // no id of a removed plan gets out.
  taken.Add(static_cast<uint32_t>(*newId));
  if (JoinPlanFolder(planFolder, taken) != 0) {
    *newId = 0;
    return DropPlan(planFolder, taken);
  }
  if (!remarks.empty()) {
    // Sub-records are added to taken even when this fails, so the DropPlan below covers them too.
    if (const int rc = PlanRemarks(planFolder, remarks, start, end, &taken); rc != IMPORT_WRITTEN) {
      *newId = 0;
      return DropPlan(planFolder, taken);
    }
  }
  // Comes last so that a plan taken back does not block its row for later plans of the run.
  m_planRows.Hold(start, end, position);
  return IMPORT_WRITTEN;
}

int32_t CImportReaders::JoinPlanFolder(int32_t planFolder, const CSelectTips& ids) {
  CFukuroScope own(m_db, m_job.databaseId, planFolder, CFukuroScope::kLock);
  int32_t rc = own.Status();
  if (rc == 0) rc = m_db.PutTipToFukuro(m_job.databaseId, planFolder, ids);
  // The close runs whether or not the join worked, since it stands in the initializer; its status
  // counts only if nothing failed earlier, so the first failure is the one returned.
  if (const int32_t closed = own.Close(); rc == 0) rc = closed;
  return rc;
}

// The run's batch is open (the worker holds the plan folder), so what the
// record wrote is still the batch's own and goes with these removals. A
// removal that fails too leaves the record's writes in the batch; the record
// is still counted as not stored, and no other record of the run is touched.
int CImportReaders::DropPlan(int32_t planFolder, const CSelectTips& written) {
  m_db.FukuroDelete(m_job.databaseId, planFolder);
  // The ids can be of plans, milestones and detail plans, which are stored in different folders,
  // so they go in one call with folder 0. The list is empty when the failure came before the plan
  // was stored.
  if (!written.IsEmpty()) m_db.RemoveTip(m_job.databaseId, 0, written);
  return IMPORT_DBFAILED;
}

// Stores milestones first, then detail plans, each kind under its own folder's lock, and joins
// both to the plan's folder in one call at the end. Finding nothing to store is a success.
int CImportReaders::PlanRemarks(int32_t planFolder, const std::string& remarks, const CPIMTime& start,
                                const CPIMTime& end, CSelectTips* stored) {
  if (remarks.size() < 2) return IMPORT_WRITTEN;
  std::vector<SPlanMilestone> miles;
  std::vector<SPlanDetail> details;
  DecodePlanRemarks(remarks, miles, details);
  const int32_t db = m_job.databaseId;
  CSelectTips written;
  // The sub-records written are the plan's to take back when a later step fails.
  const auto keep = [&] {
    // Runs once on each way out that can follow a write, so the caller learns of the ids without
    // duplicates. The early return when the milestone folder cannot be opened needs no call, as
    // nothing is written by then.
    for (uint32_t id : written) stored->Add(id);
  };
  if (!miles.empty()) {
    if (m_db.FukuroLockOpen(db, FUKURO_MILESTONE) != 0) {
      m_db.FukuroClose(db, FUKURO_MILESTONE);
      return IMPORT_DBFAILED;
    }
    for (const SPlanMilestone& milestone : miles) {
      // A milestone outside the plan is skipped without being reported; both end days count as
      // inside. For a plan from 1 to 10 May, one on 10 May is stored and one on 11 May is not.
      if (milestone.day < start || end < milestone.day) continue;
      int32_t id = 0;
      // PutNewTip stands last in the chain, so a setter that fails stores nothing and id is used
      // only after success.
      if (m_db.SetTipID(0) && m_db.SetTipFlag(TIPFLAG_MILESTONE) && m_db.SetMemo(milestone.name) &&
          m_db.SetLimitDay(milestone.day) && m_db.SetColor(static_cast<uint32_t>(milestone.colour)) &&
          m_db.SetParentPlanFukuro(planFolder) && m_db.PutNewTip(db, FUKURO_MILESTONE, &id) == 0) {
        written.Add(static_cast<uint32_t>(id));
        continue;
      }
      m_db.FukuroClose(db, FUKURO_MILESTONE);
      keep();
      return IMPORT_DBFAILED;
    }
    // Let go before the detail plan folder is opened, so the two locks are not held together.
    m_db.FukuroClose(db, FUKURO_MILESTONE);
  }
  if (!details.empty()) {
    if (m_db.FukuroLockOpen(db, FUKURO_DETAILPLAN) != 0) {
      m_db.FukuroClose(db, FUKURO_DETAILPLAN);
      // The milestones may be stored already, so they are handed over before giving up.
      keep();
      return IMPORT_DBFAILED;
    }
    for (const SPlanDetail& detail : details) {
      // A detail plan must lie wholly within the plan. One that starts before it or ends after it
      // is skipped, not trimmed to fit.
      if (detail.start < start || end < detail.end) continue;
      int32_t id = 0;
      if (m_db.SetTipID(0) && m_db.SetTipFlag(TIPFLAG_DETAILPLAN) && m_db.SetMemo(detail.name) &&
          m_db.SetStartTime(detail.start, 1) && m_db.SetEndTime(detail.end, 1) &&
          m_db.SetColor(static_cast<uint32_t>(detail.colour)) && m_db.SetDisplayPosition(detail.position - 1) &&
          m_db.SetParentPlanFukuro(planFolder) && m_db.PutNewTip(db, FUKURO_DETAILPLAN, &id) == 0) {
        written.Add(static_cast<uint32_t>(id));
        continue;
      }
      m_db.FukuroClose(db, FUKURO_DETAILPLAN);
      keep();
      return IMPORT_DBFAILED;
    }
    m_db.FukuroClose(db, FUKURO_DETAILPLAN);
  }
  // Before the join, so that the ids reach the caller for removal even if joining fails.
  keep();
  if (!written.IsEmpty() && JoinPlanFolder(planFolder, written) != 0) return IMPORT_DBFAILED;
  return IMPORT_WRITTEN;
}
