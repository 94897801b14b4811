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
// timer in secret mode 1; in mode 3 such alarms get no timer at all. A timer
// that fires reads its schedule again before it rings: one deleted, or no
// longer carrying its alarm, never rings, whatever notice of it is still to
// come and whatever arming is under way.
//
// Timers are armed to the millisecond of the alarm time; a notice shown
// within a minute of it speaks as at the alarm time (AlarmTexts.h).
//
// Arming a database reads its alarm folder between events, in slices of a
// few milliseconds, so that an alarm folder of hundreds of thousands of
// references never holds the suite up: the engine hands out only the
// records whose alarm is on and whose alarm time lies in the window (a
// filter on the folder), each slice in one read transaction. An arming
// starts with every alarm already held timed again on the current clock;
// an alarm the walk finds is held (or refreshed) and timed; when the walk
// has reached the folder's end, what is held but was neither found nor
// refreshed by a change notice since the arming began is dropped. A new
// arming of a database replaces the one under way.
//
// Re-arming: the whole window is armed again for every database at each
// local midnight (a timer set for the next midnight, never for a moment
// already past), whenever the wall clock jumps (IAlarmClock), and when a
// change notice tells only that much changed in the alarm or schedule
// folders (the engine's collapsed notice, without record ids). While the
// host reports a modal window (the user interface locked), a due notice
// waits and tries again every second.
//
// Change notices come through one registration (CAdviseRegistration) that
// holds the alarm folder of every database and each held alarm's record.
//
// The databases to hold may come from the host's database list
// (WatchDatabases). A list that cannot be read is no list of none: that is
// said once, in words, and the list is read again every minute on the
// frame's clock until it reads; then each listed database is taken up.
//
// Timer ids: 1 is the midnight timer, 2 the list's next reading; each alarm
// gets an id of its own from a counter when it is first held, so ids never
// collide whatever the database and record ids.
//
// Everything runs on the host's UI thread.
#include "AdviseRegistration.h"
#include "AlarmData.h"
#include "AlarmNoticeOwner.h"
#include "HostEventSink.h"
#include "WinTypes.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <memory>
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
  // The databases to hold, from list (0 with their ids, or why they cannot
  // be listed): each listed one not held yet is taken up, alarms on, as
  // InitAlarmData and InitAlarmFukuroLater take one up. A list that cannot
  // be read is said once and read again every kListRetryMs.
  using DatabaseList = std::function<int32_t(std::vector<int32_t>* ids)>;
  void WatchDatabases(DatabaseList list);
  // Rebuilds the database's alarm folder from its schedules (references
  // that are no longer alarms leave, lost ones of alarms that can still
  // ring come back); the armed timers are not touched.
  void InitAlarmFukuro(int32_t databaseId);
  // The same rebuild, with the schedules read and the references written in
  // slices between events, so that a database of a million schedules never
  // holds the suite up; when it changed the references, the database's
  // alarms are armed again.
  void InitAlarmFukuroLater(int32_t databaseId);
  // True while a rebuild started by InitAlarmFukuroLater has not ended.
  bool IsRebuilding() const { return !m_rebuilds.empty(); }
  // True while an arming of some database has not reached its end.
  bool IsArming() const { return !m_armings.empty(); }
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
  static constexpr uint32_t kListTimerId = 2;
  static constexpr int64_t kListRetryMs = 60000;
  // An arming whose walk of the alarm folder failed armed only the alarms it
  // met: said once, and every database so left armed again every
  // kArmRetryMs until an arming of it is whole.
  static constexpr uint32_t kArmTimerId = 3;
  static constexpr int64_t kArmRetryMs = 60000;
  // How long one slice of the work between events may read (6 ms). A
  // slice always makes one budgeted read of at most 512 records, so 0
  // gives a slice of one read, whatever the machine's speed.
  static void SetSliceMs(int ms);

 protected:
  bool event(QEvent* e) override;
  void OnQueryClose() override {}
  void OnUIChangeState(int32_t state) override;

  // Starts arming the database (the window of the day, or with no day the
  // whole arming window) between events.
  void SetAlarmData(PIMALARM& database, const CPIMTime* day);
  bool GetDataFromDB(int32_t databaseId, tagAlarmData& data);
  void SetTimerForData(PIMALARM& database, tagAlarmData& data);
  tagAlarmData* GetDataFromEvent(uint32_t timerId, PIMALARM** database);
  void DeleteDataFromID(int32_t databaseId, int32_t recordId);
  void SetDataToDialog(PIMALARM& database, tagAlarmData& data);
  int32_t RegistData(int32_t databaseId, int32_t recordId, bool set, const CPIMTime& alarmTime);
  int GetResourceStat() const { return 1; }  // no resource meter on this platform
  void SetAlarmAdviseData(bool remove, int32_t databaseId, int32_t folder, int32_t recordId);
  bool SearchAlarmAdviseData(int32_t databaseId, int32_t folder, int32_t recordId) const;

 private:
  PIMALARM* Database(int32_t databaseId);
  PIMALARM& AddDatabase(int32_t databaseId, int32_t mode, int on);
  void OnTimer(uint32_t timerId);
  // Reads the database list and takes up what it lists, or sets the timer
  // of its next reading.
  void ReadDatabaseList();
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
  static void ReadAlarmFields(CULDAObj& obj, tagAlarmData& data);
  // Holds the alarm read afresh (a new one, or the held one refreshed, its
  // timer key, timer and notice kept), found armable by the arming seen,
  // and arms it.
  void HoldAlarm(PIMALARM& database, const tagAlarmData& fresh, uint64_t seen);
  // The same without arming it.
  tagAlarmData& KeepAlarm(PIMALARM& database, const tagAlarmData& fresh, uint64_t seen);
  // Reads a fired alarm afresh; true when it rings now.
  bool ReadBeforeRinging(PIMALARM& database, tagAlarmData& data);
  void ForgetAlarm(PIMALARM& database, int32_t recordId);

  struct CArming;
  struct CRingableScan;
  CULDAObj* WorkObj(std::unique_ptr<CULDAObj>& obj);
  // One slice of an arming; true when it has ended (found: what it met).
  bool ArmStep(CArming& arming, std::vector<tagAlarmData>& found);
  void EndArming(int32_t databaseId, uint64_t number);
  void ArmingFailed(int32_t databaseId, uint64_t number);
  void ArmFailedAgain();
  void DropArming(int32_t databaseId);
  std::unique_ptr<CRingableScan> StartScan(CULDAObj& obj, int32_t databaseId) const;
  // One slice of a rebuild (reading the schedules, then the alarm folder,
  // then writing what differs); true when it has ended.
  static bool ScanStep(CRingableScan& scan);
  static bool ReadRingable(CRingableScan& scan);
  static bool ReadListed(CRingableScan& scan);
  static bool WriteChanges(CRingableScan& scan);
  void ScheduleWork();
  void ContinueWork();

  QWidget* m_owner = nullptr;
  std::vector<std::unique_ptr<PIMALARM>> m_databases;
  std::unique_ptr<CULDAObj> m_obj;
  bool m_objReady = false;
  COstra* m_ostra = nullptr;
  CAdviseRegistration m_registration;
  int m_locked = 0;
  std::unique_ptr<IAlarmClock> m_ownClock;
  IAlarmClock* m_clock;
  uint32_t m_nextTimerKey = kArmTimerId + 1;
  DatabaseList m_list;  // until it has been read
  bool m_listFailureTold = false;
  std::set<int32_t> m_armFailed;  // databases whose last arming failed
  bool m_armFailureTold = false;  // since every arming was last whole
  // Which alarm each timer key belongs to: {database, record}.
  std::map<uint32_t, std::pair<int32_t, int32_t>> m_timerKeys;
  uint64_t m_armingCount = 0;
  // The work between events: database objects of its own, so that their
  // open folders are never another reader's; armings go before rebuilds,
  // one slice a turn of the event loop.
  std::unique_ptr<CULDAObj> m_armObj;
  std::unique_ptr<CULDAObj> m_scanObj;
  std::vector<std::unique_ptr<CArming>> m_armings;  // one per database at most
  std::vector<std::unique_ptr<CRingableScan>> m_rebuilds;
  bool m_workQueued = false;
  bool m_working = false;
};
