#pragma once
// The texts of an alarm's notice, computed from the alarm and the time now.
//
// Status text by s = start - now in seconds (divisions cut toward zero):
//  start with a time (mode 2): days ahead "あと %d日で", hours "あと %d時間 %d分で",
//  minutes "あと %d分で", within a minute either way "定刻になりました", then
//  "定刻を %d分過ぎました", "定刻を %d時間 %d分過ぎました", "定刻を %d日過ぎました";
//  date only (mode 1), by d = s / 86400: "あと %d日で" for d >= 1,
//  "下記のスケジュールがあります" for 0, "定刻を %d日過ぎました" for d <= -1;
//  any other mode: no text.
// A notice speaks of its alarm's minute: shown less than a minute from its
// alarm time (a timer that came a moment late, a lock that held it a few
// seconds), its status is the status at the alarm time, so that an alarm set
// a minute before the start reads "あと 1分で" however late in that minute
// the notice comes. The choices follow the time now: they decide what the
// answer writes.
// The second choice: with a time "５分後にも表示する", offered while the end
// bound lies more than 5 minutes ahead; date only "明日も表示する" while it
// lies more than a day ahead, else "５分後にも表示する" disabled.
// The first choice is offered while the start lies ahead.
//
// Time text: a schedule of several days without a time reads
// "%2d/%2d ～ %2d/%2d" (start and end month/day); otherwise the start's time
// (mode 2) followed, when the end has a time, by " ～ " and the end's time,
// both in the UI library's 12- or 24-hour form.
// All texts are CP932 bytes.
#include "AlarmData.h"

#include <string>

struct CAlarmNoticeState {
  std::string status;
  int secondTextIndex = 0;  // 0 "５分後にも表示する", 1 "１時間後にも表示する", 2 "明日も表示する"
  bool firstEnabled = false;
  bool secondEnabled = false;
};

// The latest moment up to which a notice may be shown again.
CPIMTime GetAlarmEnd(const tagAlarmData& alarm);

CAlarmNoticeState MakeNoticeState(const tagAlarmData& alarm, const CPIMTime& now);
// The status text alone, as at the moment given.
std::string MakeStatusText(const tagAlarmData& alarm, const CPIMTime& at);
// The moment a notice shown at nowMs (milliseconds, as IAlarmClock counts)
// speaks of.
CPIMTime NoticeMoment(const tagAlarmData& alarm, int64_t nowMs);
std::string MakeTimePeriodString(const tagAlarmData& alarm);
// The same in the given time mode (2 the 12-hour form, 1 the 24-hour form).
std::string MakeTimePeriodString(const tagAlarmData& alarm, int timeMode);
// The texts of the second choice by index (CP932).
std::string SecondChoiceText(int index);
