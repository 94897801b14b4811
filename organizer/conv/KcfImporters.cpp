// The importers of schedules, anniversaries, addresses and actions, the
// quick memos they carry, and the line reading all importers share.
#include <climits>
#include <functional>

#include "CodePage.h"
#include "Fukuro.h"
#include "Kcf3To4.h"
#include "KcfReader.h"
#include "KcfReaderColumns.h"
#include "KcfScanner.h"
#include "KcfTables.h"
#include "KcfValues.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

// The "MEM1:" text 0x1E 0x0C form of ASCT, RMRK and RMK2.
bool MemoItem(const std::string& v, std::string& text) {
  // Only the first item is looked at: ReadItem has to return 1 for it and its key has to be MEM1.
  // The caller skips empty values beforehand, as ImportAddress does.
  size_t pos = 0;
  std::string key;
  if (CKcfReader::ReadItem(v, pos, key, text) != 1 || key != "MEM1") return false;
  return true;
}

// Gives the place of v in marks counted from 1, so that with ImportAddress's ○, ×, △ a △ gives 3.
// Any other text gives 0, which is not an error.
int CheckMark(const std::string& v, const std::string marks[3]) {
  for (int i = 0; i < 3; ++i)
    if (v == marks[i]) return i + 1;
  return 0;
}

// Anniversaries and addresses keep their values as setters until the line is
// read (the quick memos share the record buffer).
using Setters = std::vector<std::function<bool()>>;

// The columns both store alike: entry and check days, mark and secret. False
// for a bad value; a column of any other code sets nothing.
bool AddCommonSetter(CULDAObj& db, const std::string& c, const std::string& v, Setters& setters) {
  CPIMTime t;
  if (c == "TCDY" || c == "FNDY") {
    if (v.empty()) return true;
    if (!CKcfReader::ReadDate(v, &t)) return false;
    // The setters hold db by reference but the day by value, since t is gone by the time they run.
    // An empty day queues nothing, so it cannot overwrite a day set earlier.
    if (c == "TCDY")
      setters.push_back([&db, t] { return db.SetEntryDay(t); });
    else
      setters.push_back([&db, t] { return db.SetCheckDate(t); });
  } else if (c == "MARK") {
    int n = 0;
    if (v.empty()) return true;
    if (!KcfReadCount(v, &n)) return false;
    setters.push_back([&db, n] { return db.SetCheck(n); });
  } else if (c == "SCRT") {
    // The flag is read now and kept in the setter. Unlike the day and mark columns, an empty value
    // still queues a setter.
    setters.push_back([&db, on = KcfReadFlag(v)] { return db.SetSecret(on ? 1 : 0); });
  }
  return true;
}

}  // namespace

// Takes the columns by which records refer to each other, and returns true for every code not its
// own, so that a caller can chain another reader behind it. With a null quick, as ImportPlan
// passes, a QMEM column is ignored. False means the value is bad and the record is to be refused.
bool CKcfReader::ReadLinkColumn(const std::string& code, const std::string& value, CSelectTips* quick,
                                Imported& out) {
  if (code == "QMEM" && quick) {
    if (!value.empty()) return ImportQuickMemos(value, *quick);
  } else if (code == "tPID") {
    // Empty is no number given (0): the record is linked to by none.
    return value.empty() || KcfReadHex(value, &out.number);
  } else if (code == "SKIX") {
    return ReadNumberList(value, out.linked);
  }
  return true;
}

// Stores the sub-records of value one after another, ImportQuickMemo moving pos along. A result of
// 0 ends the loop but still returns true, so the record goes on with the memos stored so far; only
// a negative result refuses it.
bool CKcfReader::ImportQuickMemos(std::string_view value, CSelectTips& ids) {
  size_t pos = 0;
  while (pos < value.size()) {
    const int32_t id = ImportQuickMemo(value, pos);
    if (id < 0) return false;
    if (id == 0) break;
    ids.Add(static_cast<uint32_t>(id));
    // Steps over the 0x1E and the 0x0C behind a sub-record. Each is optional and tested against
    // the size first, as the last sub-record may end the value without them.
    if (pos < value.size() && value[pos] == 0x1E) ++pos;
    if (pos < value.size() && value[pos] == 0x0C) ++pos;
  }
  return true;
}

// Returns the id of the stored memo, 0 when it could not be read or stored, and -1 when it has no
// picture. It fills the one record buffer of m_database, so a caller must not have put values of
// its own there before its columns are all read.
int32_t CKcfReader::ImportQuickMemo(std::string_view value, size_t& pos) {
  CULDAObj& db = *m_database;
  // The items first, the memo made only from a whole sub-record.
  int secret = -1;
  CPIMTime entry;
  bool hasEntry = false;
  std::string picture;
  // For INDY the result of ReadDate is both kept and returned, so hasEntry is true only after a
  // good date. Keys not named here are passed over.
  const bool read = ReadSubRecordItems(value, pos, [&](const std::string& key, const std::string& item) {
    if (key == "ATTR") secret = KcfReadFlag(item) ? 1 : 0;
    if (key == "INDY" && !item.empty()) return hasEntry = ReadDate(item, &entry);
    if (key == "IMG1" && !item.empty()) return KcfReadHexBytes(item, picture);
    return true;
  });
  if (!read) return 0;
  // A quick memo is the organizer's handwritten picture: one without a
  // picture holds nothing, and the memo line that would carry it out again
  // takes a memo with neither text nor picture for none. The record that
  // brought it is refused for it, as an empty record is.
  if (KcfNoPictureBytes(picture.size())) return -1;
  // While a memo text is being read, m_openKind is KCFKIND_MEMO and the memo folder is neither
  // opened nor closed here; closing it would end an opening this method did not make.
  const bool ownOpen = m_openKind != KCFKIND_MEMO;
  if (ownOpen && db.FukuroLockOpen(m_databaseId, FUKURO_MEMO) != 0) {
    db.FukuroClose(m_databaseId, FUKURO_MEMO);
    return 0;
  }
  int32_t id = 0;
  // A secret of -1 means that no ATTR item came, and its setter is left out; the same goes for the
  // entry day when hasEntry is false.
  const bool ok = db.SetTipID(0) && db.SetTipFlag(0x503) && db.SetFilename(Utf8ToCp932("クイックメモ")) &&
                  (secret < 0 || db.SetSecret(secret)) && (!hasEntry || db.SetEntryDay(entry)) &&
                  db.SetImageData(picture.data(), picture.size());
  if (ok && db.PutNewTipNoEntryDay(m_databaseId, FUKURO_MEMO, &id) != 0) id = 0;
  if (!ok) id = 0;
  // The id is noted at once, before the record that will link to the memo exists, so that the
  // line's list has it even if that record is then refused.
  if (id != 0) m_lineStored.Add(static_cast<uint32_t>(id));
  if (ownOpen) db.FukuroClose(m_databaseId, FUKURO_MEMO);
  return id;
}

CKcfReader::Imported CKcfReader::ImportSchedule() {
  CULDAObj& db = *m_database;
  // The columns are gathered here and reach the record buffer only after the whole line is read,
  // because a QMEM column stores memos through that same buffer on the way.
  struct {
    uint16_t type = TIPFLAG_DAYSCHEDULE;
    std::string text;
    CPIMTime start, end, alarm, entry = CPIMTime::GetTickCount(), checkDate;
    int startForm = 0, endForm = 0;
    bool hasStart = false, hasEnd = false, hasAlarm = false, hasCheckDate = false;
    // -1 means the column gave no value and its setter is skipped; 0 is a value of its own.
    int secret = -1, check = -1, alarmOn = -1, pending = -1;
    uint32_t colour = 0xFF0000;
    // A time of day that came without a day waits here, with the hour at -1 when there is none. It
    // cannot be completed at once, since the start's column may come later in the line.
    int endHour = -1, endMinute = 0, alarmHour = -1, alarmMinute = 0;
  } r;
  Imported out;
  CSelectTips quick;
  auto date = [&](const std::string& v, CPIMTime& t, bool& has, int* form) {
    // has is set only after a good date and never cleared, so of two start columns an empty later
    // one leaves the earlier start in place.
    if (!ReadDate(v, &t, form)) return false;
    has = true;
    return true;
  };
  const bool ok = ReadColumns([&](int field, const std::string& v) {
    const std::string& c = KcfFieldCode(field);
    int parts[6];
    if (c == "SCRT") r.secret = KcfReadFlag(v);
    else if (c == "ALON") r.alarmOn = KcfReadFlag(v);
    else if (c == "PEND") r.pending = KcfReadFlag(v);
    else if (c == "ALRM") {
      if (v.empty()) return true;
      // ReadDate fails on a time without a day but leaves what it found in parts, where 3, 4 and 5
      // are hour, minute and second. The second is checked and then dropped.
      if (!ReadDate(v, &r.alarm, nullptr, parts)) {
        // A time of day alone, on the start day; an hour past 23 does not
        // roll over into the next day.
        if (!CPIMTime::CheckTime(parts[3], parts[4], parts[5])) return false;
        r.alarmHour = parts[3];
        r.alarmMinute = parts[4];
      } else {
        r.hasAlarm = true;
      }
    } else if (c == "TCDY") {
      return ReadOptionalDate(v, r.entry, nullptr);
    } else if (c == "FNDY") {
      return ReadOptionalDate(v, r.checkDate, &r.hasCheckDate);
    } else if (c == "MARK") {
      if (!v.empty()) return KcfReadCount(v, &r.check);
    } else if (c == "MEM1") {
      r.text = v;
    } else if (c == "TIM1" || c == "STDY") {
      return v.empty() || date(v, r.start, r.hasStart, &r.startForm);
    } else if (c == "TIM2" || c == "EDDY") {
      // The column alone makes this a period schedule, even with an empty value; the type later
      // picks both the flag and the folder.
      if (c == "EDDY") r.type = TIPFLAG_PERIODSCHEDULE;
      if (v.empty()) return true;
      if (!ReadDate(v, &r.end, &r.endForm, parts)) {
        // Only TIM2 may be a bare time of day. EDDY has to carry a full date, so there a failed
        // ReadDate refuses the record.
        if (c == "EDDY" || !CPIMTime::CheckTime(parts[3], parts[4], parts[5])) return false;
        r.endHour = parts[3];
        r.endMinute = parts[4];
      } else {
        r.hasEnd = true;
      }
    } else if (c == "DAT1") {
      if (v.empty()) return true;
      if (!date(v, r.start, r.hasStart, nullptr)) return false;
      // DAT1 fixes the form at 1, whereas TIM1 and STDY take the form that ReadDate reports.
      r.startForm = 1;
    } else if (c == "DAT2") {
      r.type = TIPFLAG_PERIODSCHEDULE;
      if (v.empty()) return true;
      if (!date(v, r.end, r.hasEnd, nullptr)) return false;
      r.endForm = 1;
    } else if (c == "CLOR") {
      // Empty is no colour given: the default, as a line without the column.
      return v.empty() || KcfReadHex(v, &r.colour);
    } else {
      return ReadLinkColumn(c, v, &quick, out);
    }
    return true;
  });
  if (!ok) return {};
  // A schedule is kept by its start.
  if (!r.hasStart) {
    RefuseMissing({"TIM1", "STDY", "DAT1"});
    return {};
  }
  // The bare end time is put on the start's day: a start on 5 March at 9:00 with a TIM2 of 17:30
  // ends on 5 March at 17:30. The form is then 2, as the end now has a time of day.
  if (r.endHour >= 0 && r.hasStart) {
    r.end = CPIMTime(r.start.GetYear(), r.start.GetMonth(), r.start.GetDay(), r.endHour, r.endMinute, 0);
    r.endForm = 2;
    r.hasEnd = true;
  }
  if (r.alarmHour >= 0 && r.hasStart) {
    r.alarm = CPIMTime(r.start.GetYear(), r.start.GetMonth(), r.start.GetDay(), r.alarmHour, r.alarmMinute, 0);
    r.hasAlarm = true;
  }
  // A tPID number counts only in a text that also has the SKIX column; otherwise it goes back to
  // 0, the value for no number.
  if (!HasColumn("SKIX")) out.number = 0;
  // An alarm needs a time from ALRM and an ALON that reads as on. Without an ALON column alarmOn
  // stays -1, and the time is neither set nor the alarm folder entered.
  const bool alarmed = r.hasAlarm && r.alarmOn == 1;
  // The chain stops at the first setter that fails, and the record is then not stored. A check day
  // is set only when the mark is exactly 1, and a schedule without an end still calls SetEndTime,
  // without arguments.
  bool set = db.SetTipID(0) && db.SetTipFlag(r.type) && db.SetEntryDay(r.entry) &&
             (r.secret < 0 || db.SetSecret(r.secret)) && db.SetMemo(r.text) &&
             (!r.hasStart || db.SetStartTime(r.start, r.startForm)) &&
             (r.hasEnd ? db.SetEndTime(r.end, r.endForm) : db.SetEndTime()) &&
             (r.alarmOn < 0 || db.SetAlarm(r.alarmOn)) && (!alarmed || db.SetAlarmTime(r.alarm)) &&
             (quick.IsEmpty() || db.SetLinkData(quick)) && (r.pending < 0 || db.SetPending(r.pending)) &&
             db.SetColor(r.colour) && (r.check < 0 || db.SetCheck(r.check)) &&
             (!r.hasCheckDate || r.check != 1 || db.SetCheckDate(r.checkDate));
  if (!set) return {};
  const int32_t folder = r.type == TIPFLAG_DAYSCHEDULE ? FUKURO_DAYSCHEDULE : FUKURO_PERIODSCHEDULE;
  int32_t id = 0;
  if (db.PutNewTipNoEntryDay(m_databaseId, folder, &id) != 0) return {};
  if (alarmed) {
    // The schedule is stored either way; a failed entry into the alarm
    // folder only costs the alarm, so the record still counts as stored.
    bool joined = db.FukuroLockOpen(m_databaseId, FUKURO_ALARM) == 0 &&
                  db.PutTipToFukuro(m_databaseId, FUKURO_ALARM, CSelectTips{static_cast<uint32_t>(id)}) == 0;
    // The folder is closed whether or not the opening or the entry worked, and a failed close
    // counts as a failed alarm too.
    if (db.FukuroClose(m_databaseId, FUKURO_ALARM) != 0) joined = false;
    if (!joined) ++m_alarmFailures;
  }
  out.id = id;
  // The schedule may be of either kind, so the type is handed back with the id.
  out.type = r.type;
  return out;
}

CKcfReader::Imported CKcfReader::ImportAnniversary() {
  CULDAObj& db = *m_database;
  // The setters run in the order of the columns. HOLI and ATSC both set the holiday mark, so when
  // a line has both the later one decides.
  Setters setters;
  const bool ok = ReadColumns([&](int field, const std::string& v) {
    const std::string& c = KcfFieldCode(field);
    if (c == "ANN1") {
      if (v.empty()) return true;
      int month = 0, day = 0;
      // Only the month and day are read, from the fifth character on: 19980229 gives 2 and 29, and
      // the year is skipped.
      if (!KcfReadCount(v.size() > 4 ? std::string_view(v).substr(4, 2) : "", &month) ||
          !KcfReadCount(v.size() > 6 ? std::string_view(v).substr(6, 2) : "", &day))
        return false;
      // The day is checked and kept in 1996, a leap year, so that 29 February is accepted whatever
      // year the text names, while 30 February is refused.
      if (month < 1 || month > 12 || day < 1 || day > 31 || !CPIMTime::CheckDate(1996, month, day)) return false;
      setters.push_back([&db, month, day] { return db.SetDate(CPIMTime(1996, month, day, 0, 0, 0)); });
    } else if (c == "ANN2") {
      if (v.empty()) return true;
      std::string rule;
      if (!KcfReadWeek(v, &rule)) return false;
      setters.push_back([&db, rule] { return db.SetDayofWeek(rule); });
    } else if (c == "MEM1") {
      setters.push_back([&db, v] { return db.SetMemo(v); });
    } else if (c == "HOLI") {
      setters.push_back([&db, on = KcfReadFlag(v)] { return db.SetHoliday(on ? 1 : 0); });
    } else if (c == "ATSC") {
      uint32_t bits = 0;
      if (!KcfReadHex(v, &bits)) return false;
      // Only the bit of value 2 counts: 6 sets the holiday mark to 1, 5 sets it to 0.
      setters.push_back([&db, bits] { return db.SetHoliday((bits & 2) ? 1 : 0); });
    } else {
      return AddCommonSetter(db, c, v, setters);
    }
    return true;
  });
  if (!ok) return {};
  // The default entry day is set before the queued setters run, so that a TCDY column replaces it.
  // In the other order the default would always win.
  if (!db.SetTipID(0) || !db.SetTipFlag(TIPFLAG_ANNIVERSARY) || !db.SetEntryDay(CPIMTime::GetTickCount())) return {};
  for (auto& set : setters)
    if (!set()) return {};
  Imported out;
  if (db.PutNewTipNoEntryDay(m_databaseId, FUKURO_ANNIVERSARY, &out.id) != 0) return {};
  return out;
}

CKcfReader::Imported CKcfReader::ImportAddress() {
  CULDAObj& db = *m_database;
  // A text with OFCE but no CPS1 is read as an office one: its ADR1, TEL1, FAX1, ZIPC and RMRK go
  // to the office fields. In other texts they are personal, and the office has columns of its own
  // such as ADR2 and TEL2.
  const bool office = HasColumn("OFCE") && !HasColumn("CPS1");
  const std::string marks[3] = {Utf8ToCp932("○"), Utf8ToCp932("×"), Utf8ToCp932("△")};
  // The quick memos go through the same record buffer, so the address's
  // values wait here until its line is read.
  Setters setters;
  CSelectTips quick;
  Imported out;
  using TextSetter = bool (CULDAObj::*)(const std::string&);
  // Queues a call of the given member with a copy of the value, which must outlast the column it
  // came from.
  auto text = [&](TextSetter setter, const std::string& v) { setters.push_back([&db, setter, v] { return (db.*setter)(v); }); };
  // A name and its reading are stored together, as one pair: whichever of
  // the two columns a text has, in whatever order, and never a company's
  // name paired with a person's reading.
  struct NamePair {
    std::string name, reading;
    // Tells a column that is there but empty from one the text does not have; only the first leads
    // to the pair being set.
    bool read = false;
  } person, company;
  // Several codes share a field, such as FRE1, ADF3 and ASCT for SetFree1. Each queues its own
  // setter, so the last such column in the line is the one that stays.
  const bool ok = ReadColumns([&](int field, const std::string& v) {
    const std::string& c = KcfFieldCode(field);
    std::string item;
    if (c == "NAME") person.name = v, person.read = true;
    else if (c == "NAPR") person.reading = v, person.read = true;
    else if (c == "OFCE") company.name = v, company.read = true;
    else if (c == "OFPR") company.reading = v, company.read = true;
    else if (c == "SCTN") text(&CULDAObj::SetSection, v);
    else if (c == "PSTN") text(&CULDAObj::SetPosition, v);
    else if (c == "ADR1") text(office ? &CULDAObj::SetOfficeAddress : &CULDAObj::SetPersonalAddress, v);
    else if (c == "TEL1") text(office ? &CULDAObj::SetOfficeTel1 : &CULDAObj::SetPersonalTel, v);
    else if (c == "FAX1") text(office ? &CULDAObj::SetOfficeFax : &CULDAObj::SetPersonalFax, v);
    else if (c == "ZIPC") text(office ? &CULDAObj::SetOfficeZip : &CULDAObj::SetPersonalZip, v);
    else if (c == "ADR2") text(&CULDAObj::SetOfficeAddress, v);
    else if (c == "TEL2") text(&CULDAObj::SetOfficeTel1, v);
    else if (c == "TEL3") text(&CULDAObj::SetOfficeTel2, v);
    else if (c == "FAX2") text(&CULDAObj::SetOfficeFax, v);
    else if (c == "ZIP2") text(&CULDAObj::SetOfficeZip, v);
    else if (c == "CPS1") text(&CULDAObj::SetPersonalCellular, v);
    else if (c == "CPS2") text(&CULDAObj::SetOfficeCellular, v);
    else if (c == "PGR1") text(&CULDAObj::SetPersonalPager, v);
    else if (c == "PGR2") text(&CULDAObj::SetOfficePager, v);
    else if (c == "IDN1" || c == "MAL1") text(&CULDAObj::SetPersonalEmailAddress, v);
    else if (c == "MAL2" || c == "IDN2") text(&CULDAObj::SetOfficeEmailAddress, v);
    else if (c == "FRE1" || c == "ADF3") text(&CULDAObj::SetFree1, v);
    else if (c == "FRE2" || c == "ADF2") text(&CULDAObj::SetFree2, v);
    else if (c == "HOBY" || c == "FRE3" || c == "ADF1") text(&CULDAObj::SetFree3, v);
    else if (c == "FRE4" || c == "ADF4") text(&CULDAObj::SetFree4, v);
    else if (c == "FRE5" || c == "ADF5") text(&CULDAObj::SetFree5, v);
    else if (c == "FRE6") text(&CULDAObj::SetFree6, v);
    else if (c == "BRTH") text(&CULDAObj::SetBirthday, v.substr(0, 8));
    else if (c == "ASCT" || c == "RMRK" || c == "RMK2") {
      if (v.empty()) return true;
      if (!MemoItem(v, item)) return false;
      if (c == "ASCT") text(&CULDAObj::SetFree1, item);
      else if (c == "RMRK" && !office) text(&CULDAObj::SetPersonalRemark, item);
      else text(&CULDAObj::SetOfficeRemark, item);
    } else if (c == "CHK1" || c == "CHK2" || c == "CHK3" || c == "CHK4") {
      // A value that is none of the three marks, an empty one included, is queued as 0 and does
      // not refuse the address.
      const int mark = CheckMark(v, marks);
      using MarkSetter = bool (CULDAObj::*)(int);
      MarkSetter s = c == "CHK1" ? &CULDAObj::SetShochuumimai
                     : c == "CHK2" ? &CULDAObj::SetNenga
                     : c == "CHK3" ? &CULDAObj::SetChuugen
                                   : &CULDAObj::SetSeibo;
      setters.push_back([&db, s, mark] { return (db.*s)(mark); });
    } else if (c == "IMJG") {
      if (v.empty()) return true;
      std::string bytes;
      // A portrait of 65535 bytes is still taken, one of 65536 refuses the whole address: the size
      // has to fit 16 bits, the limit ImportMemo keeps for its pictures too.
      if (!Decode3To4(v, bytes) || bytes.size() > 0xFFFF) return false;
      setters.push_back([&db, bytes] { return db.SetPortrait(bytes.data(), bytes.size()); });
    } else {
      // ReadLinkColumn returns true for a code it does not know, which lets the common columns
      // through to AddCommonSetter; a bad value in either refuses the record.
      return ReadLinkColumn(c, v, &quick, out) && AddCommonSetter(db, c, v, setters);
    }
    return true;
  });
  if (!ok) return {};
  // Queued only now, when both halves of the pair have been seen. If just one of the columns
  // exists, the other half is set to empty text. The capture is by reference, so the setter has to
  // run before this method returns.
  if (person.read)
    setters.push_back([&db, &person] { return db.SetName(person.name) && db.SetNameYomi(person.reading); });
  if (company.read)
    setters.push_back([&db, &company] { return db.SetOfficeName(company.name) && db.SetOfficeNameYomi(company.reading); });
  // The address's buffer is begun only after the last column, since every quick memo before it has
  // set its own id, flag and picture there.
  if (!db.SetTipID(0) || !db.SetTipFlag(TIPFLAG_ADDRESS) || !db.SetEntryDay(CPIMTime::GetTickCount())) return {};
  for (auto& set : setters)
    if (!set()) return {};
  if (!quick.IsEmpty() && !db.SetLinkData(quick)) return {};
  if (db.PutNewTipNoEntryDay(m_databaseId, FUKURO_ADDRESS, &out.id) != 0) return {};
  if (!HasColumn("SKIX")) out.number = 0;
  return out;
}

CKcfReader::Imported CKcfReader::ImportAction() {
  CULDAObj& db = *m_database;
  struct {
    // As in ImportSchedule, -1 stands for a column that gave no value, so that 0 can be stored as
    // one.
    int secret = -1, check = -1, priority = -1;
    std::string text;
    CPIMTime checkDate, entry = CPIMTime::GetTickCount(), display, limit;
    bool hasCheckDate = false, hasDisplay = false, hasLimit = false;
  } r;
  Imported out;
  CSelectTips quick;
  const bool ok = ReadColumns([&](int field, const std::string& v) {
    const std::string& c = KcfFieldCode(field);
    if (c == "SCRT") r.secret = KcfReadFlag(v);
    else if (c == "MEM1") r.text = v;
    else if (c == "MARK") { if (!v.empty()) return KcfReadCount(v, &r.check); }
    else if (c == "PRTY") {
      if (v.empty()) return true;
      // The stored priority is one above the text's: 0 becomes 1, 4 becomes 5. INT_MAX is refused
      // because adding one to it would overflow an int, which is undefined.
      if (!KcfReadCount(v, &r.priority) || r.priority == INT_MAX) return false;
      ++r.priority;
    }
    else if (c == "TCDY") return ReadOptionalDate(v, r.entry, nullptr);
    else if (c == "FNDY") return ReadOptionalDate(v, r.checkDate, &r.hasCheckDate);
    else if (c == "LTDY") return ReadOptionalDate(v, r.limit, &r.hasLimit);
    else if (c == "ETDY") return ReadOptionalDate(v, r.display, &r.hasDisplay);
    else return ReadLinkColumn(c, v, &quick, out);
    return true;
  });
  if (!ok) return {};
  // Empty text is not set here, whereas ImportSchedule sets its text in any case. The check day
  // also goes in whatever the mark says, while a schedule wants a mark of 1.
  const bool set = db.SetTipID(0) && db.SetTipFlag(TIPFLAG_ACTION) && (r.secret < 0 || db.SetSecret(r.secret)) &&
                   (r.text.empty() || db.SetMemo(r.text)) && (r.check < 0 || db.SetCheck(r.check)) &&
                   (!r.hasCheckDate || db.SetCheckDate(r.checkDate)) && db.SetEntryDay(r.entry) &&
                   (!r.hasLimit || db.SetLimitDay(r.limit)) && (r.priority < 0 || db.SetPriority(r.priority)) &&
                   (quick.IsEmpty() || db.SetLinkData(quick)) && (!r.hasDisplay || db.SetDisplayStart(r.display));
  if (!set) return {};
  // Quick memos stored on the way are already in m_lineStored if this fails; the empty result
  // tells the caller that the action itself was not stored.
  if (db.PutNewTipNoEntryDay(m_databaseId, FUKURO_ACTION, &out.id) != 0) return {};
  if (!HasColumn("SKIX")) out.number = 0;
  return out;
}
