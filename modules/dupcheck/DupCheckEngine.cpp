/*
 * Reads the records of a system folder, encodes their values and has GroupDuplicates find the
 * equal ones. FindDuplicates gets the kind from the folder, then the field list and the ids, and
 * passes a loader that calls LoadDupFields for one id at a time. GetTip makes a record current in
 * the CULDAObj and the getters then read that record, so nothing may load another one through the
 * same object in between. EnsureDupSettings has to come before a search on a new database: a kind
 * without a field list ends as done with no groups.
 */
#include "DupCheckEngine.h"

#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

struct DefaultSetting {
  const char* key;
  const char* value;
};

// The codes must be spelled as the Load functions below spell them, since fields are looked up by
// code. FNDY, ALRM and NAPR are loaded too but stand in no default list.
constexpr DefaultSetting kDefaults[] = {
    {"ScheduleDupCheck", "1"},
    {"Schedule", "TIME:MEMO:PEND:ALON:MARK:SCRT"},
    {"ActionListDupCheck", "1"},
    {"ActionList", "ETDY:LTDY:PRTY:MEMO:MARK:SCRT"},
    {"AddressDupCheck", "1"},
    {"Address", "NAME:OFCE:SCTN:PSTN:ZIP2:ADR2:CRMK:ZIPC:ADR1:BRTH:RMRK:MARK:SCRT"},
};

// Given as the default of a read, so getting it back means the key is missing. A setting stored as
// this very word counts as missing too.
constexpr const char* kMissing = "error";

// A getter that fails adds no field, which differs from an empty text, a field of one zero byte.
// Keep text a reference: callers pass the getter's result and its output string in one call, and a
// copy could be taken before the getter has filled it.
void AddText(DupFields& fields, const char* code, bool ok, const std::string& text) {
  if (ok) fields.push_back(MakeTextField(code, text));
}

// SCRT and MARK are added whatever the getters return, as 0 if these leave the variable alone.
// FNDY exists only for a record whose check is 1.
void AddCommon(CULDAObj& obj, DupFields& fields) {
  int secret = 0;
  obj.GetSecret(&secret);
  fields.push_back(MakeFlagField("SCRT", secret));
  int check = 0;
  obj.GetCheck(&check);
  fields.push_back(MakeFlagField("MARK", check));
  CPIMTime when;
  if (check == 1 && obj.GetCheckDate(when)) fields.push_back(MakeDateField("FNDY", DupDateText(when, true)));
}

// Without a readable start there is no TIME field, and DupGroupKey then leaves the schedule out of
// the search.
void LoadSchedule(CULDAObj& obj, DupFields& fields) {
  uint16_t tipKind = 0;
  obj.GetTipFlag(&tipKind);
  CPIMTime start;
  int startMode = 0;
  if (obj.GetStartTime(start, &startMode)) {
    CPIMTime end;
    int endMode = 0;
    // An end that cannot be read counts as none.
    if (!obj.GetEndTime(end, &endMode)) end = CPIMTime();
    // Mode 1 takes the date as a day: 10 May 2024, 09:30 reads "20240510" in mode 1 and
    // "20240510093000" otherwise. Start and end have their own modes.
    const std::string first = DupDateText(start, startMode == 1);
    if (end.GetTime() == 0)
      fields.push_back(MakeDateField("TIME", first));
    else
      fields.push_back(MakePeriodField("TIME", first, DupDateText(end, endMode == 1)));
  }
  std::string text;
  AddText(fields, "MEMO", obj.GetMemo(text), text);
  int flag = 0;
  obj.GetPending(&flag);
  fields.push_back(MakeFlagField("PEND", flag));
  // Reset so that the pending flag cannot pass for the alarm flag if GetAlarm leaves the variable
  // untouched.
  flag = 0;
  obj.GetAlarm(&flag);
  fields.push_back(MakeFlagField("ALON", flag));
  CPIMTime alarm;
  if (flag == 1 && obj.GetAlarmTime(alarm)) fields.push_back(MakeDateField("ALRM", DupDateText(alarm, false)));
  AddCommon(obj, fields);
}

void LoadAction(CULDAObj& obj, DupFields& fields) {
  AddCommon(obj, fields);
  std::string text;
  AddText(fields, "MEMO", obj.GetMemo(text), text);
  CPIMTime day;
  if (obj.GetLimitDay(day)) fields.push_back(MakeDateField("LTDY", DupDateText(day, true)));
  int priority = 0;
  if (obj.GetPriority(&priority)) fields.push_back(MakeTextField("PRTY", std::to_string(priority)));
  if (obj.GetDisplayStart(day)) fields.push_back(MakeDateField("ETDY", DupDateText(day, true)));
}

// NAPR is loaded although the default list lacks it, because DupGroupKey separates addresses by it
// when the list names NAME.
void LoadAddress(CULDAObj& obj, DupFields& fields) {
  AddCommon(obj, fields);
  std::string text;
  AddText(fields, "NAME", obj.GetName(text), text);
  AddText(fields, "NAPR", obj.GetNameYomi(text), text);
  AddText(fields, "OFCE", obj.GetOfficeName(text), text);
  AddText(fields, "SCTN", obj.GetSection(text), text);
  AddText(fields, "PSTN", obj.GetPosition(text), text);
  AddText(fields, "ZIP2", obj.GetOfficeZip(text), text);
  AddText(fields, "ADR2", obj.GetOfficeAddress(text), text);
  AddText(fields, "CRMK", obj.GetOfficeRemark(text), text);
  AddText(fields, "ZIPC", obj.GetPersonalZip(text), text);
  AddText(fields, "ADR1", obj.GetPersonalAddress(text), text);
  AddText(fields, "RMRK", obj.GetPersonalRemark(text), text);
  AddText(fields, "BRTH", obj.GetBirthday(text), text);
}

}  // namespace

// Looks at the keys one by one, so a list that was changed is kept and only a missing key gets its
// default.
void EnsureDupSettings(CULDAObj& obj, int32_t db) {
  for (const DefaultSetting& d : kDefaults) {
    std::string value;
    obj.EstFileReadStr(db, kDupSection, d.key, kMissing, value);
    if (value == kMissing) obj.EstFileWriteStr(db, kDupSection, d.key, d.value);
  }
}

bool DupKindOfFolder(int32_t folder, DupKind* kind) {
  switch (folder) {
    case FUKURO_SCHEDULE: *kind = DupKind::Schedule; return true;
    case FUKURO_ACTION: *kind = DupKind::Action; return true;
    case FUKURO_ADDRESSBOOK: *kind = DupKind::Address; return true;
    default: return false;
  }
}

// These must match the keys in kDefaults; otherwise the defaults would be written under one name
// and looked for under another.
const char* DupListKey(DupKind kind) {
  switch (kind) {
    case DupKind::Schedule: return "Schedule";
    case DupKind::Action: return "ActionList";
    case DupKind::Address: return "Address";
  }
  return "";
}

int32_t DupWindowKind(DupKind kind) {
  switch (kind) {
    case DupKind::Schedule: return 7;
    case DupKind::Action: return 9;
    case DupKind::Address: return 11;
  }
  return 0;
}

// The fields are emptied before the read, so a record that fails leaves none of the previous one's
// values behind.
bool LoadDupFields(CULDAObj& obj, int32_t db, int32_t folder, DupKind kind, uint32_t id, DupFields& fields) {
  fields.clear();
  if (obj.GetTip(db, folder, static_cast<int32_t>(id)) != KIT_OK) return false;
  switch (kind) {
    case DupKind::Schedule: LoadSchedule(obj, fields); break;
    case DupKind::Action: LoadAction(obj, fields); break;
    case DupKind::Address: LoadAddress(obj, fields); break;
  }
  return true;
}

std::vector<std::string> ReadDupFieldList(CULDAObj& obj, int32_t db, DupKind kind, bool* present) {
  std::string list;
  obj.EstFileReadStr(db, kDupSection, DupListKey(kind), kMissing, list);
  *present = list != kMissing;
  return *present ? ParseFieldList(list) : std::vector<std::string>{};
}

int FindDuplicates(CULDAObj& obj, int32_t db, int32_t folder, const CPIMTime& startDay, const CPIMTime& endDay,
                   CSelectTips& starts, CSelectTips& members, const DupKeepGoing& keepGoing) {
  starts.RemoveAll();
  members.RemoveAll();
  DupKind kind;
  if (!DupKindOfFolder(folder, &kind)) return 1;
  // Lives until the function returns, so it spans both the listing and the loading of the records.
  CFukuroScope open(obj, db, folder);
  if (!open.IsOpen()) return 1;
  bool present = false;
  const std::vector<std::string> codes = ReadDupFieldList(obj, db, kind, &present);
  if (!present) return 0;
  CSelectTips ids;
  // A folder that cannot be listed is a failure, never "no duplicates".
  if (obj.GetTipList(db, folder, ids) != KIT_OK) return 1;
  DupPeriod period;
  // Other kinds keep the default period, which DupGroupKey does not look at for them.
  if (kind == DupKind::Schedule) period = DupPeriod{DupDayOf(startDay), DupDayOf(endDay)};
  const DupLoader load = [&](uint32_t id, DupFields& fields) {
    return LoadDupFields(obj, db, folder, kind, id, fields);
  };
  const int result = GroupDuplicates(kind, ids, codes, period, load, starts, members, keepGoing);
  // A stopped search, result 2, keeps its lists because the groups found so far are still shown.
  if (result == 1) {
    starts.RemoveAll();
    members.RemoveAll();
  }
  return result;
}
