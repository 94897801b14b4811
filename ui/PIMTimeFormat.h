#pragma once
// PIMTimeFormat: a time text in the application's 12- or 24-hour form.
//
// The format's "%PIMTIME" becomes the time with zero-padded hours,
// "%#PIMTIME" the same with the hours padded by a space; seconds are never
// shown. In the 24-hour form 09:05 reads "09:05" / " 9:05"; in the 12-hour
// form "AM09:05" / "AM 9:05", with midnight "AM12:00" and noon "PM12:00".
// Every other part of the format is the kit's CPIMTime::Format (its date
// keywords and codes; "%%" gives "%"). Texts are CP932 bytes.
#include <string>

class CPIMTime;

// The time mode is the application object's (GetTimeMode: 2 = 12-hour).
std::string PIMTimeFormat(const char* format, const CPIMTime& time);
// The same in the given time mode.
std::string PIMTimeFormat(const char* format, const CPIMTime& time, int timeMode);
