#pragma once
// The action items the one-day view's action pane lists for a shown day V,
// with T today: those due on V, those ticked done on V, and, when V is
// today, those already shown from an earlier day and those overdue. The
// rows are sorted (not done first, then importance, due date, display
// start) and coloured by urgency. A tick writes the done flag and its date.
#include "PIMTime.h"
#include "WinTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;
class CSelectTips;

namespace tolven {

struct CActPaneEntry {
  int32_t id = 0;
  int done = 0;
  int importance = 0;   // 0 none, 1 to 4 the marks
  int urgency = 0;      // 0 normal, 1 due today, 2 overdue (or due on a shown past day)
  CPIMTime displayStart;  // date only
  CPIMTime due;           // date only; 1901-01-01 when none
  std::string text;       // CP932
  int secret = 0;
};

// The fields of an action record as read, each with whether it could be read.
struct CActFields {
  int32_t id = 0;
  uint16_t kind = 0;
  bool secretRead = false, doneRead = false, textRead = false;
  int secret = 0, done = 0;
  bool checkDateRead = false, dueRead = false, displayStartRead = false, importanceRead = false;
  CPIMTime checkDate, due, displayStart;
  int importance = 0;
  std::string text;
};
// Reads them from the record in the buffer.
CActFields ReadActFields(CULDAObj& obj);

enum class ActQualification { kPassed, kShown, kAborted };
// Whether the item is listed on day v (today t), and as what.
ActQualification QualifyAction(const CActFields& f, const CPIMTime& v, const CPIMTime& t, CActPaneEntry* out);

bool ActEntryLess(const CActPaneEntry& a, const CActPaneEntry& b);
void SortActEntries(std::vector<CActPaneEntry>& entries);
// "緊", "Ａ", "Ｂ", "Ｃ" (CP932) for 1 to 4, "" otherwise.
std::string ImportanceMark(int importance);
COLORREF UrgencyColor(int urgency);
// Merges re-read entries into the list: an update drops the old entry of
// each id seen; an insert keeps every old one. Sorted. looked, when given,
// gets how many entries and ids the merge went through (for tests).
std::vector<CActPaneEntry> MergeActEntries(const std::vector<CActPaneEntry>& existing,
                                           const std::vector<CActPaneEntry>& gathered,
                                           const std::vector<int32_t>& seen, bool update,
                                           size_t* looked = nullptr);
// Takes out the first entry of each id. looked, when given, gets how many
// entries the removal went through, its cost (for tests).
void RemoveActEntries(std::vector<CActPaneEntry>& entries, const std::vector<int32_t>& ids,
                      size_t* looked = nullptr);

// ---- on the database
// One pass over folder 0x300C: the entries of day v, sorted. 0, or the
// status of the failing open or read (out then empty).
int32_t LoadActEntries(CULDAObj& obj, int32_t db, const CPIMTime& v, const CPIMTime& t,
                       std::vector<CActPaneEntry>& out);
// Reads the listed records: gathered their entries for day v, seen the ids
// of the action items among them. 0, or the failing status.
int32_t GatherActEntries(CULDAObj& obj, int32_t db, const std::vector<int32_t>& ids, const CPIMTime& v,
                         const CPIMTime& t, std::vector<CActPaneEntry>& gathered, std::vector<int32_t>& seen);
// Sets the done flag of an item (toggle: the other state; else state) and
// its date of checking (now when done, 2099-12-31 otherwise), in one write.
// 0 with *newState, or the failing status (the record stays as it was).
inline constexpr int kToggleDone = -1;
int32_t SetActDone(CULDAObj& obj, int32_t db, int32_t id, int state, const CPIMTime& now, int* newState);

}  // namespace tolven
