// The record writers of CKcfWriter: one per kind, each reading the record
// from its kind's folder and writing "D" and one value per column of the
// box's layout.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "CodePage.h"
#include "Fukuro.h"
#include "Kcf3To4.h"
#include "KcfTables.h"
#include "KcfValues.h"
#include "KcfWriter.h"
#include "PelmarConv.h"
#include "TempFiles.h"
#include "TipFlag.h"
#include "ULDAObj.h"

namespace {

constexpr int32_t kDocumentLocation = 2;
constexpr const char kFullWidthBlank[] = "\x81\x40";

const std::string& CodeOf(int field) {
  static const std::string none;
  const KcfField* f = KcfFieldAt(field);
  return f ? f->code : none;
}

bool Has(const std::vector<int>& cols, int field) {
  for (int c : cols)
    if (c == field) return true;
  return false;
}

std::string Cut(std::string text, size_t limit) {
  if (text.size() > limit) text = Cp932Cut(text, limit);
  return text;
}

bool EndsWithNoCase(const std::string& s, const char* tail) {
  const size_t n = std::char_traits<char>::length(tail);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = s[s.size() - n + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (c != tail[i]) return false;
  }
  return true;
}

// A start or end: the date-only form when the stored value has no time of
// day (mode 1), else the full form; empty when there is none.
std::string TimeOf(bool ok, const CPIMTime& t, int mode) {
  if (!ok) return {};
  return mode == 1 ? KcfFormatDateOnly(t) : KcfFormatTime(t);
}

std::string FullOf(bool ok, const CPIMTime& t) { return ok ? KcfFormatTime(t) : std::string(); }
std::string DateOf(bool ok, const CPIMTime& t) { return ok ? KcfFormatDateOnly(t) : std::string(); }

std::string MarkOf(CULDAObj& db) {
  int check = 0;
  return KcfFormatMark(db.GetCheck(&check) && check == 1);
}

// Bytes of a picture, ink or bitmap field; one byte or none is no value.
std::string BytesOf(bool ok, void* data, uint16_t length) {
  if (!ok || !data || length <= 1) return {};
  return std::string(static_cast<const char*>(data), length);
}

}  // namespace

int CKcfWriter::WriteSchedule(const Box& box, int index, const std::vector<int>& cols, std::string& line,
                              bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  if (db.GetTip(m_databaseId, m_openFolders.front(), static_cast<int32_t>(box.ids[index])) != 0)
    return PELMAR_ERR_DATABASE;
  int secret = 0;
  SecretOf(false, &secret);
  if (m_hideSecret == 1 && secret) return 0;
  if (target == 0) {
    uint16_t flag = 0;
    if (!db.GetTipFlag(&flag)) return PELMAR_ERR_DATABASE;
    if (flag == TIPFLAG_PERIODSCHEDULE) return 0;
  }
  CPIMTime start, end;
  int startMode = 0, endMode = 0;
  const bool hasStart = db.GetStartTime(start, &startMode);
  const bool hasEnd = db.GetEndTime(end, &endMode);
  const bool periodLayout = Has(cols, KCF_DAT1);
  if (periodLayout && hasStart && hasEnd && start.GetYear() == end.GetYear() && start.GetMonth() == end.GetMonth() &&
      start.GetDay() == end.GetDay())
    return 0;
  std::vector<std::string> values;
  for (int col : cols) {
    const std::string& code = CodeOf(col);
    std::string v;
    CPIMTime t;
    int n = 0;
    if (code == "SCRT") {
      v = KcfFormatFlag(secret);
    } else if (code == "ALON") {
      v = KcfFormatFlag(db.GetAlarm(&n) && n);
    } else if (code == "PEND") {
      v = KcfFormatFlag(db.GetPending(&n) && n);
    } else if (code == "ALRM") {
      v = FullOf(db.GetAlarmTime(t), t);
    } else if (code == "TIM1" || code == "STDY") {
      v = TimeOf(hasStart, start, startMode);
    } else if (code == "TIM2" || code == "EDDY") {
      v = TimeOf(hasEnd, end, endMode);
    } else if (code == "TCDY") {
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      v = FullOf(db.GetCheckDate(t), t);
    } else if (code == "MARK") {
      v = MarkOf(db);
    } else if (code == "MEM1") {
      db.GetMemo(v);
      if (target == 2) v = Cut(v, periodLayout ? 20 : 1000);
      if (target == 4) v = Cut(v, 1000);
    } else if (code == "DAT1") {
      v = hasStart ? KcfFormatPeriodBound(start) : std::string();
    } else if (code == "DAT2") {
      v = hasEnd ? KcfFormatPeriodBound(end) : std::string();
    } else if (code == "CLOR") {
      uint32_t colour = 0;
      if (!db.GetColor(&colour)) return PELMAR_ERR_DATABASE;
      v = KcfFormatColor(colour);
    } else if (code == "tPID") {
      v = KcfFormatRecordNumber(box.ids[index]);
    } else if (code == "SKIX") {
      v = LinksOf(box, index);
    }
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}

int CKcfWriter::WriteAnniversary(const Box& box, int index, const std::vector<int>& cols, std::string& line,
                                 bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  if (db.GetTip(m_databaseId, m_openFolders.front(), static_cast<int32_t>(box.ids[index])) != 0)
    return PELMAR_ERR_DATABASE;
  int secret = 0;
  SecretOf(false, &secret);
  if (m_hideSecret == 1 && secret) return 0;
  std::vector<std::string> values;
  for (int col : cols) {
    const std::string& code = CodeOf(col);
    std::string v;
    CPIMTime t;
    int n = 0;
    if (code == "ANN1") {
      if (!db.GetDate(t)) return PELMAR_ERR_DATABASE;
      v = KcfFormatAnniversary(t.GetMonth(), t.GetDay());
    } else if (code == "ANN2") {
      std::string rule;
      if (!db.GetDayofWeek(rule)) return PELMAR_ERR_DATABASE;
      v = KcfFormatWeek(rule);
    } else if (code == "TCDY") {
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      v = FullOf(db.GetCheckDate(t), t);
    } else if (code == "MARK") {
      v = MarkOf(db);
    } else if (code == "MEM1") {
      if (!db.GetMemo(v)) return PELMAR_ERR_DATABASE;
      if (target == 2 || target == 4) v = Cut(v, 1000);
    } else if (code == "SCRT") {
      v = KcfFormatFlag(secret);
    } else if (code == "HOLI") {
      v = KcfFormatFlag(db.GetHoliday(&n) && n);
    } else if (code == "ATSC") {
      v = KcfFormatDayOff(db.GetHoliday(&n) && n == 1);
    }
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}

int CKcfWriter::WriteAddress(const Box& box, int index, const std::vector<int>& cols, std::string& line,
                             bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  if (db.GetTip(m_databaseId, m_openFolders.front(), static_cast<int32_t>(box.ids[index])) != 0)
    return PELMAR_ERR_DATABASE;
  int secret = 0;
  if (SecretOf(true, &secret) != 0) return PELMAR_ERR_DATABASE;
  if (m_hideSecret == 1 && secret) return 0;
  const bool office = Has(cols, KCF_OFCE) && !Has(cols, KcfFindField("CPS1"));
  const size_t limit = target == 2 ? 1000 : target == 4 ? 2000 : 0;
  size_t total = 0;
  bool over = false;
  // A text value under the line's limit; item: the "MEM1:" form whose
  // prefix and ending take 7 bytes of the room.
  auto limited = [&](std::string text, bool item) {
    if (limit) {
      const size_t before = total;
      total += text.size();
      if (total > limit) {
        const size_t room = limit - before;
        const size_t keep = item ? (room > 7 ? room - 7 : 0) : room;
        text = Cut(text, keep);
        over = true;
      }
    }
    return text;
  };
  auto text = [&](bool (CULDAObj::*getter)(std::string&)) {
    std::string v;
    (db.*getter)(v);
    return limited(std::move(v), false);
  };
  std::vector<std::string> values;
  for (int col : cols) {
    const std::string& code = CodeOf(col);
    std::string v;
    CPIMTime t;
    int n = 0;
    if (over) {
      values.emplace_back();
      continue;
    }
    if (code == "NAME") {
      if (!db.GetName(v)) return PELMAR_ERR_DATABASE;
      v = limited(std::move(v), false);
    } else if (code == "NAPR") {
      v = text(&CULDAObj::GetNameYomi);
    } else if (code == "OFCE") {
      db.GetOfficeName(v);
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
      v = KcfFormatMemoItem(limited(std::move(v), true), true);
    } else if (code == "RMRK" || code == "RMK2") {
      if (code == "RMRK" && !office)
        db.GetPersonalRemark(v);
      else
        db.GetOfficeRemark(v);
      v = KcfFormatMemoItem(limited(std::move(v), true), false);
    } else if (code == "BRTH") {
      db.GetBirthday(v);
    } else if (code == "CHK1" || code == "CHK2" || code == "CHK3" || code == "CHK4") {
      bool ok = code == "CHK1" ? db.GetShochuumimai(&n)
                : code == "CHK2" ? db.GetNenga(&n)
                : code == "CHK3" ? db.GetChuugen(&n)
                                 : db.GetSeibo(&n);
      v = KcfFormatCheckMark(ok ? n : 0);
    } else if (code == "TCDY") {
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      v = FullOf(db.GetCheckDate(t), t);
    } else if (code == "MARK") {
      v = MarkOf(db);
    } else if (code == "SCRT") {
      v = KcfFormatFlag(secret);
    } else if (code == "IMJG") {
      void* data = nullptr;
      uint16_t length = 0;
      const bool ok = db.GetPortrait(&data, &length);
      if (ok && data && length) Encode3To4(std::string_view(static_cast<const char*>(data), length), v);
    } else if (code == "tPID") {
      v = KcfFormatRecordNumber(box.ids[index]);
    } else if (code == "SKIX") {
      v = LinksOf(box, index);
    }
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}

int CKcfWriter::WriteMemo(const Box& box, int index, const std::vector<int>& cols, std::string& line,
                          bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  if (db.GetTip(m_databaseId, m_openFolders.front(), static_cast<int32_t>(box.ids[index])) != 0)
    return PELMAR_ERR_DATABASE;
  int secret = 0;
  SecretOf(false, &secret);
  if (m_hideSecret == 1 && secret) return 0;
  std::vector<std::string> values;
  for (int col : cols) {
    const std::string& code = CodeOf(col);
    std::string v;
    CPIMTime t;
    void* data = nullptr;
    uint16_t length = 0;
    if (code == "CLAS") {
      db.GetFilename(v);
      if (target == 2 || target == 4) v = Cut(v, 20);
    } else if (code == "CLSC") {
      v = KcfFormatClassCode();
    } else if (code == "TCDY" || code == "TIM1") {
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      v = FullOf(db.GetCheckDate(t), t);
    } else if (code == "HTXT") {
      const bool ok = db.GetInkData(&data, &length);
      v = Encode3To4(BytesOf(ok, data, length));
    } else if (code == "IMG1") {
      const bool ok = db.GetImageData(&data, &length);
      v = KcfFormatHexBytes(BytesOf(ok, data, length));
    } else if (code == "BMP1") {
      const bool ok = db.GetBitmapData(&data, &length);
      v = Encode3To4(BytesOf(ok, data, length));
    } else if (code == "MARK") {
      v = MarkOf(db);
    } else if (code == "MEM1") {
      db.GetMemo(v);
      if (target == 2 || target == 4) v = Cut(v, 980);
    } else if (code == "SCRT") {
      v = KcfFormatFlag(secret);
    } else if (code == "tPID") {
      v = KcfFormatRecordNumber(box.ids[index]);
    } else if (code == "SKIX") {
      v = LinksOf(box, index);
    }
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}

int CKcfWriter::WriteAction(const Box& box, int index, const std::vector<int>& cols, std::string& line,
                            bool* written) {
  CULDAObj& db = *m_database;
  const int target = m_settings->Target;
  if (db.GetTip(m_databaseId, m_openFolders.front(), static_cast<int32_t>(box.ids[index])) != 0)
    return PELMAR_ERR_DATABASE;
  int secret = 0;
  SecretOf(false, &secret);
  if (m_hideSecret == 1 && secret) return 0;
  std::vector<std::string> values;
  for (int col : cols) {
    const std::string& code = CodeOf(col);
    std::string v;
    CPIMTime t;
    int n = 0;
    if (code == "TCDY") {
      v = DateOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      if (db.GetCheck(&n) && n == 1) v = DateOf(db.GetCheckDate(t), t);
    } else if (code == "LTDY") {
      v = DateOf(db.GetLimitDay(t), t);
    } else if (code == "ETDY") {
      v = FullOf(db.GetDisplayStart(t), t);
    } else if (code == "MARK") {
      v = MarkOf(db);
    } else if (code == "PRTY") {
      if (!db.GetPriority(&n)) return PELMAR_ERR_DATABASE;
      v = KcfFormatPriority(n);
    } else if (code == "MEM1") {
      db.GetMemo(v);
      if (target == 2 || target == 4) v = Cut(v, 1000);
    } else if (code == "SCRT") {
      v = KcfFormatFlag(secret);
    } else if (code == "tPID") {
      v = KcfFormatRecordNumber(box.ids[index]);
    } else if (code == "SKIX") {
      v = LinksOf(box, index);
    }
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}

int CKcfWriter::WritePlan(const Box& box, int index, const std::vector<int>& cols, std::string& line,
                          bool* written) {
  CULDAObj& db = *m_database;
  const int32_t id = static_cast<int32_t>(box.ids[index]);
  if (db.GetTip(m_databaseId, FUKURO_PLAN, id) != 0) return PELMAR_ERR_DATABASE;
  int secret = 0;
  SecretOf(false, &secret);
  if (m_hideSecret == 1 && secret) return 0;
  // The children first: milestones and detail plans in folder order.
  int32_t childFolder = 0;
  if (!db.GetParentPlanFukuro(&childFolder)) return PELMAR_ERR_DATABASE;
  CSelectTips children, milestones, details;
  if (db.FukuroOpen(m_databaseId, childFolder) != 0) {
    db.FukuroClose(m_databaseId, childFolder);
    return PELMAR_ERR_DATABASE;
  }
  bool listed = db.GetTipList(m_databaseId, childFolder, children) == 0;
  for (uint32_t child : children) {
    uint16_t flag = 0;
    if (!listed) break;
    if (db.GetTip(m_databaseId, childFolder, static_cast<int32_t>(child)) != 0 || !db.GetTipFlag(&flag)) {
      listed = false;
      break;
    }
    if (flag == TIPFLAG_MILESTONE) milestones.Add(child);
    if (flag == TIPFLAG_DETAILPLAN) details.Add(child);
  }
  db.FukuroClose(m_databaseId, childFolder);
  if (!listed) return PELMAR_ERR_DATABASE;

  auto subRecords = [&](const CSelectTips& ids, int32_t folder, const std::vector<int>& fields, std::string& out) {
    for (uint32_t child : ids) {
      if (db.GetTip(m_databaseId, folder, static_cast<int32_t>(child)) != 0) return false;
      for (int field : fields) {
        const std::string& code = CodeOf(field);
        std::string v;
        CPIMTime t;
        int n = 0, mode = 0;
        uint32_t colour = 0;
        if (code == "TCDY") {
          v = FullOf(db.GetEntryDay(t), t);
        } else if (code == "FNDY") {
          v = FullOf(db.GetCheckDate(t), t);
        } else if (code == "LTDY") {
          v = FullOf(db.GetLimitDay(t), t);
        } else if (code == "TIM1") {
          v = FullOf(db.GetStartTime(t, &mode), t);
        } else if (code == "TIM2") {
          v = FullOf(db.GetEndTime(t, &mode), t);
        } else if (code == "MARK") {
          if (!db.GetCheck(&n)) return false;
          v = KcfFormatMark(n == 1);
        } else if (code == "MEM1") {
          if (!db.GetMemo(v)) return false;
        } else if (code == "SCRT") {
          if (!db.GetSecret(&n)) return false;
          v = KcfFormatFlag(n);
        } else if (code == "CLOR") {
          if (!db.GetColor(&colour)) return false;
          v = KcfFormatColor(colour);
        } else if (code == "POSN") {
          if (!db.GetDisplayPosition(&n)) return false;
          v = KcfFormatPosition(n);
        }
        KcfAppendItem(code, v, out);
      }
      KcfEndSubRecord(out);
    }
    return true;
  };
  std::string detailText, milestoneText;
  if (Has(cols, KCF_DPLN) && !subRecords(details, FUKURO_DETAILPLAN, KcfDetailPlanFields(), detailText))
    return PELMAR_ERR_DATABASE;
  if (Has(cols, KCF_MSTN) && !subRecords(milestones, FUKURO_MILESTONE, KcfMilestoneFields(), milestoneText))
    return PELMAR_ERR_DATABASE;
  if (db.GetTip(m_databaseId, FUKURO_PLAN, id) != 0) return PELMAR_ERR_DATABASE;

  std::vector<std::string> values;
  for (int col : cols) {
    const std::string& code = CodeOf(col);
    std::string v;
    CPIMTime t;
    int n = 0, mode = 0;
    uint32_t colour = 0;
    if (code == "TCDY") {
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      v = FullOf(db.GetCheckDate(t), t);
    } else if (code == "TIM1") {
      v = FullOf(db.GetStartTime(t, &mode), t);
    } else if (code == "TIM2") {
      v = FullOf(db.GetEndTime(t, &mode), t);
    } else if (code == "MARK") {
      if (!db.GetCheck(&n)) return PELMAR_ERR_DATABASE;
      v = KcfFormatMark(n == 1);
    } else if (code == "MEM1") {
      if (!db.GetMemo(v)) return PELMAR_ERR_DATABASE;
    } else if (code == "SCRT") {
      v = KcfFormatFlag(secret);
    } else if (code == "CLOR") {
      if (!db.GetColor(&colour)) return PELMAR_ERR_DATABASE;
      v = KcfFormatColor(colour);
    } else if (code == "POSN") {
      if (!db.GetDisplayPosition(&n)) return PELMAR_ERR_DATABASE;
      v = KcfFormatPosition(n);
    } else if (code == "DPLN") {
      v = detailText;
    } else if (code == "MSTN") {
      v = milestoneText;
    } else if (code == "tPID") {
      v = KcfFormatRecordNumber(box.ids[index]);
    } else if (code == "SKIX") {
      v = LinksOf(box, index);
    }
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}

int CKcfWriter::WriteDocument(const Box& box, int index, const std::vector<int>& cols, std::string& line,
                              bool* written) {
  CULDAObj& db = *m_database;
  if (db.GetTip(m_databaseId, FUKURO_DOCUMENT, static_cast<int32_t>(box.ids[index])) != 0)
    return PELMAR_ERR_DATABASE;
  int secret = 0;
  if (SecretOf(true, &secret) != 0) return PELMAR_ERR_DATABASE;
  if (m_hideSecret == 1 && secret) return 0;
  std::string name, folder;
  if (!db.GetFilename(name) || !db.GetDBLocation(m_databaseId, kDocumentLocation, folder))
    return PELMAR_ERR_DATABASE;
  const std::string stored = folder + "/" + name;
  if (!std::ifstream(stored, std::ios::binary)) return PELMAR_ERR_WRITEFILE;
  std::string resolved = stored;
  if (EndsWithNoCase(stored, ".LNK") && !CPelmarConv::ResolveLink(resolved, stored)) return PELMAR_ERR_SHORTCUT;
  struct stat st {};
  if (::stat(resolved.c_str(), &st) != 0) return PELMAR_ERR_SHORTCUT;

  // The document goes out as the file itself: a shortcut as its target.
  auto baseOf = [](const std::string& path, bool withExtension) {
    size_t slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!withExtension) {
      const size_t dot = base.find_last_of('.');
      if (dot != std::string::npos && dot > 0) base.erase(dot);
    }
    return base;
  };
  auto content = [&](const std::string& path, std::string& out) -> int {
    struct stat s {};
    if (::stat(path.c_str(), &s) != 0) return PELMAR_ERR_WRITEFILE;
    if (s.st_size == 0) return 0;
    std::string bytes;
    std::ifstream in(path, std::ios::binary);
    if (!in) return PELMAR_ERR_WRITEFILE;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (static_cast<off_t>(bytes.size()) != s.st_size) return PELMAR_ERR_MEMORY;
    Encode3To4(bytes, out);
    return 0;
  };
  std::vector<std::string> values;
  for (int col : cols) {
    const std::string& code = CodeOf(col);
    std::string v;
    CPIMTime t;
    int n = 0;
    if (code == "CLAS") {
      v = baseOf(resolved, false);
    } else if (code == "TCDY") {
      v = FullOf(db.GetEntryDay(t), t);
    } else if (code == "FNDY") {
      v = FullOf(db.GetCheckDate(t), t);
    } else if (code == "MARK") {
      if (!db.GetCheck(&n)) return PELMAR_ERR_DATABASE;
      v = KcfFormatMark(n == 1);
    } else if (code == "SCRT") {
      v = KcfFormatFlag(secret);
    } else if (code == "FLNM") {
      v = baseOf(resolved, true);
    } else if (code == "FILE" || code == "OXLS" || code == "ORTF") {
      if (int rc = content(resolved, v); rc != 0) return rc;
    } else if (code == "XLIF") {
      v = "00";
    } else if (code == "DPTM") {
      v = FullOf(db.GetDisplayDate(t), t);
    } else if (code == "tPID") {
      v = KcfFormatRecordNumber(box.ids[index]);
    } else if (code == "SKIX") {
      v = LinksOf(box, index);
    }
    values.push_back(std::move(v));
  }
  AppendLine(values, line);
  *written = true;
  return 0;
}
