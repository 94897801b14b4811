#include "HostAlarm.h"

#include "AlarmFrame.h"
#include "Host.h"

CHostAlarm::CHostAlarm(CHost& host, QWidget* window, CAlarmFrame::DatabaseList databases, IAlarmClock* clock)
    : m_host(host) {
  auto frame = std::make_unique<CAlarmFrame>(clock);
  if (!frame->Create(window)) return;
  m_frame = frame.release();  // a child of window from here on
  // The references are rebuilt between events, after the alarms already
  // referenced are armed: a large database must not hold up the start.
  m_frame->WatchDatabases(std::move(databases));
  m_host.SetSecretModeListener([this](int32_t db, int32_t mode) {
    if (m_frame) m_frame->SetAlarmMode(db, mode, 1);
  });
  m_host.SetDatabaseListener([this](int32_t db) { AddDatabase(db); });
}

void CHostAlarm::AddDatabase(int32_t db) {
  if (!m_frame || db == 0 || m_frame->FindDatabase(db)) return;
  m_frame->SetAlarmMode(db, m_host.SecretMode(db), 1);
  m_frame->InitAlarmFukuroLater(db);
}

CHostAlarm::~CHostAlarm() {
  m_host.SetSecretModeListener({});
  m_host.SetDatabaseListener({});
  // Destroy ends with a deferred delete; the host's loop may be over by
  // now, so the frame goes at once.
  if (m_frame) {
    m_frame->Destroy();
    delete m_frame;
  }
}
