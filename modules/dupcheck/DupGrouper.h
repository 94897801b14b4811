#pragma once
// Grouping of one kind's records into duplicate groups.
//
// Records are taken in the folder's order. Two records are compared only
// when they share their unit: schedules the minute they start in (a
// schedule without "TIME", or outside the period, takes part in nothing);
// addresses, when the field list names "NAME", their reading (present and
// not empty, compared as bytes) or its absence; action items, and addresses
// without "NAME" in the list, all share one unit. Within a unit the records
// that are equal by the field list (DupRules.h) form a group when there are
// two or more. Equality is an equivalence, so each record's canonical key is
// hashed once and no pair is ever compared twice: the grouping is linear in
// the number of records, whatever order the folder keeps them in.
//
// The result: the members of all groups (each group's members together, in
// folder order, so the first is the record found first) and the group
// starts (the member positions where each group begins), groups in the
// order of their first members.
#include "DupField.h"
#include "DupRules.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CSelectTips;

enum class DupKind { Schedule, Action, Address };

// Loads one record's values; false when the record cannot be read.
using DupLoader = std::function<bool(uint32_t id, DupFields& fields)>;

// Asked now and then during a long search (every kDupTurnEvery records);
// false stops it.
using DupKeepGoing = std::function<bool()>;
inline constexpr int kDupTurnEvery = 256;

// The key two records share exactly when they belong in one group (their
// unit, then their values by the field list); false when the record takes
// part in nothing (a schedule without "TIME" or outside the period).
bool DupGroupKey(DupKind kind, const std::vector<std::string>& codes, const DupPeriod& period,
                 const DupFields& fields, std::string& key);

// 0 done, 1 when a record could not be read (the lists are then empty), 2
// when keepGoing said stop (the lists then hold the groups of the records
// read before the stop).
int GroupDuplicates(DupKind kind, const CSelectTips& ids, const std::vector<std::string>& codes,
                    const DupPeriod& period, const DupLoader& load, CSelectTips& starts, CSelectTips& members,
                    const DupKeepGoing& keepGoing = {});
