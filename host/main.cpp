// korvastel: the suite's program. Shows the host's window, from which a
// person opens the module windows; on the first start in a new data folder
// it writes the suite's folder into the registry, as an installer would, and
// makes the first database. What fails on the way is said in words.
#include "DBSelectDialog.h"
#include "DatabaseUpgrades.h"
#include "EngineStatus.h"
#include "FolderStart.h"
#include "Host.h"
#include "HostAlarm.h"
#include "HostMainWindow.h"
#include "HostMessages.h"
#include "KitDatabases.h"
#include "RegistryStart.h"
#include "SuiteLanguage.h"
#include "SuiteSetup.h"

#include <QApplication>

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Korvastel"));
  QApplication::setApplicationName(QStringLiteral("Korvastel"));
  // Qt's own dialogs and calendars speak Japanese, as the rest of the suite.
  const CSuiteLanguage language;
  if (!language.QtTranslated())
    std::fprintf(stderr, "korvastel: Qt's Japanese translations (qt6-translations-l10n) are not installed; "
                         "Qt's own dialogs stay English.\n");
  // The host's window stays the suite's last word: closing it ends the
  // suite even while module windows are open.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallDBSelectDialog();

  // A data folder that is not the user's own is never written into the
  // registry, nor acted in.
  const CFolderStart folders = CheckSuiteFoldersOnStart();
  if (folders.stop) {
    for (const QString& said : folders.said) ShowHostBox(nullptr, said, MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }
  // Before the engine starts, so that it finds the folder named there. A
  // folder whose name has no Shift-JIS form stays unnamed: the engine still
  // uses it, and only the engine's version query says the suite is not set up.
  for (const QString& said : PrepareRegistryOnStart()) ShowHostBox(nullptr, said, MB_OK | MB_ICONEXCLAMATION);
  for (const QString& said : folders.said) ShowHostBox(nullptr, said, MB_OK | MB_ICONEXCLAMATION);
  SweepLeftoverTempFiles();
  SweepLeftoverWorkFiles();

  // The engine starts once for the whole start, and stays: its catalogue is
  // looked at once. One that another program holds is waited for once, up
  // to the engine's bound, and said (which file, and who holds it); no later
  // step waits for it again or takes it for another fault.
  auto started = std::make_unique<CKitDatabases>();
  if (!started->Ready() && started->Status() == ENGERR_BUSY) {
    std::string error;
    started->EnsureDefault(&error);
    ShowHostBox(nullptr, QString::fromStdString(error), MB_OK | MB_ICONEXCLAMATION);
    return 1;
  }

  // Databases of an earlier version are upgraded before any window reads them.
  if (const QString failed = UpgradeDatabases(DatabasesToUpgrade(), RunKitUpgrade, nullptr); !failed.isEmpty())
    ShowHostBox(nullptr, failed, MB_OK | MB_ICONEXCLAMATION);

  int result = 0;
  {
    CHost host;
    CKitDatabases& databases = *started;
    std::string error;
    const int32_t db = databases.EnsureDefault(&error);
    if (!error.empty())
      ShowHostBox(nullptr, QString::fromStdString(error), MB_OK | MB_ICONEXCLAMATION);
    {
      CHostMainWindow window(host, databases.Ready() ? &databases : nullptr, db);
      window.show();
      // The alarm service runs as long as the host does, on every database.
      CHostAlarm alarm(host, &window, [&databases](std::vector<int32_t>* ids) { return databases.AllIds(ids); });
      result = app.exec();
      // What the closing windows handed to deleteLater goes now, while the
      // modules that made them are still loaded.
      QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    started.reset();  // before the host, as ever
  }
  return result;
}
