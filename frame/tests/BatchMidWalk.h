#pragma once
// The seam through which a change notice comes in the middle of a walk: while
// a window's work goes on under its wait box (WorkSteps.h, shown at once),
// another program writes a batch of n schedules into folder at the first turn
// of the box after `after` records have been looked at since it was armed. A
// batch of more records than a notice lists one by one names the folder as a
// whole, so that every window on the folder reads it again. The hook and the
// box's moment are put back when the seam goes.
#include "RecordFill.h"
#include "ULDAEngine.h"
#include "WorkSteps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>

namespace korvtest {

class CBatchMidWalk {
 public:
  CBatchMidWalk(int32_t db, int32_t folder, int n, uint64_t after,
                std::function<korvfill::CScheduleFields(int)> each) {
    const uint64_t armed = CULDAEngine::MembersLooked();
    SetWorkBoxMoment(0);
    SetWorkStepHook([this, db, folder, n, after, armed, each = std::move(each)](CPIMListWaitBox*) {
      if (m_written || CULDAEngine::MembersLooked() - armed < after) return;
      m_written = true;
      EXPECT_EQ(korvfill::FillSchedulesElsewhere(db, folder, n, each), KIT_OK);
    });
  }
  ~CBatchMidWalk() {
    SetWorkStepHook(nullptr);
    SetWorkBoxMoment(-1);
  }
  CBatchMidWalk(const CBatchMidWalk&) = delete;
  CBatchMidWalk& operator=(const CBatchMidWalk&) = delete;

  // Whether the batch came in the middle of the walk.
  bool Written() const { return m_written; }

 private:
  bool m_written = false;
};

}  // namespace korvtest
