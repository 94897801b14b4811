#pragma once
// The period rule of export and import: a dated record is taken only when it
// lies wholly inside the period. A time value of 0 stands for "none".
#include "WinTypes.h"

class CPIMTime;

BOOL InPeriod(CPIMTime first, CPIMTime second, const CPIMTime& from, const CPIMTime& to);
