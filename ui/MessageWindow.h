#pragma once
// The application object's message window. The organizer link brackets
// every exchange with the suite through it:
//   "RID_PROXYIN"       an exchange begins. Answer 1 lets it go on; 2 refuses
//                       it, given while another exchange is still open, so
//                       two exchanges never overlap.
//   "RID_SETDBPROTECT"  wParam 0 before the exchange's database work, 1 after
//                       it; while protected, windows should not write.
//   "RID_PROXYOUT"      the exchange has ended (also after a cancel); it ends
//                       the protection as well.
//   MsgId[48] (posted)  records were received: wParam -1 and lParam the
//                       number of anniversaries, or the window kind and
//                       record id of the one line read, or 0 and the id of
//                       the last record. Handed on as recordsReceived.
// Messages may come from any thread; they are handled on this window's.
// The window is never shown; it is also the parent and centring reference of
// windows that belong to no module window (the duplicate check's).
#include "WindowMessages.h"

#include <QWidget>

#include <atomic>

class CMessageWindow : public QWidget {
  Q_OBJECT
 public:
  explicit CMessageWindow(QWidget* parent = nullptr);

  bool IsExchangeOpen() const { return m_exchangeOpen; }
  bool IsDbProtected() const { return m_dbProtected; }

  // The registered ids of the bracket messages.
  static UINT ProxyInMessage();
  static UINT ProxyOutMessage();
  static UINT SetDbProtectMessage();

  static constexpr LRESULT kProxyAccepted = 1;
  static constexpr LRESULT kProxyRefused = 2;

 Q_SIGNALS:
  void exchangeBegun();
  void exchangeEnded();
  void dbProtectChanged(bool on);
  void recordsReceived(qintptr wParam, qintptr lParam);

 protected:
  bool event(QEvent* e) override;

 private:
  CMessageRouter m_router;
  std::atomic<bool> m_exchangeOpen{false};
  std::atomic<bool> m_dbProtected{false};
};
