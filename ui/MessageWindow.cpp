/*
 * Keeps two flags, exchange open and database protected, and turns the registered messages into Qt
 * signals. The constructor hooks one handler per message into the router, and event offers it each
 * event before QWidget.
 */
#include "MessageWindow.h"

#include "MsgId.h"

UINT CMessageWindow::ProxyInMessage() {
  static const UINT id = RegisterWindowMessage("RID_PROXYIN");
  return id;
}

UINT CMessageWindow::ProxyOutMessage() {
  static const UINT id = RegisterWindowMessage("RID_PROXYOUT");
  return id;
}

UINT CMessageWindow::SetDbProtectMessage() {
  static const UINT id = RegisterWindowMessage("RID_SETDBPROTECT");
  return id;
}

CMessageWindow::CMessageWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Korvastel"));
  m_router.On(ProxyInMessage(), [this](WPARAM, LPARAM) -> LRESULT {
    // The swap tests and sets in one step. A refused request leaves the flag set for the exchange
    // that owns it.
    if (m_exchangeOpen.exchange(true)) return kProxyRefused;
    Q_EMIT exchangeBegun();
    return kProxyAccepted;
  });
  m_router.On(ProxyOutMessage(), [this](WPARAM, LPARAM) -> LRESULT {
    // Protection is lifted before the end is announced, so exchangeEnded listeners already find
    // the database unprotected.
    if (m_dbProtected.exchange(false)) Q_EMIT dbProtectChanged(false);
    if (m_exchangeOpen.exchange(false)) Q_EMIT exchangeEnded();
    return 0;
  });
  m_router.On(SetDbProtectMessage(), [this](WPARAM wParam, LPARAM) -> LRESULT {
    const bool on = wParam == 0;
    // Signals only a real change; a repeated message is silent.
    if (m_dbProtected.exchange(on) != on) Q_EMIT dbProtectChanged(on);
    return 0;
  });
  m_router.On(static_cast<UINT>(MsgId[48]), [this](WPARAM wParam, LPARAM lParam) -> LRESULT {
    Q_EMIT recordsReceived(static_cast<qintptr>(wParam), static_cast<qintptr>(lParam));
    return 0;
  });
}

bool CMessageWindow::event(QEvent* e) {
  if (m_router.Dispatch(e)) return true;
  return QWidget::event(e);
}
