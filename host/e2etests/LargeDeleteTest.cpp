// Many records deleted at once by another program: so many that the change
// notice names their folder as a whole, not each record. A record's window
// open on one of them closes, as it does when that record alone is
// deleted, with no box; a record's window on a record that stays stays
// open. Each record window, opened from its list as a person does.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>

#include <string>
#include <vector>

namespace {

// More than a notice lists record by record (the engine's 256 per folder).
constexpr int kDeleted = 300;

struct CDeletedWindow : CRecordWindow {
  bool textIsName;  // the record's text is its name (else its memo)
};

void PrintTo(const CDeletedWindow& w, std::ostream* out) { *out << w.name; }

class CLargeDeleteSteps : public CWindowSteps {
 public:
  CLargeDeleteSteps(CSuiteRun& run, const CDeletedWindow& w) : CWindowSteps(run), m_w(w) {}

  // count records of the window's kind written in one go from outside, as
  // an import of another program leaves them; their ids.
  std::vector<int32_t> PutRecords(int count, const char* text) {
    std::vector<int32_t> ids;
    CWindowSteps::PutRecords(m_w.folder, count, [this, text](CULDAObj& obj, int i) {
      obj.SetTipFlag(m_w.tipFlag);
      const std::string words = Utf8ToCp932(text + std::to_string(i));
      if (m_w.textIsName) {
        obj.SetName(words);
        obj.SetNameYomi(Utf8ToCp932("あおき"));
      } else {
        obj.SetMemo(words);
      }
      FillListedKind(obj, m_w.tipFlag);
      return true;
    }, &ids);
    return ids;
  }

  // The list, at the size it opens with.
  QMainWindow* OpenList() {
    m_list = OpenFromHost(m_w.listKind);
    return m_list && RowsIn(m_list, m_w.listName) ? m_list : nullptr;
  }

  // The record's window, opened by a double click on its row in the list.
  QMainWindow* OpenRecord(int32_t id) { return OpenRecordFromList(m_list, m_w, id); }

  // Another program deletes the records in one go.
  void DeleteElsewhere(const std::vector<int32_t>& ids) {
    CSelectTips tips;
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
    RemoveElsewhere(m_w.folder, tips);
  }

  bool Stored(int32_t id) { return m_run.Outside().GetTip(m_run.Db(), 0, id) == 0; }

 private:
  CDeletedWindow m_w;
  QMainWindow* m_list = nullptr;
};

class LargeDelete : public testing::TestWithParam<CDeletedWindow> {};

TEST_P(LargeDelete, TheWindowOnADeletedRecordClosesAndTheOtherStays) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CLargeDeleteSteps steps(run, GetParam());
  const std::vector<int32_t> doomed = steps.PutRecords(kDeleted, "消す");
  const int32_t kept = steps.PutRecords(1, "残す").front();
  ASSERT_NE(steps.OpenList(), nullptr);
  QPointer<QMainWindow> onDoomed = steps.OpenRecord(doomed[kDeleted / 2]);
  ASSERT_NE(onDoomed, nullptr);
  QPointer<QMainWindow> onKept = steps.OpenRecord(kept);
  ASSERT_NE(onKept, nullptr);
  const size_t boxes = run.boxes.size();

  steps.DeleteElsewhere(doomed);
  ASSERT_FALSE(steps.Stored(doomed[kDeleted / 2]));
  ASSERT_TRUE(steps.Stored(kept));

  EXPECT_TRUE(korvtest::WaitFor([&] { return onDoomed.isNull() || !onDoomed->isVisible(); }))
      << "the window on the deleted record stayed open";
  // The notice reached both windows at once: what is still posted of it is
  // handled before the other window is looked at.
  QCoreApplication::sendPostedEvents();
  ASSERT_FALSE(onKept.isNull());
  EXPECT_TRUE(onKept->isVisible()) << "the window on the record that stays closed";
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LargeDelete,
    testing::Values(
        CDeletedWindow{{"Memo", WindowKind_MemoList, WindowKind_Memo, FUKURO_MEMO, TIPFLAG_MEMO, "memoList"}, false},
        CDeletedWindow{{"ActionItem", WindowKind_ActionList, WindowKind_ActionItem, FUKURO_ACTION, TIPFLAG_ACTION, ""},
                       false},
        CDeletedWindow{{"ScheduleEntry", WindowKind_ScheduleList, WindowKind_ScheduleEntry, FUKURO_DAYSCHEDULE,
                        TIPFLAG_DAYSCHEDULE, ""},
                       false},
        CDeletedWindow{{"AddressCard", WindowKind_AddressList, WindowKind_AddressCard, FUKURO_ADDRESS, TIPFLAG_ADDRESS,
                        "addressList"},
                       true}),
    [](const testing::TestParamInfo<CDeletedWindow>& info) { return std::string(info.param.name); });

}  // namespace
