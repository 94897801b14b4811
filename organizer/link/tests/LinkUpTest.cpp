// The organizer link-up run: login lines from the simulated organizer
// through the stand-in engine, the logins against the scriptable manager
// and link libraries, the command lines with their refusals and faults, and
// whole runs against the stand-in manager and link libraries.
#include "FakeConverter.h"
#include "SharedBlock.h"
#include "SydSocket.h"
#include "SydWire.h"
#include "SyncScript.h"
#include "SyndrelEngine.h"
#include "Truvel.h"
#include "TruvelCommWnd.h"
#include "TruvelLinkUp.h"

#include "CodePage.h"
#include "KitStatus.h"
#include "MessageWindow.h"
#include "QuenbyApp.h"
#include "Registry.h"
#include "Rescue.h"
#include "TestEnv.h"
#include "TextBox.h"
#include "ULDAObj.h"
#include "WaitBoxStop.h"
#include "WaitFor.h"
#include "WindowMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QWidget>

#include <dlfcn.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr char kPassword[] = "secret";

// The link-up's messages as the user reads them, by number.
std::string TextOf(int number) {
  switch (number) {
    case 5: return "シンクロナイズ初期化中にエラーが発生しました";
    case 6: return "Korvastelにパスワードが設定されていません";
    case 7: return "オルバスクにパスワードが設定されていません";
    case 8: return "オルバスク側で設定したKorvastelのパスワードが間違っています。\nオルバスクのKorvastelリンク画面で、パスワードを正しく設定してください。";
    case 9: return "PCtaviro側でKorvastelのパスワードが設定されていません。\nPCtaviroのKorvastelリンク画面で、パスワード設定を行ってください。";
    case 10: return "認証設定のパスワードが間違っています。\nKorvastelの通信メニュー → 通信相手の認証設定画面で、\nパスワードを正しく設定してください。";
    case 11: return "PCtaviro側で設定したKorvastelのパスワードが間違っています。\nPCtaviroのKorvastelリンク画面で、パスワードを正しく設定してください。";
    case 12: return "シンクロナイズを中断しました";
    case 13: return "シンクロナイズ中にエラーが発生しました";
    case 14: return "今回のオルバスクとパソコンの組み合わせは前回までの\nシンクロナイズの組み合わせではありません。\nこのまま実行すると前回シンクロナイズしたオルバスク\nとは正しくシンクロナイズ出来なくなります。\n\nシンクロナイズを実行しますか？";
    default: return "?";
  }
}

struct CBox {
  std::string text;
  std::string caption;
  UINT type;
};

// The runs here go through a second process now and then: a longer wait.
template <class Pred>
bool WaitLong(Pred pred) {
  return korvtest::WaitFor(pred, 10000);
}

class LinkUp : public ::testing::Test {
 public:
  // The scripts of the scriptable manager and link libraries.
  SyncScript* manager = nullptr;
  SyncScript* opl = nullptr;
  SyncScript* tpl = nullptr;

 protected:
  void SetUp() override {
    m_socket = korvtest::TestDir() + "/syd.sock";
    setenv("KORVASTEL_SYNDREL_SOCKET", m_socket.c_str(), 1);
    ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", korvtest::DataDir() + "/"));
    ASSERT_TRUE(m_obj.Init(nullptr));
    std::string name = "first";
    ASSERT_EQ(m_obj.Create(name, &m_db), KIT_OK);
    m_oldFactory = SetTruvelConverterFactory([this] { return std::make_unique<CFakeConverter>(&m_shared); });
    m_oldBox = SetTextBoxCaptionFunction(
        [this](QWidget*, const std::string& text, const std::string& caption, UINT type) {
          m_boxes.push_back({Cp932ToUtf8(text), Cp932ToUtf8(caption), type});
          return m_answer;
        });
    m_organizer.password = kPassword;
    m_organizer.files = {"A:\\VADOZE.BOX", "A:\\VADOZE.BOX"};
  }
  void TearDown() override {
    delete m_handle;
    m_handle = nullptr;
    if (m_engine) m_engine->Stop();
    for (void* library : m_scripted) dlclose(library);
    SetTextBoxCaptionFunction(m_oldBox);
    SetTruvelConverterFactory(m_oldFactory);
    m_obj.End();
    unsetenv("KORVASTEL_SYNDREL_SOCKET");
  }

  void Connect(CSyndrelEngine::Fault linkUpFault = CSyndrelEngine::Fault::None) {
    CSyndrelEngine::Options o;
    o.socketPath = m_socket;
    o.linkUpFault = linkUpFault;
    o.organizer = m_organizer;
    m_engine = std::make_unique<CSyndrelEngine>(o);
    ASSERT_TRUE(m_engine->Start());
    ASSERT_EQ(InitTruvel(&m_host, &m_obj, &m_handle), 0);
    ASSERT_EQ(SetReceiveDB(&m_handle, m_db), 0);
    ASSERT_EQ(OpenTruvel(&m_handle), 0);
  }
  void SetPassword() { ASSERT_EQ(m_obj.SetSecretPasswd(m_db, kPassword), KIT_OK); }

  // The scriptable libraries, loaded from their own folder through the
  // setting; each script back to its defaults, logging into m_calls.
  void UseScripted() {
    ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL\\Truvel", "SyncLibraryPath", KORV_SCRIPTED_SYNC_DIR));
    SyncScript* scripts[3] = {};
    const char* files[] = {"/libvorndel.so", "/liboplcomm.so", "/libtplcomm.so"};
    for (int i = 0; i < 3; ++i) {
      void* library = dlopen((std::string(KORV_SCRIPTED_SYNC_DIR) + files[i]).c_str(), RTLD_NOW | RTLD_LOCAL);
      ASSERT_NE(library, nullptr) << dlerror();
      m_scripted.push_back(library);
      auto* get = reinterpret_cast<SyncScript* (*)()>(dlsym(library, "sync_script"));
      ASSERT_NE(get, nullptr);
      scripts[i] = get();
      *scripts[i] = SyncScript{};
      scripts[i]->log = [](void* context, const char* call) {
        static_cast<std::vector<std::string>*>(context)->push_back(call);
      };
      scripts[i]->logContext = &m_calls;
    }
    manager = scripts[0];
    opl = scripts[1];
    tpl = scripts[2];
    std::strcpy(opl->user[1], kPassword);
    std::strcpy(tpl->passwd, kPassword);
  }

  // Delivers a login line and waits until its run has ended.
  void Login(const std::string& line) {
    QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
    m_engine->Deliver(line);
    ASSERT_TRUE(WaitLong([&] { return ended.count() >= 1; }));
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> texts;
    for (const CBox& b : m_boxes) texts.push_back(b.text);
    return texts;
  }
  void ExpectLinkUpBoxes(const std::vector<int>& numbers) {
    std::vector<std::string> expected;
    for (int n : numbers) expected.push_back(TextOf(n));
    EXPECT_EQ(BoxTexts(), expected);
    for (const CBox& b : m_boxes) {
      EXPECT_EQ(b.caption, "シンクロナイズ");
      EXPECT_EQ(b.type & MB_ICONMASK, UINT(MB_ICONEXCLAMATION));
    }
  }
  CTruvelLinkUp& Run() { return *m_handle->LinkUpRun(); }
  // How many aborts (request 8) the engine has read.
  long AbortsRead() const {
    const auto requests = m_engine->Requests();
    return std::count(requests.begin(), requests.end(), 8);
  }
  // A row whose run sends one command line through the add-in's library: a
  // fresh engine with the fault, the scriptable libraries, and a manager at
  // a known pairing whose sync fails when its command fails.
  void OneLineRun(CSyndrelEngine::Fault fault, const char* line) {
    SetPassword();
    Connect(fault);
    UseScripted();
    manager->defaultState = 4;
    manager->dosyncResult = 1;
    manager->link = opl;
    manager->dosyncLines[0] = line;
  }
  // The end of a row of a table that connects anew for each: a fresh
  // engine and window for the next.
  void NextRow() {
    delete m_handle;
    m_handle = nullptr;
    m_engine->Stop();
    m_engine.reset();
    for (void* library : m_scripted) dlclose(library);
    m_scripted.clear();
    m_boxes.clear();
    m_calls.clear();
  }

  std::string m_socket;
  QWidget m_host;
  CULDAObj m_obj;
  int32_t m_db = 0;
  CFakeConverter::Shared m_shared;
  CSimOrganizer m_organizer;
  std::unique_ptr<CSyndrelEngine> m_engine;
  CTruvelCommWnd* m_handle = nullptr;
  std::vector<CBox> m_boxes;
  int m_answer = IDOK;
  std::vector<std::string> m_calls;
  std::vector<void*> m_scripted;
  TruvelConverterFactory m_oldFactory;
  TextBoxCaptionFunction m_oldBox;
};

TEST_F(LinkUp, LoginsFollowTheirStepsAndShowOneMessage) {
  using Calls = std::vector<std::string>;
  const Calls addinFront = {"SetRawHWnd", "cmd_init 0", "cmd_default", "OPLReceiveUSER"};
  const Calls partnerFront = {"SetRawHWnd", "cmd_init 1", "cmd_default", "TPLReceivePasswd"};
  const Calls addinTable = {"OPLReceiveFileTable", "SetSyncAddrApp 1"};
  auto join = [](Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const struct {
    const char* what;
    const char* line;
    bool password;
    std::function<void(LinkUp&)> script;
    int answer;
    std::vector<int> boxes;
    Calls calls;
    int loginResult;
  } rows[] = {
      {"a refused add-in version loads nothing", "SYSTEM PCLINK INIT ORVASK-ADDIN 2.0 1\x1A", true, nullptr, IDOK,
       {5}, {}, 0},
      {"a partner with number 3 and AutoSync 0 only says goodbye", "SYSTEM PCLINK INIT LX-K500 1.0 3\x1A", true,
       nullptr, IDOK, {}, {"SetRawHWnd", "cmd_init 1", "TPLQuit", "cmd_term"}, 0},
      {"no password on the database: message 6 before anything loads", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A",
       false, nullptr, IDOK, {6}, {}, -6},
      {"an unknown partner name is refused with message 5", "SYSTEM PCLINK INIT PALM-7 1.0 1\x1A", true, nullptr,
       IDOK, {5}, {}, 0},
      {"a new pairing answered No cancels after cmd_term", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", true,
       [](LinkUp& t) { t.manager->defaultState = 2; }, IDNO, {14, 12},
       join(join(addinFront, addinTable), {"cmd_term"}), -8},
      {"a new pairing answered Yes runs delete, save and sync", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", true,
       [](LinkUp& t) { t.manager->defaultState = 5; }, IDYES, {14},
       join(join(addinFront, addinTable),
            {"cmd_delete_syncinfo", "cmd_save_syncinfo", "cmd_dosync", "OPLQuit 1", "cmd_term"}),
       0},
      {"the add-in's password does not match", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", true,
       [](LinkUp& t) { std::strcpy(t.opl->user[1], "wrong"); }, IDOK, {8}, join(addinFront, {"cmd_term"}), -6},
      {"the add-in sent no password", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", true,
       [](LinkUp& t) { t.opl->user[1][0] = 0; }, IDOK, {7}, join(addinFront, {"cmd_term"}), -6},
      {"a partner's password does not match", "SYSTEM PCLINK INIT LX-K500 1.0 1\x1A", true,
       [](LinkUp& t) { std::strcpy(t.tpl->passwd, "wrong"); }, IDOK, {11}, join(partnerFront, {"cmd_term"}), -6},
      {"a partner sent no password", "SYSTEM PCLINK INIT LX-K500 1.0 1\x1A", true,
       [](LinkUp& t) { t.tpl->passwd[0] = 0; }, IDOK, {9}, join(partnerFront, {"cmd_term"}), -6},
      {"the partner refuses our password", "SYSTEM PCLINK INIT LX-K500 1.0 1\x1A", true,
       [](LinkUp& t) { t.tpl->sendPasswordResult = 1; }, IDOK, {10},
       join(partnerFront, {"TPLSendPassword ", "cmd_term"}), -3},
      {"a partner at a known pairing synchronises", "SYSTEM PCLINK INIT LX-K500 1.0 1\x1A", true,
       [](LinkUp& t) { t.manager->defaultState = 4; }, IDOK, {},
       join(partnerFront, {"TPLSendPassword ", "TPLSendDisp 1", "cmd_dosync", "TPLReset", "cmd_term"}), 0},
      {"the manager cannot start", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", true,
       [](LinkUp& t) { t.manager->initResult = 0; }, IDOK, {13}, {"SetRawHWnd", "cmd_init 0"}, -5},
      {"the manager fails to terminate after a good run", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A", true,
       [](LinkUp& t) { t.manager->termResult = 0; }, IDOK, {13},
       join(join(addinFront, addinTable), {"cmd_save_syncinfo", "cmd_dosync", "OPLQuit 1", "cmd_term"}),
       -5},
  };
  Connect();
  UseScripted();
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_EQ(m_obj.SetSecretPasswd(m_db, r.password ? kPassword : ""), KIT_OK);
    ASSERT_TRUE(m_obj.EstFileWriteLong(m_db, "SyncronizeInfo", "AutoSync", 0));
    *manager = SyncScript{};
    manager->log = opl->log;
    manager->logContext = &m_calls;
    std::strcpy(opl->user[1], kPassword);
    std::memset(opl->table, 0, sizeof opl->table);
    std::strcpy(opl->table[0], "B:\\VADOZE.BOX");  // the address book is not the organizer's own
    std::strcpy(opl->table[1], "B:\\ADDRESS.BOX");
    std::strcpy(tpl->passwd, kPassword);
    tpl->sendPasswordResult = 0;
    if (r.script) r.script(*this);
    m_calls.clear();
    m_boxes.clear();
    m_answer = r.answer;
    Login(r.line);
    ExpectLinkUpBoxes(r.boxes);
    EXPECT_EQ(m_calls, r.calls);
    EXPECT_EQ(Run().LoginResult(), r.loginResult);
    EXPECT_EQ(Run().Active(), 0);
  }
  EXPECT_EQ(Run().Cancelled(), 0);
}

TEST_F(LinkUp, MissingLibrariesShowMessageFive) {
  SetPassword();
  Connect();
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL\\Truvel", "SyncLibraryPath", korvtest::TestDir()));
  Login("SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
  ExpectLinkUpBoxes({5});
  EXPECT_EQ(Run().LoginResult(), -5);
  // A folder that is not absolute is never used, even when it holds them.
  ASSERT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL\\Truvel", "SyncLibraryPath", "lib"));
  m_boxes.clear();
  Login("SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
  ExpectLinkUpBoxes({5});
  EXPECT_EQ(Run().LoginResult(), -5);
}

TEST_F(LinkUp, AnswersAreRefusedByTheRuleOfTheirMessage) {
  const struct {
    const char* login;
    const char* line;
    int result;
    const char* answer;
    int error;
  } rows[] = {
      {"ORVASK-ADDIN", "ECHO NG busy\n", -3, "NG busy\x1A", 1},
      {"ORVASK-ADDIN", "ECHO \"NG full\n", -3, "\"NG full\x1A", 1},
      {"LX-K500", "ECHO NG busy\n", 0, "NG busy\x1A", 0},
      {"LX-K500", "ECHO \"NG\"\n", -3, "\"NG\"\x1A", 1},
      {"ORVASK-ADDIN", "ECHO \"NG\"\n", 0, "\"NG\"\x1A", 0},
  };
  SetPassword();
  Connect();
  UseScripted();
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.login) + " " + r.line);
    manager->defaultState = 4;
    manager->link = std::string(r.login) == "LX-K500" ? tpl : opl;
    manager->dosyncLines[0] = r.line;
    Login(std::string("SYSTEM PCLINK INIT ") + r.login + " 1.0 1\x1A");
    EXPECT_EQ(manager->dosyncResults[0], r.result);
    EXPECT_EQ(std::string(manager->dosyncAnswers[0]), r.answer);
    EXPECT_EQ(Run().Error(), r.error);
  }
}

TEST_F(LinkUp, ForeignOversizeSilentAndCancelledAnswersFailTheCommand) {
  const struct {
    const char* what;
    CSyndrelEngine::Fault fault;
    int limit;
    int cancelAfter;
    int result;
    bool aborted;
  } rows[] = {
      {"a reply from another window", CSyndrelEngine::Fault::ForeignReply, 1800, -1, -3, false},
      {"an answer longer than its mapping", CSyndrelEngine::Fault::OversizeBlock, 1800, -1, -3, false},
      {"no answer within the limit", CSyndrelEngine::Fault::Silent, 0, -1, -7, false},
      {"the manager cancels while the line is sent", CSyndrelEngine::Fault::Silent, 1800, 0, -8, true},
  };
  // Whether the abort of the cancelled line is answered within the bound or
  // not, the command ends with the cancel: any bound gives the same verdict.
  ASSERT_TRUE(Registry::WriteDword("Software\\Velto\\KORVSTL\\Truvel", "StopWaitMs", 1));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(OneLineRun(r.fault, "SYNC LIST\n"));
    Run().SetRunWaitLimit(r.limit);
    manager->queryCancelAfter = r.cancelAfter;
    Login("SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
    EXPECT_EQ(manager->dosyncResults[0], r.result);
    if (r.aborted) {
      // The abort was posted before the run ended; the engine reads it in
      // its own time (after the line was let go, when it was not answered
      // within the bound).
      EXPECT_TRUE(WaitLong([&] { return AbortsRead() == 1; })) << "the abort never reached the engine";
    }
    EXPECT_EQ(AbortsRead(), r.aborted ? 1 : 0);
    EXPECT_EQ(Run().Cancelled(), r.aborted ? 1 : 0);
    ExpectLinkUpBoxes({r.aborted ? 12 : 13});
    NextRow();
  }
}

// Holds the engine's answer to an abort (reply 8) away from the comm
// window, and the ticks of the window's wait for it with it, until that
// answer has come: the abort's wait then ends at its stop bound with the
// answer read from the line but not taken, and the line is let go, as on a
// loaded machine where the answer lands just as the bound runs out. The
// answer reaches the window at the next tick of a wait of the run, or at
// Deliver, where a late frame lands in whatever runs then.
class CLateAbortAnswer : public QObject {
 public:
  CLateAbortAnswer(CTruvelCommWnd* window, CTruvelLinkUp* run) : m_window(window), m_run(run) {
    window->installEventFilter(this);
    run->installEventFilter(this);
  }
  ~CLateAbortAnswer() override {
    m_window->removeEventFilter(this);
    m_run->removeEventFilter(this);
  }
  bool Held() const { return m_held; }
  // The window's ticks run again, answer or not (the test's rescue).
  void Release() { m_released = true; }
  void Deliver() {
    if (!m_held || m_delivered) return;
    m_delivered = true;
    CWinMessageEvent reply(CSydLinkWnd::RawRequestMessage(), m_wParam, m_lParam);
    QCoreApplication::sendEvent(m_window, &reply);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == m_window && e->type() == CWinMessageEvent::eventType() && !m_held) {
      auto* m = static_cast<CWinMessageEvent*>(e);
      if (m->message() == CSydLinkWnd::RawRequestMessage() &&
          SydWire::CodeOf(static_cast<uint32_t>(m->lParam())) == 8) {
        m_held = true;
        m_wParam = m->wParam();
        m_lParam = m->lParam();
        return true;
      }
    }
    // The window's only ticks during a run are those of its wait for the
    // abort's answer.
    if (watched == m_window && e->type() == QEvent::Timer) return !m_held && !m_released;
    if (watched == m_run && e->type() == QEvent::Timer && m_window->EngineHandle() == 0) Deliver();
    return false;
  }

 private:
  CTruvelCommWnd* m_window;
  CTruvelLinkUp* m_run;
  bool m_held = false;
  bool m_delivered = false;
  bool m_released = false;
  WPARAM m_wParam = 0;
  LPARAM m_lParam = 0;
};

// A line that does not go through ends its command there with the send's
// own result: no answer comes for it, and a late reply of the stopped send
// is no answer. (The command went on to wait for an answer: a refused line
// waited until the limit or a cancel, and the abort's answer, coming after
// the link had given up on it, ended the wait with -3 in place of -8.)
TEST_F(LinkUp, ALineThatDidNotGoThroughEndsItsCommandWithTheSendsResult) {
  // Longer than the organizer takes in one block: the engine refuses it.
  static const std::string kRefused = std::string(SydWire::kMaxChunk + 1, 'A') + "\n";
  const struct {
    const char* what;
    const char* line;
    CSyndrelEngine::Fault fault;
    int cancelAfter;
    bool lateAbortAnswer;
    int result;
    int box;
  } rows[] = {
      {"the organizer refuses the line", kRefused.c_str(), CSyndrelEngine::Fault::None, -1, false, -3, 13},
      {"the manager cancels, and the abort's answer comes after the link gave up on it", "SYNC LIST\n",
       CSyndrelEngine::Fault::Silent, 0, true, -8, 12},
  };
  ASSERT_TRUE(Registry::WriteDword("Software\\Velto\\KORVSTL\\Truvel", "StopWaitMs", 1));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(OneLineRun(r.fault, r.line));
    manager->queryCancelAfter = r.cancelAfter;
    std::unique_ptr<CLateAbortAnswer> late;
    if (r.lateAbortAnswer) late = std::make_unique<CLateAbortAnswer>(m_handle, &Run());
    // A command that waits for an answer nobody sends would hold the test
    // for the whole limit: after a minute the manager cancels it, and the
    // test fails on that.
    korvtest::CRescue rescue(60000, [&] {
      manager->queryCancelAfter = 0;
      if (late) late->Release();
    });
    Login("SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
    rescue.Stop();
    EXPECT_FALSE(rescue.Fired()) << "the command waited for an answer to a line that did not go through";
    EXPECT_EQ(manager->dosyncResults[0], r.result);
    EXPECT_EQ(Run().Cancelled(), r.lateAbortAnswer ? 1 : 0);
    EXPECT_EQ(Run().Error(), r.lateAbortAnswer ? 1 : 0);
    if (late) {
      EXPECT_TRUE(late->Held()) << "the abort was not answered";
      EXPECT_EQ(m_handle->EngineHandle(), 0u) << "the line of an unanswered abort was kept";
      // The late answer, landing after the run, changes nothing.
      late->Deliver();
      EXPECT_EQ(Run().Active(), 0);
    }
    ExpectLinkUpBoxes({r.box});
    late.reset();
    NextRow();
  }
}

// A link-up began at the organizer's end, and the engine stops where the
// suite waits for it (the control step, or a command line being sent):
// past a moment the wait box says that the suite synchronises, and its
// 中止, pressed as a person does, stops the run as the manager's cancel
// does (a line under way is aborted, the abort waited for at most the stop
// bound) with the run's own word for it.
TEST_F(LinkUp, AWaitOfALinkUpShowsTheWaitBoxAndItsStopEndsTheRun) {
  const struct {
    const char* what;
    int request;
    bool aborted;
  } rows[] = {
      {"the control step", 7, false},
      {"a command line being sent", 4, true},
  };
  // The stopped engine never answers the abort: any bound gives the same
  // verdict.
  ASSERT_TRUE(Registry::WriteDword("Software\\Velto\\KORVSTL\\Truvel", "StopWaitMs", 1));
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_NO_FATAL_FAILURE(OneLineRun(CSyndrelEngine::Fault::None, "SYNC LIST\n"));
    m_engine->PauseOnRequest(r.request);
    userway::SWaitBoxStop stop;
    // The press finds the engine stopped on the request, however late its
    // thread came to read it.
    userway::StopWaitBoxWhenShown(QStringLiteral("シンクロナイズ"), &stop, [&] { return m_engine->Paused(); });
    // A wait that nothing ends would hold the test for its whole limit: the
    // engine runs again after a minute, and the test fails on it.
    korvtest::CRescue rescue(60000, [&] { m_engine->Resume(); });
    QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
    m_engine->Deliver("SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
    // The engine stays stopped: only the press can end the run.
    ASSERT_TRUE(korvtest::WaitFor([&] { return ended.count() >= 1; }, 120000)) << "the run did not end";
    rescue.Stop();
    EXPECT_FALSE(rescue.Fired()) << "the run's wait was not stopped from its box";
    EXPECT_TRUE(stop.pressed);
    EXPECT_EQ(stop.said.toStdString(), "携帯端末とシンクロナイズしています。");
    EXPECT_TRUE(m_engine->Paused());
    ExpectLinkUpBoxes({12});
    if (r.aborted) {
      EXPECT_EQ(manager->dosyncResults[0], -8);
      EXPECT_EQ(Run().Cancelled(), 1);
    } else {
      EXPECT_EQ(m_calls, std::vector<std::string>{}) << "the libraries were loaded after the stop";
    }
    m_engine->Resume();
    if (r.aborted) {
      // The abort was posted before the line was let go: the engine, running
      // again, reads it.
      EXPECT_TRUE(korvtest::WaitFor([&] { return AbortsRead() == 1; }));
    }
    NextRow();
  }
}

TEST_F(LinkUp, TheStandInsSynchroniseWithTheSimulatedOrganizer) {
  SetPassword();
  Connect();
  Login("SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
  EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0].text);
  EXPECT_EQ(Run().LoginResult(), 0);
  EXPECT_EQ(m_engine->LinkUpKept(), std::vector<std::string>{"synced 2"});
  EXPECT_EQ(m_engine->LinkUpLines(),
            (std::vector<std::string>{"ID", "USER", "FILES", "ADDRAPP 0", "ID", "SYNC LIST", "SYNC PUT synced 2",
                                      "SYSTEM RESET"}));
  // The manager keeps the pairing; the next run is a known pairing.
  QFile pair(QString::fromStdString(korvtest::DataDir() + "/vorndel.pair"));
  ASSERT_TRUE(pair.open(QIODevice::ReadOnly));
  EXPECT_EQ(pair.readAll().toStdString(), "ORV-0001");
  EXPECT_EQ(pair.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

  Login("SYSTEM PCLINK INIT LX-K500 1.0 1\x1A");
  EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0].text);
  EXPECT_EQ(Run().LoginResult(), 0);
  EXPECT_EQ(m_engine->LinkUpKept(), (std::vector<std::string>{"synced 2", "synced 2"}));
  const auto lines = m_engine->LinkUpLines();
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.end()),
            (std::vector<std::string>{"ID", "PASSWD", "PASSWORD", "DISP 1", "SYNC LIST", "SYNC PUT synced 2",
                                      "SYSTEM RESET"}));
}

TEST_F(LinkUp, TextBetweenWaitsIsKeptWholeOrNotAtAll) {
  Connect();
  CTruvelLinkUp& run = Run();
  // The engine's reply block of size bytes, then its reply as it reaches
  // the window outside a wait of the run.
  auto reply = [&](size_t size) {
    CSharedBlock block;
    const std::string text(size, 'x');
    const auto bytes = SydWire::EncodeBlock(text.data(), text.size());
    EXPECT_TRUE(block.Create(SydWire::BlockName("SYD_RAW_B_", m_handle->Handle()), bytes.size()));
    std::copy(bytes.begin(), bytes.end(), block.Data());
    return run.DispatchReply(m_handle->EngineHandle(), SydWire::Pack(5, 1, 0));
  };
  EXPECT_EQ(reply(60000), 0);
  EXPECT_EQ(run.PendingBytes(), 60000u);
  EXPECT_EQ(reply(60000), -3);  // would pass the 102,400 bytes: refused whole
  EXPECT_EQ(run.PendingBytes(), 60000u);
  EXPECT_EQ(reply(102400), -3);  // longer than the run's block buffer
  EXPECT_EQ(run.PendingBytes(), 60000u);
  EXPECT_EQ(run.DispatchReply(m_handle->EngineHandle() + 1, SydWire::Pack(4, 1, 0)), -3);

  // Outside a run a command line is refused, and only buffers the window
  // handed out are ever freed.
  char* answer = nullptr;
  char wanted = 0;
  answer = &wanted;
  EXPECT_EQ(SendMessage(m_handle, CTruvelLinkUp::AddinMessage(), reinterpret_cast<WPARAM>("ID\n"),
                        reinterpret_cast<LPARAM>(&answer)),
            -3);
  EXPECT_EQ(answer, &wanted);
  EXPECT_EQ(SendMessage(m_handle, CTruvelLinkUp::MemFreeMessage(), reinterpret_cast<WPARAM>(&wanted), 0), 0);
}

TEST_F(LinkUp, ARunAgainstTheEngineProgramPutsItsMarkInTheOrganizersStore) {
  SetPassword();
  const std::string dir = korvtest::TestDir();
  auto write = [](const std::string& path, const std::string& text) {
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
  };
  write(dir + "/organizer.txt", "password=secret\nidentity=ORV-7\nfile=A:\\VADOZE.BOX\nfile=A:\\VADOZE.BOX\nrecord=S,one\n");
  write(dir + "/login.txt", "SYSTEM PCLINK INIT ORVASK-ADDIN 1.0 1\x1A");
  QProcess engine;
  engine.start(QStringLiteral(KORV_SYNDREL_PROGRAM),
               {"--socket", QString::fromStdString(m_socket), "--store", QString::fromStdString(dir + "/store.kcf"),
                "--deliver", QString::fromStdString(dir + "/login.txt"), "--organizer",
                QString::fromStdString(dir + "/organizer.txt"), "--idle-exit", "2", "--max-seconds", "60"});
  ASSERT_TRUE(engine.waitForStarted(5000));
  // No probe: the first link that says hello gets the login line.
  ASSERT_TRUE(WaitLong([&] {
    delete m_handle;
    m_handle = nullptr;
    return InitTruvel(&m_host, &m_obj, &m_handle) == 0;
  }));
  ASSERT_EQ(SetReceiveDB(&m_handle, m_db), 0);
  QSignalSpy ended(GetPartsApp()->GetMessageWnd(), &CMessageWindow::exchangeEnded);
  ASSERT_EQ(OpenTruvel(&m_handle), 0);
  ASSERT_TRUE(WaitLong([&] { return ended.count() >= 1; }));
  EXPECT_TRUE(m_boxes.empty()) << (m_boxes.empty() ? "" : m_boxes[0].text);
  EXPECT_EQ(Run().LoginResult(), 0);
  EXPECT_EQ(CloseTruvel(&m_handle), 0);
  EXPECT_EQ(TerminateTruvel(&m_handle), 0);
  ASSERT_TRUE(engine.waitForFinished(15000));
  QFile store(QString::fromStdString(dir + "/store.kcf"));
  ASSERT_TRUE(store.open(QIODevice::ReadOnly));
  EXPECT_EQ(store.readAll().toStdString(), "synced 1\n");
}

}  // namespace
