#pragma once
// The current time as the 14 digits (YYYYMMDDhhmmss, no NUL) that records
// store: LMTM in UTC, the entry day TCDY in local time. Local time is UTC
// less the fixed time-zone offset, never daylight saving, as dates of the
// suite are everywhere.
#include <string>

std::string UtcStampNow();
std::string LocalStampNow();
