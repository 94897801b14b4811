#pragma once
// CAlarmFrame: the alarm service. The host makes one at start, creates it
// hidden on its own window and hands it the databases whose alarms it wants.
//
// For each database it keeps the schedules of the alarm folder (0x3016)
// whose alarm is on and whose alarm time lies in the arming window (00:00
// seven days back to 23:59:59 tomorrow), arms one timer per alarm and, when
// one fires, shows the alarm's notice (CAlarmDialog) with its sound. An
// alarm that fell due while the suite was not running fires at once when
// armed, if it is less than seven days old.
//
// States of one alarm: armed (timer running) -> fired (notice shown, no
// timer; change notices wait until the notice is answered) -> answered (set
// again with a new time, or cleared in the record) or dropped (alarm off,
// out of the window, record removed, older than seven days at firing,
// database dropped). A fired alarm of a secret record stays held without a
// timer in secret mode 1; in mode 3 such alarms get no timer at all.
//
// Re-arming: the whole window is armed again for every database at each
// local midnight (a timer set for the next midnight, never for a moment
// already past) and whenever the wall clock jumps (IAlarmClock). While the
// host reports a modal window (the user interface locked), a due notice
// waits and tries again every second.
//
// Timer ids: 1 is the midnight timer; each alarm gets an id of its own from
// a counter when it is first held, so ids never collide whatever the
// database and record ids.
//
// Everything runs on the host's UI thread.
#include "AlarmData.h"
#include "AlarmNoticeOwner.h"
#include "HostEventSink.h"
#include "WinTypes.h"

#include <QWidget>

#include <memory>
#include <set>
#include <vector>

class CAlarmDialog;
class COstra;
class CULDAObj;
class IAlarmClock;
class CTipIDList;
class CChkItem;

class CAlarmFrame : public QWidget, public CHostEventSink, public IAlarmNoticeOwner {
 public:
  struct ALARMDATA {
    int32_t databaseId = 0;
    int on = 0;
  };

  // clock: the time source and timers (null: the system's); the frame does
  // not own a clock given to it.
  explicit CAlarmFrame(IAlarmClock* clock = nullptr);
  ~CAlarmFrame() override;

  virtual BOOL Create(QWidget* owner);

  void InitAlarmData(const ALARMDATA* list, int count);
  // Rebuilds the database's alarm folder from its schedules (references
  // that are no longer alarms leave, lost ones of alarms that can still
  // ring come back); the armed timers are not touched.
  void InitAlarmFukuro(int32_t databaseId);
  // The same rebuild, with the schedules read in slices between events, so
  // that a database of a million schedules never holds the suite up; once
  // the references are written, the database's alarms are armed again.
  void InitAlarmFukuroLater(int32_t databaseId);
  // True while a rebuild started by InitAlarmFukuroLater has not ended.
  bool IsRebuilding() const { return !m_rebuilds.empty(); }
  void SetAlarmMode(int32_t databaseId, int32_t mode, int on);
  void DeleteAlarmMode(int32_t databaseId);
  void Destroy();
  void SetUILock(int state);
  void OnOKFromDialog(int32_t databaseId, int32_t recordId) override;

  // What the frame holds, for the host and tests.
  const PIMALARM* FindDatabase(int32_t databaseId) const;
  tagAlarmData* GetDataFromID(int32_t databaseId, int32_t recordId);
  bool IsLocked() const { return m_locked != 0; }

  static constexpr uint32_t kDayTimerId = 1;

 protected:
  bool event(QEvent* e) override;
  void OnQueryClose() override {}
  void OnUIChangeState(int32_t state) override;

  void SetAlarmData(PIMALARM& database, const CPIMTime* day);
  bool GetDataFromDB(int32_t databaseId, tagAlarmData& data);
  void SetTimerForData(PIMALARM& database, tagAlarmData& data);
  tagAlarmData* GetDataFromEvent(uint32_t timerId, PIMALARM** database);
  void DeleteDataFromID(int32_t databaseId, int32_t recordId);
  void SetDataToDialog(PIMALARM& database, tagAlarmData& data);
  int32_t RegistData(int32_t databaseId, int32_t recordId, bool set, const CPIMTime& alarmTime);
  int GetResourceStat() const { return 1; }  // no resource meter on this platform
  void SetAlarmAdviseData(bool remove, int32_t databaseId, int32_t folder, int32_t recordId);
  int SearchAlarmAdviseData(int32_t databaseId, int32_t folder, int32_t recordId) const;

 private:
  PIMALARM* Database(int32_t databaseId);
  PIMALARM& AddDatabase(int32_t databaseId, int32_t mode, int on);
  void OnTimer(uint32_t timerId);
  void OnClockChange();
  void StartDayTimer();
  void ArmAll();
  void OnAdviseData(int32_t kind, const CTipIDList* list);
  void OnAdviseDbName();
  void OnAdviseDbColor();
  void CloseNotice(tagAlarmData& data);
  void ShowNotice(PIMALARM& database, tagAlarmData& data);
  void ResourceMessage();
  bool InArmingWindow(const CPIMTime& when) const;
  struct CRingableScan;
  std::unique_ptr<CRingableScan> StartScan(CULDAObj& obj, int32_t databaseId) const;
  // Reads up to budget schedules of the scan; true when it has ended.
  static bool ScanStep(CRingableScan& scan, int budget);
  void ApplyRingable(int32_t databaseId, std::set<uint32_t>& ringable);
  void ContinueRebuild();

  QWidget* m_owner = nullptr;
  std::vector<std::unique_ptr<PIMALARM>> m_databases;
  std::unique_ptr<CULDAObj> m_obj;
  bool m_objReady = false;
  COstra* m_ostra = nullptr;
  std::vector<std::unique_ptr<CChkItem>> m_advise;
  int m_locked = 0;
  std::unique_ptr<IAlarmClock> m_ownClock;
  IAlarmClock* m_clock;
  uint32_t m_nextTimerKey = kDayTimerId + 1;
  // The rebuilds in slices: a database object of their own, so that their
  // open schedule folder is never another reader's, and one scan at a time.
  std::unique_ptr<CULDAObj> m_scanObj;
  std::vector<std::unique_ptr<CRingableScan>> m_rebuilds;
};
