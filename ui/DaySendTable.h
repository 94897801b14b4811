#pragma once
// The schedule sends by day, week or month that the one-day window and the
// planning window both offer: the date range a send covers and which of the
// send items the application's send settings allow. Plain functions, so the
// two windows decide alike and tests check them without a screen.
#include "PIMTime.h"

class CQuenbyApp;

// Send periods: the P of a send code 0xPW.
enum EDaySendPeriod : int {
  DaySendPeriod_Day = 1,
  DaySendPeriod_Week = 2,
  DaySendPeriod_Month = 3,
};

// The range of a send over `period` around `day` (only its date counts):
// from that period's first day at 00:00:00 to its last day at 23:59:59. A
// week starts on `startDayOfWeek` (1 Sunday .. 7 Saturday) and always spans
// seven days; a month runs from the 1st to its real last day. False, with
// nothing written, for a period other than the three above or a first
// weekday outside 1..7.
bool DaySendRange(int period, const CPIMTime& day, int startDayOfWeek, CPIMTime* from, CPIMTime* to);

// The send settings the enabling table reads. lineMode is the line mode the
// send mode selects (GetLineMode(2) when the send mode is nonzero, else
// GetLineMode(1)).
struct SDaySendSettings {
  int lineInfo = 1;
  int target = 0;
  int lineType = 3;
  int sendMode = 0;
  int lineMode = 1;
};

// The application's current send settings.
SDaySendSettings ReadDaySendSettings(const CQuenbyApp& app);

enum class EDaySendItem { Unchanged, Enabled, Greyed };

// One state per group of send items: the one-day schedule items, the period
// schedule items and the "both" items, for every period alike.
struct SDaySendEnabling {
  EDaySendItem oneDay = EDaySendItem::Greyed;
  EDaySendItem period = EDaySendItem::Greyed;
  EDaySendItem both = EDaySendItem::Greyed;
};

// The enabling table. The "both" items are greyed whenever the table decides
// at all; a target above 4 leaves every item as it stands.
SDaySendEnabling DaySendEnabling(const SDaySendSettings& settings);
