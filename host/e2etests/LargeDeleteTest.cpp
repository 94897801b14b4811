// Many records deleted at once by another program: so many that the change
// notice names their folder as a whole, not each record. A record's window
// open on one of them closes, as it does when that record alone is
// deleted, with no box; a record's window on a record that stays stays
// open. Each record window, opened from its list as a person does.
#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "HostIds.h"
#include "PIMListCtrl.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "UserWay.h"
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

struct CRecordWindow {
  const char* name;
  int32_t listKind;
  int32_t recordKind;
  int32_t folder;
  uint16_t tipFlag;
  const char* listName;  // the list's object name ("": the window's only list)
  bool textIsName;       // the record's text is its name (else its memo)
};

void PrintTo(const CRecordWindow& w, std::ostream* out) { *out << w.name; }

class CLargeDeleteSteps : public CWindowSteps {
 public:
  CLargeDeleteSteps(CSuiteRun& run, const CRecordWindow& w) : CWindowSteps(run), m_w(w) {}

  // count records of the window's kind written in one go from outside, as
  // an import of another program leaves them; their ids.
  std::vector<int32_t> PutRecords(int count, const char* text) {
    std::vector<int32_t> ids;
    CULDAObj& obj = m_run.Outside();
    {
      CFukuroScope lock(obj, m_run.Db(), m_w.folder, CFukuroScope::kLock);
      EXPECT_TRUE(lock.IsOpen());
      for (int i = 0; i < count; ++i) {
        obj.SetTipFlag(m_w.tipFlag);
        const std::string words = Utf8ToCp932(text + std::to_string(i));
        if (m_w.textIsName) {
          obj.SetName(words);
          obj.SetNameYomi(Utf8ToCp932("あおき"));
        } else {
          obj.SetMemo(words);
        }
        FillListedKind(obj, m_w.tipFlag);
        int32_t id = 0;
        EXPECT_EQ(obj.PutTip(m_run.Db(), m_w.folder, &id), 0);
        ids.push_back(id);
      }
    }
    obj.BeginAdviseData();
    return ids;
  }

  // The list, at the size it opens with.
  QMainWindow* OpenList() {
    m_list = OpenFromHost(m_w.listKind);
    return m_list && RowsIn(m_list, m_w.listName) ? m_list : nullptr;
  }

  // The record's window, opened by a double click on its row in the list;
  // null (with a failure) when none opened.
  QMainWindow* OpenRecord(int32_t id) {
    QString why;
    EXPECT_TRUE(userway::Activate(m_list, &why)) << why.toStdString();
    CPIMListCtrl* rows = RowsIn(m_list, m_w.listName);
    EXPECT_NE(rows, nullptr);
    QMainWindow* before = Window(m_w.recordKind);
    if (!rows || !DoubleClickRow(rows, id)) return nullptr;
    QMainWindow* opened = nullptr;
    EXPECT_TRUE(korvtest::WaitFor([&] {
      opened = Window(m_w.recordKind);
      return opened && opened != before;
    })) << "no window opened on record " << id;
    return opened != before ? opened : nullptr;
  }

  // Another program deletes the records in one go.
  void DeleteElsewhere(const std::vector<int32_t>& ids) {
    CSelectTips tips;
    for (int32_t id : ids) tips.Add(static_cast<uint32_t>(id));
    CULDAObj other;
    ASSERT_TRUE(other.Init(nullptr));
    ASSERT_EQ(other.RemoveTip(m_run.Db(), m_w.folder, tips), 0);
    ASSERT_EQ(other.BeginAdviseData(), 0);
  }

  bool Stored(int32_t id) { return m_run.Outside().GetTip(m_run.Db(), 0, id) == 0; }

 private:
  CRecordWindow m_w;
  QMainWindow* m_list = nullptr;
};

class LargeDelete : public testing::TestWithParam<CRecordWindow> {};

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
  EXPECT_EQ(std::vector<std::string>(run.boxes.begin() + static_cast<std::ptrdiff_t>(boxes), run.boxes.end()),
            std::vector<std::string>{});
  run.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, LargeDelete,
    testing::Values(
        CRecordWindow{"Memo", WindowKind_MemoList, WindowKind_Memo, FUKURO_MEMO, TIPFLAG_MEMO, "memoList", false},
        CRecordWindow{"ActionItem", WindowKind_ActionList, WindowKind_ActionItem, FUKURO_ACTION, TIPFLAG_ACTION, "",
                      false},
        CRecordWindow{"ScheduleEntry", WindowKind_ScheduleList, WindowKind_ScheduleEntry, FUKURO_DAYSCHEDULE,
                      TIPFLAG_DAYSCHEDULE, "", false},
        CRecordWindow{"AddressCard", WindowKind_AddressList, WindowKind_AddressCard, FUKURO_ADDRESS, TIPFLAG_ADDRESS,
                      "addressList", true}),
    [](const testing::TestParamInfo<CRecordWindow>& info) { return std::string(info.param.name); });

}  // namespace
