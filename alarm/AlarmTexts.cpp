/*
 * Turns an alarm's start, end and modes into the notice's wording and the state of its choices.
 * Distances are in seconds, positive while the start lies ahead. NoticeMoment yields a moment that
 * can serve as the present time for MakeNoticeState, which takes its status line from
 * MakeStatusText.
 */
#include "AlarmTexts.h"

#include "CodePage.h"
#include "PIMTimeFormat.h"
#include "TipFlag.h"
#include "WindowRange.h"

#include <cstdio>

namespace {


std::string Printf(const char* utf8Format, long long value) {
  char text[128];
  std::snprintf(text, sizeof text, utf8Format, value);
  return Sj(text);
}

using windowrange::DayStart;
CPIMTime DayEnd(const CPIMTime& t) { return CPIMTime(t.GetYear(), t.GetMonth(), t.GetDay(), 23, 59, 59); }

// Less than a minute either side of the start counts as on time. Units are cut, not rounded: 5400
// gives 1 hour 30 minutes ahead, -90 gives 1 minute past.
std::string TimedStatus(int64_t s) {
  if (s >= 86400) return Printf("あと %lld日で", s / 86400);
  if (s >= 3600) return Printf("あと %lld時間", s / 3600) + Printf(" %lld分で", (s / 60) % 60);
  if (s >= 60) return Printf("あと %lld分で", s / 60);
  if (s > -60) return Sj("定刻になりました");
  const int64_t p = -s;
  if (p < 3600) return Printf("定刻を %lld分過ぎました", p / 60);
  if (p < 86400) return Printf("定刻を %lld時間", p / 3600) + Printf(" %lld分過ぎました", (p / 60) % 60);
  return Printf("定刻を %lld日過ぎました", p / 86400);
}

}  // namespace

CPIMTime GetAlarmEnd(const tagAlarmData& a) {
  // Tested first, since with endMode -1 the result comes from the start and a.end is not used.
  if (a.endMode == -1) return a.startMode == 1 ? DayStart(a.start) : a.start;
  if (a.kind == TIPFLAG_DAYSCHEDULE) return a.end;
  if (a.startMode == 2 || a.endMode == 1) return DayEnd(a.end);
  if (a.endMode == 2) return a.end;
  if (a.startMode == 1) return DayStart(a.end);
  return a.start;
}

CAlarmNoticeState MakeNoticeState(const tagAlarmData& a, const CPIMTime& now) {
  CAlarmNoticeState st;
  const int64_t s = a.start.GetTime() - now.GetTime();
  const int64_t endAhead = GetAlarmEnd(a).GetTime() - now.GetTime();
  st.firstEnabled = s > 0;
  st.status = MakeStatusText(a, now);
  if (a.startMode == 2) {
    st.secondTextIndex = 0;
    // Offered only while more than five minutes remain before the end: 301 s enables it, 300 s
    // does not.
    st.secondEnabled = endAhead > 5 * 60;
  } else if (a.startMode == 1 && endAhead > 86400) {
    st.secondTextIndex = 2;
    st.secondEnabled = true;
  } else {
    st.secondTextIndex = 0;
    st.secondEnabled = false;
  }
  return st;
}

std::string MakeStatusText(const tagAlarmData& a, const CPIMTime& at) {
  const int64_t s = a.start.GetTime() - at.GetTime();
  if (a.startMode == 2) return TimedStatus(s);
  if (a.startMode != 1) return {};
  // Division cuts toward zero, so d is 0 for anything under a day either way; -86400 is the first
  // value told as one day past.
  const int64_t d = s / 86400;
  if (d >= 1) return Printf("あと %lld日で", d);
  if (d == 0) return Sj("下記のスケジュールがあります");
  return Printf("定刻を %lld日過ぎました", -d);
}

CPIMTime NoticeMoment(const tagAlarmData& a, int64_t nowMs) {
  const int64_t dueMs = a.alarmTime.GetTime() * 1000;
  // Both bounds are exclusive: 59.999 s late still gives the alarm time, 60 s late gives the
  // present, cut to whole seconds.
  if (nowMs > dueMs - 60000 && nowMs < dueMs + 60000) return a.alarmTime;
  return CPIMTime(nowMs / 1000);
}

std::string MakeTimePeriodString(const tagAlarmData& a) { return MakeTimePeriodString(a, 0); }

std::string MakeTimePeriodString(const tagAlarmData& a, int timeMode) {
  auto time = [timeMode](const CPIMTime& t) {
    return timeMode == 0 ? PIMTimeFormat("%PIMTIME", t) : PIMTimeFormat("%PIMTIME", t, timeMode);
  };
  if (a.kind != TIPFLAG_DAYSCHEDULE && a.startMode != 2) {
    char text[64];
    std::snprintf(text, sizeof text, "%2d/%2d ", a.start.GetMonth(), a.start.GetDay());
    std::string out = text;
    std::snprintf(text, sizeof text, " %2d/%2d", a.end.GetMonth(), a.end.GetDay());
    return out + Sj("～") + text;
  }
  // Each half appears only when its own mode is 2, so the text may hold one time or be empty.
  std::string out;
  if (a.startMode == 2) out = time(a.start);
  if (a.endMode == 2) out += Sj(" ～ ") + time(a.end);
  return out;
}

std::string SecondChoiceText(int index) {
  switch (index) {
    case 1: return Sj("１時間後にも表示する");
    case 2: return Sj("明日も表示する");
    default: return Sj("５分後にも表示する");
  }
}
