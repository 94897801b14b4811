// korvastel: the suite's program. Shows the host's window, from which a
// person opens the module windows.
#include "Host.h"
#include "HostMainWindow.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Korvastel"));
  QApplication::setApplicationName(QStringLiteral("Korvastel"));
  // The host's window stays the suite's last word: closing it ends the
  // suite even while module windows are open.
  QApplication::setQuitOnLastWindowClosed(false);

  int result = 0;
  {
    CHost host;
    CHostMainWindow window(host, nullptr, 0);
    window.show();
    result = app.exec();
  }
  return result;
}
