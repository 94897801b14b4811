#pragma once
// What the one-day window decides, as plain functions a test calls without a
// screen: where the panes and buttons go, which days a person may move to,
// what a new-record request tells the host, which window opens a record of
// a kind, which change items reach the panes, what a send covers, and how
// the menus stand.
#include "PIMTime.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CChkItem;
class CTipIDList;

// A rectangle as left, top, right and bottom edges (the right and bottom
// edges lie outside it), the way the layout arithmetic is stated.
struct STolvenRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const STolvenRect&) const = default;
};

struct STolvenLayout {
  STolvenRect period, timeBar, entries, remarks, actions;
  STolvenRect switchButton, todayButton, previousButton, nextButton;
};

// The view's layout for its client rectangle and view mode (1 remarks and
// actions, 2 remarks only, 3 actions only). Another view mode keeps the
// right column of previous.
STolvenLayout TolvenLayout(const STolvenRect& client, int viewMode, const STolvenLayout& previous = {});

// The view mode after the switch button: 1 -> 2 -> 3 -> 1.
int TolvenNextViewMode(int viewMode);

// Day moves: today, next day, previous day.
enum ETolvenMove : int { TolvenMove_Today = 1, TolvenMove_Next = 2, TolvenMove_Previous = 3 };

// The day a move lands on, at 00:00:00; none when the move would leave the
// years 1901 to 2099 (or is unknown). It may equal the shown day (today
// while today is shown).
std::optional<CPIMTime> TolvenMoveDay(int move, const CPIMTime& shown, const CPIMTime& now);

// The day the host's date event asks for, at 00:00:00; none when it lies
// outside 1901 to 2099, is no real date (the 30th of February) or is the
// shown day.
std::optional<CPIMTime> TolvenHostDate(int year, int month, int day, const CPIMTime& shown);

// What a pane's new-record request sets before the host is asked.
struct STolvenNewRecord {
  int32_t windowKind = 0;  // 0: nothing is asked
  int32_t startDate = 0;   // yyyymmdd
  int32_t endDate = 0;
  bool setTimes = false;   // the time properties are set (else left as they stand)
  int32_t startTime = 0;   // hhmm
  int32_t endTime = 0;
};

// The request for folder (0x3005 one-day schedule, 0x3004 period schedule,
// 0 a range picked on the time bar, 0x300C action item) from start and end
// (either may be null; an end at count 0 is no end). A schedule request
// without a start asks for nothing.
STolvenNewRecord TolvenNewRecord(int32_t folder, const CPIMTime* start, const CPIMTime* end, const CPIMTime& shown);

// The items of a change list with each record named once, and each folder
// named as a whole once, first occurrence kept, in the list's order.
std::vector<const CChkItem*> TolvenUniqueChanges(const CTipIDList* list);

// Send codes 0xPW: the folder the records come from (0 for an unknown W)
// and the period P.
int32_t TolvenSendFolder(int sendCode);
int TolvenSendPeriod(int sendCode);

// The view menu: which view item and which display item carry the check,
// and whether the display items may be chosen. Valid only for view modes
// 1 to 3 (else the menu stays as it stands).
struct STolvenViewMenu {
  bool valid = false;
  unsigned checkedView = 0;
  unsigned checkedDisplay = 0;
  bool displayEnabled = false;
};
STolvenViewMenu TolvenViewMenu(int viewMode, int displayMode);

// The balloon text (CP932) over a button; empty for another id.
std::string TolvenButtonBalloon(int buttonId);

// The window title (CP932) for the shown day and the database name (CP932).
std::string TolvenTitle(const CPIMTime& shown, const std::string& databaseName);
