// The organizer link against the stand-in engine: requests and replies,
// sending records to the simulated organizer, receiving records into the
// receive-result box, and the refusals.
#include "FakeConverter.h"
#include "SydLinkWnd.h"
#include "SydSocket.h"
#include "SydWire.h"
#include "SyndrelEngine.h"
#include "Truvel.h"
#include "TruvelCommWnd.h"
#include "TruvelProgressDialog.h"
#include "TruvelProp.h"

#include "CodePage.h"
#include "EachPass.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "MessageWindow.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "Rescue.h"
#include "Sql.h"
#include "TestEnv.h"
#include "TextBox.h"
#include "UserWay.h"
#include "WaitBoxStop.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QProcess>
#include <QSignalSpy>

#include <cstdlib>
#include <unistd.h>
#include <memory>
#include <set>
#include <string>

namespace {

using korvtest::WaitFor;

const char* const kTruvelKey = "Software\\Velto\\KORVSTL\\Truvel";
// The stop bound of an engine that answers: far beyond any delay of a
// loaded machine, so that the answer, never the clock, ends the wait.
constexpr DWORD kAnswerBoundMs = 3600 * 1000;
// The stop bound of an engine that cannot answer (paused, or silent):
// every bound gives the same verdict, the smallest the quickest.
constexpr DWORD kNoAnswerBoundMs = 1;

class TruvelLink : public ::testing::Test {
 protected:
  void SetUp() override {
    socketPath = korvtest::TestDir() + "/syd.sock";
    setenv("KORVASTEL_SYNDREL_SOCKET", socketPath.c_str(), 1);
    ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", korvtest::DataDir() + "/"));
    SetStopBound(kAnswerBoundMs);
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "first";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    m_oldFactory = SetTruvelConverterFactory([this] { return std::make_unique<CFakeConverter>(&m_shared); });
    m_oldBox = SetTextBoxCaptionFunction([this](QWidget*, const std::string& text, const std::string& caption, UINT) {
      m_boxes.push_back(Cp932ToUtf8(text));
      m_captions.push_back(Cp932ToUtf8(caption));
      return m_answer;
    });
  }
  void TearDown() override {
    if (m_handle) {
      delete m_handle;
      m_handle = nullptr;
    }
    if (m_engine) m_engine->Stop();
    SetTextBoxCaptionFunction(m_oldBox);
    SetTruvelConverterFactory(m_oldFactory);
    m_obj.End();
    unsetenv("KORVASTEL_SYNDREL_SOCKET");
  }
  static void SetStopBound(DWORD ms) { ASSERT_TRUE(Registry::WriteDword(kTruvelKey, "StopWaitMs", ms)); }
  void StartEngine(CSyndrelEngine::Fault fault = CSyndrelEngine::Fault::None, size_t chunk = 65535) {
    CSyndrelEngine::Options o;
    o.socketPath = socketPath;
    o.chunkSize = chunk;
    o.fault = fault;
    m_engine = std::make_unique<CSyndrelEngine>(o);
    ASSERT_TRUE(m_engine->Start());
  }
  void Connect() {
    ASSERT_EQ(InitTruvel(nullptr, &m_obj, &m_handle), 0);
    ASSERT_EQ(SetReceiveDB(&m_handle, m_db), 0);
    ASSERT_EQ(OpenTruvel(&m_handle), 0);
  }
  int32_t Write(uint16_t kind, int32_t folder, const std::string& memo) {
    EXPECT_TRUE(m_obj.SetTipFlag(kind));
    m_obj.SetMemo(memo);
    int32_t id = 0;
    EXPECT_EQ(m_obj.FukuroLockOpen(m_db, folder), KIT_OK);
    EXPECT_EQ(m_obj.PutTip(m_db, folder, &id), KIT_OK);
    m_obj.FukuroClose(m_db, folder);
    return id;
  }
  CSelectTips ReceiveBox() {
    CULDAObj other;  // a second database object: what really landed
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    other.GetTipList(m_db, FUKURO_RECEIVE, ids);
    other.End();
    return ids;
  }

  std::string socketPath;
  CULDAObj m_obj;
  int32_t m_db = 0;
  CFakeConverter::Shared m_shared;
  std::unique_ptr<CSyndrelEngine> m_engine;
  CTruvelCommWnd* m_handle = nullptr;
  std::vector<std::string> m_boxes;
  std::vector<std::string> m_captions;  // each box's caption, empty for the suite's own
  int m_answer = IDOK;
  TruvelConverterFactory m_oldFactory;
  TextBoxCaptionFunction m_oldBox;
};

TEST_F(TruvelLink, TheLineOpensWithTheConnectionStringAndTheEngineLetsGo) {
  StartEngine();
  Connect();
  EXPECT_EQ(m_engine->Connections(),
            std::vector<std::string>{"\"ASK\" \"always\" \"IRASK\" \"COM2\" \"\" \"\""});
  EXPECT_EQ(m_handle->Connection(), 1u);
  EXPECT_EQ(CloseTruvel(&m_handle), 0);
  EXPECT_EQ(TerminateTruvel(&m_handle), 0);
  EXPECT_EQ(m_handle, nullptr);
  EXPECT_EQ(m_engine->Requests(), (std::vector<int>{0, 2, 3, 1}));
}

TEST_F(TruvelLink, WithoutAnEngineInitialisingSaysSoAndStillFillsTheHandle) {
  EXPECT_EQ(InitTruvel(nullptr, &m_obj, &m_handle), -14);
  EXPECT_NE(m_handle, nullptr);
}

TEST_F(TruvelLink, ThreeRecordsReachTheOrganizerInOneBlock) {
  StartEngine();
  Connect();
  CSelectTips ids;
  for (const char* memo : {"a", "b", "c"}) ids.Add(uint32_t(Write(0x201, 0x3003, memo)));
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  QSignalSpy begun(window, &CMessageWindow::exchangeBegun);
  QSignalSpy ended(window, &CMessageWindow::exchangeEnded);

  EXPECT_EQ(SendTruvel(&m_handle, m_db, &ids, 0), 0);
  const std::string expected = "REC," + std::to_string(ids[0]) + "\r\nREC," + std::to_string(ids[1]) + "\r\nREC," +
                               std::to_string(ids[2]) + "\r\n\x1A";
  EXPECT_EQ(m_engine->Received(), std::vector<std::string>{expected});
  // The ASK line is told the sending protocol first.
  EXPECT_EQ(m_engine->Controls(), (std::vector<std::pair<int32_t, int32_t>>{{103, 2}}));
  EXPECT_EQ(begun.count(), 1);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_FALSE(window->IsDbProtected());
  ASSERT_EQ(m_boxes.size(), 1u);  // the ready prompt only
  EXPECT_EQ(m_captions, std::vector<std::string>{"送信準備完了"});
  EXPECT_EQ(m_handle->Converter()->GetCSVDataBuffer(), nullptr);
}

TEST_F(TruvelLink, AnEmptyListADeclinedPromptAndAFailedLineSendNothing) {
  StartEngine();
  Connect();
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  QSignalSpy begun(window, &CMessageWindow::exchangeBegun);
  CSelectTips none;
  EXPECT_EQ(SendTruvel(&m_handle, m_db, &none, 0), -17);
  EXPECT_EQ(begun.count(), 0);

  CSelectTips ids{uint32_t(Write(0x201, 0x3003, "x")), uint32_t(Write(0x201, 0x3003, "y"))};
  m_answer = IDCANCEL;
  EXPECT_EQ(SendTruvel(&m_handle, m_db, &ids, 0), 0);
  EXPECT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_handle->Converter()->GetCSVDataBuffer(), nullptr);

  m_shared.failWriteAt = 1;
  m_boxes.clear();
  m_captions.clear();
  EXPECT_EQ(SendTruvel(&m_handle, m_db, &ids, 0), -2);
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[0], "通信データ作成中にエラーが発生しました。");
  EXPECT_EQ(m_boxes[1], "ﾃﾞｰﾀ送信でｴﾗｰが発生しました。 (code = -2)");
  // The conversion's failure under its own caption, the send's under the suite's.
  EXPECT_EQ(m_captions, (std::vector<std::string>{"通信データ作成エラー", ""}));
  EXPECT_TRUE(m_engine->Received().empty());
  EXPECT_FALSE(window->IsExchangeOpen());
}

TEST_F(TruvelLink, TwentyThreeSchedulesLandInTheReceiveBoxTenAtATime) {
  StartEngine(CSyndrelEngine::Fault::None, 40);  // several chunks
  Connect();
  QSignalSpy received(GetPartsApp()->GetMessageWnd(), &CMessageWindow::recordsReceived);
  std::string text;
  for (int i = 0; i < 23; ++i) text += "S,line" + std::to_string(i) + "\r\n";
  m_engine->Deliver(text);
  ASSERT_TRUE(WaitFor([&] { return received.count() >= 1; }));

  const CSelectTips box = ReceiveBox();
  ASSERT_EQ(box.GetSize(), 23);
  // The box grew by ten, ten and the last three.
  ASSERT_EQ(m_shared.boxSizes.size(), 24u);
  EXPECT_EQ(m_shared.boxSizes[9], 0);
  EXPECT_EQ(m_shared.boxSizes[10], 10);
  EXPECT_EQ(m_shared.boxSizes[19], 10);
  EXPECT_EQ(m_shared.boxSizes[20], 20);
  EXPECT_EQ(m_shared.boxSizes[23], 20);
  ASSERT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(0).value<qintptr>(), 0);
  EXPECT_EQ(received.at(0).at(1).value<qintptr>(), static_cast<qintptr>(box[22]));
  EXPECT_EQ(m_handle->ReceivingDialog(), nullptr);
  EXPECT_FALSE(GetPartsApp()->GetMessageWnd()->IsExchangeOpen());
}

TEST_F(TruvelLink, OneAddressNamesItsWindowAndAnniversariesAreCounted) {
  StartEngine();
  Connect();
  QSignalSpy received(GetPartsApp()->GetMessageWnd(), &CMessageWindow::recordsReceived);
  m_engine->Deliver("D,name\r\n");
  ASSERT_TRUE(WaitFor([&] { return received.count() >= 1; }));
  const CSelectTips box = ReceiveBox();
  ASSERT_EQ(box.GetSize(), 1);
  EXPECT_EQ(received.at(0).at(0).value<qintptr>(), 11);
  EXPECT_EQ(received.at(0).at(1).value<qintptr>(), static_cast<qintptr>(box[0]));

  received.clear();
  m_engine->Deliver("A,birthday\r\n");
  ASSERT_TRUE(WaitFor([&] { return received.count() >= 1; }));
  QCoreApplication::processEvents();
  ASSERT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(0).value<qintptr>(), -1);
  EXPECT_EQ(received.at(0).at(1).value<qintptr>(), 1);
  EXPECT_EQ(ReceiveBox().GetSize(), 1);  // anniversaries stay out of the box
}

TEST_F(TruvelLink, CancellingTheReceivingDialogDropsTheTextAndEndsTheExchange) {
  StartEngine(CSyndrelEngine::Fault::StallAfterFirstChunk, 8);
  Connect();
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  QSignalSpy ended(window, &CMessageWindow::exchangeEnded);
  m_engine->Deliver("S,one\r\nS,two\r\n");
  ASSERT_TRUE(WaitFor([&] { return m_handle->ReceivingDialog() != nullptr; }));
  EXPECT_TRUE(window->IsExchangeOpen());
  EXPECT_TRUE(window->IsDbProtected());
  m_handle->ReceivingDialog()->CancelButton()->click();
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
  EXPECT_EQ(m_handle->ReceivingDialog(), nullptr);
  EXPECT_FALSE(window->IsDbProtected());
  EXPECT_EQ(m_handle->Converter()->GetCSVDataBuffer(), nullptr);
  EXPECT_EQ(ReceiveBox().GetSize(), 0);
}

// A received chunk that cannot be kept would leave a gap in a text then
// registered as whole: the receive stops there, the engine is told to send
// no more of it, nothing of it is stored, and the box says why; the next
// text comes whole.
TEST_F(TruvelLink, AChunkThatCannotBeKeptStopsTheReceiveAndStoresNothing) {
  StartEngine(CSyndrelEngine::Fault::None, 8);
  Connect();
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  QSignalSpy ended(window, &CMessageWindow::exchangeEnded);
  m_shared.failAddAt = 1;
  m_engine->Deliver("S,one\r\nS,two\r\nS,three\r\nS,four\r\nS,five\r\n");  // five chunks of eight bytes
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(m_handle->ReceivingDialog(), nullptr);
  EXPECT_FALSE(window->IsDbProtected());
  EXPECT_EQ(m_handle->Converter()->GetCSVDataBuffer(), nullptr);
  EXPECT_EQ(ReceiveBox().GetSize(), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("受信を中止しました"), std::string::npos) << m_boxes[0];
  EXPECT_NE(m_boxes[0].find("登録されていません"), std::string::npos) << m_boxes[0];
  EXPECT_EQ(m_shared.added, 2);  // nothing after the chunk not kept is taken into the text

  m_engine->Deliver("S,six\r\n");
  ASSERT_TRUE(WaitFor([&] { return ReceiveBox().GetSize() == 1; }));
  EXPECT_EQ(m_boxes.size(), 1u);
}

TEST_F(TruvelLink, ALockedDatabaseAnsweredNoDropsTheTextAndPostsNothing) {
  StartEngine();
  Connect();
  QSignalSpy received(GetPartsApp()->GetMessageWnd(), &CMessageWindow::recordsReceived);
  QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
  m_shared.lockedAnswers = 1;
  m_answer = IDNO;
  m_engine->Deliver("S,one\r\n");
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(received.count(), 0);
  EXPECT_EQ(ReceiveBox().GetSize(), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("再度登録を行いますか"), std::string::npos);
}

// The database is locked after twelve records were stored (ten of them
// listed in the receive box) and the user answers いいえ: the last two go
// into the box as well. A listing that fails at any of its statements, or
// a stop that does not land, is said with how many records stay; what
// another database object finds is what the box said.
TEST_F(TruvelLink, ALockedDatabaseAnsweredNoListsWhatStaysOrSaysItDidNot) {
  StartEngine();
  Connect();
  QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
  const std::string question = "再度登録を行いますか";
  const std::string notWritten = "受信ﾃﾞｰﾀを登録できませんでした。\nﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗しました。\n"
                                 "処理を中止します。\nそれまでの12件は登録されています。";
  std::string text;
  for (int i = 0; i < 12; ++i) text += "S,line" + std::to_string(i) + "\r\n";
  m_answer = IDNO;
  // Runs the exchange; the records the receive box gained.
  const auto receive = [&] {
    const CSelectTips before = ReceiveBox();
    const std::set<uint32_t> had(before.begin(), before.end());
    m_boxes.clear();
    ended.clear();
    m_shared.reads = 0;
    m_shared.lockedAnswers = 1;
    m_shared.lockedAfterReads = 12;
    m_engine->Deliver(text);
    EXPECT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
    QCoreApplication::processEvents();
    SqlFaults::Clear();
    size_t gained = 0;
    for (uint32_t id : ReceiveBox()) gained += had.count(id) ? 0 : 1;
    return gained;
  };
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 100) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    m_shared.failStatementAfterRead = 13;
    m_shared.failStatement = n;
    const size_t gained = receive();
    ASSERT_GE(m_boxes.size(), 1u);
    EXPECT_NE(m_boxes[0].find(question), std::string::npos);
    if (m_boxes.size() == 1) {
      EXPECT_EQ(gained, 12u) << "said as whole with records missing from the box";
      break;
    }
    EXPECT_EQ(m_boxes, (std::vector<std::string>{m_boxes[0], notWritten}));
    EXPECT_EQ(gained, 10u);
    if (HasFailure()) return;
  }
  // The stop itself does not land: its cause is said.
  m_shared.failStatementAfterRead = 0;
  m_shared.stopAnswer = -3;
  m_shared.stopFailure = Utf8ToCp932("予定の書き込みが確定できませんでした。");
  receive();
  ASSERT_EQ(m_boxes.size(), 2u);
  EXPECT_EQ(m_boxes[1], "受信ﾃﾞｰﾀを登録できませんでした。\n予定の書き込みが確定できませんでした。\n"
                        "処理を中止します。\nそれまでの12件は登録されています。");
}

TEST_F(TruvelLink, AReceivedTextRefusedWholeIsSaidAndStoresNothing) {
  StartEngine();
  Connect();
  QSignalSpy received(GetPartsApp()->GetMessageWnd(), &CMessageWindow::recordsReceived);
  QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
  m_shared.prepareAnswer = CTruvelCommWnd::kErrNoEndMark;
  m_engine->Deliver("S,one\r\n");
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(received.count(), 0);
  EXPECT_EQ(ReceiveBox().GetSize(), 0);
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_NE(m_boxes[0].find("途中で切れているか、壊れています"), std::string::npos);
}

// The engine goes away with the link standing: stopped while the link is
// idle (it also ends by itself after a while without a link), or ending
// where a send's reply was due. Either way the send fails at once with the
// line's cause, never as memory and never waiting on a line that cannot
// answer, and the link knows it is no longer linked.
TEST_F(TruvelLink, ASendOnALineTheEngineClosedSaysTheLineBroke) {
  struct Case {
    const char* name;
    CSyndrelEngine::Fault fault;
    bool stopFirst;
  } cases[] = {
      {"stopped while idle", CSyndrelEngine::Fault::None, true},
      {"closed while the send waits", CSyndrelEngine::Fault::CloseOnSend, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartEngine(c.fault);
    Connect();
    CSelectTips ids{uint32_t(Write(0x201, 0x3003, "a"))};
    if (c.stopFirst) m_engine->Stop();
    // A send that would wait for ever gets an answer it did not earn, and
    // the test fails on it rather than hanging.
    korvtest::CRescue rescue(30000, [&] {
      QCoreApplication::postEvent(m_handle, new CWinMessageEvent(CSydLinkWnd::RawRequestMessage(),
                                                                 m_handle->EngineHandle(), SydWire::Pack(4, 1, 0)));
    });
    m_boxes.clear();
    EXPECT_EQ(SendTruvel(&m_handle, m_db, &ids, 0), -3);
    rescue.Stop();
    EXPECT_FALSE(rescue.Fired()) << "the send waited on a closed line";
    ASSERT_EQ(m_boxes.size(), 2u);  // the ready prompt, then the failure
    EXPECT_EQ(m_boxes[1],
              "ﾃﾞｰﾀ送信でｴﾗｰが発生しました。\n"
              "同期エンジン（syndrel）との接続が切れたため、ﾃﾞｰﾀは送信されていません。\n"
              "同期エンジンが動いていることを確かめてから、もう一度送信してください。");
    EXPECT_FALSE(m_handle->IsLinked());
    EXPECT_FALSE(GetPartsApp()->GetMessageWnd()->IsExchangeOpen());
    EXPECT_TRUE(m_engine->Received().empty());
    delete m_handle;
    m_handle = nullptr;
    m_engine->Stop();
  }
}

// The engine goes away half-way through a text it was sending: the
// exchange ends as a cancel ends it (nothing of the text registered, the
// database free again) and the user is told why.
TEST_F(TruvelLink, ALineThatBreaksWhileReceivingEndsTheExchangeAndSaysSo) {
  StartEngine(CSyndrelEngine::Fault::StallAfterFirstChunk, 8);
  Connect();
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  QSignalSpy ended(window, &CMessageWindow::exchangeEnded);
  m_engine->Deliver("S,one\r\nS,two\r\n");
  ASSERT_TRUE(WaitFor([&] { return m_handle->ReceivingDialog() != nullptr; }));
  m_engine->Stop();
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; })) << "the exchange stayed open";
  EXPECT_EQ(m_handle->ReceivingDialog(), nullptr);
  EXPECT_FALSE(window->IsDbProtected());
  EXPECT_EQ(m_handle->Converter()->GetCSVDataBuffer(), nullptr);
  EXPECT_EQ(ReceiveBox().GetSize(), 0);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"受信中に同期エンジン（syndrel）との接続が切れました。\n"
                                              "受信したﾃﾞｰﾀは登録されていません。"});
}

// A record the database refuses stops the registration: the box says
// which record and why, and what was stored before it is announced as a
// whole receive is (an open list shows it) and stays in the receive box.
TEST_F(TruvelLink, ARefusedRecordIsNamedAndWhatCameBeforeIsAnnounced) {
  StartEngine();
  Connect();
  QSignalSpy received(GetPartsApp()->GetMessageWnd(), &CMessageWindow::recordsReceived);
  QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
  const std::string cause = "3件目のメモの「メモ内容」が長すぎます（65535ﾊﾞｲﾄまで）。";
  m_engine->Deliver("S,one\r\nS,two\r\nX," + Utf8ToCp932(cause) + "\r\nS,four\r\n");
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
  QCoreApplication::processEvents();
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "受信ﾃﾞｰﾀを登録できませんでした。\n" + cause + "\n処理を中止します。\nそれまでの2件は登録されています。");
  const CSelectTips box = ReceiveBox();
  ASSERT_EQ(box.GetSize(), 2);
  ASSERT_EQ(received.count(), 1);
  EXPECT_EQ(received.at(0).at(0).value<qintptr>(), 0);
  EXPECT_EQ(received.at(0).at(1).value<qintptr>(), static_cast<qintptr>(box[1]));
}

// A batch whose listing in the receive box does not land stops the
// registration as a refused record does: nothing is read past it, the box
// says the write failed and how many records stay, and those are what
// another database object finds stored, every one in the receive box.
TEST_F(TruvelLink, AReceiveBoxWriteThatFailsStopsTheRegistrationAndSaysWhatStays) {
  StartEngine();
  Connect();
  QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
  const auto stored = [&] {
    CULDAObj other;
    EXPECT_TRUE(other.Init(nullptr));
    CSelectTips ids;
    {
      CFukuroScope open(other, m_db, FUKURO_DAYSCHEDULE);
      EXPECT_EQ(other.GetTipList(m_db, FUKURO_DAYSCHEDULE, ids), KIT_OK);
    }
    other.End();
    return std::set<uint32_t>(ids.begin(), ids.end());
  };
  const auto inBox = [&] {
    const CSelectTips ids = ReceiveBox();
    return std::set<uint32_t>(ids.begin(), ids.end());
  };
  struct Case {
    const char* name;
    int lines;
    int failAfterRead;  // the write after this read fails
    int stays;
  } cases[] = {
      {"the first batch of ten", 23, 10, 10},
      {"the last batch, after the text's end", 3, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::set<uint32_t> storedBefore = stored();
    const std::set<uint32_t> boxBefore = inBox();
    m_boxes.clear();
    ended.clear();
    m_shared.reads = 0;
    m_shared.failStatementAfterRead = c.failAfterRead;
    std::string text;
    for (int i = 0; i < c.lines; ++i) text += "S,line" + std::to_string(i) + "\r\n";
    m_engine->Deliver(text);
    ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
    QCoreApplication::processEvents();
    SqlFaults::Clear();
    EXPECT_EQ(m_shared.reads, c.failAfterRead);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0], "受信ﾃﾞｰﾀを登録できませんでした。\nﾃﾞｰﾀﾍﾞｰｽへの書き込みに失敗しました。\n処理を中止します。\n"
                          "それまでの" + std::to_string(c.stays) + "件は登録されています。");
    std::set<uint32_t> added, listed;
    for (uint32_t id : stored())
      if (!storedBefore.count(id)) added.insert(id);
    for (uint32_t id : inBox())
      if (!boxBefore.count(id)) listed.insert(id);
    EXPECT_EQ(added.size(), static_cast<size_t>(c.stays));
    EXPECT_EQ(listed, added);
  }
}

// The organizer sends while the ready prompt of a send is up: its text is
// neither mixed into the text sent nor lost; it is received once the send
// has ended.
TEST_F(TruvelLink, DataThatArrivesDuringASendIsReceivedAfterIt) {
  StartEngine();
  Connect();
  QSignalSpy received(GetPartsApp()->GetMessageWnd(), &CMessageWindow::recordsReceived);
  CSelectTips ids{uint32_t(Write(0x201, 0x3003, "sent"))};
  const auto oldBox = SetTextBoxCaptionFunction([&](QWidget*, const std::string& text, const std::string&, UINT) {
    m_boxes.push_back(Cp932ToUtf8(text));
    // The organizer's data reaches the link while the prompt waits: held,
    // or (wrongly) taken into the text being sent.
    m_engine->Deliver("S,arrived\r\n");
    EXPECT_TRUE(WaitFor([&] {
      const char* text = m_handle->Converter()->GetCSVDataBuffer();
      return m_handle->HeldData() > 0 || (text && std::string(text).find("arrived") != std::string::npos);
    }));
    return IDOK;
  });
  EXPECT_EQ(SendTruvel(&m_handle, m_db, &ids, 0), 0);
  SetTextBoxCaptionFunction(oldBox);
  EXPECT_EQ(m_engine->Received(), std::vector<std::string>{"REC," + std::to_string(ids[0]) + "\r\n\x1A"});
  ASSERT_TRUE(WaitFor([&] { return received.count() >= 1; })) << "the organizer's data was lost";
  EXPECT_EQ(ReceiveBox().GetSize(), 1);
  EXPECT_EQ(m_boxes, std::vector<std::string>{"データの送信を開始します。\n受信側の準備が出来ましたら「OK」を押してください。"});
}

// A send asked for while the organizer's text is being received is refused
// over the window that asked alone: the receive's box stays usable behind
// the refusal, and its 中断, or its close from the title bar, stops the
// receive there; nothing of the stopped text is stored, and the next text
// comes whole. The refusal was a box of the whole program before: the stop
// went unheard while it stood, and the whole text was stored.
TEST_F(TruvelLink, ASendRefusedDuringAReceiveLeavesTheReceivesStopUsable) {
  const struct {
    const char* what;
    bool closeFromTitleBar;
  } cases[] = {{"中断 pressed", false}, {"closed from its title bar", true}};
  SetTextBoxCaptionFunction(m_oldBox);  // the boxes as a person meets them
  const std::string refusal = "携帯端末とのほかの通信が終わっていないため、送信できません。通信が終わってから、もう一度送信してください。";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StartEngine(CSyndrelEngine::Fault::None, 8);
    Connect();
    QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
    // The receive is held once its first chunk came: the engine stands
    // until the link gives the text up, and answers the abort then.
    m_engine->PauseOnRequest(5);
    m_engine->Deliver("S,one\r\nS,two\r\nS,three\r\nS,four\r\n");
    ASSERT_TRUE(WaitFor([&] { return m_handle->ReceivingDialog() && m_engine->Paused(); }));
    const QPointer<CTruvelProgressDialog> receiving = m_handle->ReceivingDialog();
    korvtest::CEachPass resume([&](int) {
      if (!m_handle->ReceivingDialog() && m_engine->Paused()) m_engine->Resume();
    });

    // The window a person asks the send from.
    QWidget asker;
    auto* send = new QPushButton(QStringLiteral("送信"), &asker);
    CSelectTips ids{uint32_t(Write(0x201, 0x3003, "sent"))};
    int sent = -1;
    QObject::connect(send, &QPushButton::clicked, [&] { sent = SendTruvel(&m_handle, m_db, &ids, 0); });
    asker.show();
    QString why;
    ASSERT_TRUE(userway::Activate(&asker, &why)) << why.toStdString();

    std::string said;
    bool askerKept = false, stopReached = false;
    korvtest::WhenModal<QMessageBox>([&](QMessageBox* box) {
      said = box->text().remove(QLatin1Char('\n')).toStdString();
      askerKept = !userway::Activate(&asker);
      QString whyNot;
      stopReached = c.closeFromTitleBar ? userway::CloseWindow(receiving, &whyNot)
                                        : userway::Click(receiving->CancelButton(),
                                                         receiving->CancelButton()->rect().center(), Qt::LeftButton,
                                                         {}, &whyNot);
      EXPECT_TRUE(stopReached) << whyNot.toStdString();
      EXPECT_TRUE(WaitFor([&] { return ended.count() >= 1; })) << "the receive went on";
      QAbstractButton* ok = box->buttons().value(0);
      ASSERT_NE(ok, nullptr);
      EXPECT_TRUE(userway::Click(ok, ok->rect().center(), Qt::LeftButton, {}, &whyNot)) << whyNot.toStdString();
    });
    ASSERT_TRUE(userway::Click(send, send->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    // The refusal keeps nobody waiting: it is answered once it shows.
    ASSERT_TRUE(WaitFor([&] { return !said.empty(); })) << "no refusal came";
    resume.Stop();
    if (m_engine->Paused()) m_engine->Resume();  // a receive that was not stopped goes on

    EXPECT_EQ(sent, 0);
    EXPECT_EQ(said, refusal);
    EXPECT_TRUE(askerKept) << "the asking window took input under its refusal";
    EXPECT_TRUE(stopReached);
    const auto requests = m_engine->Requests();
    EXPECT_EQ(std::count(requests.begin(), requests.end(), 8), 1) << "the engine was not told to stop the text";
    EXPECT_TRUE(m_engine->Received().empty());

    // What the organizer sends next comes whole, and alone.
    m_engine->Deliver("S,next\r\n");
    ASSERT_TRUE(WaitFor([&] { return ReceiveBox().GetSize() >= 1 && !GetPartsApp()->GetMessageWnd()->IsExchangeOpen(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(ReceiveBox().GetSize(), 1) << "the stopped text was stored";
    delete m_handle;
    m_handle = nullptr;
    m_engine->Stop();
  }
}

// A send asked for while a received text is being registered (「受信登録」
// lets events through between its lines) is refused in a box that keeps
// nobody waiting: the registration goes on behind it to its end, every
// line stored, while the refusal still stands; its OK closes it after.
// (The refusal waited for its OK inside the registration's turn: the
// registration stood still until the box was closed.)
TEST_F(TruvelLink, ASendRefusedDuringARegistrationLeavesTheRegistrationRunning) {
  SetTextBoxCaptionFunction(m_oldBox);  // the boxes as a person meets them
  constexpr int kLines = 30;
  StartEngine();
  Connect();
  QWidget asker;
  auto* send = new QPushButton(QStringLiteral("送信"), &asker);
  CSelectTips ids{uint32_t(Write(0x201, 0x3003, "sent"))};
  int sent = -1;
  QObject::connect(send, &QPushButton::clicked, [&] { sent = SendTruvel(&m_handle, m_db, &ids, 0); });
  asker.show();
  const QString refusal = QString::fromStdString(
      "携帯端末とのほかの通信が終わっていないため、送信できません。\n通信が終わってから、もう一度送信してください。");
  const auto refusalBox = [&]() -> QMessageBox* {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text() == refusal) return box;
    return nullptr;
  };
  // The refusal's box, when the registration ended.
  bool boxUpAtEnd = false;
  QObject::connect(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded,
                   [&] { boxUpAtEnd = refusalBox() != nullptr; });
  // At the registration's first turn, the person asks for a send.
  bool asked = false;
  korvtest::CEachPass ask([&](int) {
    if (asked || m_shared.reads < 1) return;
    asked = true;
    QString why;
    EXPECT_TRUE(userway::Activate(&asker, &why)) << why.toStdString();
    EXPECT_TRUE(userway::Click(send, send->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  });
  // A refusal that keeps the registration waiting for its OK would hold
  // the test for ever: it is closed after a while, and the test fails on it.
  korvtest::CRescue rescue(10000, [&] {
    if (QMessageBox* box = refusalBox()) box->close();
  });
  std::string text;
  for (int i = 0; i < kLines; ++i) text += "S,line" + std::to_string(i) + "\r\n";
  m_engine->Deliver(text);
  ASSERT_TRUE(WaitFor([&] { return static_cast<int>(ReceiveBox().GetSize()) == kLines; }, 60000));
  ASSERT_TRUE(WaitFor([&] { return !GetPartsApp()->GetMessageWnd()->IsExchangeOpen(); }));
  ask.Stop();
  rescue.Stop();
  EXPECT_TRUE(asked);
  EXPECT_EQ(sent, 0);
  EXPECT_FALSE(rescue.Fired()) << "the registration stood still under the refusal";
  EXPECT_TRUE(boxUpAtEnd) << "the registration ended only once the refusal was gone";
  QMessageBox* box = refusalBox();
  ASSERT_NE(box, nullptr);
  QAbstractButton* ok = box->buttons().value(0);
  ASSERT_NE(ok, nullptr);
  QString why;
  EXPECT_TRUE(userway::Click(ok, ok->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  EXPECT_TRUE(WaitFor([&] { return refusalBox() == nullptr; }));
  EXPECT_TRUE(m_engine->Received().empty()) << "the refused send went out";
}

TEST_F(TruvelLink, AReplyBlockLongerThanItsMappingIsRefused) {
  StartEngine(CSyndrelEngine::Fault::OversizeBlock);
  Connect();
  m_engine->Deliver("S,one\r\n");
  // The link refuses the block and tells the engine (request 5, argument 10).
  ASSERT_TRUE(WaitFor([&] {
    const auto r = m_engine->Requests();
    return std::count(r.begin(), r.end(), 5) >= 1;
  }));
  QCoreApplication::processEvents();
  EXPECT_EQ(ReceiveBox().GetSize(), 0);
  EXPECT_EQ(m_handle->ReceivingDialog(), nullptr);
}

TEST_F(TruvelLink, AReplyFromAnotherHandleFailsTheRequest) {
  StartEngine(CSyndrelEngine::Fault::ForeignReply);
  EXPECT_EQ(InitTruvel(nullptr, &m_obj, &m_handle), -3);
}

class CQuickLink : public CSydLinkWnd {
 public:
  CQuickLink() : CSydLinkWnd(nullptr) {}
  int RequestWaitMs() const override { return 1; }
};

// An engine that never answers: a request runs into its time limit, and so
// does an abort, which then lets the line go (the next link finds the
// engine anew) rather than keep a stopped exchange waiting on it.
TEST_F(TruvelLink, AnEngineThatNeverAnswersRunsIntoTheTimeLimit) {
  StartEngine(CSyndrelEngine::Fault::Silent);
  SetStopBound(kNoAnswerBoundMs);
  CQuickLink link;
  EXPECT_EQ(link.Initialise(), -7);

  ASSERT_TRUE(link.IsLinked());
  korvtest::CRescue rescue(30000, [&] {
    QCoreApplication::postEvent(&link, new CWinMessageEvent(CSydLinkWnd::RawRequestMessage(), link.EngineHandle(),
                                                            SydWire::Pack(8, 1, 0)));
  });
  EXPECT_EQ(link.Abort(), -7);
  EXPECT_FALSE(rescue.Fired()) << "the abort waited without a limit";
  EXPECT_FALSE(link.IsLinked());
}


// The waits for the engine that no box of an exchange stands for, with the
// engine stopped: linking up and opening show the wait box past a moment,
// and its 中止 (pressed once the engine has read the request waited on and
// stopped) ends the wait; the link's end (close, terminate) waits at most
// the stop bound, and shows the same box meanwhile. Where the bound is to
// end the wait the engine is stopped before the request goes, so that a
// bound of a millisecond never runs out before the engine's thread has come
// to it. A wait given up lets the line go: an answer that comes later finds
// no wait to end.
TEST_F(TruvelLink, WaitsForAStoppedEngineShowTheWaitBoxOrEndAtTheStopBound) {
  enum class Step { Initialise, Open, Close, Terminate };
  const struct {
    const char* what;
    Step step;
    int request;
    bool press;
    int result;
  } cases[] = {
      {"linking up, 中止 pressed", Step::Initialise, 0, true, -8},
      {"opening, 中止 pressed", Step::Open, 2, true, -8},
      {"closing, 中止 pressed", Step::Close, 3, true, -8},
      {"terminating, 中止 pressed", Step::Terminate, 1, true, -3},  // the export's word for an unconfirmed end
      {"closing, no answer within the stop bound", Step::Close, 3, false, -7},
      {"terminating, no answer within the stop bound", Step::Terminate, 1, false, -3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetStopBound(c.press ? kAnswerBoundMs : kNoAnswerBoundMs);
    StartEngine();
    if (c.step != Step::Initialise) {
      ASSERT_EQ(InitTruvel(nullptr, &m_obj, &m_handle), 0);
    }
    if (c.step == Step::Close || c.step == Step::Terminate) {
      ASSERT_EQ(OpenTruvel(&m_handle), 0);
    }
    userway::SWaitBoxStop stop;
    if (c.press) {
      m_engine->PauseOnRequest(c.request);
      userway::StopWaitBoxWhenShown(QStringLiteral("データ通信"), &stop, [&] { return m_engine->Paused(); });
    } else {
      m_engine->Pause();
    }
    // A wait that never ended would never come back: the engine runs again
    // after a minute, and the test fails on it rather than hanging.
    korvtest::CRescue rescue(60000, [&] { m_engine->Resume(); });
    int result = 0;
    switch (c.step) {
      case Step::Initialise: result = InitTruvel(nullptr, &m_obj, &m_handle); break;
      case Step::Open: result = OpenTruvel(&m_handle); break;
      case Step::Close: result = CloseTruvel(&m_handle); break;
      case Step::Terminate: result = TerminateTruvel(&m_handle); break;
    }
    rescue.Stop();
    EXPECT_FALSE(rescue.Fired()) << "the wait outlasted the stopped engine";
    EXPECT_TRUE(m_engine->Paused()) << "the engine ran before the wait ended";
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(stop.pressed, c.press);
    if (c.press) {
      const char* const line = c.step == Step::Initialise || c.step == Step::Open
                                   ? "同期エンジン（syndrel）に接続しています。"
                                   : "同期エンジン（syndrel）との接続を終えています。";
      EXPECT_EQ(stop.said.toStdString(), line);
    }
    EXPECT_FALSE(userway::WaitBoxTitled(QStringLiteral("データ通信"))) << "the box outlived its wait";
    ASSERT_NE(m_handle, nullptr) << "a window whose end was not answered is kept for the host to drop";
    EXPECT_FALSE(m_handle->IsLinked()) << "the line of a wait given up was kept";
    EXPECT_TRUE(m_boxes.empty());
    m_engine->Resume();
    delete m_handle;
    m_handle = nullptr;
    m_engine->Stop();
  }
}

// Linking afresh to an engine that is stopped (or hung): it takes the
// connection and never says hello. The wait for its hello runs between
// events with the wait box after a moment, whose 中止 gives it up (it was
// a blocking wait of 5 s inside the link, the suite frozen, no box); once
// the engine runs again the next link finds it.
TEST_F(TruvelLink, LinkingToAStoppedEngineShowsTheWaitBoxAndItsStopGivesUp) {
  StartEngine();
  m_engine->Pause();
  userway::SWaitBoxStop stop;
  userway::StopWaitBoxWhenShown(QStringLiteral("データ通信"), &stop);
  korvtest::CRescue rescue(60000, [&] { m_engine->Resume(); });
  const int result = InitTruvel(nullptr, &m_obj, &m_handle);
  rescue.Stop();
  EXPECT_FALSE(rescue.Fired()) << "the wait outlasted the stopped engine";
  EXPECT_TRUE(m_engine->Paused()) << "the engine ran before the wait ended";
  EXPECT_EQ(result, CSydLinkWnd::kErrCancelled);
  EXPECT_TRUE(stop.pressed);
  EXPECT_EQ(stop.said.toStdString(), "同期エンジン（syndrel）に接続しています。");
  EXPECT_FALSE(userway::WaitBoxTitled(QStringLiteral("データ通信"))) << "the box outlived its wait";
  ASSERT_NE(m_handle, nullptr);
  EXPECT_FALSE(m_handle->IsLinked());
  EXPECT_TRUE(m_boxes.empty());
  delete m_handle;
  m_handle = nullptr;

  m_engine->Resume();
  EXPECT_EQ(InitTruvel(nullptr, &m_obj, &m_handle), 0);
  EXPECT_TRUE(m_handle->IsLinked());
}

TEST_F(TruvelLink, TheEngineProgramServesALinkFromAnotherProcess) {
  const QString store = QString::fromStdString(korvtest::TestDir() + "/organizer.kcf");
  QProcess engine;
  engine.start(QStringLiteral(KORV_SYNDREL_PROGRAM),
               {"--socket", QString::fromStdString(socketPath), "--store", store, "--idle-exit", "2",
                "--max-seconds", "60"});
  ASSERT_TRUE(engine.waitForStarted(5000));
  // Listening, not only bound: a probe gets the engine's hello.
  ASSERT_TRUE(WaitFor([&] {
    const int fd = SydSocket::Connect(socketPath, SydWire::NewLinkHandle(), nullptr, 500);
    if (fd >= 0) close(fd);
    return fd >= 0;
  }));
  Connect();
  CSelectTips ids{uint32_t(Write(0x201, 0x3003, "p"))};
  EXPECT_EQ(SendTruvel(&m_handle, m_db, &ids, 0), 0);
  EXPECT_EQ(CloseTruvel(&m_handle), 0);
  EXPECT_EQ(TerminateTruvel(&m_handle), 0);
  QFile file(store);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().toStdString(), "REC," + std::to_string(ids[0]) + "\r\n\x1A");
  ASSERT_TRUE(engine.waitForFinished(15000));  // ends by itself once idle
  EXPECT_EQ(engine.exitCode(), 0);
}

}  // namespace

namespace {

TEST_F(TruvelLink, LoginLinesAreCheckedBeforeAnythingIsLoaded) {
  StartEngine();
  Connect();
  CMessageWindow* window = GetPartsApp()->GetMessageWnd();
  QSignalSpy ended(window, &CMessageWindow::exchangeEnded);
  // A version the add-in rule refuses: message 5, no control request.
  m_engine->Deliver("SYSTEM PCLINK INIT ORVASK-ADDIN 2.0 1\x1A");
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 1; }));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "シンクロナイズ初期化中にエラーが発生しました");
  EXPECT_TRUE(m_engine->Controls().empty());

  // An accepted add-in on a database without a password: control 103
  // with 2, then message 6.
  m_boxes.clear();
  m_engine->Deliver("SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 2; }));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "Korvastelにパスワードが設定されていません");
  EXPECT_EQ(m_engine->Controls(), (std::vector<std::pair<int32_t, int32_t>>{{103, 2}}));

  // A line too short for its form is refused without reading past it.
  m_boxes.clear();
  m_engine->Deliver("SYSTEM PCLINK INIT 1.0\x1A");
  ASSERT_TRUE(WaitFor([&] { return ended.count() >= 3; }));
  ASSERT_EQ(m_boxes.size(), 1u);
  EXPECT_EQ(m_boxes[0], "シンクロナイズ初期化中にエラーが発生しました");
  EXPECT_EQ(ReceiveBox().GetSize(), 0);
}

}  // namespace
