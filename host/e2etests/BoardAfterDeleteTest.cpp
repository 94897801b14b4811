// Memos on the information board, half of them deleted in the memo list:
// the board keeps only the records that are there, shows them, and takes
// as many more as the deleted ones left room for. Its stored list, read by
// another connection, no longer names the deleted memos.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "PIMListCtrl.h"
#include "SelectTips.h"
#include "SuiteRun.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMainWindow>

#include <algorithm>
#include <string>
#include <vector>

using korvtest::WaitFor;

namespace {

// The board's limit, half of it deleted.
constexpr int kBoardFull = 90;
constexpr int kDeleted = 45;

class CBoardDeleteSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  std::vector<int32_t> PutMemos(int count, const char* text) {
    std::vector<int32_t> ids;
    PutRecords(FUKURO_MEMO, count, [text](CULDAObj& obj, int i) {
      return obj.SetTipFlag(TIPFLAG_MEMO) && obj.SetMemo(Utf8ToCp932(text + std::to_string(i)));
    }, &ids);
    return ids;
  }

  QMainWindow* OpenBoard() { return OpenFromHost(WindowKind_Board); }

  QMainWindow* OpenMemoList() {
    m_memos = OpenFromHost(WindowKind_MemoList);
    m_rows = m_memos ? RowsIn(m_memos, "memoList") : nullptr;
    return m_rows ? m_memos : nullptr;
  }

  // The memos picked in the list (the first clicked, the others with Ctrl).
  bool Pick(const std::vector<int32_t>& ids) {
    for (size_t i = 0; i < ids.size(); ++i)
      if (!ClickRow(m_rows, ids[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier)) return false;
    return true;
  }

  void PinAll() {
    ASSERT_TRUE(WaitFor([&] { return m_rows->GetItemCount() == Count(FUKURO_MEMO); }));
    Keys(m_memos, QKeySequence(Qt::CTRL | Qt::Key_A), "すべて選択");
    Menu(m_memos, MemoListCmd_Board, "情報ﾎﾞｰﾄﾞへ貼る");
  }

  void PinOne(int32_t id) {
    ASSERT_TRUE(Pick({id}));
    Menu(m_memos, MemoListCmd_Board, "情報ﾎﾞｰﾄﾞへ貼る");
  }

  void DeletePicked(const std::vector<int32_t>& ids) {
    ASSERT_TRUE(Pick(ids));
    const int before = Count(FUKURO_MEMO);
    Keys(m_memos, QKeySequence(Qt::Key_Delete), "削除");
    ASSERT_TRUE(WaitFor([&] { return Count(FUKURO_MEMO) == before - static_cast<int>(ids.size()); }))
        << "the memo list deleted nothing";
  }

  // The board's stored list, read by another connection.
  CSelectTips Stored() {
    CULDAObj& outside = m_run.Outside();
    CSelectTips boards, links;
    outside.GetTipList(m_run.Db(), FUKURO_BOARD, boards);
    if (!boards.IsEmpty() && outside.GetTip(m_run.Db(), 0, static_cast<int32_t>(boards.GetAt(0))) == 0)
      outside.GetLinkData(links);
    return links;
  }

 private:
  QMainWindow* m_memos = nullptr;
  CPIMListCtrl* m_rows = nullptr;
};

TEST(BoardAfterDelete, TheBoardKeepsOnlyWhatIsThereAndTakesMoreAgain) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  CBoardDeleteSteps steps(run);
  const std::vector<int32_t> doomed = steps.PutMemos(kDeleted, "消す");
  steps.PutMemos(kBoardFull - kDeleted, "残す");
  ASSERT_NE(steps.OpenMemoList(), nullptr);
  steps.PinAll();
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  ASSERT_EQ(steps.Stored().GetSize(), kBoardFull);

  QMainWindow* board = steps.OpenBoard();
  ASSERT_NE(board, nullptr);
  auto* shown = board->findChild<QListWidget*>(QStringLiteral("board"));
  ASSERT_NE(shown, nullptr);
  ASSERT_TRUE(WaitFor([&] { return shown->count() == kBoardFull; })) << shown->count();

  steps.DeletePicked(doomed);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_TRUE(WaitFor([&] { return shown->count() == kBoardFull - kDeleted; })) << shown->count();
  const CSelectTips left = steps.Stored();
  EXPECT_EQ(left.GetSize(), kBoardFull - kDeleted);
  EXPECT_TRUE(std::none_of(doomed.begin(), doomed.end(), [&](int32_t id) {
    return std::count(left.begin(), left.end(), static_cast<uint32_t>(id)) != 0;
  })) << "the stored list still names deleted memos";

  // One more memo goes on the board, without a box.
  const int32_t added = steps.PutMemos(1, "追加").front();
  const size_t boxes = run.boxes.size();
  steps.PinOne(added);
  ASSERT_FALSE(testing::Test::HasFatalFailure());
  EXPECT_EQ(run.BoxesSince(boxes), std::vector<std::string>{});
  EXPECT_TRUE(WaitFor([&] { return shown->count() == kBoardFull - kDeleted + 1; })) << shown->count();
  const CSelectTips now = steps.Stored();
  EXPECT_EQ(now.GetSize(), kBoardFull - kDeleted + 1);
  EXPECT_EQ(std::count(now.begin(), now.end(), static_cast<uint32_t>(added)), 1);
  run.Close();
}

}  // namespace
