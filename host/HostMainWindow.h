#pragma once
// The host's own window: the suite's name as its title, the database in use
// (changed through the database selection), the secret mode of that
// database, the 12/24-hour time mode and the first day of the week, the
// list of module windows that can be opened, and the organizer's full
// backup and restore (HostBackup.h). It comes back where it was
// closed (its place in the registry, kept on the screen), and a long
// database name is cut short rather than widening it.
#include <QWidget>

#include <memory>

class CElidedLabel;
class CRegistryStallNotice;
class CHost;
class IHostDatabases;
class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

class CHostMainWindow : public QWidget {
 public:
  // databases may be null (no database kit): the database row then says so.
  CHostMainWindow(CHost& host, IHostDatabases* databases, int32_t databaseId);
  ~CHostMainWindow() override;

  // The module windows listed (their kinds, in list order).
  QList<int32_t> ListedKinds() const;
  // Opens the window of the kind as the list's Open does; the host's answer.
  int32_t OpenListed(int32_t windowKind);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void ChangeDatabase();
  void ShowDatabase();
  // A setting the person changed: announced when stored, else the control
  // goes back to the value in force and the person is told why.
  void ChangeSecretMode(bool on);
  void ChangeTimeMode();
  void ChangeStartDay();
  // The controls set to the settings in force, announcing nothing.
  void ShowSettingsInForce();
  void TellNotChanged(const QString& setting);
  // The settings a calendar asked for, over its window (over), where the
  // user looks; over this window when the caller named none.
  int32_t ShowCalendarSettings(int32_t which, QWidget* over);

  CHost& m_host;
  IHostDatabases* m_databases;
  CElidedLabel* m_dbLabel = nullptr;
  QPushButton* m_dbButton = nullptr;
  QCheckBox* m_secret = nullptr;
  QComboBox* m_timeMode = nullptr;
  QComboBox* m_startDay = nullptr;
  QListWidget* m_windows = nullptr;
  QPushButton* m_open = nullptr;
  QPushButton* m_backup = nullptr;
  QPushButton* m_restore = nullptr;
  bool m_quitting = false;  // the windows are being asked to close
  std::unique_ptr<CRegistryStallNotice> m_stallNotice;
};
