#pragma once
// The alarm service as the host runs it: made when the host starts, on the
// host's own window, with every database of the suite handed to it (alarms
// on, each with its secret mode), following the host's secret-mode changes,
// and closed when the host ends.
#include <cstdint>
#include <memory>
#include <vector>

class CAlarmFrame;
class CHost;
class IAlarmClock;
class QWidget;

class CHostAlarm {
 public:
  // clock: null for the system's (tests give a test clock).
  CHostAlarm(CHost& host, QWidget* window, const std::vector<int32_t>& databases, IAlarmClock* clock = nullptr);
  ~CHostAlarm();
  CHostAlarm(const CHostAlarm&) = delete;
  CHostAlarm& operator=(const CHostAlarm&) = delete;

  // Null when the service could not be created.
  CAlarmFrame* Frame() const { return m_frame; }

 private:
  CHost& m_host;
  CAlarmFrame* m_frame = nullptr;
};
