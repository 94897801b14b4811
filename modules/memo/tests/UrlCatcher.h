#pragma once
// Takes the addresses the desktop would have opened, for the link tests.
#include <QList>
#include <QObject>
#include <QUrl>

class MemoUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public Q_SLOTS:
  void Open(const QUrl& url) { opened << url; }
};
