#pragma once
// What OK of the category edit dialog writes: the run's changes onto the
// category list as it is stored then (read under the batch that writes it:
// another suite's change made since the dialog opened stays, and one that
// meets a change of this run refuses it), and every deleted index cleared
// from the category fields of the address records. All of it lands in one
// batch (the address storage lock-opened outermost, the names read and
// written inside it) or, on any failure, not at all: a record never keeps
// an index that a new name of the same run has taken.
//
// Clearing a deleted category reads every card: over many cards it runs
// behind the window's wait box, asking steps (RecordSteps.h) at each card;
// 中止 throws the batch away, and nothing of the save lands.
#include "CategoryEditState.h"
#include "RecordSteps.h"

#include <cstdint>
#include <vector>

class CULDAObj;
class CQuenbyApp;

struct CategorySaveResult {
  int32_t status = 0;   // 0: saved; else the failing step's status (0 when it gives none)
  int message = 0;      // the message to show: 785 (lock or read) or 758 (write)
  int32_t context = 0;  // where: 1850 locking, 18510000 reading, 18520000 writing
  std::vector<CCategoryRefusal> refused;  // saved, but for these changes
  bool stopped = false;  // 中止: nothing saved, nothing to say
  bool Ok() const { return message == 0 && !stopped; }
};

CategorySaveResult SaveCategoryEdit(CULDAObj& obj, int32_t db, CQuenbyApp* app,
                                    const CCategoryEditState& state, const RecordSteps& steps = {});
