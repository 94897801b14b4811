#pragma once
// The planning window's reads that are not a pane's: the plan choices of
// the plan selection, the check of the chosen plan, the records a send
// kind gathers, and a plan's dates for a new detail plan or milestone.
// Failures are values: the caller shows them.
#include "PIMTime.h"
#include "SelectTips.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CULDAObj;

namespace planer {

struct CPlanChoice {
  int32_t id = 0;
  std::string line;   // CP932: " start-end  title"
  std::string title;  // CP932: the title's first line, which typing finds
};
// The plans of folder 0x3000 in their stored order into *out; secret plans
// left out in secret mode 1. A plan without a start or end date is passed
// over (the later plans can still be chosen). An empty title lists the
// dates alone. The folder may hold a hundred thousand plans: goOn (when
// given) is asked before each record read. 0 when the whole folder was
// read; else the status of the open or read that failed, or
// KITERR_CANCELLED once goOn said no: *out then holds only a part, which is
// no list of the plans and must not be shown as one.
int32_t ReadPlanChoices(CULDAObj& obj, int32_t db, int secretMode, std::vector<CPlanChoice>* out,
                        const std::function<bool()>& goOn = {});
// The chosen plan can still be read and names its own folder; 0 and the
// folder, or the failing status (nonzero).
int32_t CheckPlanChoice(CULDAObj& obj, int32_t db, int32_t id, int32_t* ownFolder);
// Whether the plan whose own folder is planFolder is still stored: the plan
// is looked up among the records of its own folder (which holds the plan
// and its children), not among all plans. 0 and its id in *id, or the
// failing status; KITERR_BADARG when the folder holds no such plan.
int32_t FindPlanOfFolder(CULDAObj& obj, int32_t db, int32_t planFolder, int32_t* id);
// A plan's start and end dates (yyyymmdd); false when it or a date cannot be read.
bool PlanDates(CULDAObj& obj, int32_t db, int32_t id, long* start, long* end);

// ---- sending
// A send kind: 256 all plans; else period (bits 4..7: 1 day, 2 week, 3
// month) and records (bits 0..3: 1 one-day, 2 period, 3 both).
struct CSendResult {
  CSelectTips ids;
  int32_t error = 0;   // the failing folder's status, 0 when none failed
  long offset = 0;     // the message offset of the folder that failed
  bool stopped = false;  // goOn said no: nothing gathered, nothing to send
};
// The period of a send kind around day (00:00:00 .. 23:59:59 of its last day).
void SendPeriod(int sendKind, const CPIMTime& day, int startDayOfWeek, CPIMTime* start, CPIMTime* end);
// Gathers the records of sendKind; secret records are left out in secret
// mode 1 (plans too: the host would drop them, the list must already be right).
// goOn is asked at each record read (a folder of a million is walked).
CSendResult GatherSendRecords(CULDAObj& obj, int32_t db, int sendKind, int secretMode, const CPIMTime& day,
                              int startDayOfWeek, const std::function<bool()>& goOn = {});

}  // namespace planer
