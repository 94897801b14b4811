/*
 * Works out the one-day window's layout, day moves, host requests and menu states from the values
 * passed in, without touching a window or a database. Days are cut to midnight before they are
 * compared, and go to the host as decimal numbers. An unknown move gives no day and an unknown
 * folder a request that asks for nothing, so a caller can tell that there is nothing to do.
 */
#include "TolvenRules.h"

#include "ChangeList.h"
#include "CodePage.h"
#include "DatabaseTitle.h"
#include "Fukuro.h"
#include "HostDate.h"
#include "TolvenCommands.h"
#include "HostIds.h"

#include <cstdio>
#include <unordered_set>

namespace {

CPIMTime DayOf(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0); }

bool InYears(int year) { return year >= 1901 && year <= 2099; }

// Packs the date in decimal digits: 5 March 2024 gives 20240305.
int32_t Yyyymmdd(const CPIMTime& t) { return t.GetYear() * 10000 + t.GetMonth() * 100 + t.GetDay(); }

// Packs the time in the same way: 9:05 gives 905, and midnight gives 0.
int32_t Hhmm(const CPIMTime& t) { return t.GetHour() * 100 + t.GetMinute(); }

}  // namespace

STolvenLayout TolvenLayout(const STolvenRect& c, int viewMode, const STolvenLayout& previous) {
  // Starting from previous is what keeps remarks and actions in place for a view mode outside 1 to
  // 3; the other rectangles are set anew on each call.
  STolvenLayout out = previous;
  const int L = c.left, T = c.top, R = c.right, B = c.bottom;
  // For a client of 800 by 600 at 0,0 the split is at 480 and h is 114, so the period strip ends
  // at 116 and the panes below it start at 118.
  const int split = L + (R - L) * 60 / 100;
  int h = (B - T) * 19 / 100;
  if (h < 42) h = 42;
  out.period = {L + 2, T + 2, split, T + h + 2};
  out.timeBar = {L + 2, T + h + 4, L + 47, B - 2};
  out.entries = {L + 49, T + h + 4, split, B - 2};
  // The right column starts at 32 from the window's top whatever the top of
  // the client area: the buttons stand above it.
  switch (viewMode) {
    case 1: {
      // With a bottom of 600, y is 3 + 284 = 287: remarks end there and actions start at 289.
      const int y = 3 + static_cast<int>(0.45 * (B + 32));
      out.remarks = {split + 2, 32, R - 2, y};
      out.actions = {split + 2, y + 2, R - 2, B - 2};
      break;
    }
    case 2:
      out.remarks = {split + 2, 32, R - 2, B - 2};
      // The pane not shown gets a rectangle of no height, here at the bottom and in mode 3 at the
      // top, so its old place is not kept.
      out.actions = {split + 2, B - 2, R - 2, B - 2};
      break;
    case 3:
      out.remarks = {split + 2, 32, R - 2, 32};
      out.actions = {split + 2, 32, R - 2, B - 2};
      break;
    default:
      break;
  }
  out.switchButton = {R - 32, T + 6, R - 2, T + 33};
  out.previousButton = {split + 2, T + 4, split + 35, T + 28};
  out.nextButton = {split + 34, T + 4, split + 67, T + 28};
  const int m = (R + split) / 2;
  out.todayButton = {m, T + 4, m + 33, T + 28};
  return out;
}

int TolvenNextViewMode(int viewMode) { return viewMode == 1 ? 2 : viewMode == 2 ? 3 : 1; }

std::optional<CPIMTime> TolvenMoveDay(int move, const CPIMTime& shown, const CPIMTime& now) {
  const CPIMTime day = DayOf(shown);
  switch (move) {
    case TolvenMove_Today:
      if (!InYears(now.GetYear())) return std::nullopt;
      return DayOf(now);
    case TolvenMove_Next:
      if (day >= CPIMTime(2099, 12, 31, 0, 0, 0)) return std::nullopt;
      // The day number may run past the month, as 31 January gives day 32, and the previous day of
      // a 1st gives day 0; both rely on the CPIMTime constructor to carry it over.
      return CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay() + 1, 0, 0, 0);
    case TolvenMove_Previous:
      if (day <= CPIMTime(1901, 1, 1, 0, 0, 0)) return std::nullopt;
      return CPIMTime(day.GetYear(), day.GetMonth(), day.GetDay() - 1, 0, 0, 0);
    default:
      return std::nullopt;
  }
}

std::optional<CPIMTime> TolvenHostDate(int year, int month, int day, const CPIMTime& shown) {
  const std::optional<CPIMTime> asked = HostEventDay(year, month, day);
  // The day already on show counts as no request.
  if (!asked || *asked == DayOf(shown)) return std::nullopt;
  return asked;
}

STolvenNewRecord TolvenNewRecord(int32_t folder, const CPIMTime* start, const CPIMTime* end, const CPIMTime& shown) {
  STolvenNewRecord r;
  // Tested before start, because an action item takes the shown day and needs no start.
  if (folder == FUKURO_ACTION) {
    r.windowKind = WindowKind_ActionItem;
    r.startDate = Yyyymmdd(shown);
    return r;
  }
  if (!start) return r;
  switch (folder) {
    case FUKURO_DAYSCHEDULE:
      r.windowKind = WindowKind_ScheduleEntry;
      r.startDate = Yyyymmdd(*start);
      r.setTimes = true;
      break;
    case FUKURO_PERIODSCHEDULE:
      r.windowKind = WindowKind_ScheduleEntry;
      // A period starts out one day long, with both dates on start's day.
      r.startDate = r.endDate = Yyyymmdd(*start);
      r.setTimes = true;
      break;
    case 0:
      r.windowKind = WindowKind_ScheduleEntry;
      r.startDate = Yyyymmdd(*start);
      r.setTimes = true;
      r.startTime = Hhmm(*start);
      // A range from 9:00 to 10:30 gives 900 and 1030; without an end, endTime stays 0.
      if (end && end->GetTime() != 0) r.endTime = Hhmm(*end);
      break;
    default:
      break;
  }
  return r;
}

// The pointers returned are those the list holds, not copies of the items; null items are passed
// over and a null list gives an empty result.
std::vector<const CChkItem*> TolvenUniqueChanges(const CTipIDList* list) {
  std::vector<const CChkItem*> out;
  if (!list) return out;
  // A record by its id; a folder named as a whole (record 0) by its folder,
  // so that two folders changed as a whole both reach the panes.
  std::unordered_set<int32_t> seen, wholeFolders;
  for (const CChkItem* item : *list) {
    if (!item) continue;
    const bool first =
        item->m_tipId == 0 ? wholeFolders.insert(item->m_folderId).second : seen.insert(item->m_tipId).second;
    if (first) out.push_back(item);
  }
  return out;
}

// Reads the low hex digit, while TolvenSendPeriod reads the one above: 0x21 means the day schedule
// folder with period 2.
int32_t TolvenSendFolder(int sendCode) {
  switch (sendCode & 0xF) {
    case 1: return FUKURO_DAYSCHEDULE;
    case 2: return FUKURO_PERIODSCHEDULE;
    case 3: return FUKURO_SCHEDULE;
    default: return 0;
  }
}

int TolvenSendPeriod(int sendCode) { return (sendCode >> 4) & 0xF; }

STolvenViewMenu TolvenViewMenu(int viewMode, int displayMode) {
  STolvenViewMenu m;
  if (viewMode < 1 || viewMode > 3) return m;
  m.valid = true;
  m.checkedView = viewMode == 1 ? DayCmd_ViewBoth : viewMode == 2 ? DayCmd_ViewRemarks : DayCmd_ViewActions;
  // Display modes other than 0 and 100 are checked as the list.
  m.checkedDisplay = displayMode == 0 ? DayCmd_DisplaySmall : displayMode == 100 ? DayCmd_DisplayMedium : DayCmd_DisplayList;
  // The display items concern the remarks pane, which mode 3 hides.
  m.displayEnabled = viewMode != 3;
  return m;
}

std::string TolvenButtonBalloon(int buttonId) {
  switch (buttonId) {
    case DayButton_Switch: return Utf8ToCp932("切り替え");
    case DayButton_Today: return Utf8ToCp932("今日");
    case DayButton_Previous: return Utf8ToCp932("前日");
    case DayButton_Next: return Utf8ToCp932("翌日");
    default: return {};
  }
}

std::string TolvenTitle(const CPIMTime& shown, const std::string& databaseName) {
  char head[64];
  // The converted strings are temporaries that live until snprintf returns. Each is a single
  // two-byte character, so a date fits well within 64 bytes.
  std::snprintf(head, sizeof head, "%d%s %d%s %d%s  (", shown.GetYear(), Utf8ToCp932("年").c_str(), shown.GetMonth(),
                Utf8ToCp932("月").c_str(), shown.GetDay(), Utf8ToCp932("日").c_str());
  // head ends with an open bracket, which the day of the week and the closing bracket complete.
  return DatabaseWindowTitle(Utf8ToCp932("１日の予定表示－") + head + shown.Format("%#PIMDAYOFWEEK") + ")", databaseName);
}
