#pragma once
// Connects the host to Qt's event loop: key events go first to the modules'
// message entry points (a module window may pre-translate them), and the
// modules' idle entry points run whenever the loop is about to wait.
#include <QObject>

class CHost;

class CHostEventPump : public QObject {
 public:
  explicit CHostEventPump(CHost& host);
  ~CHostEventPump() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnAboutToBlock();

  CHost& m_host;
  bool m_inIdle = false;
};
