#pragma once
// The display rows (as stored, from 0) of a database's plans by plan name,
// as a database object of the test's own finds them: what reached the
// database, not what the code under test believes it wrote. Header only:
// the tests that use it link the kit.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Fukuro.h"
#include "FukuroScope.h"
#include "SelectTips.h"
#include "ULDAObj.h"

namespace korvtest {

inline std::map<std::string, std::vector<int>> PlanRowsOf(int32_t db) {
  std::map<std::string, std::vector<int>> rows;
  CULDAObj other;
  EXPECT_TRUE(other.Init(nullptr));
  CSelectTips plans;
  {
    CFukuroScope open(other, db, FUKURO_PLAN);
    EXPECT_EQ(other.GetTipList(db, FUKURO_PLAN, plans), 0);
  }
  for (uint32_t id : plans) {
    std::string name;
    int row = -1;
    EXPECT_EQ(other.GetTip(db, FUKURO_PLAN, static_cast<int32_t>(id)), 0);
    EXPECT_TRUE(other.GetMemo(name) && other.GetDisplayPosition(&row));
    rows[name].push_back(row);
  }
  other.End();
  return rows;
}

}  // namespace korvtest
