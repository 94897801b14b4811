// Every way out of a box of running work does what its button does. For
// each box the work is started as a person starts it and held at one moment
// (by the simulated organizer or its engine, or taken at the box's first
// turn); there the box is left once by its button, pressed with the
// pointer, once by Esc typed into it, and once by its title bar's close as
// the window manager sends it. What the work leaves (records stored, files,
// the organizer's data, the link's state, what the suite said, whether the
// run had to be rescued from a wait without end) is the same all three ways.
#include "AddressListCommands.h"
#include "BackupChooser.h"
#include "BackupSteps.h"
#include "CodePage.h"
#include "EachPass.h"
#include "FamilyData.h"
#include "Fukuro.h"
#include "Host.h"
#include "HostIds.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "ImportDialog.h"
#include "ImportPages.h"
#include "MemoCommands.h"
#include "OrganizerSteps.h"
#include "PIMListCtrl.h"
#include "PIMListWaitBox.h"
#include "PrintProgress.h"
#include "PrintProgressBox.h"
#include "Registry.h"
#include "Rescue.h"
#include "SearchCommands.h"
#include "SearchRun.h"
#include "SuiteRun.h"
#include "SyndrelEngine.h"
#include "TestBytes.h"
#include "TestEnv.h"
#include "TipFlag.h"
#include "TruvelProp.h"
#include "ULDAObj.h"
#include "UserWay.h"
#include "WaitFor.h"
#include "WhenModal.h"
#include "WhenShown.h"
#include "WindowsInTurn.h"
#include "WorkBoxStops.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using korvtest::WaitFor;

using EWay = userway::EBoxLeave;
using userway::NameOf;

// The shown top-level window titled title, or null.
QWidget* ShownTitled(const QString& title) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowTitle() == title) return w;
  return nullptr;
}

// The button of box named text, or null.
QAbstractButton* ButtonOf(QWidget* box, const QString& text) {
  if (!box) return nullptr;
  for (QAbstractButton* b : box->findChildren<QAbstractButton*>())
    if (b->text() == text) return b;
  return nullptr;
}

// Once find() gives a shown box (polled from the event loop the work runs),
// leaves it by way. then() runs once after what the box posted as it was
// left: queued as its button is pressed (the stop may wait inside the
// press, for what then() lets happen), or else as the gesture returns.
struct CLeaving {
  bool given = false;
};
void LeaveWhenShown(std::function<QWidget*()> find, std::function<QAbstractButton*(QWidget*)> button, EWay way,
                    std::function<void()> then, CLeaving* leaving) {
  korvtest::WhenShown(std::move(find),
                      [button = std::move(button), way, then = std::move(then), leaving](QWidget* box) {
                        QAbstractButton* pressed = button(box);
                        auto once = std::make_shared<std::function<void()>>(then);
                        auto queue = [once] {
                          if (!*once) return;
                          QMetaObject::invokeMethod(qApp, *once, Qt::QueuedConnection);
                          *once = nullptr;
                        };
                        if (pressed) QObject::connect(pressed, &QAbstractButton::clicked, qApp, queue);
                        leaving->given = userway::LeaveBox(way, box, pressed);
                        queue();
                      },
                      60000);
}

// Leaves the first window that match() takes as it shows, at the first
// turn of the event loop after it shows: the work has then done as much as
// it does before it first lets events through, whichever way is taken.
class CLeaveAtFirstTurn : public QObject {
 public:
  CLeaveAtFirstTurn(std::function<bool(QWidget*)> match, std::function<QAbstractButton*(QWidget*)> button, EWay way)
      : m_match(std::move(match)), m_button(std::move(button)), m_way(way) {
    qApp->installEventFilter(this);
  }
  ~CLeaveAtFirstTurn() override { qApp->removeEventFilter(this); }
  bool given = false;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (m_armed && e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow() &&
        m_match(static_cast<QWidget*>(o))) {
      m_armed = false;
      QPointer<QWidget> box = static_cast<QWidget*>(o);
      QTimer::singleShot(0, this, [this, box] {
        if (box) given = userway::LeaveBox(m_way, box, m_button(box));
      });
    }
    return false;
  }

 private:
  std::function<bool(QWidget*)> m_match;
  std::function<QAbstractButton*(QWidget*)> m_button;
  EWay m_way;
  bool m_armed = true;
};

// Each way's run on a suite of its own (a data folder and a registry file
// of its own, as a new user's), so that what one run left is not another's.
class COwnSuite {
 public:
  explicit COwnSuite(EWay way) {
    const std::string folder = korvtest::TestDir() + "/way" + std::to_string(static_cast<int>(way));
    s_data = folder + "/data";
    std::filesystem::create_directories(s_data);
    setenv(korvtest::kDataDirEnv, s_data.c_str(), 1);
    setenv(korvtest::kRegistryEnv, (folder + "/registry.ini").c_str(), 1);
  }
  ~COwnSuite() {
    setenv(korvtest::kDataDirEnv, korvtest::DataDir().c_str(), 1);
    setenv(korvtest::kRegistryEnv, korvtest::RegistryFile().c_str(), 1);
  }
  COwnSuite(const COwnSuite&) = delete;
  COwnSuite& operator=(const COwnSuite&) = delete;
  // The run's data folder.
  static const std::string& DataDir() { return s_data; }

 private:
  static inline std::string s_data;
};

// A suite of its own for one way's run, started as a person starts it.
struct COwnRun {
  explicit COwnRun(EWay way) : own(way), run(CPIMTime(2030, 6, 3, 8, 0, 0)) { ready = run.Start(); }
  COwnSuite own;
  CSuiteRun run;
  bool ready = false;  // false: the failure was said
};

// What a run left, as one text that a failure shows whole.
class CLeft {
 public:
  CLeft& operator()(const char* what, const std::string& value) {
    m_text << what << ": " << value << "\n";
    return *this;
  }
  CLeft& operator()(const char* what, long long value) { return (*this)(what, std::to_string(value)); }
  CLeft& operator()(const char* what, const std::vector<std::string>& said) {
    return (*this)(what, testing::PrintToString(said));
  }
  std::string Text() const { return m_text.str(); }

 private:
  std::ostringstream m_text;
};

// ---- the organizer link's boxes

// A suite of its own for one way's run, with the memo list open on two
// memos, "牛乳とパン" (kept) and "止めた送信" (stopped), and the engine
// started: the link's stop bound bound, its text chunks chunk bytes.
class CLinkedSuite : public COwnRun {
 public:
  CLinkedSuite(EWay way, DWORD bound, size_t chunk = 65535)
      : COwnRun(way), m_socket(korvtest::TestDir() + "/syd.sock"), steps(run) {
    setenv("KORVASTEL_SYNDREL_SOCKET", m_socket.c_str(), 1);
    organizersteps::SetStopBound(bound);
    if (!ready) return;
    kept = steps.PutMemo("牛乳とパン");
    stopped = steps.PutMemo("止めた送信");
    CSyndrelEngine::Options options;
    options.socketPath = m_socket;
    options.chunkSize = chunk;
    engine = std::make_unique<CSyndrelEngine>(options);
    ready = steps.OpenList() && engine->Start();
  }
  ~CLinkedSuite() {
    run.Close();
    engine.reset();
    unsetenv("KORVASTEL_SYNDREL_SOCKET");
  }
  CLinkedSuite(const CLinkedSuite&) = delete;
  CLinkedSuite& operator=(const CLinkedSuite&) = delete;

 private:
  std::string m_socket;

 public:
  COrganizerSteps steps;
  int32_t kept = 0, stopped = 0;
  std::unique_ptr<CSyndrelEngine> engine;
};

// 「データ受信」's 中断 half-way through a long text (the engine stops as the
// link takes its first chunk, and runs again once the box was left): what
// the text stored, what was said, and whether the next text is received.
std::string LeaveReceiving(EWay way) {
  using namespace organizersteps;
  CLinkedSuite s(way, kAnswerBoundMs, 4096);
  if (!s.ready) return "no suite";
  CSyndrelEngine& engine = *s.engine;
  if (!s.steps.Send(s.kept)) return "no send";  // the line opens with the first send
  const int32_t memos = s.steps.Count(FUKURO_MEMO);
  const size_t boxes = s.run.boxes.size();

  engine.PauseOnRequest(5);
  CLeaving leaving;
  LeaveWhenShown([&] { return engine.Paused() ? ShownTitled(QStringLiteral("データ受信")) : nullptr; },
                 [](QWidget* box) { return ButtonOf(box, QStringLiteral("中断")); }, way, [&] { engine.Resume(); },
                 &leaving);
  engine.Deliver(MemoText(2000, "MB-N"));
  if (!WaitFor([&] { return leaving.given; }, 30000)) return "no 「データ受信」 to leave";
  engine.Deliver(Utf8ToCp932(MemoText(1, "後の受信")));
  const bool next =
      WaitFor([&] { return s.steps.FindByMemo(FUKURO_MEMO, "後の受信0 " + std::string(200, 'x')) != 0; }, 30000);
  WaitFor([] { return !ShownTitled(QStringLiteral("データ受信")); });
  CLeft left;
  left("left", leaving.given ? "yes" : "no")("memos stored", s.steps.Count(FUKURO_MEMO) - memos)(
      "the next text received", next ? "yes" : "no")("said", s.run.BoxesSince(boxes));
  return left.Text();
}

// 「受信登録」's 中止 at its first turn, part-way through 2,000 memos: how
// many stayed, and what was said.
std::string LeaveRegistering(EWay way) {
  using namespace organizersteps;
  CLinkedSuite s(way, kAnswerBoundMs);
  if (!s.ready) return "no suite";
  if (!s.steps.Send(s.kept)) return "no send";
  const int32_t memos = s.steps.Count(FUKURO_MEMO);
  const size_t boxes = s.run.boxes.size();

  CLeaveAtFirstTurn leave([](QWidget* w) { return w->windowTitle() == QStringLiteral("受信登録"); },
                          [](QWidget* box) { return ButtonOf(box, QStringLiteral("中止")); }, way);
  s.engine->Deliver(MemoText(2000, "MB-N"));
  if (!WaitFor([&] { return leave.given && !ShownTitled(QStringLiteral("受信登録")); }, 60000))
    return "no 「受信登録」 to leave";
  CLeft left;
  left("left", leave.given ? "yes" : "no")("memos stored", s.steps.Count(FUKURO_MEMO) - memos)(
      "said", s.run.BoxesSince(boxes));
  return left.Text();
}

// 「送信準備」's 中止 at its first turn: what reached the organizer, what was
// said, and whether the next send reaches it.
std::string LeavePreparing(EWay way) {
  using namespace organizersteps;
  CLinkedSuite s(way, kAnswerBoundMs);
  if (!s.ready) return "no suite";
  CSyndrelEngine& engine = *s.engine;
  const size_t boxes = s.run.boxes.size();

  CLeaveAtFirstTurn leave([](QWidget* w) { return w->windowTitle() == QStringLiteral("送信準備"); },
                          [](QWidget* box) { return ButtonOf(box, QStringLiteral("中止")); }, way);
  if (!s.steps.Send(s.stopped)) return "no send";
  const std::vector<std::string> said = s.run.BoxesSince(boxes);
  const size_t reached = engine.Received().size();
  const bool next = s.steps.Send(s.kept) && WaitFor([&] { return engine.Received().size() > reached; });
  CLeft left;
  left("left", leave.given ? "yes" : "no")("sends the organizer took", static_cast<long long>(reached))("said", said)(
      "the next send reached the organizer", next ? "yes" : "no");
  return left.Text();
}

// 「データ通信」's 中断 while the engine, stopped, holds the data block: what
// was said, what the organizer took once the engine ran again, and whether
// the next send reaches it; a send that waited without end is rescued after
// a minute by the engine running again.
std::string LeaveSending(EWay way) {
  using namespace organizersteps;
  CLinkedSuite s(way, kNoAnswerBoundMs);
  if (!s.ready) return "no suite";
  CSyndrelEngine& engine = *s.engine;
  if (!s.steps.Send(s.kept) || !WaitFor([&] { return engine.Received().size() == 1; })) return "no first send";
  const size_t boxes = s.run.boxes.size();

  engine.PauseOnRequest(4);
  CLeaving leaving;
  LeaveWhenShown([&] { return engine.Paused() ? ShownTitled(QStringLiteral("データ通信")) : nullptr; },
                 [](QWidget* box) { return ButtonOf(box, QStringLiteral("中断")); }, way, {}, &leaving);
  korvtest::CRescue rescue(60000, [&] { engine.Resume(); });
  if (!s.steps.Send(s.stopped)) return "no send";
  rescue.Stop();
  const std::vector<std::string> said = s.run.BoxesSince(boxes);
  engine.Resume();
  // The engine hands blocks on in turn: once the next send's is there, a
  // block the stop let through would be there before it.
  const auto taken = [&](const char* memo) {
    int n = 0;
    for (const std::string& block : engine.Received())
      if (block.find(Utf8ToCp932(memo)) != std::string::npos) ++n;
    return n;
  };
  const bool next = s.steps.Send(s.kept) && WaitFor([&] { return taken("牛乳とパン") == 2; });
  const int stoppedTaken = taken("止めた送信");
  CLeft left;
  left("left", leaving.given ? "yes" : "no")("rescued from a wait without end", rescue.Fired() ? "yes" : "no")(
      "said", said)("the stopped send taken by the organizer", stoppedTaken)(
      "the next send reached the organizer", next ? "yes" : "no");
  return left.Text();
}

// ---- the organizer's full backup and restore

// The backup folder in the test's data folder, the family set and the
// organizer's data in a file of the test.
class CBackupRun {
 public:
  explicit CBackupRun(int family) : m_organizer(KORV_TEST_MODULE_DIR) {
    EXPECT_TRUE(Registry::WriteString("Software\\Velto\\KORVSTL", "ROOTDIR", COwnSuite::DataDir() + "/"));
    organizer = COwnSuite::DataDir() + "/../organizer.dat";
    setenv("KORVASTEL_ORGANIZER_DATA", organizer.c_str(), 1);
    TRUVELPROP prop;
    GetCommProp(&prop);
    prop.BupTarget = family;
    EXPECT_EQ(SetCommProp(&prop), 1);
  }
  ~CBackupRun() { unsetenv("KORVASTEL_ORGANIZER_DATA"); }

  // The backup files of the data folder.
  static QStringList Files() {
    return QDir(QString::fromStdString(COwnSuite::DataDir() + "/Backup")).entryList(QDir::Files | QDir::Hidden);
  }
  // Presses a button of the program's window with the pointer; the run it
  // starts ends inside the press.
  static bool Press(CSuiteRun& run, const QString& text) {
    for (auto* b : run.MainWindow().findChildren<QPushButton*>()) {
      if (b->text() != text) continue;
      QString why;
      const bool pressed = userway::Click(b, b->rect().center(), Qt::LeftButton, {}, &why);
      EXPECT_TRUE(pressed) << why.toStdString();
      return pressed;
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    return false;
  }
  // A run whose box went without its button would wait for ever: after a
  // minute the box is shown again and its button pressed, and the test
  // fails on it.
  static std::unique_ptr<korvtest::CRescue> Rescue() {
    return std::make_unique<korvtest::CRescue>(60000, [] {
      if (CBackupDialog* box = backupsteps::ProgressBox(false)) {
        box->show();
        box->Button()->click();
      }
    });
  }

  std::string organizer;
  backupsteps::CSimulatedOrganizer m_organizer;
};

QAbstractButton* BackupButton(QWidget* box) { return static_cast<CBackupDialog*>(box)->Button(); }

// A suite of its own for one way's run, its organizer of family holding
// data: a run started from the program's window, and what it left.
class CBackupSuite : public COwnRun {
 public:
  CBackupSuite(EWay way, int family, const std::string& data, std::function<void()> arrange = {})
      : COwnRun(way), m_data(data) {
    if (!ready) return;
    backup = std::make_unique<CBackupRun>(family);
    testbytes::WriteBytes(backup->organizer, data);
    if (arrange) arrange();
    m_files = CBackupRun::Files();
    m_boxes = run.boxes.size();
  }
  ~CBackupSuite() { run.Close(); }
  CBackupSuite(const CBackupSuite&) = delete;
  CBackupSuite& operator=(const CBackupSuite&) = delete;
  // The program's button text pressed; what the run left (the rescue
  // looked at whatever else it left).
  CLeft Press(const QString& text) {
    const auto rescue = CBackupRun::Rescue();
    CBackupRun::Press(run, text);
    rescue->Stop();
    CLeft left;
    left("rescued from a wait without end", rescue->Fired() ? "yes" : "no")("said", run.BoxesSince(m_boxes))(
        "backup files made", static_cast<long long>(CBackupRun::Files().size() - m_files.size()))(
        "the organizer's data changed", testbytes::ReadBytes(backup->organizer) == m_data ? "no" : "yes")(
        "the program's window usable", run.MainWindow().isEnabled() ? "yes" : "no")(
        "the progress box left", backupsteps::ProgressBox(false) ? "yes" : "no");
    return left;
  }

  std::unique_ptr<CBackupRun> backup;

 private:
  std::string m_data;
  QStringList m_files;
  size_t m_boxes = 0;
};

// The backup's 中止 while the organizer, gone silent after two blocks, is
// waited for.
std::string LeaveBackup(EWay way) {
  CBackupSuite s(way, 4, backupsteps::PxOrganizer(4, "山田 太郎"));
  if (!s.ready) return "no suite";
  struct CMoment {
    EWay way;
    bool given = false;
  } moment{way};
  s.backup->m_organizer.After(2, kQlaSimHold, [](void* context) {
    QTimer::singleShot(0, [m = static_cast<CMoment*>(context)] {
      if (CBackupDialog* box = backupsteps::ProgressBox())
        m->given = userway::LeaveBox(m->way, box, box->Button());
    });
  }, &moment);
  CLeft left = s.Press(QStringLiteral("バックアップ..."));
  left("left", moment.given ? "yes" : "no");
  return left.Text();
}

// The backup's end: its 確認.
std::string LeaveBackupEnd(EWay way) {
  CBackupSuite s(way, 4, backupsteps::PxOrganizer(4, "山田 太郎"));
  if (!s.ready) return "no suite";
  CLeaving leaving;
  LeaveWhenShown(
      [] {
        CBackupDialog* box = backupsteps::ProgressBox();
        return static_cast<QWidget*>(box && box->IsFinished() ? box : nullptr);
      },
      BackupButton, way, {}, &leaving);
  CLeft left = s.Press(QStringLiteral("バックアップ..."));
  left("left", leaving.given ? "yes" : "no");
  return left.Text();
}

// A restore of an OX backup left as its box first shows, the organizer
// emptied before.
std::string LeaveRestore(EWay way) {
  using namespace familydata;
  CBackupSuite s(way, 0, "", [] {
    const std::string folder = COwnSuite::DataDir() + "/Backup";
    mkdir(folder.c_str(), 0700);
    testbytes::WriteBytes(folder + "/OX20310801003000.buf",
                          OxHeader(3) + OxItem("000", "a") + OxItem("001", "b") + OxItem("002", "c"));
  });
  if (!s.ready) return "no suite";
  korvtest::WhenModal<CBackupChooser>([](CBackupChooser* chooser) {
    auto* list = chooser->findChild<QListWidget*>();
    QString why;
    if (list && list->count() == 1) {
      EXPECT_TRUE(userway::Click(list->viewport(), list->visualItemRect(list->item(0)).center(), Qt::LeftButton, {},
                                 &why))
          << why.toStdString();
    }
    if (QAbstractButton* restore = ButtonOf(chooser, QStringLiteral("リストア"))) {
      EXPECT_TRUE(userway::Click(restore, restore->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
    }
  });
  CLeaveAtFirstTurn leave([](QWidget* w) { return qobject_cast<CBackupDialog*>(w) != nullptr; }, BackupButton, way);
  CLeft left = s.Press(QStringLiteral("リストア..."));
  left("left", leave.given ? "yes" : "no");
  return left.Text();
}

// ---- the suite's other boxes of running work

// The steps of the program's window and its lists, as a person takes them.
class CRunSteps : public COrganizerSteps {
 public:
  using COrganizerSteps::COrganizerSteps;
  using CWindowSteps::ClickOpenInHost;
  using CWindowSteps::ClickRow;
  using CWindowSteps::Keys;
  using CWindowSteps::Menu;
  using CWindowSteps::OpenFromHost;
  using CWindowSteps::PrintedPages;
  using CWindowSteps::PutRecords;
  using CWindowSteps::Type;
  using CWindowSteps::Window;

  // count memos, "記録" and their number.
  std::vector<int32_t> PutMemos(int count) {
    std::vector<int32_t> ids;
    PutRecords(FUKURO_MEMO, count, [](CULDAObj& obj, int i) {
      return obj.SetTipFlag(TIPFLAG_MEMO) && obj.SetMemo(Utf8ToCp932("記録" + std::to_string(i)));
    }, &ids);
    return ids;
  }
  // Every row of the memo list selected: the first clicked, then Ctrl+A.
  bool SelectAll(int32_t first) {
    return OpenList() && ClickRow(Rows(), first) &&
           Keys(Window(WindowKind_MemoList), QKeySequence(Qt::CTRL | Qt::Key_A), "すべて選択");
  }
  // The windows of kind the host holds open (and shown, when shown says so).
  int Open(int32_t kind, bool shown = false) const {
    int n = 0;
    for (const CHostWindowControl* w : m_run.Host().Windows())
      if (w->Kind() == kind && !w->Closed() && (!shown || (w->Owner() && w->Owner()->isVisible()))) ++n;
    return n;
  }
};

// The opening of 25 memo windows one a turn, left once two have opened
// (the opening held there).
std::string LeaveOpening(EWay way) {
  COwnRun own(way);
  if (!own.ready) return "no suite";
  CSuiteRun& run = own.run;
  CRunSteps steps(run);
  const std::vector<int32_t> ids = steps.PutMemos(25);
  if (!steps.SelectAll(ids.front())) return "no selection";
  const size_t boxes = run.boxes.size();
  bool released = false;
  SetWindowsInTurnGate([&] { return released || steps.Open(WindowKind_Memo, true) < 2; });
  CLeaving leaving;
  korvtest::WhenModal<CPIMListWaitBox>([&](CPIMListWaitBox* box) {
    if (WaitFor([&] { return steps.Open(WindowKind_Memo, true) == 2; }))
      leaving.given = userway::LeaveBox(way, box, box->StopButton());
    released = true;
  });
  steps.Menu(steps.Window(WindowKind_MemoList), MemoListCmd_Open, "開く");
  SetWindowsInTurnGate(nullptr);
  QCoreApplication::processEvents();
  CLeft left;
  left("left", leaving.given ? "yes" : "no")("memo windows open", steps.Open(WindowKind_Memo, true))("said", run.BoxesSince(boxes));
  run.Close();
  return left.Text();
}

// The print of 200 memos as a list to a PDF file, its box up from the
// start and left at the second page.
std::string LeavePrint(EWay way) {
  COwnRun own(way);
  if (!own.ready) return "no suite";
  CSuiteRun& run = own.run;
  CRunSteps steps(run);
  const std::vector<int32_t> ids = steps.PutMemos(200);
  if (!steps.SelectAll(ids.front())) return "no selection";
  const size_t boxes = run.boxes.size();
  bool given = false;
  SetPrintBoxMoment(0);
  SetPrintProgressHook([&](int page) {
    if (page != 2) return;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<CPrintProgressBox*>(w); box && box->isVisible())
        given = userway::LeaveBox(way, box, box->StopButton());
  });
  const int pages = steps.PrintedPages(
      [&] { steps.Menu(steps.Window(WindowKind_MemoList), MemoListCmd_PrintList, "選択ﾃﾞｰﾀ(ﾘｽﾄ)印刷"); }, "memos");
  SetPrintProgressHook(nullptr);
  SetPrintBoxMoment(-1);
  bool boxLeft = false;
  for (QWidget* w : QApplication::topLevelWidgets()) boxLeft = boxLeft || qobject_cast<CPrintProgressBox*>(w);
  CLeft left;
  left("left", given ? "yes" : "no")("pages printed (-1: no file)", pages)("said", run.BoxesSince(boxes))(
      "the print box left", boxLeft ? "yes" : "no");
  run.Close();
  return left.Text();
}

// The end of an import of a suite CSV file from the memo list: its result
// page left (where Cancel is greyed, 完了 is its button).
std::string LeaveImportResult(EWay way) {
  COwnRun own(way);
  if (!own.ready) return "no suite";
  CSuiteRun& run = own.run;
  CRunSteps steps(run);
  if (!steps.OpenList()) return "no memo list";
  const std::string path = korvtest::TestDir() + "/actions.kcf";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "\"I\",\"SCRT\",\"TCDY\",\"MARK\",\"FNDY\",\"LTDY\",\"ETDY\",\"MEM1\",\"PRTY\",\"tPID\",\"SKIX\"\r\n";
    for (int i = 0; i < 3; ++i) out << "\"D\",,,,,,,\"" << Utf8ToCp932("用件" + std::to_string(i)) << "\",,,\r\n";
    out << "\x1A";
  }
  const int32_t actions = steps.Count(FUKURO_ACTION);
  const int windows = steps.Open(WindowKind_Memo, true);
  const size_t boxes = run.boxes.size();
  bool given = false;
  run.WithModal([&] { steps.Menu(steps.Window(WindowKind_MemoList), MemoListCmd_Import, "ｲﾝﾎﾟｰﾄ"); },
                [&](QWidget* modal) {
                  auto* sheet = dynamic_cast<CImportDialog*>(modal);
                  if (!sheet) return;
                  static_cast<CImportWaySelectPage*>(sheet->page(CImportDialog::kWayPage))->GetList()->setCurrentRow(1);
                  sheet->next();
                  static_cast<CImportFileSelectPage*>(sheet->page(CImportDialog::kFilePage))
                      ->GetNameEdit()
                      ->setText(QString::fromStdString(path));
                  sheet->next();
                  sheet->next();  // the run starts
                  if (!WaitFor([&] { return sheet->currentId() == static_cast<int>(CImportDialog::kResultPage); },
                               60000))
                    return;
                  given = userway::LeaveBox(way, sheet, sheet->button(QWizard::FinishButton));
                  // A wizard that stayed is ended as 完了 ends it.
                  if (sheet->isVisible()) sheet->button(QWizard::FinishButton)->click();
                });
  QCoreApplication::processEvents();
  CLeft left;
  left("left", given ? "yes" : "no")("actions stored", steps.Count(FUKURO_ACTION) - actions)(
      "memo windows opened", steps.Open(WindowKind_Memo, true) - windows)("said", run.BoxesSince(boxes));
  run.Close();
  return left.Text();
}

// The shown window holding a label of that text (the window itself, not
// one it stands over).
QWidget* ShownWithLabel(const QString& text) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    for (const QLabel* label : top->findChildren<QLabel*>())
      if (label->text() == text && label->window() == top) return top;
  }
  return nullptr;
}

// The duplicate check of 2,048 equal address cards, left at the search's
// first turn (it gives one every 256 cards).
std::string LeaveDupCheck(EWay way) {
  COwnRun own(way);
  if (!own.ready) return "no suite";
  CSuiteRun& run = own.run;
  CRunSteps steps(run);
  steps.PutRecords(FUKURO_ADDRESS, 256 * 8, [](CULDAObj& o, int) {
    return o.SetTipFlag(TIPFLAG_ADDRESS) && o.SetName(Utf8ToCp932("佐藤")) && o.SetNameYomi(Utf8ToCp932("さとう"));
  });
  const size_t boxes = run.boxes.size();
  bool answered = false, given = false;
  korvtest::CEachPass pass([&](int) {
    if (!answered) {
      // The conditions, once up: only the address book, then 実行.
      QWidget* dialog = QApplication::activeModalWidget();
      QAbstractButton* start = dialog ? ButtonOf(dialog, QStringLiteral("実行")) : nullptr;
      if (!start) return;
      QString why;
      for (auto* box : dialog->findChildren<QCheckBox*>())
        if (box->isChecked() != (box->text() == QStringLiteral("ｱﾄﾞﾚｽ帳"))) {
          EXPECT_TRUE(userway::Click(box, QPoint(6, box->height() / 2), Qt::LeftButton, {}, &why)) << why.toStdString();
        }
      answered = userway::Click(start, start->rect().center(), Qt::LeftButton, {}, &why);
      EXPECT_TRUE(answered) << why.toStdString();
      return;
    }
    QWidget* box = ShownWithLabel(QStringLiteral("重複チェック中！"));
    if (given || !box) return;
    given = userway::LeaveBox(way, box, ButtonOf(box, QStringLiteral("中止")));
  });
  steps.ClickOpenInHost(WindowKind_DupCheck);
  WaitFor([&] { return given && !ShownWithLabel(QStringLiteral("重複チェック中！")); }, 60000);
  pass.Stop();
  QCoreApplication::processEvents();
  bool results = false;
  for (QWidget* top : QApplication::topLevelWidgets())
    results = results || (top->isVisible() && top->windowTitle().startsWith(QStringLiteral("重複ﾁｪｯｸ結果ﾘｽﾄ")));
  CLeft left;
  left("left", given ? "yes" : "no")("a result list shown", results ? "yes" : "no")(
      "the check still open", steps.Open(WindowKind_DupCheck))("cards", steps.Count(FUKURO_ADDRESS))(
      "said", run.BoxesSince(boxes));
  run.Close();
  return left.Text();
}

// The address list's postal-code batch over 300 cards, left once the
// first card is written (the batch gives a turn before each card).
std::string LeaveZipBatch(EWay way) {
  COwnRun own(way);
  if (!own.ready) return "no suite";
  CSuiteRun& run = own.run;
  CRunSteps steps(run);
  std::vector<int32_t> ids;
  steps.PutRecords(FUKURO_ADDRESS, 300, [](CULDAObj& o, int i) {
    return o.SetTipFlag(TIPFLAG_ADDRESS) && o.SetName(Utf8ToCp932("阿部" + std::to_string(i))) &&
           o.SetNameYomi(Utf8ToCp932("あべ")) && o.SetPersonalAddress(Utf8ToCp932("東京都千代田区丸の内１－１"));
  }, &ids);
  QMainWindow* list = steps.OpenFromHost(WindowKind_AddressList);
  if (!list) return "no address list";
  const auto zipOf = [&](int32_t id) {
    std::string zip;
    if (run.Outside().GetTip(run.Db(), FUKURO_ADDRESS, id) == 0) run.Outside().GetPersonalZip(zip);
    return zip;
  };
  const size_t boxes = run.boxes.size();
  bool given = false;
  korvtest::CEachPass pass([&](int) {
    QWidget* box = ShownWithLabel(QStringLiteral("住所から郵便番号に一括変換中"));
    if (given || !box || zipOf(ids.front()).empty()) return;
    given = userway::LeaveBox(way, box, ButtonOf(box, QStringLiteral("中止")));
  });
  steps.Menu(list, AddrListCmd_ZipBatch, "住所から郵便番号に一括変換");
  pass.Stop();
  int converted = 0;
  for (const int32_t id : ids) converted += zipOf(id).empty() ? 0 : 1;
  CLeft left;
  left("left", given ? "yes" : "no")("cards given their code", converted)("said", run.BoxesSince(boxes));
  run.Close();
  return left.Text();
}

// A search for a word that 384 memos hold, left once its first part of
// hits has landed: what it kept, and what opened. How far a search has
// read when it hears its stop hangs on its turns, which come with time:
// what it kept is told as a share.
std::string LeaveSearch(EWay way) {
  COwnRun own(way);
  if (!own.ready) return "no suite";
  CSuiteRun& run = own.run;
  CRunSteps steps(run);
  constexpr int kMemos = 3 * kSearchStorePart;
  steps.PutRecords(FUKURO_MEMO, kMemos, [](CULDAObj& o, int i) {
    return o.SetTipFlag(TIPFLAG_MEMO) && o.SetMemo(Utf8ToCp932("牛乳 " + std::to_string(i)));
  });
  QMainWindow* search = steps.OpenFromHost(WindowKind_Search);
  if (!search) return "no search window";
  QWidget* keyword = search->findChild<QWidget*>(QString::number(SearchCtl_Keyword1));
  auto* start = search->findChild<QPushButton*>(QString::number(SearchCtl_Start));
  if (!keyword || !start) return "no keyword or start";
  QString why;
  EXPECT_TRUE(userway::Click(keyword, keyword->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  steps.Type(search, QStringLiteral("牛乳"));
  const size_t boxes = run.boxes.size();
  bool given = false;
  korvtest::CEachPass pass([&](int) {
    QWidget* box = ShownWithLabel(QStringLiteral("検索中です"));
    if (given || !box || steps.Count(FUKURO_SEARCHRESULT) <= 0) return;
    given = userway::LeaveBox(way, box, ButtonOf(box, QStringLiteral("中止")));
  });
  EXPECT_TRUE(userway::Click(start, start->rect().center(), Qt::LeftButton, {}, &why)) << why.toStdString();
  WaitFor([&] { return given && !ShownWithLabel(QStringLiteral("検索を中止します。お待ちください")); }, 60000);
  pass.Stop();
  QCoreApplication::processEvents();
  const int32_t kept = steps.Count(FUKURO_SEARCHRESULT);
  // The box says how many hits were kept, which is as many as the stop found.
  std::vector<std::string> said = run.BoxesSince(boxes);
  const std::string keptSaid = "\n見つかったデータ：" + std::to_string(kept) + "件";
  bool saidKept = false;
  for (std::string& box : said) {
    const size_t at = box.rfind(keptSaid);
    if (at == std::string::npos || at + keptSaid.size() != box.size()) continue;
    saidKept = true;
    box.erase(at);
  }
  CLeft left;
  left("left", given ? "yes" : "no")("hits kept: some, not all", kept > 0 && kept < kMemos ? "yes" : "no")(
      "file-box lists open", steps.Open(WindowKind_FileBoxList))("said how many were kept", saidKept ? "yes" : "no")(
      "said", said);
  run.Close();
  return left.Text();
}

// ---- the table

struct CBoxRow {
  const char* name;
  std::function<std::string(EWay)> run;
};

void PrintTo(const CBoxRow& row, std::ostream* out) { *out << row.name; }

class WorkBoxClose : public testing::TestWithParam<CBoxRow> {};

TEST_P(WorkBoxClose, EscAndTheTitleBarsCloseLeaveWhatTheButtonLeaves) {
  const std::string byButton = GetParam().run(EWay::kButton);
  ASSERT_NE(byButton.find("left: yes"), std::string::npos) << byButton;
  for (const EWay way : {EWay::kEscape, EWay::kClose}) EXPECT_EQ(GetParam().run(way), byButton) << NameOf(way);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, WorkBoxClose,
    testing::Values(CBoxRow{"Receiving", LeaveReceiving}, CBoxRow{"Registering", LeaveRegistering},
                    CBoxRow{"Preparing", LeavePreparing}, CBoxRow{"Sending", LeaveSending},
                    CBoxRow{"Backup", LeaveBackup}, CBoxRow{"BackupEnd", LeaveBackupEnd},
                    CBoxRow{"Restore", LeaveRestore}, CBoxRow{"Opening", LeaveOpening},
                    CBoxRow{"Print", LeavePrint}, CBoxRow{"ImportResult", LeaveImportResult},
                    CBoxRow{"DupCheck", LeaveDupCheck}, CBoxRow{"ZipBatch", LeaveZipBatch},
                    CBoxRow{"Search", LeaveSearch}),
    [](const testing::TestParamInfo<CBoxRow>& info) { return std::string(info.param.name); });

}  // namespace
