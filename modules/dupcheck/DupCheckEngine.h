#pragma once
// The duplicate check of one database: its settings and the search of one
// kind's system folder.
//
// Settings, section "OrvaskDupCheck" of the database's settings (a value
// reads as missing when it reads back as the default text "error"):
//   "ScheduleDupCheck"   "1"  kept for the suite, written, never read
//   "Schedule"           the field list of schedules
//   "ActionListDupCheck" "1"
//   "ActionList"         the field list of action items
//   "AddressDupCheck"    "1"
//   "Address"            the field list of addresses
// EnsureDupSettings writes the defaults of the missing keys in that order.
#include "DupField.h"
#include "DupGrouper.h"

#include <cstdint>

class CPIMTime;
class CSelectTips;
class CULDAObj;

inline constexpr const char* kDupSection = "OrvaskDupCheck";

void EnsureDupSettings(CULDAObj& obj, int32_t db);

// The kind searched in a system folder (schedules 0x3003, action items
// 0x300C, addresses 0x3009); false for another folder.
bool DupKindOfFolder(int32_t folder, DupKind* kind);
// The field-list key of a kind ("Schedule", "ActionList", "Address").
const char* DupListKey(DupKind kind);
// The host's window kind that opens a record of the kind (7, 9, 11).
int32_t DupWindowKind(DupKind kind);

// Reads the record id of folder into the buffer and encodes its values as
// the check compares them; false when it cannot be read.
bool LoadDupFields(CULDAObj& obj, int32_t db, int32_t folder, DupKind kind, uint32_t id, DupFields& fields);

// Finds the duplicate groups of folder. startDay and endDay bound schedules
// only (zero time: no bound). 0 done (also when the kind has no field list
// or no records), 1 failed: the folder could not be opened or listed, or a
// record could not be read. Both lists are emptied first.
// keepGoing, when given, is asked now and then; false stops the search
// with 2, the lists holding the groups found among the records read by then.
int FindDuplicates(CULDAObj& obj, int32_t db, int32_t folder, const CPIMTime& startDay, const CPIMTime& endDay,
                   CSelectTips& starts, CSelectTips& members, const DupKeepGoing& keepGoing = {});

// The kind's field list as the settings hold it; *present false when the
// key is missing (the list is then empty).
std::vector<std::string> ReadDupFieldList(CULDAObj& obj, int32_t db, DupKind kind, bool* present);
