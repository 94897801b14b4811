/*
 * Brings the whole suite up inside the test process and takes it down again, with message boxes
 * and sounds recorded instead of shown and played. Start builds the host, database, main window,
 * alarm service and an outside reader, in that order, and Close releases them. Steps in between
 * use the clock, the recorded boxes and the outside reader to check what the windows did.
 */
#include "SuiteRun.h"

#include "AlarmFrame.h"
#include "AlarmTestKit.h"
#include "CodePage.h"
#include "Host.h"
#include "HostAlarm.h"
#include "HostMainWindow.h"
#include "HostWindowControl.h"
#include "KitDatabases.h"
#include "ULDAObj.h"
#include "WaitFor.h"
#include "Wave.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>

CSuiteRun::CSuiteRun(const CPIMTime& now) : m_clock(now) {}

// Close empties m_host, so a run closed by its test is not closed twice, and one whose Start
// failed after creating the host is still cleaned up.
CSuiteRun::~CSuiteRun() {
  if (m_host) Close();
}

bool CSuiteRun::Start() {
  m_oldPlayer = SetWavePlayer(std::make_unique<alarmtest::CRecordingPlayer>(sounds));
  m_oldAnswerer = SetBoxAnswerer([this](const CBoxRequest& r) {
    // A numbered box by its number, and its words after it.
    boxes.push_back(r.number ? std::to_string(r.number) + " " + Cp932ToUtf8(r.text) : Cp932ToUtf8(r.text));
    // The low four bits of the type name the set of buttons. Yes/no questions get yes; other boxes
    // get their default button.
    return (r.type & 0xF) == MB_YESNO || (r.type & 0xF) == MB_YESNOCANCEL ? IDYES : r.defaultButton;
  });
  m_host = std::make_unique<CHost>(SuiteModuleTable(), KORV_TEST_MODULE_DIR);
  m_host->SetErrorReporter([this](const std::string& e) {
    boxes.push_back(e);
    ADD_FAILURE() << e;
  });
  m_databases = std::make_unique<CKitDatabases>();
  std::string error;
  m_db = m_databases->EnsureDefault(&error);
  EXPECT_EQ(error, "");
  if (!m_databases->Ready() || m_db == 0) return false;
  m_main = std::make_unique<CHostMainWindow>(*m_host, m_databases.get(), m_db);
  m_main->show();
  m_alarm = std::make_unique<CHostAlarm>(
      *m_host, m_main.get(), [this](std::vector<int32_t>* ids) { return m_databases->AllIds(ids); }, &m_clock);
  m_outside = std::make_unique<CULDAObj>();
  if (m_alarm->Frame() == nullptr || !m_outside->Init(nullptr)) return false;
  // A person starts working once the suite has come up, alarm references
  // rebuilt: the steps then act on what the start left.
  return korvtest::WaitFor([&] { return !m_alarm->Frame()->IsRebuilding() && !m_alarm->Frame()->IsArming(); });
}

void CSuiteRun::Close() {
  if (m_main) m_main->close();
  QApplication::processEvents();
  // The alarm service was built on the main window and the host, and the main window on the host,
  // so they go in the reverse order.
  m_alarm.reset();
  m_main.reset();
  m_host.reset();
  // What the windows handed to deleteLater goes now, before the modules'
  // code is gone.
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  m_databases.reset();
  m_outside.reset();
  SetBoxAnswerer(m_oldAnswerer);
  SetWavePlayer(std::move(m_oldPlayer));
}

// Stays at -1 if the size cannot be read, which no real count equals.
int32_t CSuiteRun::Count(int32_t folder) {
  int32_t count = -1;
  m_outside->GetFukuroSize(m_db, folder, &count);
  return count;
}

// Later windows overwrite earlier ones, so the last match in the host's order wins; closed and
// hidden windows are skipped.
QWidget* CSuiteRun::LastWindow(int32_t kind) const {
  QWidget* found = nullptr;
  for (const CHostWindowControl* w : m_host->Windows())
    if (w->Kind() == kind && !w->Closed() && w->Owner() && w->Owner()->isVisible()) found = w->Owner();
  return found;
}

// The action may block in a dialog's own event loop, so a timer polls from within that loop and
// hands the dialog to answer, once only. The answer must close the dialog, or the action does not
// return.
void CSuiteRun::WithModal(const std::function<void()>& action, const std::function<void(QWidget*)>& answer) {
  bool answered = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (answered || !modal) return;
    answered = true;
    poll.stop();
    answer(modal);
  });
  poll.start();
  action();
  poll.stop();
  EXPECT_TRUE(answered) << "no modal window opened";
}

void CSuiteRun::SetTwelveHourMode(bool on) {
  // The first box of the program window is the time display.
  auto* mode = m_main->findChildren<QComboBox*>().value(0);
  ASSERT_NE(mode, nullptr);
  mode->setCurrentIndex(on ? 1 : 0);
}

void CSuiteRun::SetSecretMode(bool on) {
  auto* secret = m_main->findChild<QCheckBox*>();
  ASSERT_NE(secret, nullptr);
  // A click toggles the box, so it is made only when the state differs.
  if (secret->isChecked() != on) secret->click();
}
