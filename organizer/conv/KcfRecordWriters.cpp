// The record writers of CKcfWriter: one per kind, each given the record
// that WriteRecord read into the buffer, writing "D" and one value per
// column of the box's layout; the columns every kind writes alike come from
// CommonValue.
#include <sys/stat.h>

#include <cstdio>
#include <optional>
#include <string>

#include "CodePage.h"
#include "Fukuro.h"
#include "InputFile.h"
#include "KcfDocumentFiles.h"
#include "Kcf3To4.h"
#include "KcfTables.h"
#include "KcfValues.h"
#include "KcfWriter.h"
#include "PelmarConv.h"
#include "Registry.h"
#include "TempFiles.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

// One CP932 full-width space, two bytes, which WriteAddress puts in place of an empty company
// name.
constexpr const char kFullWidthBlank[] = "\x81\x40";
// A document goes into the line whole (a third larger); an organizer holds
// files of a few megabytes.
constexpr size_t kLargestSentDocument = 64u << 20;

// Tells whether the box's layout has the column; the writers choose a form of the record by it and
// skip work for columns the layout lacks.
bool Has(const std::vector<int>& cols, int field) {
  for (int c : cols)
    if (c == field) return true;
  return false;
}

// The limit counts bytes, not characters: 600 two-byte characters are 1200 bytes and are cut under
// a limit of 1000. A text of exactly the limit stays whole.
std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text = Cp932Cut(text, limit);
  return text;
}

// A start or end: the date-only form when the stored value has no time of
// day (mode 1), else the full form; empty when there is none.
std::string TimeOf(bool ok, const CPIMTime& t, int mode) {
  // With mode 1 the time of day in t means nothing and must not go out as if it had been entered.
  if (!ok) return {};
  return mode == 1 ? KcfFormatDateOnly(t) : KcfFormatTime(t);
}

// Callers write FullOf(db.GetX(t), t) in one expression. That works because t is taken by
// reference: the getter has filled it before this body looks at it. Taking t by value could copy
// it before the getter runs. The same holds for DateOf.
std::string FullOf(bool ok, const CPIMTime& t) { return ok ? KcfFormatTime(t) : std::string(); }
std::string DateOf(bool ok, const CPIMTime& t) { return ok ? KcfFormatDateOnly(t) : std::string(); }

// The mark is set for a check of exactly 1; any other value, or a check that cannot be read, goes
// out as not done.
std::string MarkOf(CULDAObj& db) {
  int check = 0;
  return KcfFormatMark(db.GetCheck(&check) && check == 1);
}

// Bytes of a picture, ink or bitmap field; one byte or none is no value.
std::string BytesOf(bool ok, void* data, uint16_t length) {
  // The length is passed on to the string, so zero bytes inside the data are kept.
  if (!ok || !data || length <= 1) return {};
  return std::string(static_cast<const char*>(data), length);
}

}  // namespace

// Makes the record the current one of m_database, which the getters of the record writers then
// read. Success does not mean the record may be sent: a secret record under m_hideSecret 1 returns
// 0 with shown false, so the caller has to look at both. On an error shown stays false.
int CKcfWriter::ReadRecord(int32_t folder, uint32_t id, bool secretRequired, int* secret, bool* shown) {
  *shown = false;
  *secret = 0;
  if (m_database->GetTip(m_databaseId, folder, static_cast<int32_t>(id)) != 0) return PELMAR_ERR_DATABASE;
  if (int rc = SecretOf(secretRequired, secret); rc != 0) return rc;
  *shown = !(m_hideSecret == 1 && *secret);
  return 0;
}

// The fallback of the writers' valueOf functions. The days and the mark come from the record now
// in the buffer, while the secret flag, the number and the links come from r and stay right even
// after another record was read. A code known to neither the writer nor this function gives an
// empty value, which keeps its column in the line.
std::string CKcfWriter::CommonValue(const std::string& code, const Record& r) {
  CULDAObj& db = *m_database;
  CPIMTime t;
  if (code == "TCDY") return FullOf(db.GetEntryDay(t), t);
  if (code == "FNDY") return FullOf(db.GetCheckDate(t), t);
  if (code == "MARK") return MarkOf(db);
  if (code == "SCRT") return KcfFormatFlag(r.secret);
  if (code == "tPID") return KcfFormatRecordNumber(r.box.ids[r.index]);
  if (code == "SKIX") return LinksOf(r.box, r.index);
  return {};
}

// Asks valueOf for each column in layout order and keeps an empty answer as a value, because the
// reader matches values to columns by position alone. The line is appended after the last column
// has succeeded, so an error midway leaves line and written as they were.
int CKcfWriter::WriteValues(const std::vector<int>& cols,
                            const std::function<int(const std::string&, std::string&)>& valueOf, std::string& line,
                            bool* written) {
  std::vector<std::string> values;
  values.reserve(cols.size());
  for (int col : cols) {
    std::string v;
    if (int rc = valueOf(KcfFieldCode(col), v); rc != 0) return rc;
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}

// A schedule the box does not take is passed over with return 0 and written left untouched; that
// is no error, and the caller tells it from a sent one by written.
int CKcfWriter::WriteSchedule(const Record& r, std::string& line, bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  if (target == 0) {
    uint16_t flag = 0;
    // Target 0 gets no period schedules, and the record's flag is what tells them apart.
    if (!db.GetTipFlag(&flag)) return PELMAR_ERR_DATABASE;
    if (flag == TIPFLAG_PERIODSCHEDULE) return 0;
  }
  CPIMTime start, end;
  int startMode = 0, endMode = 0;
  const bool hasStart = db.GetStartTime(start, &startMode);
  const bool hasEnd = db.GetEndTime(end, &endMode);
  // A layout with DAT1 is the one for periods; this decides both which records are sent and how
  // long their memo may be.
  const bool periodLayout = Has(r.cols, KCF_DAT1);
  // A period within one day is not sent in the period layout: 3 May 9:00 to 3 May 17:00 is passed
  // over, 3 May to 4 May is written. With either end missing the days cannot be compared, and the
  // record is written with that bound empty.
  if (periodLayout && hasStart && hasEnd && start.GetYear() == end.GetYear() && start.GetMonth() == end.GetMonth() &&
      start.GetDay() == end.GetDay())
    return 0;
  auto valueOf = [&](const std::string& code, std::string& v) -> int {
    CPIMTime t;
    int n = 0;
    if (code == "ALON") {
      // Any value but 0 sets the alarm and pending flags, unlike the mark, which needs exactly 1.
      v = KcfFormatFlag(db.GetAlarm(&n) && n);
    } else if (code == "PEND") {
      v = KcfFormatFlag(db.GetPending(&n) && n);
    } else if (code == "ALRM") {
      v = FullOf(db.GetAlarmTime(t), t);
    } else if (code == "TIM1" || code == "STDY") {
      // The mode read along with the start decides the form, so a schedule without a time of day
      // goes out as a date alone.
      v = TimeOf(hasStart, start, startMode);
    } else if (code == "TIM2" || code == "EDDY") {
      v = TimeOf(hasEnd, end, endMode);
    } else if (code == "MEM1") {
      db.GetMemo(v);
      // Target 2 takes 20 bytes in the period layout and 1000 otherwise, target 4 takes 1000 in
      // both; for other targets the memo goes out whole.
      if (target == 2) v = Cut(v, periodLayout ? 20 : 1000);
      if (target == 4) v = Cut(v, 1000);
    } else if (code == "DAT1") {
      v = hasStart ? KcfFormatPeriodBound(start) : std::string();
    } else if (code == "DAT2") {
      v = hasEnd ? KcfFormatPeriodBound(end) : std::string();
    } else if (code == "CLOR") {
      uint32_t colour = 0;
      // An unreadable colour gives up the whole line, where a plan's colour would go out empty.
      if (!db.GetColor(&colour)) return PELMAR_ERR_DATABASE;
      v = KcfFormatColor(colour);
    } else {
      v = CommonValue(code, r);
    }
    return 0;
  };
  return WriteValues(r.cols, valueOf, line, written);
}

// Every anniversary given here yields a line unless CommonValue's caller reports an error; the
// getters' failures below turn into empty or unset values.
int CKcfWriter::WriteAnniversary(const Record& r, std::string& line, bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  auto valueOf = [&](const std::string& code, std::string& v) -> int {
    CPIMTime t;
    int n = 0;
    // A value the record does not have (a text registered without it) goes
    // out empty, as the reader took it: one such record never stops the
    // whole text.
    if (code == "ANN1") {
      // The day and the weekday rule are read separately, so a record holding just one of them
      // fills that column and leaves the other empty.
      if (db.GetDate(t)) v = KcfFormatAnniversary(t.GetMonth(), t.GetDay());
    } else if (code == "ANN2") {
      std::string rule;
      if (db.GetDayofWeek(rule)) v = KcfFormatWeek(rule);
    } else if (code == "MEM1") {
      db.GetMemo(v);
      if (target == 2 || target == 4) v = Cut(v, 1000);
    } else if (code == "HOLI") {
      v = KcfFormatFlag(db.GetHoliday(&n) && n);
    } else if (code == "ATSC") {
      // HOLI and ATSC read the same stored number differently: HOLI is set for anything but 0,
      // ATSC for 1 alone. A stored 2 therefore sets the first and not the second.
      v = KcfFormatDayOff(db.GetHoliday(&n) && n == 1);
    } else {
      v = CommonValue(code, r);
    }
    return 0;
  };
  return WriteValues(r.cols, valueOf, line, written);
}

// The text columns of one card share a single byte limit, used up in layout order. The column that
// crosses it is cut and all later ones stay empty, so the order of the columns decides what is
// lost.
int CKcfWriter::WriteAddress(const Record& r, std::string& line, bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  // A layout with a company but no personal cellular column is taken as a company card. Its ADR1,
  // ZIPC, TEL1, FAX1 and RMRK then carry the office values instead of the personal ones.
  const bool office = Has(r.cols, KCF_OFCE) && !Has(r.cols, KcfFindField("CPS1"));
  // The limit is in bytes for the whole card; 0 means none, and then nothing is counted or cut.
  const size_t limit = target == 2 ? 1000 : target == 4 ? 2000 : 0;
  size_t total = 0;
  bool over = false;
  // A text value under the line's limit; item: the "MEM1:" form whose
  // prefix and ending take 7 bytes of the room.
  auto limited = [&](std::string text, bool item) {
    if (limit) {
      // The subtraction below cannot wrap round: once total passes the limit, over keeps valueOf
      // from coming here again, so before is never above the limit. With a limit of 1000 and 990
      // used, a text of 30 bytes finds a room of 10 and is cut to 10.
      const size_t before = total;
      total += text.size();
      if (total > limit) {
        const size_t room = limit - before;
        // In the same case an item keeps 3 bytes, as 7 of the 10 go to its prefix and ending; a
        // room of 7 or less keeps none.
        const size_t keep = item ? (room > 7 ? room - 7 : 0) : room;
        text = Cut(text, keep);
        over = true;
      }
    }
    return text;
  };
  // Takes the getter as a member pointer, so a plain text column needs just its name. The getter's
  // answer is not asked: v starts empty, and a getter that stores nothing gives an empty column.
  auto text = [&](bool (CULDAObj::*getter)(std::string&)) {
    std::string v;
    (db.*getter)(v);
    return limited(std::move(v), false);
  };
  auto valueOf = [&](const std::string& code, std::string& v) -> int {
    int n = 0;
    // Once the line is full every later column stays empty.
    if (over) return 0;
    if (code == "NAME") {
      // A card may have no name of a person (a company's only): an empty
      // value, as the other texts.
      v = text(&CULDAObj::GetName);
    } else if (code == "NAPR") {
      v = text(&CULDAObj::GetNameYomi);
    } else if (code == "OFCE") {
      db.GetOfficeName(v);
      // Filled in before the limit is applied, so the blank's two bytes count like any other text.
      if (office && v.empty()) v = kFullWidthBlank;
      v = limited(std::move(v), false);
    } else if (code == "OFPR") {
      v = text(&CULDAObj::GetOfficeNameYomi);
    } else if (code == "SCTN") {
      v = text(&CULDAObj::GetSection);
    } else if (code == "PSTN") {
      v = text(&CULDAObj::GetPosition);
    } else if (code == "ADR1") {
      v = text(office ? &CULDAObj::GetOfficeAddress : &CULDAObj::GetPersonalAddress);
    } else if (code == "ADR2") {
      v = text(&CULDAObj::GetOfficeAddress);
    } else if (code == "ZIPC") {
      v = text(office ? &CULDAObj::GetOfficeZip : &CULDAObj::GetPersonalZip);
    } else if (code == "ZIP2") {
      v = text(&CULDAObj::GetOfficeZip);
    } else if (code == "TEL1") {
      v = text(office ? &CULDAObj::GetOfficeTel1 : &CULDAObj::GetPersonalTel);
    } else if (code == "TEL2") {
      v = text(&CULDAObj::GetOfficeTel1);
    } else if (code == "TEL3") {
      v = text(&CULDAObj::GetOfficeTel2);
    } else if (code == "FAX1") {
      v = text(office ? &CULDAObj::GetOfficeFax : &CULDAObj::GetPersonalFax);
    } else if (code == "FAX2") {
      v = text(&CULDAObj::GetOfficeFax);
    } else if (code == "CPS1") {
      v = text(&CULDAObj::GetPersonalCellular);
    } else if (code == "CPS2") {
      v = text(&CULDAObj::GetOfficeCellular);
    } else if (code == "PGR1") {
      v = text(&CULDAObj::GetPersonalPager);
    } else if (code == "PGR2") {
      v = text(&CULDAObj::GetOfficePager);
    } else if (code == "MAL1" || code == "IDN1") {
      v = text(&CULDAObj::GetPersonalEmailAddress);
    } else if (code == "MAL2" || code == "IDN2") {
      v = text(&CULDAObj::GetOfficeEmailAddress);
    } else if (code == "FRE1" || code == "ADF3") {
      // The ADF numbers do not run with the free fields: ADF3 is the first free field and ADF1 the
      // third, while ADF2, ADF4 and ADF5 match their numbers.
      v = text(&CULDAObj::GetFree1);
    } else if (code == "FRE2" || code == "ADF2") {
      v = text(&CULDAObj::GetFree2);
    } else if (code == "FRE3" || code == "ADF1" || code == "HOBY") {
      v = text(&CULDAObj::GetFree3);
    } else if (code == "FRE4" || code == "ADF4") {
      v = text(&CULDAObj::GetFree4);
    } else if (code == "FRE5" || code == "ADF5") {
      v = text(&CULDAObj::GetFree5);
    } else if (code == "FRE6") {
      v = text(&CULDAObj::GetFree6);
    } else if (code == "ASCT") {
      db.GetFree1(v);
      // The text is cut before it is wrapped; cutting the finished item could take off its ending.
      v = KcfFormatMemoItem(limited(std::move(v), true), true);
    } else if (code == "RMRK" || code == "RMK2") {
      // RMRK is the personal remark in a personal layout and the office remark on a company card;
      // RMK2 is the office remark in both.
      if (code == "RMRK" && !office)
        db.GetPersonalRemark(v);
      else
        db.GetOfficeRemark(v);
      v = KcfFormatMemoItem(limited(std::move(v), true), false);
    } else if (code == "BRTH") {
      // The birthday, the check marks, the portrait and the common values do not go through
      // limited: they use up none of the limit, yet stay empty once it is reached.
      db.GetBirthday(v);
    } else if (code == "CHK1" || code == "CHK2" || code == "CHK3" || code == "CHK4") {
      bool ok = code == "CHK1" ? db.GetShochuumimai(&n)
                : code == "CHK2" ? db.GetNenga(&n)
                : code == "CHK3" ? db.GetChuugen(&n)
                                 : db.GetSeibo(&n);
      // A check that cannot be read counts as 0.
      v = KcfFormatCheckMark(ok ? n : 0);
    } else if (code == "IMJG") {
      void* data = nullptr;
      uint16_t length = 0;
      const bool ok = db.GetPortrait(&data, &length);
      // The view covers the getter's own buffer, so it is encoded at once, before any other getter
      // is called.
      if (ok && data && length) Encode3To4(std::string_view(static_cast<const char*>(data), length), v);
    } else {
      v = CommonValue(code, r);
    }
    return 0;
  };
  return WriteValues(r.cols, valueOf, line, written);
}

int CKcfWriter::WriteMemo(const Record& r, std::string& line, bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  auto valueOf = [&](const std::string& code, std::string& v) -> int {
    CPIMTime t;
    void* data = nullptr;
    uint16_t length = 0;
    if (code == "CLAS") {
      db.GetFilename(v);
      // The class name has a limit of its own, 20 bytes, apart from the memo's 980 below.
      if (target == 2 || target == 4) v = Cut(v, 20);
    } else if (code == "CLSC") {
      v = KcfFormatClassCode();
    } else if (code == "TIM1") {  // a memo's time is its entry day
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "HTXT") {
      const bool ok = db.GetInkData(&data, &length);
      // Ink and bitmap go out in the 3-to-4 coding and the image as hex digits: 300 bytes become
      // about 400 characters in the one and 600 in the other. The reader expects each field in its
      // own coding, so they cannot be swapped.
      v = Encode3To4(BytesOf(ok, data, length));
    } else if (code == "IMG1") {
      const bool ok = db.GetImageData(&data, &length);
      v = KcfFormatHexBytes(BytesOf(ok, data, length));
    } else if (code == "BMP1") {
      const bool ok = db.GetBitmapData(&data, &length);
      v = Encode3To4(BytesOf(ok, data, length));
    } else if (code == "MEM1") {
      db.GetMemo(v);
      if (target == 2 || target == 4) v = Cut(v, 980);
    } else {
      v = CommonValue(code, r);
    }
    return 0;
  };
  return WriteValues(r.cols, valueOf, line, written);
}

int CKcfWriter::WriteAction(const Record& r, std::string& line, bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  auto valueOf = [&](const std::string& code, std::string& v) -> int {
    CPIMTime t;
    int n = 0;
    // An action's days are written without their time of day.
    if (code == "TCDY") {
      // TCDY and FNDY are caught here before CommonValue, which would write them with their time
      // of day.
      v = DateOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      // The check date is sent for a finished action alone; one still open leaves the column empty
      // even if a date is stored.
      if (db.GetCheck(&n) && n == 1) v = DateOf(db.GetCheckDate(t), t);
    } else if (code == "LTDY") {
      v = DateOf(db.GetLimitDay(t), t);
    } else if (code == "ETDY") {
      // The start of display is the exception among the days here and keeps its full form.
      v = FullOf(db.GetDisplayStart(t), t);
    } else if (code == "PRTY") {
      // An action a text gave no priority goes out with the usual one, as
      // one whose priority has no code of the form.
      v = KcfFormatPriority(db.GetPriority(&n) ? n : 0);
    } else if (code == "MEM1") {
      db.GetMemo(v);
      if (target == 2 || target == 4) v = Cut(v, 1000);
    } else {
      v = CommonValue(code, r);
    }
    return 0;
  };
  return WriteValues(r.cols, valueOf, line, written);
}

// The database holds one current record, and reading a child replaces the plan in it. So the work
// goes in a fixed order: take the child folder from the plan, sort the children, build their
// texts, read the plan again, then write its columns.
int CKcfWriter::WritePlan(const Record& r, std::string& line, bool* written) {
  CULDAObj& db = *m_database;
  const int32_t id = static_cast<int32_t>(r.box.ids[r.index]);
  // The children first: milestones and detail plans in folder order.
  int32_t childFolder = 0;
  // This must come before any GetTip below, while the plan itself is still the current record.
  if (!db.GetParentPlanFukuro(&childFolder)) return PELMAR_ERR_DATABASE;
  CSelectTips children, milestones, details;
  if (db.FukuroOpen(m_databaseId, childFolder) != 0) {
    db.FukuroClose(m_databaseId, childFolder);
    return PELMAR_ERR_DATABASE;
  }
  // A failure is kept in listed instead of returning at once, so that every way out of the loop
  // passes the one FukuroClose below.
  bool listed = db.GetTipList(m_databaseId, childFolder, children) == 0;
  for (uint32_t child : children) {
    uint16_t flag = 0;
    if (!listed) break;
    if (db.GetTip(m_databaseId, childFolder, static_cast<int32_t>(child)) != 0 || !db.GetTipFlag(&flag)) {
      listed = false;
      break;
    }
    // A child with any other flag goes into neither list and is not sent.
    if (flag == TIPFLAG_MILESTONE) milestones.Add(child);
    if (flag == TIPFLAG_DETAILPLAN) details.Add(child);
  }
  db.FukuroClose(m_databaseId, childFolder);
  if (!listed) return PELMAR_ERR_DATABASE;

  // The columns a plan and its children write alike. A value the record
  // does not have (a text registered without it) goes out empty, a mark as
  // not done: one such record never stops the whole text.
  auto planValue = [&](const std::string& code, std::string& v) {
    CPIMTime t;
    int n = 0, mode = 0;
    uint32_t colour = 0;
    if (code == "TCDY") {
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      v = FullOf(db.GetCheckDate(t), t);
    } else if (code == "TIM1") {
      // The mode is read because the getter asks for it, but it is not used: unlike a schedule, a
      // plan writes its start and end in full form.
      v = FullOf(db.GetStartTime(t, &mode), t);
    } else if (code == "TIM2") {
      v = FullOf(db.GetEndTime(t, &mode), t);
    } else if (code == "MARK") {
      v = KcfFormatMark(db.GetCheck(&n) && n == 1);
    } else if (code == "MEM1") {
      db.GetMemo(v);
    } else if (code == "CLOR") {
      if (db.GetColor(&colour)) v = KcfFormatColor(colour);
    } else if (code == "POSN") {
      if (db.GetDisplayPosition(&n)) v = KcfFormatPosition(n);
    }
    return true;
  };
  // Appends each child to out as its items followed by the end of the sub-record, the mark at
  // which a reader's item loop stops. The items follow the given field list, not the box's layout.
  // The first child that cannot be read ends it with false.
  auto subRecords = [&](const CSelectTips& ids, int32_t folder, const std::vector<int>& fields, std::string& out) {
    for (uint32_t child : ids) {
      if (db.GetTip(m_databaseId, folder, static_cast<int32_t>(child)) != 0) return false;
      for (int field : fields) {
        const std::string& code = KcfFieldCode(field);
        std::string v;
        CPIMTime t;
        int n = 0;
        if (code == "LTDY") {
          v = FullOf(db.GetLimitDay(t), t);
        } else if (code == "SCRT") {
          // The child's own secret flag is asked from the buffer; r.secret belongs to the plan.
          v = KcfFormatFlag(db.GetSecret(&n) && n);
        } else if (!planValue(code, v)) {
          return false;
        }
        KcfAppendItem(code, v, out);
      }
      KcfEndSubRecord(out);
    }
    return true;
  };
  std::string detailText, milestoneText;
  // The children's texts are built just for layouts that have the column, which saves reading
  // every child again for the others.
  if (Has(r.cols, KCF_DPLN) && !subRecords(details, FUKURO_DETAILPLAN, KcfDetailPlanFields(), detailText))
    return PELMAR_ERR_DATABASE;
  if (Has(r.cols, KCF_MSTN) && !subRecords(milestones, FUKURO_MILESTONE, KcfMilestoneFields(), milestoneText))
    return PELMAR_ERR_DATABASE;
  // The last child read is still the current record here; without this the plan's columns would be
  // filled from that child.
  if (db.GetTip(m_databaseId, FUKURO_PLAN, id) != 0) return PELMAR_ERR_DATABASE;

  auto valueOf = [&](const std::string& code, std::string& v) -> int {
    if (code == "DPLN") {
      v = detailText;
    } else if (code == "MSTN") {
      v = milestoneText;
    } else if (code == "SCRT" || code == "tPID" || code == "SKIX") {
      // These three belong to the plan's own record r; the remaining codes are read from the
      // buffer by planValue.
      v = CommonValue(code, r);
    } else if (!planValue(code, v)) {
      return PELMAR_ERR_DATABASE;
    }
    return 0;
  };
  return WriteValues(r.cols, valueOf, line, written);
}

int CKcfWriter::WriteDocument(const Record& r, std::string& line, bool* written) {
  CULDAObj& db = *m_database;
  std::string name, folder;
  // Without its name or folder the file cannot be found, so this is an error of the database and
  // not an empty value.
  if (!db.GetFilename(name) || !db.GetDBLocation(m_databaseId, kKcfDocumentLocation, folder))
    return PELMAR_ERR_DATABASE;
  const std::string stored = folder + "/" + name;
  // A regular file that can be read (opened without waiting: a FIFO by the
  // name would hold the export for ever).
  if (CInputFile().Open(stored) != InputFileStatus::Read) return PELMAR_ERR_WRITEFILE;
  // The application profile's "DocStatus" (section "Main", default 1): not
  // 0 sends a shortcut's target, 0 sends shortcuts, a plain file as a new
  // shortcut to it.
  const auto status = Registry::ReadDword("Software\\Velto\\KORVSTL\\Main", "DocStatus");
  // A profile without the value counts as one that is not 0.
  const bool sendTargets = !status || *status != 0;
  const bool isShortcut = KcfEndsWithNoCase(stored, ".LNK");
  std::string resolved = stored;
  std::string madeShortcut;  // a shortcut made for this line, removed after it is read
  std::string sentName;      // the file name the line gives it
  // Two of the four cases need work: a shortcut whose target is wanted is resolved, and a plain
  // file to be sent as a shortcut gets one made. A plain file with sendTargets, or a shortcut
  // without it, goes out as stored.
  if (sendTargets && isShortcut) {
    if (!CPelmarConv::ResolveLink(resolved, stored)) return PELMAR_ERR_SHORTCUT;
  } else if (!sendTargets && !isShortcut) {
    std::string base = name;
    const size_t dot = base.find_last_of('.');
    // A dot at the very start is no extension: "report.txt" gives "report", while ".txt" stays
    // whole.
    if (dot != std::string::npos && dot > 0) base.erase(dot);
    sentName = base + Utf8ToCp932("へのｼｮｰﾄｶｯﾄ.LNK");
    // Made under a name of its own in the temporary folder every suite of
    // the user shares: another suite sending the same document at the same
    // moment makes its own, and neither overwrites nor removes the other's.
    const std::optional<std::string> made = TempFiles::Create("kvl", "lnk");
    if (!made) return PELMAR_ERR_WRITEFILE;
    madeShortcut = *made;
    if (!CPelmarConv::CreateLink(stored, madeShortcut)) {
      // The guard that removes the shortcut is declared further down, so this early return has to
      // do it by hand.
      std::remove(madeShortcut.c_str());
      return PELMAR_ERR_WRITEFILE;
    }
    resolved = madeShortcut;
  }
  // Removes the made shortcut on every return below, after WriteValues has read it. It holds a
  // reference to madeShortcut and so must be declared after that string, to be destroyed before
  // it. An empty path means none was made, and nothing is removed.
  struct RemoveMade {
    const std::string& path;
    ~RemoveMade() {
      if (!path.empty()) std::remove(path.c_str());
    }
  } removeMade{madeShortcut};
  struct stat st {};
  // Catches a shortcut whose target is gone before any column is written, even in a layout that
  // does not send the content.
  if (::stat(resolved.c_str(), &st) != 0) return PELMAR_ERR_SHORTCUT;

  // Takes either slash as separator, as a resolved target may be written with backslashes:
  // "C:\docs\plan.v2.doc" gives "plan.v2.doc", or "plan.v2" without the extension.
  auto baseOf = [](const std::string& path, bool withExtension) {
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!withExtension) {
      const size_t dot = base.find_last_of('.');
      if (dot != std::string::npos && dot > 0) base.erase(dot);
    }
    return base;
  };
  // A file over the size limit is reported as lack of memory, any other failed read as a file
  // error. An empty file is no error and gives an empty value.
  auto content = [&](const std::string& path, std::string& out) -> int {
    std::string bytes;
    switch (ReadInputFile(path, kLargestSentDocument, &bytes)) {
      case InputFileStatus::Read: break;
      case InputFileStatus::TooLarge: return PELMAR_ERR_MEMORY;
      default: return PELMAR_ERR_WRITEFILE;
    }
    if (!bytes.empty()) Encode3To4(bytes, out);
    return 0;
  };
  auto valueOf = [&](const std::string& code, std::string& v) -> int {
    CPIMTime t;
    int n = 0;
    if (code == "CLAS") {
      // A made shortcut has a temporary name that must not show, so the title then comes from the
      // stored file. Otherwise it comes from what is sent, which for a resolved shortcut is the
      // target's name.
      v = baseOf(madeShortcut.empty() ? resolved : stored, false);
    } else if (code == "MARK") {
      if (!db.GetCheck(&n)) return PELMAR_ERR_DATABASE;
      v = KcfFormatMark(n == 1);
    } else if (code == "FLNM") {
      // The name is set just when a shortcut was made; it replaces the temporary file's name in
      // the line.
      v = sentName.empty() ? baseOf(resolved, true) : sentName;
    } else if (code == "FILE" || code == "OXLS" || code == "ORTF") {
      // All three codes carry the same file; it is read when the layout has one of them, and a
      // failure gives up the whole line.
      if (int rc = content(resolved, v); rc != 0) return rc;
    } else if (code == "XLIF") {
      v = "00";
    } else if (code == "DPTM") {
      v = FullOf(db.GetDisplayDate(t), t);
    } else {
      v = CommonValue(code, r);
    }
    return 0;
  };
  return WriteValues(r.cols, valueOf, line, written);
}
