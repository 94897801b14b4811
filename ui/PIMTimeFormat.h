#pragma once
// PIMTimeFormat: the suite's one time-of-day text, in the application's 12-
// or 24-hour form. Every window, print and notice that shows a time of day
// takes it from here, so that one time reads alike everywhere.
//
// The format's "%PIMTIME" becomes the time with zero-padded hours,
// "%#PIMTIME" the same with the hours padded by a space; seconds are never
// shown. In the 24-hour form 09:05 reads "09:05" / " 9:05"; in the 12-hour
// form "AM09:05" / "AM 9:05". Each half of the day counts its hours from 0,
// as Japanese writes noon (午後0時) and as the schedule entry's hour field
// shows it: midnight reads "AM00:00" / "AM 0:00", noon "PM00:00" /
// "PM 0:00". Every other part of the format is the kit's CPIMTime::Format
// (its date keywords and codes; "%%" gives "%"). Texts are CP932 bytes.
#include <string>

class CPIMTime;

// The time mode is the application object's (GetTimeMode: 2 = 12-hour).
std::string PIMTimeFormat(const char* format, const CPIMTime& time);
// The same in the given time mode.
std::string PIMTimeFormat(const char* format, const CPIMTime& time, int timeMode);

// The time with its half of the day after it, as printed headers and lists
// write it: "09:05(AM)", noon "00:00(PM)"; "09:05" in the 24-hour form.
std::string PIMClockText(const CPIMTime& time);
std::string PIMClockText(const CPIMTime& time, int timeMode);

// The hour as an hour field shows it: 0 to 11 within its half of the day
// in the 12-hour form, else the hour itself.
int PIMDialHour(int hour, int timeMode);
