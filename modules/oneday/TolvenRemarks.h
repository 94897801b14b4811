#pragma once
// The day's remarks: the records a person attached to a day are the link
// list of one hidden record of that day (kind 0x201 in folder 0x3006, start
// and end the day, date only), made at the first attachment. When a day
// has more than one, the first the search delivers is the day's.
//
// A change is made against what is stored, found again under the folder's
// lock, never against a window's copy: two windows on one day then both
// keep their attachments and never make a second record.
#include "SelectTips.h"

#include <cstdint>
#include <string>

class CPIMTime;
class CULDAObj;

namespace tolven {

inline constexpr int32_t kRemarksFolder = 0x3006;

struct CDayRemarks {
  int32_t recordId = 0;  // 0: the day has none
  CSelectTips links;     // in stored order
};

// The search for the remarks records of day (starting on it).
std::string RemarksFilter(const CPIMTime& day);
// Finds the day's remarks record: 0 (out empty when there is none), or the
// status of the failing open or search.
int32_t LoadDayRemarks(CULDAObj& obj, int32_t db, const CPIMTime& day, CDayRemarks& out);

// Link arithmetic: ids appended when not stored yet; the first stored
// occurrence of each id taken out (as many as it is listed). looked, when
// given, gets how many ids each went through, its cost (for tests).
CSelectTips AddedLinks(const CSelectTips& stored, const CSelectTips& ids, size_t* looked = nullptr);
CSelectTips RemovedLinks(const CSelectTips& stored, const CSelectTips& ids, size_t* looked = nullptr);

enum class RemarksChange { kAttach, kDetach };
// Attaches ids to the day (making its record when it has none) or detaches
// them, in one write under the folder's lock. 0 with out the stored result,
// or the failing status (nothing written, out as found or empty).
int32_t ChangeDayRemarks(CULDAObj& obj, int32_t db, const CPIMTime& day, RemarksChange change, const CSelectTips& ids,
                         CDayRemarks& out);

}  // namespace tolven
