// The alarm service inside the host: made at start on every database, it
// rings for an alarm that another window writes, follows the host's secret
// mode, and gives back alarm references that were lost.
#include "AlarmDialog.h"
#include "BoxRequest.h"
#include "CodePage.h"
#include "AlarmTestKit.h"
#include "Host.h"
#include "HostAlarm.h"
#include "HostMainWindow.h"
#include "KitDatabases.h"
#include "PostedDrain.h"
#include "Sql.h"
#include "WaitFor.h"

#include <QApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>

namespace {

using alarmtest::WaitFor;
using alarmtest::WriteWithAlarm;

// A database list that reads as ids.
CAlarmFrame::DatabaseList Listing(std::vector<int32_t> ids) {
  return [ids](std::vector<int32_t>* out) {
    *out = ids;
    return 0;
  };
}

TEST(HostAlarm, RingsForAnAlarmWrittenByAnotherWindowAndFollowsTheSecretMode) {
  std::vector<std::string> sounds;
  auto oldPlayer = SetWavePlayer(std::make_unique<alarmtest::CRecordingPlayer>(sounds));
  CULDAObj writer;
  ASSERT_TRUE(writer.Init(nullptr));
  std::string name = "host";
  int32_t db = 0;
  ASSERT_EQ(writer.Create(name, &db), KIT_OK);

  CTestAlarmClock clock(CPIMTime(2026, 12, 14, 9, 0, 0));
  {
    CHost host;
    QWidget window;
    CHostAlarm alarm(host, &window, Listing({db}), &clock);
    ASSERT_NE(alarm.Frame(), nullptr);
    ASSERT_NE(alarm.Frame()->FindDatabase(db), nullptr);

    // The schedule window writes a schedule with its alarm in ten minutes.
    ASSERT_TRUE(writer.SetTipFlag(TIPFLAG_DAYSCHEDULE));
    ASSERT_TRUE(writer.SetStartTime(CPIMTime(2026, 12, 14, 9, 30, 0), 2));
    ASSERT_TRUE(writer.SetEndTime(CPIMTime(2026, 12, 14, 10, 0, 0), 2));
    ASSERT_TRUE(writer.SetMemo("meeting"));
    ASSERT_TRUE(writer.SetAlarm(1));
    ASSERT_TRUE(writer.SetAlarmTime(CPIMTime(2026, 12, 14, 9, 10, 0)));
    const int32_t id = WriteWithAlarm(writer, db, FUKURO_DAYSCHEDULE);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_TRUE(WaitFor([&] { return alarm.Frame()->GetDataFromID(db, id) != nullptr; }));

    clock.Advance(10 * 60 * 1000);
    tagAlarmData* a = alarm.Frame()->GetDataFromID(db, id);
    ASSERT_NE(a->dialog, nullptr);
    EXPECT_TRUE(a->dialog->isVisible());
    EXPECT_EQ(sounds.size(), 1u);

    host.SetSecretMode(db, 1);
    EXPECT_EQ(alarm.Frame()->FindDatabase(db)->mode, 1);
  }
  SetWavePlayer(std::move(oldPlayer));
}

// A schedule of db with its alarm on whose reference is not in the alarm
// folder (written by obj); its id.
int32_t PutAlarmWithoutReference(CULDAObj& obj, int32_t db, const CPIMTime& alarm) {
  EXPECT_TRUE(obj.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  EXPECT_TRUE(obj.SetStartTime(alarm + CPIMTimeSpan(0, 0, 30, 0), 2));
  EXPECT_TRUE(obj.SetEndTime(alarm + CPIMTimeSpan(0, 1, 30, 0), 2));
  EXPECT_TRUE(obj.SetMemo("lost"));
  EXPECT_TRUE(obj.SetAlarm(1));
  EXPECT_TRUE(obj.SetAlarmTime(alarm));
  int32_t id = 0;
  CFukuroScope lock(obj, db, FUKURO_DAYSCHEDULE, CFukuroScope::kLock);
  EXPECT_EQ(obj.PutTip(db, FUKURO_DAYSCHEDULE, &id), KIT_OK);
  return id;
}

bool InAlarmFolder(int32_t db, int32_t id) {
  CULDAObj look;  // another database object, as another window would
  EXPECT_TRUE(look.Init(nullptr));
  CSelectTips ids;
  EXPECT_EQ(look.GetTipList(db, FUKURO_ALARM, ids), KIT_OK);
  return std::find(ids.begin(), ids.end(), static_cast<uint32_t>(id)) != ids.end();
}

TEST(HostAlarm, LostAlarmReferencesComeBackAtStartAndForADatabaseAddedLater) {
  std::vector<std::string> sounds;
  auto oldPlayer = SetWavePlayer(std::make_unique<alarmtest::CRecordingPlayer>(sounds));
  CULDAObj writer;
  ASSERT_TRUE(writer.Init(nullptr));
  std::string name = "first";
  int32_t first = 0;
  ASSERT_EQ(writer.Create(name, &first), KIT_OK);
  const int32_t lost = PutAlarmWithoutReference(writer, first, CPIMTime(2026, 12, 14, 9, 5, 0));
  ASSERT_FALSE(InAlarmFolder(first, lost));

  CTestAlarmClock clock(CPIMTime(2026, 12, 14, 9, 0, 0));
  {
    CHost host;
    QWidget window;
    CHostAlarm alarm(host, &window, Listing({first}), &clock);
    ASSERT_NE(alarm.Frame(), nullptr);
    // The rebuild runs between events: the start is not held up by it.
    EXPECT_TRUE(alarm.Frame()->IsRebuilding());
    ASSERT_TRUE(korvtest::WaitFor([&] { return !alarm.Frame()->IsRebuilding() && !alarm.Frame()->IsArming(); }));
    EXPECT_TRUE(InAlarmFolder(first, lost));
    clock.Advance(5 * 60 * 1000);
    tagAlarmData* rung = alarm.Frame()->GetDataFromID(first, lost);
    ASSERT_NE(rung, nullptr);
    ASSERT_NE(rung->dialog, nullptr);
    EXPECT_EQ(sounds.size(), 1u);

    // Another program makes a database while the suite runs; the user picks it.
    name = "second";
    int32_t second = 0;
    ASSERT_EQ(writer.Create(name, &second), KIT_OK);
    const int32_t later = PutAlarmWithoutReference(writer, second, CPIMTime(2026, 12, 14, 10, 0, 0));
    host.SetCurrentDatabase(second);
    ASSERT_TRUE(korvtest::WaitFor([&] { return !alarm.Frame()->IsRebuilding() && !alarm.Frame()->IsArming(); }));
    EXPECT_TRUE(InAlarmFolder(second, later));
    ASSERT_NE(alarm.Frame()->FindDatabase(second), nullptr);
    EXPECT_NE(alarm.Frame()->GetDataFromID(second, later), nullptr);
  }
  SetWavePlayer(std::move(oldPlayer));
}

// Two databases, each with an alarm that another window writes while the
// suite runs: both ring. The service watches every database it holds, not
// just the last one handed to it.
TEST(HostAlarm, AlarmsWrittenWhileTheSuiteRunsRingInEveryDatabase) {
  std::vector<std::string> sounds;
  auto oldPlayer = SetWavePlayer(std::make_unique<alarmtest::CRecordingPlayer>(sounds));
  CULDAObj writer;  // the schedule window's own database object
  ASSERT_TRUE(writer.Init(nullptr));
  std::string name = "first";
  int32_t first = 0;
  ASSERT_EQ(writer.Create(name, &first), KIT_OK);
  name = "second";
  int32_t second = 0;
  ASSERT_EQ(writer.Create(name, &second), KIT_OK);

  CTestAlarmClock clock(CPIMTime(2026, 12, 14, 9, 0, 0));
  {
    CHost host;
    QWidget window;
    CHostAlarm alarm(host, &window, Listing({first, second}), &clock);
    ASSERT_NE(alarm.Frame(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !alarm.Frame()->IsRebuilding() && !alarm.Frame()->IsArming(); }));

    std::vector<std::pair<int32_t, int32_t>> written;
    for (const int32_t db : {first, second}) {
      ASSERT_TRUE(writer.SetTipFlag(TIPFLAG_DAYSCHEDULE));
      ASSERT_TRUE(writer.SetStartTime(CPIMTime(2026, 12, 14, 9, 3, 0), 2));
      ASSERT_TRUE(writer.SetEndTime(CPIMTime(2026, 12, 14, 9, 30, 0), 2));
      ASSERT_TRUE(writer.SetMemo(db == first ? "first" : "second"));
      ASSERT_TRUE(writer.SetAlarm(1));
      ASSERT_TRUE(writer.SetAlarmTime(CPIMTime(2026, 12, 14, 9, 2, 0)));
      written.emplace_back(db, WriteWithAlarm(writer, db, FUKURO_DAYSCHEDULE));
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The notices of both writes have been handled, and what they set the
    // service arming has ended, however many turns that took.
    ASSERT_TRUE(korvtest::DrainPosted());
    ASSERT_TRUE(WaitFor([&] { return !alarm.Frame()->IsRebuilding() && !alarm.Frame()->IsArming(); }));

    clock.Advance(2 * 60 * 1000);
    for (const auto& [db, id] : written) {
      SCOPED_TRACE(db == first ? "first" : "second");
      tagAlarmData* a = alarm.Frame()->GetDataFromID(db, id);
      ASSERT_NE(a, nullptr);
      ASSERT_NE(a->dialog, nullptr);
      EXPECT_TRUE(a->dialog->isVisible());
    }
    EXPECT_EQ(sounds.size(), 2u);
  }
  SetWavePlayer(std::move(oldPlayer));
}

// The suite's database list cannot be read as the alarm service starts
// (the storage failing at each statement of the start in turn): the
// service never watches nothing without a word. Either it holds the
// database at once, or it says why it cannot ring and holds it once the
// list is read again a minute later.
TEST(HostAlarm, AListThatCannotBeReadAtTheStartIsSaidAndReadAgain) {
  std::vector<std::string> boxes;
  const BoxAnswerer oldAnswerer = SetBoxAnswerer([&boxes](const CBoxRequest& r) {
    boxes.push_back(Cp932ToUtf8(r.text));
    return r.defaultButton;
  });
  std::vector<std::string> sounds;
  auto oldPlayer = SetWavePlayer(std::make_unique<alarmtest::CRecordingPlayer>(sounds));
  CKitDatabases databases;
  std::string error;
  const int32_t db = databases.EnsureDefault(&error);
  ASSERT_NE(db, 0) << error;
  bool toldAndRetried = false;
  for (int64_t n = 1;; ++n) {
    ASSERT_LT(n, 200) << "no end to the statements";
    SCOPED_TRACE("statement " + std::to_string(n));
    boxes.clear();
    CTestAlarmClock clock(CPIMTime(2026, 12, 14, 9, 0, 0));
    CHost host;
    QWidget window;
    SqlFaults::Clear();
    SqlFaults::FailStatement(n);
    CHostAlarm alarm(host, &window, [&](std::vector<int32_t>* ids) { return databases.AllIds(ids); }, &clock);
    const int64_t ran = SqlFaults::Statements();
    SqlFaults::Clear();
    if (alarm.Frame()) {
      const auto told = std::count_if(boxes.begin(), boxes.end(), [](const std::string& b) {
        return b.rfind("データベースの一覧を読めないため、アラームを鳴らせません。", 0) == 0;
      });
      if (alarm.Frame()->FindDatabase(db)) {
        EXPECT_EQ(told, 0);
      } else {
        EXPECT_EQ(told, 1) << "the service watches no database, and says nothing";
        clock.Advance(CAlarmFrame::kListRetryMs);
        EXPECT_NE(alarm.Frame()->FindDatabase(db), nullptr);
        toldAndRetried = true;
      }
      EXPECT_TRUE(WaitFor([&] { return !alarm.Frame()->IsRebuilding() && !alarm.Frame()->IsArming(); }));
    }
    if (ran < n) break;
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(toldAndRetried);
  SetWavePlayer(std::move(oldPlayer));
  SetBoxAnswerer(oldAnswerer);
}

// The suite as its program runs it, in a process of its own: an alarm rings
// with the real sound, the notice is answered, the host's window is closed,
// and the process ends as a program ends, after the application object.
constexpr const char* kQuitChild = "KORV_ALARM_QUIT_CHILD";

TEST(HostAlarmQuit, ChildRingsAnswersAndQuits) {
  if (!std::getenv(kQuitChild)) GTEST_SKIP() << "run by QuittingAfterAnAlarmRangEndsTheProgramCleanly";
  CHost host;
  CKitDatabases databases;
  std::string error;
  const int32_t db = databases.EnsureDefault(&error);
  ASSERT_EQ(error, "");
  // The schedule window wrote it a minute ago: due now, "1 分前".
  CULDAObj writer;
  ASSERT_TRUE(writer.Init(nullptr));
  const CPIMTime now = CPIMTime::GetTickCount();
  ASSERT_TRUE(writer.SetTipFlag(TIPFLAG_DAYSCHEDULE));
  ASSERT_TRUE(writer.SetStartTime(now + CPIMTimeSpan(0, 0, 1, 0), 2));
  ASSERT_TRUE(writer.SetEndTime(now + CPIMTimeSpan(0, 0, 31, 0), 2));
  ASSERT_TRUE(writer.SetMemo("quit after the alarm"));
  ASSERT_TRUE(writer.SetAlarm(1));
  ASSERT_TRUE(writer.SetAlarmTime(now - CPIMTimeSpan(0, 0, 0, 1)));
  WriteWithAlarm(writer, db, FUKURO_DAYSCHEDULE);
  ASSERT_FALSE(::testing::Test::HasFailure());

  CHostMainWindow window(host, &databases, db);
  window.show();
  CHostAlarm alarm(host, &window, [&](std::vector<int32_t>* ids) { return databases.AllIds(ids); });  // the system's clock and the real sound
  ASSERT_NE(alarm.Frame(), nullptr);
  bool answered = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    CAlarmDialog* notice = alarm.Frame()->findChild<CAlarmDialog*>();
    if (!answered && notice && notice->isVisible()) {
      // OK, pressed where the window system finds it; then Alt+F4 on the host.
      QPushButton* ok = notice->OkButton();
      QWidget* under = QApplication::widgetAt(ok->mapToGlobal(ok->rect().center()));
      ASSERT_EQ(under, ok);
      QTest::mouseClick(under, Qt::LeftButton);
      answered = true;
      window.close();
    }
  });
  poll.start(20);
  QTimer::singleShot(30000, [] { QCoreApplication::exit(3); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_TRUE(answered);
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(HostAlarmQuit, QuittingAfterAnAlarmRangEndsTheProgramCleanly) {
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(kQuitChild, "1");
  child.setProcessEnvironment(env);
  child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=HostAlarmQuit.ChildRingsAnswersAndQuits")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const std::string out = child.readAllStandardOutput().toStdString();
  const std::string err = child.readAllStandardError().toStdString();
  EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << err;
  EXPECT_EQ(child.exitCode(), 0) << out << err;
  EXPECT_NE(out.find("[  PASSED  ] 1 test"), std::string::npos) << out;
  EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
}

}  // namespace

