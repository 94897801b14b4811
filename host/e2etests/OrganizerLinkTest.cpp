// The organizer link as a person meets it: a memo sent from the memo
// list's 通信 menu to the synchronisation engine, the engine ending and
// started again, and a text from the organizer received into the database
// while the memo list is open.
#include "CodePage.h"
#include "Fukuro.h"
#include "HostIds.h"
#include "MemoCommands.h"
#include "PIMListCtrl.h"
#include "SuiteRun.h"
#include "SyndrelEngine.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "WindowSteps.h"

#include <gtest/gtest.h>

#include <QMainWindow>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class COrganizerSteps : public CWindowSteps {
 public:
  using CWindowSteps::CWindowSteps;

  int32_t PutMemo(const char* text) {
    return PutRecord(FUKURO_MEMO, TIPFLAG_MEMO, [text](CULDAObj& obj) { obj.SetMemo(Utf8ToCp932(text)); });
  }
  bool OpenList() {
    m_list = OpenFromHost(WindowKind_MemoList);
    return m_list && Rows();
  }
  CPIMListCtrl* Rows() { return RowsIn(m_list, "memoList"); }
  // The memo's row clicked, then 通信 → 選択ﾃﾞｰﾀ送信; the ready prompt is
  // answered OK.
  bool Send(int32_t id) { return ClickRow(Rows(), id) && Menu(m_list, MemoListCmd_SendSelection, "選択ﾃﾞｰﾀ送信"); }
  using CWindowSteps::FindByMemo;
  using CWindowSteps::RowOf;

 private:
  QMainWindow* m_list = nullptr;
};

class OrganizerLink : public testing::Test {
 protected:
  void SetUp() override {
    m_options.socketPath = korvtest::TestDir() + "/syd.sock";
    setenv("KORVASTEL_SYNDREL_SOCKET", m_options.socketPath.c_str(), 1);
  }
  void TearDown() override { unsetenv("KORVASTEL_SYNDREL_SOCKET"); }

  void ReceiveFourMemos(bool beforeTheFirstSend);

  CSyndrelEngine::Options m_options;
};

const char* const kReady = "データの送信を開始します。\n受信側の準備が出来ましたら「OK」を押してください。";

// The engine ends (it does so by itself after a while without a link) and
// is started again: the next send links to the new engine and reaches it,
// with no error in between.
TEST_F(OrganizerLink, ASendAfterTheEngineRestartedReachesTheNewEngine) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COrganizerSteps steps(run);
  const int32_t memo = steps.PutMemo("牛乳とパン");
  ASSERT_TRUE(steps.OpenList());
  const size_t boxes = run.boxes.size();

  auto first = std::make_unique<CSyndrelEngine>(m_options);
  ASSERT_TRUE(first->Start());
  ASSERT_TRUE(steps.Send(memo));
  ASSERT_TRUE(korvtest::WaitFor([&] { return first->Received().size() == 1; }));
  first.reset();  // the engine ends

  CSyndrelEngine second(m_options);
  ASSERT_TRUE(second.Start());
  ASSERT_TRUE(steps.Send(memo));
  ASSERT_TRUE(korvtest::WaitFor([&] { return !second.Received().empty(); }))
      << "the send after the restart never reached the engine";
  EXPECT_NE(second.Received()[0].find(Utf8ToCp932("牛乳とパン")), std::string::npos);
  EXPECT_EQ(run.BoxesSince(boxes), (std::vector<std::string>{kReady, kReady}));
  run.Close();
}

// The organizer sends four memos whose third has a date no calendar of the
// suite holds: the box names that memo and why, and the two before it,
// which were stored, show in the open memo list at once. The organizer
// sends once the line is open: after a send, or as the first send opens it
// (its text then reaches the database of the list, and is not sent back).
TEST_F(OrganizerLink, AReceiveStoppedAtABadRecordSaysWhyAndTheListShowsWhatCameBefore) { ReceiveFourMemos(false); }

TEST_F(OrganizerLink, WhatTheOrganizerSendsAsTheLineOpensIsReceivedNotSentBack) { ReceiveFourMemos(true); }

void OrganizerLink::ReceiveFourMemos(bool beforeTheFirstSend) {
  CSuiteRun run(CPIMTime(2030, 6, 3, 8, 0, 0));
  ASSERT_TRUE(run.Start());
  COrganizerSteps steps(run);
  const int32_t memo = steps.PutMemo("牛乳とパン");
  ASSERT_TRUE(steps.OpenList());
  CSyndrelEngine engine(m_options);
  ASSERT_TRUE(engine.Start());
  const std::string text = Utf8ToCp932("\"I\",\"SCRT\",\"TCDY\",\"MEM1\"\r\n"
                             "\"D\",,,\"受信その一\"\r\n"
                             "\"D\",,,\"受信その二\"\r\n"
                             "\"D\",,\"18991231000000\",\"受信その三\"\r\n"
                             "\"D\",,,\"受信その四\"\r\n");
  const size_t boxes = run.boxes.size();
  if (beforeTheFirstSend) engine.Deliver(text);
  ASSERT_TRUE(steps.Send(memo));  // the line opens with the first send
  if (!beforeTheFirstSend) engine.Deliver(text);
  const std::string refused =
      "受信ﾃﾞｰﾀを登録できませんでした。\n"
      "3件目のメモの「記入日」は日付として正しくないか、1901年から2099年の範囲の外です。\n"
      "処理を中止します。\nそれまでの2件は登録されています。";
  ASSERT_TRUE(korvtest::WaitFor([&] {
    const auto shown = run.BoxesSince(boxes);
    return std::find(shown.begin(), shown.end(), refused) != shown.end();
  })) << "boxes: " << testing::PrintToString(run.BoxesSince(boxes));
  EXPECT_EQ(run.BoxesSince(boxes).size(), 2u) << "the ready prompt and the refusal, nothing else";
  ASSERT_EQ(engine.Received().size(), 1u);
  EXPECT_EQ(engine.Received()[0].find(Utf8ToCp932("受信その")), std::string::npos) << "the organizer's text went back";
  for (const char* stored : {"受信その一", "受信その二"}) {
    const int32_t id = steps.FindByMemo(FUKURO_MEMO, stored);
    ASSERT_NE(id, 0) << stored;
    EXPECT_GE(steps.RowOf(steps.Rows(), id), 0) << stored << " is not in the open memo list";
  }
  EXPECT_EQ(steps.FindByMemo(FUKURO_MEMO, "受信その三"), 0);
  EXPECT_EQ(steps.FindByMemo(FUKURO_MEMO, "受信その四"), 0);
  CSelectTips received;
  run.Outside().GetTipList(run.Db(), FUKURO_RECEIVE, received);
  EXPECT_EQ(received.GetSize(), 2);
  run.Close();
}

}  // namespace
