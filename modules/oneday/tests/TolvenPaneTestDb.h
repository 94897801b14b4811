#pragma once
// The pane tests' database: the shared module test host with the records a
// one-day view shows, written as another program would write them, and
// reads through a second database object.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "ModuleTestHost.h"
#include "PIMTime.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <optional>
#include <string>
#include <vector>

namespace tolventest {

struct Schedule {
  CPIMTime start;
  int startMode = 2;
  std::optional<CPIMTime> end;
  int endMode = 2;
  std::string memo;  // UTF-8
  std::vector<uint32_t> links;
  int secret = 0;
  int pending = 0;
};

struct Action {
  std::string memo;  // UTF-8
  std::optional<CPIMTime> due, displayStart, checkDate;
  int done = 0;
  int priority = 1;
  int secret = 0;
};

class PaneDb : public korvtest::ModuleTest {
 protected:
  PaneDb() : ModuleTest("oneday") {}

  int32_t PutSchedule(const Schedule& s, int32_t folder = FUKURO_DAYSCHEDULE) {
    CFukuroScope lock(m_obj, m_db, folder, CFukuroScope::kLock);
    EXPECT_TRUE(m_obj.SetTipFlag(folder == FUKURO_DAYSCHEDULE ? TIPFLAG_DAYSCHEDULE : TIPFLAG_PERIODSCHEDULE));
    EXPECT_TRUE(m_obj.SetMemo(Utf8ToCp932(s.memo)));
    EXPECT_TRUE(m_obj.SetStartTime(s.start, s.startMode));
    if (s.end) {
      EXPECT_TRUE(m_obj.SetEndTime(*s.end, s.endMode));
    } else {
      EXPECT_TRUE(m_obj.SetEndTime());
    }
    m_obj.SetSecret(s.secret);
    if (s.pending) m_obj.SetPending(1);
    if (!s.links.empty()) {
      CSelectTips links;
      for (uint32_t id : s.links) links.Add(id);
      EXPECT_TRUE(m_obj.SetLinkData(links));
    }
    int32_t id = 0;
    EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
  int32_t PutAction(const Action& a) { return PutActionIn(m_obj, m_db, a); }
  static int32_t PutActionIn(CULDAObj& obj, int32_t db, const Action& a) {
    CFukuroScope lock(obj, db, FUKURO_ACTION, CFukuroScope::kLock);
    EXPECT_TRUE(obj.SetTipFlag(TIPFLAG_ACTION));
    EXPECT_TRUE(obj.SetMemo(Utf8ToCp932(a.memo)));
    if (a.due) {
      EXPECT_TRUE(obj.SetLimitDay(*a.due));
    }
    if (a.displayStart) {
      EXPECT_TRUE(obj.SetDisplayStart(*a.displayStart));
    }
    obj.SetCheck(a.done);
    if (a.checkDate) obj.SetCheckDate(*a.checkDate);
    EXPECT_TRUE(obj.SetPriority(a.priority));
    obj.SetSecret(a.secret);
    int32_t id = 0;
    EXPECT_EQ(obj.PutTip(db, FUKURO_ACTION, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }
  int32_t PutMemo(const std::string& text, int secret = 0) { return PutMemoIn(m_obj, m_db, text, secret); }
  static int32_t PutMemoIn(CULDAObj& obj, int32_t db, const std::string& text, int secret = 0) {
    CFukuroScope lock(obj, db, FUKURO_MEMO, CFukuroScope::kLock);
    EXPECT_TRUE(obj.SetTipFlag(TIPFLAG_MEMO));
    EXPECT_TRUE(obj.SetMemo(Utf8ToCp932(text)));
    obj.SetSecret(secret);
    int32_t id = 0;
    EXPECT_EQ(obj.PutTip(db, FUKURO_MEMO, &id), KIT_OK);
    EXPECT_EQ(lock.Close(), KIT_OK);
    return id;
  }

  // The stored links of a record, read by another database object.
  std::vector<uint32_t> LinksOf(int32_t id) {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    std::vector<uint32_t> out;
    CSelectTips links;
    if (other.GetTip(m_db, 0, id) != KIT_OK) return out;
    other.GetLinkData(links);
    for (uint32_t l : links) out.push_back(l);
    return out;
  }
  int32_t FolderSize(int32_t folder) { return static_cast<int32_t>(Folder(folder).size()); }
};

inline CPIMTime Day(int y, int m, int d, int hh = 0, int mm = 0) { return CPIMTime(y, m, d, hh, mm, 0); }

}  // namespace tolventest
