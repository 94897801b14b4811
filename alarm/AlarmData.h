#pragma once
// What the alarm service keeps: one PIMALARM per database the host handed
// it, one tagAlarmData per armed alarm of that database.
#include "PIMTime.h"
#include "WinTypes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CAlarmDialog;

struct tagAlarmData {
  int32_t recordId = 0;
  uint16_t kind = 0;
  CPIMTime alarmTime;
  int alarmOn = 0;
  CPIMTime start;
  int startMode = 0;  // 1 date only, 2 date and time
  CPIMTime end;
  int endMode = -1;   // as startMode; -1 when the record has no end
  int pending = 0;
  int secret = 0;
  std::string memo;   // up to the first line break, else at most 256 bytes (CP932)
  uint32_t timerId = 0;  // 0 when no timer runs
  uint32_t timerKey = 0;  // the timer id this alarm arms with, unique in the frame
  CAlarmDialog* dialog = nullptr;
  uint64_t seen = 0;  // the last arming of its database that found it armable
};

struct PIMALARM {
  int32_t databaseId = 0;
  int32_t mode = 0;  // the database's secret mode as the host reports it
  int on = 0;
  std::string name;  // CP932
  COLORREF colour = 0;
  std::map<int32_t, std::unique_ptr<tagAlarmData>> alarms;  // by record id
  uint64_t arming = 0;  // the number of its last arming
};
