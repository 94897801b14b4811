#pragma once
// The action tests' database and host: the shared module test host, with
// action items written as another program would write them and read back
// through a database object of their own.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "RecordFill.h"
#include "TipFlag.h"
#include "WaitFor.h"

#include <optional>

namespace dovreltest {

using korvtest::WaitFor;

struct CItemFields {
  std::string memo = "item";
  int priority = 2;
  int done = 0;
  int secret = 0;
  std::optional<CPIMTime> start = CPIMTime(2025, 1, 1, 0, 0, 0);
  std::optional<CPIMTime> due;
  CSelectTips links;
};

// A stored item's fields as another database object reads them.
struct CStoredItem {
  bool exists = false;
  std::string memo;  // UTF-8
  bool hasStart = false, hasDue = false;
  CPIMTime start, due, doneDate;
  int done = -1, priority = 0, secret = 0;
  std::vector<uint32_t> links;
};

class DovrelDb : public korvtest::ModuleTest {
 protected:
  DovrelDb() : ModuleTest("action") {}

  int32_t PutItem(const CItemFields& s) {
    korvfill::CActionFields f;
    f.memo = Utf8ToCp932(s.memo);
    f.priority = s.priority;
    f.done = s.done;
    f.doneDate = s.done ? CPIMTime(2025, 2, 2, 10, 0, 0) : CPIMTime(2099, 12, 31, 0, 0, 0);
    f.secret = s.secret;
    f.start = s.start;
    f.due = s.due;
    f.links = s.links;
    std::vector<int32_t> ids;
    EXPECT_EQ(korvfill::FillActions(m_obj, m_db, 1, korvfill::Same(f), &ids), KIT_OK);
    return korvfill::Only(ids);
  }
  int32_t PutItem(const std::string& memo) {
    CItemFields s;
    s.memo = memo;
    return PutItem(s);
  }

  CStoredItem Stored(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CStoredItem out;
    if (other.GetTip(m_db, 0, id) != KIT_OK) return out;
    out.exists = true;
    std::string memo;
    other.GetMemo(memo);
    out.memo = Cp932ToUtf8(memo);
    out.hasStart = other.GetDisplayStart(out.start);
    out.hasDue = other.GetLimitDay(out.due);
    other.GetCheckDate(out.doneDate);
    other.GetCheck(&out.done);
    other.GetPriority(&out.priority);
    other.GetSecret(&out.secret);
    CSelectTips links;
    other.GetLinkData(links);
    out.links.assign(links.begin(), links.end());
    return out;
  }

  // Another program's change of an item's memo.
  void ChangeMemo(int32_t id, const std::string& memo) {
    const auto change = [&memo](CULDAObj& o) { return o.SetMemo(Utf8ToCp932(memo)); };
    ASSERT_EQ(korvfill::ChangeElsewhere(m_db, FUKURO_ACTION, id, change), KIT_OK);
  }

  void Remove(int32_t id) {
    ASSERT_EQ(korvfill::RemoveElsewhere(m_db, FUKURO_ACTION, CSelectTips{static_cast<uint32_t>(id)}), KIT_OK);
  }
};

}  // namespace dovreltest
