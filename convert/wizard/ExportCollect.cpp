/*
 * Picks the ids of the records whose dates fit a period or a calendar unit, and words the messages
 * for an empty result. Both collectors hand a visitor to ReadFolder, which steps through one
 * folder; the visitor reads the fields of the record just reached through the same database
 * object. Visitors that stop early count on the folder being stored in order of start time.
 */
#include "ExportCollect.h"

#include <vector>

#include "CodePage.h"
#include "FolderRead.h"
#include "KitStatus.h"
#include "SelectTips.h"
#include "ULDAObj.h"

namespace {


CPIMTime Midnight(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

bool SkipSecret(const SExportCollectArgs& args) {
  if (args.way != 2 || args.secretMode != 1) return false;
  int secret = 0;
  return args.database->GetSecret(&secret) && secret == 1;
}

// Reads every record of folder in stored order; visit answers false to stop.
// KIT_OK when the folder was read to its end or to where visit stopped;
// otherwise the status of the open or the read that failed, and the records
// visited are only a part of those asked for.
template <typename Visit>
int32_t ReadFolder(const SExportCollectArgs& args, int32_t folder, Visit visit) {
  CFolderRead read(*args.database, args.databaseId, folder);
  if (!read.IsOpen()) return read.OpenStatus();
  for (;;) {
    const int32_t id = read.Next();
    // Id 0 comes both at the folder's end and after a failed read; ReadStatus tells the two apart.
    if (id == 0) return read.ReadStatus();
    if (!visit(id)) return KIT_OK;
  }
}

}  // namespace

int32_t CollectPeriodRecords(const SExportCollectArgs& args, int attribute, const CPIMTime& start,
                             const CPIMTime& end, CSelectTips& out) {
  out.RemoveAll();
  int32_t status = KIT_OK;
  const bool hasStart = start.GetTime() != 0;
  const bool hasEnd = end.GetTime() != 0;
  CULDAObj& db = *args.database;
  if (attribute == 0 || attribute == 1 || attribute == 5) {
    const int32_t folder = attribute == 0 ? 0x3005 : attribute == 1 ? 0x3004 : 0x3000;
    // start counts from its midnight, end exactly as passed: a start of 10 May 15:00 still takes a
    // record beginning 10 May 09:00, while an end of 12 May 00:00 shuts out one beginning 12 May
    // 09:00.
    status = ReadFolder(args, folder, [&](int32_t id) {
      CPIMTime begin, finish;
      int mode = 0;
      const bool haveBegin = db.GetStartTime(begin, &mode);
      if (hasStart && haveBegin && begin < Midnight(start)) return true;  // before the period
      if (hasEnd) {
        if (!haveBegin || begin > end) return false;
        // Attributes 1 and 5 must also finish by end. With an end of 20 May, a record running 18
        // to 25 May is passed over, but the walk goes on because a later start may finish sooner.
        if (attribute != 0) {
          if (!db.GetEndTime(finish, &mode)) return false;
          if (finish > end) return true;
        }
      }
      if (!SkipSecret(args)) out.Add(static_cast<uint32_t>(id));
      return true;
    });
  } else if (attribute == 3) {
    // This visitor always answers true: no order by date is assumed here, so a record outside the
    // period never ends the walk.
    status = ReadFolder(args, 0x300C, [&](int32_t id) {
      CPIMTime shown, limit;
      if (hasEnd) {
        if (!db.GetDisplayStart(shown) || Midnight(shown) > end) return true;
      }
      bool take = true;
      // A record without a limit day is taken whatever start says; one that has a limit day needs
      // it inside the period.
      if (db.GetLimitDay(limit)) {
        const CPIMTime day = Midnight(limit);
        if (hasStart && day < Midnight(start)) take = false;
        if (hasEnd && day > end) take = false;
      }
      if (take && !SkipSecret(args)) out.Add(static_cast<uint32_t>(id));
      return true;
    });
  }
  if (status != KIT_OK) out.RemoveAll();
  return status;
}

int32_t CollectUnitRecords(const SExportCollectArgs& args, int attribute, int dataKind, const CPIMTime& today,
                           int firstWeekday, CSelectTips& out) {
  out.RemoveAll();
  CULDAObj& db = *args.database;
  if (attribute == 9) {
    std::vector<uint32_t> monthDay, weekly;
    // Two lists put the dated records ahead of the others whatever their stored order, and out
    // stays empty until the whole read has succeeded.
    const int32_t status = ReadFolder(args, 0x3008, [&](int32_t id) {
      if (SkipSecret(args)) return true;
      CPIMTime date;
      (db.GetDate(date) ? monthDay : weekly).push_back(static_cast<uint32_t>(id));
      return true;
    });
    if (status != KIT_OK) return status;
    if (dataKind != 2)
      for (uint32_t id : monthDay) out.Add(id);
    if (dataKind != 1)
      for (uint32_t id : weekly) out.Add(id);
    return KIT_OK;
  }
  const CPIMTime dayStart = Midnight(today);
  CPIMTime from = dayStart, to = dayStart + CPIMTimeSpan(1, 0, 0, 0);  // [from, to)
  if (attribute == 7) {
    // Days since the week began. Today Sunday (1) with weeks starting on Monday (2) gives -1, and
    // adding 7 makes it 6, so the week starts on the Monday before.
    int back = today.GetDayOfWeek() - firstWeekday;
    if (back < 0) back += 7;
    from = dayStart - CPIMTimeSpan(back, 0, 0, 0);
    to = from + CPIMTimeSpan(7, 0, 0, 0);
  } else if (attribute == 8) {
    from = CPIMTime(today.GetYear(), today.GetMonth(), 1, 0, 0, 0);
    // to is the first day of the next month; December has to roll into January, as month 13 does
    // not exist.
    to = today.GetMonth() == 12 ? CPIMTime(today.GetYear() + 1, 1, 1, 0, 0, 0)
                                : CPIMTime(today.GetYear(), today.GetMonth() + 1, 1, 0, 0, 0);
  }
  int32_t status = KIT_OK;
  if (dataKind != 2) {
    status = ReadFolder(args, 0x3005, [&](int32_t id) {
      CPIMTime begin;
      int mode = 0;
      if (!db.GetStartTime(begin, &mode) || begin >= to) return false;
      if (begin >= from && !SkipSecret(args)) out.Add(static_cast<uint32_t>(id));
      return true;
    });
  }
  if (dataKind != 1 && status == KIT_OK) {
    status = ReadFolder(args, 0x3004, [&](int32_t id) {
      CPIMTime begin, finish;
      int mode = 0;
      if (!db.GetStartTime(begin, &mode) || begin >= to) return false;
      // Overlapping the unit is enough: for the week of 8 to 14 June, a schedule running 5 to 9
      // June is taken, and one that ended on 7 June is not.
      if (db.GetEndTime(finish, &mode) && finish < from) return true;  // over before the unit
      if (!SkipSecret(args)) out.Add(static_cast<uint32_t>(id));
      return true;
    });
  }
  // A failure in the second walk also drops the one-day ids the first one gathered.
  if (status != KIT_OK) out.RemoveAll();
  return status;
}

// The names are joined in as they are, so they must already be CP932. At least one bound must be
// set, since the last branch formats end without testing it.
std::string BuildEmptyPeriodMessage(int way, const std::string& databaseName, const std::string& attributeName,
                                    const CPIMTime& start, const CPIMTime& end) {
  const bool hasStart = start.GetTime() != 0;
  const bool hasEnd = end.GetTime() != 0;
  std::string period;
  if (hasStart && hasEnd)
    period = start.Format("%PIMDATESHORT") + Sj(" ～ ") + end.Format("%PIMDATESHORT") + Sj(" までの");
  else if (hasStart)
    period = start.Format("%PIMDATESHORT") + Sj(" 以降の");
  else
    period = end.Format("%PIMDATESHORT") + Sj(" 以前の");
  return Sj("ﾃﾞｰﾀﾍﾞｰｽ ") + databaseName + Sj(" の") + attributeName + Sj("には ") + period +
         Sj(way == 1 ? "ﾃﾞｰﾀは登録されていません。\nこのままｴｸｽﾎﾟｰﾄを続けますか？"
                     : "ﾃﾞｰﾀは登録されていません。\nこのままｴｸｽﾎﾟｰﾄを実行することはできません。");
}

std::string BuildEmptyUnitMessage(const std::string& databaseName, int attribute, int dataKind, const CPIMTime& today) {
  const char* tail = "は登録されていません。\nこのままｴｸｽﾎﾟｰﾄを実行することはできません。";
  if (attribute == 9)
    return Sj("ﾃﾞｰﾀﾍﾞｰｽ ") + databaseName + Sj(" の記念日には") +
           Sj(dataKind == 1 ? "月日設定のﾃﾞｰﾀ" : dataKind == 2 ? "月／週／曜設定のﾃﾞｰﾀ" : "ﾃﾞｰﾀ") + Sj(tail);
  // Attribute 9 has returned above; whatever is not 6 or 7 is worded as a month.
  const char* unit = attribute == 6 ? "１日" : attribute == 7 ? "１週間" : "１ヶ月";
  const char* kind = dataKind == 1 ? "１日ｽｹｼﾞｭｰﾙ" : dataKind == 2 ? "期間ｽｹｼﾞｭｰﾙ" : "１日／期間ｽｹｼﾞｭｰﾙ";
  return Sj("ﾃﾞｰﾀﾍﾞｰｽ ") + databaseName + Sj(" には、") + today.Format("%PIMDATESHORT") + Sj("を含む") + Sj(unit) +
         Sj("単位の\n") + Sj(kind) + Sj("ﾃﾞｰﾀ") + Sj(tail);
}
