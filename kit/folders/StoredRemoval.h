#pragma once
// Removing a selection some of whose records another program has removed.
//
// Two programs may share one data folder, and a removal there reaches no
// window here: a list goes on showing records that are gone. The engine's
// removal refuses a list that names a record no longer stored (it cannot
// tell a record the caller did not mean from one that went), so a delete
// of a selection with one such record would remove nothing and fail. A
// command removes what of its selection is still stored instead, and says
// how many were gone: the look for what is stored and the removal are one
// batch of the folder's, so that nothing removed meanwhile can refuse the
// removal, and nothing stored meanwhile is taken for gone. A record that is
// stored but not held by the folder still refuses the whole removal.
#include "SelectTips.h"

#include <cstdint>
#include <functional>

class CULDAObj;

struct CStoredRemoval {
  int32_t status = 0;  // 0, or why nothing was removed
  int removed = 0;     // records removed
  int gone = 0;        // records of the selection no longer stored (none removed by this call)
};

// Removes what of ids is still stored from folder, in one batch of the
// folder's lock-open (the caller's, when it holds one: a failure then throws
// the caller's batch away too, so that the caller's command stays whole);
// progress (when given) hears records done of those still stored.
CStoredRemoval RemoveStoredTips(CULDAObj& obj, int32_t db, int32_t folder, const CSelectTips& ids,
                                const std::function<void(int64_t done, int64_t total)>& progress = {});
