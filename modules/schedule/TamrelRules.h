#pragma once
// The schedule list's plain decisions: the stored filter texts, the texts of
// a row, and which send commands the send settings allow. Texts are CP932.
#include "PIMTime.h"

#include <cstdint>
#include <string>
#include <vector>

// The list's filters: 0 lists the checked entries, 1 the unchecked ones,
// 2 all of them.
// The change notices both schedule windows subscribe to: schedules,
// anniversaries and the links between records.
inline constexpr int32_t kNotifyMask = 0xA144;

enum TamrelFilter { kFilterChecked = 0, kFilterUnchecked = 1, kFilterAll = 2 };

// The per-database text of a filter ("ScheduleList"/"DispStatus"). Filter 0
// (checked entries) is stored as "未チェック" and filter 1 as "チェック済み":
// files already written rely on this swapped order.
std::string FilterText(int filter);
// The filter a stored text names; -1 when it is none of the three texts.
int FilterFromText(const std::string& text);

// Whether a record with check value check is listed under filter.
bool FilterTakes(int filter, int check);

// The date column of a row. Kind 0x201: the start date, and with a time of
// day (startMode 2) a blank, the time in the given time mode and "-".
// Kind 0x202: the start date, "-", and the end date when it could be read.
std::string RowDateText(uint16_t kind, const CPIMTime& start, int startMode, bool hasEnd, const CPIMTime& end,
                        int timeMode);
// The widest texts the date column shows in a time mode (one-day entries
// with a time of day and periods, on the widest dates), for sizing it.
std::vector<std::string> RowDateSamples(int timeMode);
// The memo column: "(P) " before the one-line memo of a pending entry.
std::string RowMemoText(const std::string& listMemo, int pending);

// The send commands of the list.
enum TamrelSendCommand { kSendSelection = 32806, kSendAll = 32807, kSendAllDay = 32809, kSendAllPeriod = 32810 };
// What the send settings allow for a command (lineInfo: the answer of
// GetLineInfo; target, line type and send mode as the settings hold them),
// before the test that records exist.
bool SendAllowed(int command, int lineInfo, int target, int lineType, int sendMode);
