#pragma once
// The suite as a person runs it, for the end-to-end run: the program's own
// window on the database it makes at its first start, the modules loaded by
// name, and the alarm service on a test clock (its sound recorded, not
// played). Each module's steps (ScheduleSteps.h, ...) drive their windows
// through it; the run ends by closing the suite from the program's window,
// as a person does, and letting everything the program made go.
#include "AlarmTestClock.h"
#include "BoxRequest.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CHost;
class CHostAlarm;
class CHostMainWindow;
class CKitDatabases;
class CULDAObj;
class IWavePlayer;
class QWidget;

class CSuiteRun {
 public:
  // The clock the alarm service starts on.
  explicit CSuiteRun(const CPIMTime& now);
  ~CSuiteRun();

  // The program's start: its database, window and alarm service; false
  // (with the failure reported) when it could not start.
  bool Start();
  // The program's end: its window closed (which asks every window to
  // close), then the alarm service, the window and the host gone, and the
  // modules unloaded.
  void Close();

  CHost& Host() { return *m_host; }
  CHostMainWindow& MainWindow() { return *m_main; }
  CHostAlarm& Alarm() { return *m_alarm; }
  CTestAlarmClock& Clock() { return m_clock; }
  int32_t Db() const { return m_db; }
  // The database seen from outside every window.
  CULDAObj& Outside() { return *m_outside; }
  // The records of a folder, read from outside.
  int32_t Count(int32_t folder);

  // The window of kind opened last and still open; null when none.
  QWidget* LastWindow(int32_t kind) const;
  // Runs action, which opens a modal window; answer is called once with
  // that window, from inside its event loop, to answer it.
  void WithModal(const std::function<void()>& action, const std::function<void(QWidget*)>& answer);

  // The program window's settings, changed as a person does.
  void SetTwelveHourMode(bool on);
  void SetSecretMode(bool on);

  // Every box and message shown (CP932 texts as UTF-8; a numbered box as its
  // number, a space and its text); boxes are answered yes, or with their
  // default button.
  std::vector<std::string> boxes;
  // The boxes shown after the first `from` of them.
  std::vector<std::string> BoxesSince(size_t from) const {
    return from < boxes.size() ? std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(from), boxes.end())
                               : std::vector<std::string>{};
  }
  // What the alarm service played.
  std::vector<std::string> sounds;

 private:
  CTestAlarmClock m_clock;
  std::unique_ptr<CULDAObj> m_outside;
  std::unique_ptr<CHost> m_host;
  std::unique_ptr<CKitDatabases> m_databases;
  std::unique_ptr<CHostMainWindow> m_main;
  std::unique_ptr<CHostAlarm> m_alarm;
  std::unique_ptr<IWavePlayer> m_oldPlayer;
  BoxAnswerer m_oldAnswerer;
  int32_t m_db = 0;
};
