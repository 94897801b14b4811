#include "RegistryStallNotice.h"

#include "HostMessages.h"
#include "Registry.h"
#include "SettingNotStored.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace {

// The notice the stall listener reaches. A write may run on any thread and
// may meet the stall while the notice goes, so the listener only posts to
// the application; the pointer is read and changed on its thread alone.
QPointer<CRegistryStallNotice>& Current() {
  static QPointer<CRegistryStallNotice> current;
  return current;
}

}  // namespace

CRegistryStallNotice::CRegistryStallNotice(QWidget* over) : m_over(over) {
  MarkRegistryStallsTold();
  Current() = this;
  Registry::SetStallListener([] {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(
        app,
        [] {
          if (CRegistryStallNotice* notice = Current()) notice->TellIfNew();
        },
        Qt::QueuedConnection);
  });
}

CRegistryStallNotice::~CRegistryStallNotice() {
  if (Current() != this) return;
  Registry::SetStallListener(nullptr);
  Current() = nullptr;
}

void CRegistryStallNotice::TellIfNew() {
  if (Registry::StallCount() == RegistryStallsTold()) return;
  // Told before the box, whose loop may run writes that meet it again.
  MarkRegistryStallsTold();
  // The window that met the stall may be gone by now (a close): the box
  // stands over the host's window, brought to the front for it.
  if (m_over && m_over->isVisible()) {
    m_over->raise();
    m_over->activateWindow();
  }
  ShowHostBox(m_over, HostMessages::RegistryStalled(), MB_OK | MB_ICONEXCLAMATION);
}
