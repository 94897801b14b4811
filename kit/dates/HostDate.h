#pragma once
// The day a date event of the host names (year, month and day as numbers):
// every window goes there only when the day exists in the years the suite
// keeps (1901 to 2099). A day the month does not have (31 February) names
// no day at all; it is not rolled over into the next month.
#include "PIMTime.h"

#include <optional>

std::optional<CPIMTime> HostEventDay(int year, int month, int day);
