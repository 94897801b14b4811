// korvastel: the suite's program. Shows the host's window, from which a
// person opens the module windows; on the first start in a new data folder
// it makes the first database.
#include "DBSelectDialog.h"
#include "Host.h"
#include "HostAlarm.h"
#include "HostMainWindow.h"
#include "KitDatabases.h"

#include <QApplication>
#include <QMessageBox>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Korvastel"));
  QApplication::setApplicationName(QStringLiteral("Korvastel"));
  // The host's window stays the suite's last word: closing it ends the
  // suite even while module windows are open.
  QApplication::setQuitOnLastWindowClosed(false);
  InstallDBSelectDialog();

  int result = 0;
  {
    CHost host;
    CKitDatabases databases;
    std::string error;
    const int32_t db = databases.EnsureDefault(&error);
    if (!error.empty())
      QMessageBox::warning(nullptr, QStringLiteral("Korvastel"), QString::fromStdString(error));
    CHostMainWindow window(host, databases.Ready() ? &databases : nullptr, db);
    window.show();
    // The alarm service runs as long as the host does, on every database.
    CHostAlarm alarm(host, &window, databases.AllIds());
    result = app.exec();
  }
  return result;
}
