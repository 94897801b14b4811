#pragma once
// Collects the records an export of a chosen kind takes when the user set a
// period (one-day and period schedules, action items, plans) or chose a unit
// (the day's, week's or month's schedules, anniversaries). Plain functions
// over the database object; the file page shows the messages they build.
#include <cstdint>
#include <string>

#include "PIMTime.h"

class CULDAObj;
class CSelectTips;

struct SExportCollectArgs {
  CULDAObj* database = nullptr;
  int32_t databaseId = 0;
  int way = 1;
  int secretMode = 0;  // 1 with way 2: records marked secret are skipped
};

// Each answers KIT_OK, or the status of the folder open or record read
// that failed: out is then empty, since a part of the records would pass
// for all of them.
//
// Attributes 0, 1, 3, 5 with at least one bound (time value 0: none).
int32_t CollectPeriodRecords(const SExportCollectArgs& args, int attribute, const CPIMTime& start,
                             const CPIMTime& end, CSelectTips& out);
// Attributes 6-9 (way 2): dataKind 1 one-day only / month-day anniversaries,
// 2 period only / month-week-weekday ones, 3 both. today and the first
// weekday (1 Sunday .. 7 Saturday) bound the unit.
int32_t CollectUnitRecords(const SExportCollectArgs& args, int attribute, int dataKind, const CPIMTime& today,
                           int firstWeekday, CSelectTips& out);

// The message when a period holds no records (CP932); way 1 asks, way 2 refuses.
std::string BuildEmptyPeriodMessage(int way, const std::string& databaseName, const std::string& attributeName,
                                    const CPIMTime& start, const CPIMTime& end);
// The message when a unit holds no records (CP932).
std::string BuildEmptyUnitMessage(const std::string& databaseName, int attribute, int dataKind, const CPIMTime& today);
