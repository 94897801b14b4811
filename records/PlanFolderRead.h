#pragma once
// A plan's own folder holds the plan and its children (milestones and detail
// plans): every writer of a plan, a child, a copy or an import lists them
// there as it writes them, in the order they are made. Whoever wants one
// plan's records reads that folder, a handful of records, and never the
// kind's whole folder, which holds the children of every plan there is.
//
// A record counts as the plan's when it is of the kind asked and names
// planFolder as its plan folder; anything else filed there (a record put in
// by hand, a child moved to another plan since) is passed over.
#include <cstddef>
#include <cstdint>
#include <functional>

class CULDAObj;

// Walks the records of kind in planFolder in the folder's order, each read
// into obj's buffer and handed to take (its id); take answers false to stop
// the walk there. 0 when the walk ended at the folder's end or at take's
// word; else the status of the open or read that failed (what take was
// given until then is only a part). KITERR_BADARG for plan folder 0. *read
// (when given) gets how many records of the folder were read.
int32_t ReadPlanFolder(CULDAObj& obj, int32_t db, int32_t planFolder, uint16_t kind,
                       const std::function<bool(int32_t id)>& take, size_t* read = nullptr);
