#pragma once
// A free display row for a plan: the lowest row (1-based, 1 to 100) that no
// stored plan overlapping the period holds. Plans are read from FUKURO_PLAN
// through the kit's record buffer, so a caller fills that buffer only after
// asking. 0 when every row is taken or the plans cannot be listed.
#include <cstdint>

class CPIMTime;
class CULDAObj;

int FindFreePlanRow(CULDAObj& obj, int32_t db, const CPIMTime& start, const CPIMTime& end);
