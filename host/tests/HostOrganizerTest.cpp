// "Send to organizer" through the host reaches the stand-in engine.
#include "HostFixture.h"

#include "SyndrelEngine.h"
#include "TestEnv.h"
#include "TextBox.h"
#include "TruvelConverter.h"

#include "CodePage.h"
#include "Fukuro.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "PIMTime.h"
#include "Registry.h"
#include "SelectTips.h"
#include "TipFlag.h"
#include "ULDAObj.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace {

// The engines here answer: the link's stop bound is far beyond any delay,
// so that the answer, never the clock, ends the link's end.
void AnswerBoundFarBeyond() {
  // 3600 * 1000 ms is one hour. The tests call this before they start their engine.
  ASSERT_TRUE(Registry::WriteDword("Software\\Velto\\KORVSTL\\Truvel", "StopWaitMs", 3600 * 1000));
}

// Writes one line per record id; reading is not needed here.
class CLineWriter : public CTruvelConverter {
 public:
  int SetWriteCSVLineInfo(QWidget*, CULDAObj*, TRUVELPROP*, long, CSelectTips& ids, int* lineCount, int hide,
                          int) override {
    // The ids are copied because the later write calls do not pass them again. The line count
    // tells the caller how many lines there are to write.
    m_ids.assign(ids.begin(), ids.end());
    m_hide = hide;
    *lineCount = static_cast<int>(m_ids.size());
    m_next = 0;
    return 0;
  }
  int WriteCSVLineToBuffer(long*) override {
    // Lines gather in the buffer until it is freed. Id 7 with hide 1 gives "REC,7,1" and a line
    // end. at() throws if more lines are asked for than ids were given.
    m_text += "REC," + std::to_string(m_ids.at(m_next++)) + "," + std::to_string(m_hide) + "\r\n";
    return 0;
  }
  int StopWriteCSVLineToBuffer() override { return 0; }
  // The pointer leads into m_text, so it holds only until the next line is written or the buffer
  // is freed. An empty buffer gives null.
  const char* GetCSVDataBuffer() override { return m_text.empty() ? nullptr : m_text.c_str(); }
  // Clears the text but not m_next, so writing can go on with the next id after a buffer has been
  // taken.
  int FreeCSVBuffer() override {
    m_text.clear();
    return 0;
  }
  int AddCSVBuffer(const unsigned char*, unsigned long) override { return -1; }
  int SetReadCSVLineInfo(QWidget*, CULDAObj*, TRUVELPROP*, long, unsigned int) override { return -6; }
  int ReadCSVLineFromBuffer(int*, long*, int*, long*, long*, unsigned short*) override { return -1; }
  int GetReadStoredCount() override { return 0; }
  int StopReadCSVLineFromBuffer(int) override { return -1; }
  int EndReadCSVLineFromBuffer() override { return -1; }

 private:
  std::vector<uint32_t> m_ids;
  size_t m_next = 0;
  int m_hide = 0;
  std::string m_text;
};

TEST_F(HostFixture, SendToOrganizerHandsTheRecordsToTheEngine) {
  AnswerBoundFarBeyond();
  const std::string socket = korvtest::TestDir() + "/syd.sock";
  // The host's side finds the engine through this variable, so it must name the same path as
  // options.socketPath and be set before the first send.
  setenv("KORVASTEL_SYNDREL_SOCKET", socket.c_str(), 1);
  CSyndrelEngine::Options options;
  options.socketPath = socket;
  CSyndrelEngine engine(options);
  ASSERT_TRUE(engine.Start());
  const auto oldFactory = SetTruvelConverterFactory([] { return std::make_unique<CLineWriter>(); });
  // Sending asks whether the receiver is ready. The replacement answers OK at once, so the test
  // does not wait for a person.
  const auto oldBox = SetTextBoxFunction([](QWidget*, const std::string&, UINT) { return IDOK; });

  QWidget* w = Open(kTestDocKind);
  ASSERT_TRUE(w);
  host->SetSecretMode(1, 1);
  CSelectTips tips{7, 9};
  EXPECT_EQ(Ostra(w)->SendToOrganizer(1, &tips), 0);
  EXPECT_TRUE(errors.empty());
  // Both records arrive as one piece. The 1 at the end of each line is the secret mode set above,
  // handed to the converter as hide.
  EXPECT_EQ(engine.Received(), std::vector<std::string>{"REC,7,1\r\nREC,9,1\r\n"});

  host.reset();  // the host lets the engine go
  SetTextBoxFunction(oldBox);
  SetTruvelConverterFactory(oldFactory);
  // Read after the host is gone, because letting the engine go is what adds the last request.
  const auto requests = engine.Requests();
  EXPECT_EQ(requests.back(), 1);
  engine.Stop();
  unsetenv("KORVASTEL_SYNDREL_SOCKET");
}

// A send asked for from inside another one (here from its ready prompt),
// after the engine has gone: the link the first send runs in is not let go
// under it; the second send is refused in words, the first ends with the
// broken line's words, and the next send links afresh to an engine started
// again.
TEST_F(HostFixture, ASendAskedForDuringAnotherWhoseEngineWentIsRefusedInWords) {
  AnswerBoundFarBeyond();
  const std::string socket = korvtest::TestDir() + "/syd.sock";
  setenv("KORVASTEL_SYNDREL_SOCKET", socket.c_str(), 1);
  CSyndrelEngine::Options options;
  options.socketPath = socket;
  // Held by pointer so that the box function can stop and destroy the engine in the middle of a
  // send.
  auto engine = std::make_unique<CSyndrelEngine>(options);
  ASSERT_TRUE(engine->Start());
  const auto oldFactory = SetTruvelConverterFactory([] { return std::make_unique<CLineWriter>(); });
  std::vector<std::string> boxes;
  QWidget* w = nullptr;
  CSelectTips tips{7};
  bool inner = false;
  const auto oldBox = SetTextBoxFunction([&](QWidget*, const std::string& text, UINT) {
    boxes.push_back(Cp932ToUtf8(text));
    // Prompt 1 belongs to the first send, which succeeds, and prompt 2 to the second. The engine
    // pointer is null afterwards, so boxes shown by the inner send do not start yet another one.
    if (engine && boxes.size() == 2) {  // the second send's ready prompt
      engine->Stop();
      engine.reset();
      inner = true;
      // The refused send still returns 0, and its refusal shows only in the box. The send around
      // it returns -3.
      EXPECT_EQ(Ostra(w)->SendToOrganizer(1, &tips), 0);
    }
    return IDOK;
  });
  w = Open(kTestDocKind);
  ASSERT_TRUE(w);
  EXPECT_EQ(Ostra(w)->SendToOrganizer(1, &tips), 0);
  EXPECT_EQ(Ostra(w)->SendToOrganizer(1, &tips), -3);
  EXPECT_TRUE(inner);
  const std::string ready = "データの送信を開始します。\n受信側の準備が出来ましたら「OK」を押してください。";
  // The refusal comes before the broken line's words because the inner send runs to its end inside
  // the outer one's prompt.
  EXPECT_EQ(boxes, (std::vector<std::string>{
                       ready, ready,
                       "携帯端末とのほかの通信が終わっていないため、送信できません。\n"
                       "通信が終わってから、もう一度送信してください。",
                       "ﾃﾞｰﾀ送信でｴﾗｰが発生しました。\n"
                       "同期エンジン（syndrel）との接続が切れたため、ﾃﾞｰﾀは送信されていません。\n"
                       "同期エンジンが動いていることを確かめてから、もう一度送信してください。"}));
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());

  CSyndrelEngine again(options);
  ASSERT_TRUE(again.Start());
  // The same window and host are used again with a new engine on the same path. The box function
  // is still in place and now only records the prompt and answers OK. Secret mode was never set
  // here, so the line ends in 0.
  EXPECT_EQ(Ostra(w)->SendToOrganizer(1, &tips), 0);
  EXPECT_EQ(again.Received(), std::vector<std::string>{"REC,7,0\r\n"});
  host.reset();
  SetTextBoxFunction(oldBox);
  SetTruvelConverterFactory(oldFactory);
  again.Stop();
  unsetenv("KORVASTEL_SYNDREL_SOCKET");
}

// The host's own converter: three schedule entries leave as suite CSV lines
// and land in the simulated organizer's store.
TEST_F(HostFixture, SendToOrganizerConvertsScheduleRecordsThroughTheSuiteCsvWriter) {
  CULDAObj obj;
  ASSERT_TRUE(obj.Init(nullptr));
  std::string name = "organizer";
  int32_t db = 0;
  ASSERT_EQ(obj.Create(name, &db), KIT_OK);
  CSelectTips tips;
  {
    CFukuroScope lock(obj, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
    const char* memos[] = {"会議", "歯医者", "打ち合わせ"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
      ASSERT_TRUE(obj.SetStartTime(CPIMTime(2030, 3, 3 + i, 9, 0, 0), 2));
      ASSERT_TRUE(obj.SetEndTime(CPIMTime(2030, 3, 3 + i, 10, 30, 0), 2));
      ASSERT_TRUE(obj.SetMemo(Utf8ToCp932(memos[i])));
      int32_t id = 0;
      ASSERT_EQ(obj.PutTip(db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
      // The order in which ids are added is the order in which the lines are looked for in the
      // store below.
      tips.Add(static_cast<uint32_t>(id));
    }
  }
  // obj is done with the database before the host opens a window on it.
  obj.End();

  AnswerBoundFarBeyond();
  const std::string socket = korvtest::TestDir() + "/syd.sock";
  const std::string store = korvtest::TestDir() + "/organizer.dat";
  setenv("KORVASTEL_SYNDREL_SOCKET", socket.c_str(), 1);
  CSyndrelEngine::Options options;
  options.socketPath = socket;
  options.storeFile = store;
  CSyndrelEngine engine(options);
  ASSERT_TRUE(engine.Start());
  const auto oldBox = SetTextBoxFunction([](QWidget*, const std::string&, UINT) { return IDOK; });

  QWidget* w = Open(kTestDocKind, 0xFFFF, db);
  // Opened on the new database rather than the usual 1, since the tips' ids belong to it. No
  // converter factory is set in this test, so the records go through the real one.
  ASSERT_TRUE(w);
  EXPECT_EQ(Ostra(w)->SendToOrganizer(db, &tips), 0);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front());
  host.reset();
  SetTextBoxFunction(oldBox);
  engine.Stop();
  unsetenv("KORVASTEL_SYNDREL_SOCKET");

  // The store is read only after the engine has stopped.
  std::ifstream in(store, std::ios::binary);
  const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Times are written as year to second without separators: the second entry, 4 March 2030 from
  // 9:00 to 10:30, becomes 20300304090000 and 20300304103000. Memos stay in CP932.
  const std::string lines[] = {
      "\"D\",\" \",\"20300303090000\",\"20300303103000\",,\" \",\"" + Utf8ToCp932("会議") + "\"\r\n",
      "\"D\",\" \",\"20300304090000\",\"20300304103000\",,\" \",\"" + Utf8ToCp932("歯医者") + "\"\r\n",
      "\"D\",\" \",\"20300305090000\",\"20300305103000\",,\" \",\"" + Utf8ToCp932("打ち合わせ") + "\"\r\n",
  };
  size_t at = 0;
  for (const auto& line : lines) {
    // Each search starts behind the line found before, so the order is checked too. After a miss
    // the position stays, and the remaining lines can still be found.
    const size_t found = stored.find(line, at);
    EXPECT_NE(found, std::string::npos) << Cp932ToUtf8(line) << "\nin\n" << Cp932ToUtf8(stored);
    if (found != std::string::npos) at = found + line.size();
  }
}

}  // namespace
