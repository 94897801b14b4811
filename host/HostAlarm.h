#pragma once
// The alarm service as the host runs it: made when the host starts, on the
// host's own window, with every database of the suite's list handed to it
// (alarms on, each with its secret mode; a list that cannot be read is said
// and read again until it reads: CAlarmFrame::WatchDatabases), following
// the host's secret-mode changes, and closed when the host ends. Each database's alarm folder is rebuilt
// from its schedules before its alarms are armed, so an alarm whose
// reference was lost still rings. A database that becomes the host's current
// one without being held yet (made since the start) is taken up the same way.
#include "AlarmFrame.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAlarmFrame;
class CHost;
class IAlarmClock;
class QWidget;

class CHostAlarm {
 public:
  // databases: the suite's database list (IHostDatabases::AllIds); clock:
  // null for the system's (tests give a test clock).
  CHostAlarm(CHost& host, QWidget* window, CAlarmFrame::DatabaseList databases, IAlarmClock* clock = nullptr);
  ~CHostAlarm();
  CHostAlarm(const CHostAlarm&) = delete;
  CHostAlarm& operator=(const CHostAlarm&) = delete;

  // Null when the service could not be created.
  CAlarmFrame* Frame() const { return m_frame; }
  // Rebuilds the database's alarm folder and arms its alarms, unless the
  // service holds it already.
  void AddDatabase(int32_t databaseId);

 private:
  CHost& m_host;
  CAlarmFrame* m_frame = nullptr;
};
