#pragma once
// The database object: what every module window, dialog, cache or library
// call that touches records makes one of. It owns one record engine (through
// its CULDA) between Init and End, and works on the calling thread's
// current-record buffer (CTipFieldTable), which every database object used
// on that thread shares: one read-change-write sequence at a time on a
// thread (see TipFieldTable.cpp). An object is used by one thread at a time:
// a worker may be handed one that the window's thread leaves alone until
// the worker has been joined.
//
// Database, folder and record operations answer a status (0 done, the kit's
// codes of KitStatus.h, or an engine status handed on unchanged); the other
// calls answer true or false. Text is CP932 bytes in std::string.
#include "AdviseMessages.h"
#include "DWordArray.h"
#include "KitStatus.h"
#include "KitTypes.h"
#include "SelectTips.h"
#include "SortCnd.h"
#include "ULDA.h"

#include <QMetaObject>

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class CPIMTime;
class QObject;

class CULDAObj {
 public:
  CULDAObj();
  virtual ~CULDAObj();
  CULDAObj(const CULDAObj&) = delete;
  CULDAObj& operator=(const CULDAObj&) = delete;

  // ---- lifecycle
  // Creates the engine and hands it owner, the object that receives this
  // object's change notices (null: no notices). False when the engine cannot
  // be made or cannot work (its folder cannot be made, its catalogue is not
  // ours). When owner is destroyed first, the engine ends with it.
  bool Init(QObject* owner);
  // Why the last Init failed: the engine's status (103 busy: another
  // program holds its catalogue), KIT_OK after one that did not.
  int32_t InitStatus() const { return m_initStatus; }
  // Ends the engine; false when there was none.
  bool End();

  // ---- databases
  int32_t Open(int32_t db);
  int32_t LockOpen(int32_t db);
  int32_t Close(int32_t db);
  // Creates a database (its id in *db) and seeds it with its first records;
  // the first non-zero status of the creation or of the seeding. Whole or
  // nothing: the database is listed only once seeded; when the seeding fails
  // it is deleted again and *db is 0, and a crash on the way leaves nothing
  // listed (the engine's next start removes what is left).
  int32_t Create(std::string& name, int32_t* db);
  // mode 0 engine Delete, 1 DeleteMode1, 2 DeleteMode1 then (only when it
  // answered 0) Delete; any other mode KITERR_BADARG without a call.
  int32_t Delete(int32_t db, int mode);
  // Appends every folder id of the database to ids (not emptied first).
  int32_t GetAllFukuroID(int32_t db, CDWordArray& ids);
  // A database written before folder orders were kept in its file is
  // upgraded once (the engine does it at the first use otherwise); a caller
  // that shows the upgrade asks first, then upgrades with a progress
  // callback (done, total).
  int32_t NeedsUpgrade(int32_t db, bool* needed);
  int32_t UpgradeDatabase(int32_t db, const std::function<void(int64_t done, int64_t total)>& progress);

  // ---- passwords and account: the whole blocks reach the engine
  int32_t SetPasswd(int32_t db, const PASSWD_INF* passwd);
  int32_t GetPasswd(int32_t db, PASSWD_INF* passwd);
  int32_t SetAccount(int32_t db, const ACCOUNT* account);
  int32_t SetSecretPasswd(int32_t db, const std::string& passwd);
  int32_t GetSecretPasswd(int32_t db, std::string& passwd);

  // ---- versions
  int32_t GetDllVersionInfo(_VERSIONINF& info);
  int32_t GetDBVersionInfo(_VERSIONINF& info, int32_t db);
  int32_t GetULDAVersionInfo(_VERSIONINF& info);
  int32_t GetKeldraVersionInfo(_VERSIONINF& info);

  // The modal database choice: lists every database but those in ids.
  // OK: ids = {chosen id}, 0. Closed without a choice: ids = {0},
  // KITERR_CANCELLED. A database list that cannot be read: no dialog,
  // ids = {0}, and why it could not be read.
  int32_t DBSelect(CDWordArray& ids, uint32_t okMode, uint32_t cancelMode);

  // ---- administration: one engine call each, the result passed on
  int32_t DBCheck(int32_t db);
  int32_t DBBackup(int32_t db);
  int32_t DBRestore(int32_t db);
  int32_t CheckAPID(int32_t db);
  int32_t DeleteAPID(int32_t db, bool flag);
  int32_t CreateAPID(int32_t db);
  int32_t GarbageAPID(int32_t db);
  int32_t CheckBKFlg(int32_t db);
  int32_t CheckRestore(int32_t db);
  bool DBLock(int32_t db);
  bool DBUnLock(int32_t db);
  bool IsSyncFukuro(int32_t db);
  bool CancelAllSync(int32_t db);
  // The last backup as local time; when unchanged on false.
  bool GetBackupDate(int32_t db, CPIMTime& when);

  // ---- folders
  // Open folders through a CFukuroScope (FukuroScope.h), never by hand: the
  // engine counts a refused open as one the caller must close (all but 701),
  // and the scope closes it on every path.
  int32_t FukuroOpen(int32_t db, int32_t folder);
  int32_t FukuroLockOpen(int32_t db, int32_t folder);
  // A lock-open that answers ENGERR_BUSY at once, instead of waiting, while
  // another suite's batch holds the database (CFukuroScope::kTryLock).
  int32_t FukuroTryLockOpen(int32_t db, int32_t folder);
  int32_t FukuroClose(int32_t db, int32_t folder);
  // The serial of this object's open batch on db (0: none is open); the
  // lists read under a batch carry it, and a list is written back only in
  // the batch it was read in (ULDAObjCabinet.cpp).
  uint64_t BatchSerial(int32_t db) const { return m_ulda.BatchSerial(db); }
  // Throws away this object's open batch on db whole (FukuroScope.h has the
  // rule); call it through CFukuroScope::Abandon.
  int32_t AbandonBatch(int32_t db);
  int32_t FukuroSeek(int32_t db, int32_t folder, int32_t position, int origin, int32_t* result);
  int32_t TipSearch(int32_t db, int32_t folder, const char* filter, int mode);
  // As TipSearch; a date range the records' index holds is read from it up
  // to tens of thousands of records (for a read made once, start to end).
  int32_t TipSearchFromIndex(int32_t db, int32_t folder, const char* filter);
  int32_t FukuroCreate(int32_t db, int32_t* newId, const std::string& name, int32_t mode);
  int32_t FukuroDelete(int32_t db, int32_t folder);
  int32_t SetFukuroName(int32_t db, int32_t folder, const std::string& name);
  int32_t GetFukuroName(int32_t db, int32_t folder, std::string& name);
  int32_t GetFukuroSize(int32_t db, int32_t folder, int32_t* count);
  int32_t FukuroSort(int32_t db, int32_t folder, const SortCnd* cnd);
  int32_t GetFukuroSortCnd(int32_t db, int32_t folder, SortCnd* cnd);
  // Read scopes: the reads of this object on db between BeginRead and the
  // matching EndRead share one snapshot of the database. Open them through a
  // CReadScope (ReadScope.h), around reads that belong together.
  int32_t BeginRead(int32_t db);
  int32_t EndRead(int32_t db);
  // Replaces ids by every record id of the folder in its stored order.
  int32_t GetTipList(int32_t db, int32_t folder, CSelectTips& ids);

  // ---- records (through the current-record buffer)
  // step 1 next, -1 previous; the buffer's id is 0 after the last record.
  int32_t ReadTip(int32_t db, int32_t folder, int step);
  // ReadTip within a budget (ReadBudget.h): ENG_NOTYET, with the buffer's
  // id 0, when it looked at so many records or went on so long without
  // reaching one its filter takes or the end; the next read goes on from
  // there. For reads on the user's thread, between which the event loop
  // has its turn.
  int32_t ReadTipWithin(int32_t db, int32_t folder, int step, const CReadBudget& budget);
  // folder 0: by id alone.
  int32_t GetTip(int32_t db, int32_t folder, int32_t id);
  // Whether record id is stored (in folder; 0: anywhere), in *stored: KIT_OK
  // when that is known, else the status of the read. The current-record
  // buffer is left as it was, so a window may ask between another's read
  // and write.
  int32_t FindTip(int32_t db, int32_t folder, int32_t id, bool* stored);
  // Which of ids are stored anywhere in db, all looked up in one pass (a
  // selection of a million costs one walk, not a million reads): *stored
  // gets them in ascending order, once each (0 is never one). KIT_OK when
  // that is known, else the status of the read (then *stored is empty). The
  // buffer is left as it was.
  int32_t FindTips(int32_t db, const CSelectTips& ids, std::vector<int32_t>* stored);
  // Writes the buffer into a lock-opened folder; a new record (id 0) gets
  // the entry day now. KITERR_CHANGED when the stored record changed since
  // it was read. *newId receives the id, also when the write failed.
  int32_t PutTip(int32_t db, int32_t folder, int32_t* newId);
  int32_t PutTipNoEntryDay(int32_t db, int32_t folder, int32_t* newId);
  // PutTip for a caller that adds: the buffer is written as a new record
  // whatever id it holds, never over the record a read left its id. *newId
  // receives the new record's id (0 when the write failed).
  int32_t PutNewTip(int32_t db, int32_t folder, int32_t* newId);
  int32_t PutNewTipNoEntryDay(int32_t db, int32_t folder, int32_t* newId);
  // Removes the records whole, all or none: ENGERR_NOTIP when one
  // is not stored or not held by folder (0: wherever it is).
  int32_t RemoveTip(int32_t db, int32_t folder, const CSelectTips& ids);
  // The same, telling progress (records done, total) now and then as it
  // goes: for a removal run from a thread of its own (RecordRemoval.h).
  int32_t RemoveTip(int32_t db, int32_t folder, const CSelectTips& ids,
                    const std::function<void(int64_t done, int64_t total)>& progress);
  int32_t UndoTip(int32_t db, const CSelectTips& ids);
  int32_t PutTipToFukuro(int32_t db, int32_t folder, const CSelectTips& ids);
  int32_t RemoveTipFromFukuro(int32_t db, int32_t folder, const CSelectTips& ids);
  // Every reference of the folder out, in one write however many.
  int32_t EmptyFukuro(int32_t db, int32_t folder);
  // A folder held for a run that empties it and fills it again (the
  // engine's HoldFolder: one holder among every suite on the data folder);
  // take it through CFukuroHold.
  int32_t HoldFolder(int32_t db, int32_t folder) { return m_ulda.HoldFolder(db, folder); }
  int32_t ReleaseFolder(int32_t db, int32_t folder) { return m_ulda.ReleaseFolder(db, folder); }
  int32_t DupTip(int32_t db, int32_t folder, int32_t* newId, int32_t id);
  // Copies a record of srcDb into its kind's storage folder of dstDb, links
  // emptied (and categories 0 for an address); an alarmed schedule gets its
  // alarm reference in the same go: both land or neither does.
  int32_t CopyTip(int32_t dstDb, int32_t* newId, int32_t srcDb, int32_t id);

  bool SetTipID(int32_t id);
  bool GetTipID(int32_t* id) const;
  bool GetTipFlag(uint16_t* kind) const;
  // Starts a new record of kind in the buffer; false for a kind without schema.
  bool SetTipFlag(uint16_t kind);
  // 1 when the folder last opened (by whichever call of this object: every
  // open goes through FukuroOpen or FukuroLockOpen) or the record last read
  // by id came in the summary layout.
  int GetLayoutFlag() const { return m_layoutFlag; }

  // ---- change notices
  int32_t SetAdviseData(const CTipIDList* list);
  int32_t DelAdviseData(const CTipIDList* list);
  int32_t SetAdviseCategory();
  int32_t DelAdviseCategory();
  int32_t SetAdviseFree();
  int32_t DelAdviseFree();
  int32_t BeginAdviseData();
  void FreeAdviseData(int32_t kind);
  // Records another program removed (this process heard of it by no
  // notice): their removal is announced with the next BeginAdviseData as
  // this process's own removal would announce it, in the folders they were
  // in and in folder. Records still stored are passed over.
  int32_t AdviseRemoved(int32_t db, int32_t folder, const CSelectTips& ids);

  // ---- database list and per-database settings
  // Appends the listed databases; false (and why in *status) when the list
  // cannot be read, which is never an empty list.
  bool GetAllDBID(CDWordArray& ids, int32_t* status = nullptr);
  bool SetDBName(int32_t db, const std::string& name);
  bool GetDBName(int32_t db, std::string& name);
  bool SetDBColor(int32_t db, uint32_t colour);
  bool GetDBColor(int32_t db, uint32_t* colour);
  bool GetDBLocation(int32_t db, int32_t kind, std::string& path);
  bool GetDefaultDBID(int32_t* db);
  int32_t SetDefaultDBID(int32_t db);
  bool SetDBID(const std::string& text, int32_t* db);
  bool Set1DayView(int32_t db, int32_t value);
  bool Set1DayMode(int32_t db, int32_t value);
  bool SetPBMode(int32_t db, int32_t value);
  bool Get1DayView(int32_t db, int32_t* value);
  bool Get1DayMode(int32_t db, int32_t* value);
  bool GetPBMode(int32_t db, int32_t* value);
  bool EstFileWriteLong(int32_t db, const char* section, const char* key, int32_t value);
  bool EstFileReadLong(int32_t db, const char* section, const char* key, int32_t defaultValue, int32_t* value);
  bool EstFileWriteStr(int32_t db, const char* section, const char* key, const std::string& value);
  bool EstFileReadStr(int32_t db, const char* section, const char* key, const char* defaultValue,
                      std::string& value);

  // --- field accessors ---
  // Typed access to the fields of the record in the current-record buffer.
  // Each accessor answers true when done and false otherwise, never a status.
  // A setter refuses while the record came in the summary layout (all but
  // SetLinkData, SetHoliday and SetData), for a kind without the field, for a
  // value out of range and for a value over 65535 bytes (never cut), and then
  // leaves the record as it was. A getter empties its out value first (the
  // date getters and GetParentPlanFukuro leave theirs untouched on false) and
  // answers false for another kind, a missing or an empty value. Texts are
  // copied out, converted from organizer codes where the field may hold them.
  // Dates: "YYYYMMDDhhmmss"; a period is start, NUL, end, NUL.
 public:
  // common fields: every kind but the board and preferences
  bool SetSecret(int secret);
  bool GetSecret(int* secret);
  bool SetEntryDay(const CPIMTime& when);
  bool GetEntryDay(CPIMTime& when);
  // SetCheck(0) first resets the date of checking to "20301231".
  bool SetCheck(int check);
  bool GetCheck(int* check);
  bool SetCheckDate(const CPIMTime& when);
  bool GetCheckDate(CPIMTime& when);
  bool GetLastModifiedTime(CPIMTime& when);

  // plans, milestones, schedules, holidays, anniversaries, actions, text memos
  bool SetMemo(const std::string& text);
  bool GetMemo(std::string& text);
  // One line (CR LF as spaces, about 255 bytes); true also for an empty text.
  bool GetListMemo(std::string& text);
  // mode 1 date only, 2 date and time. SetStartTime keeps the start for this
  // record until SetEndTime writes the whole period; without a start kept
  // for this record, SetEndTime keeps the record's stored start, and
  // without any start it refuses.
  bool SetStartTime(const CPIMTime& when, int mode);
  bool SetEndTime(const CPIMTime& when, int mode);
  bool SetEndTime();  // no end
  bool GetStartTime(CPIMTime& when, int* mode);  // a date-only start reads as 00:00:00
  bool GetEndTime(CPIMTime& when, int* mode);    // a date-only end reads as 23:59:59
  bool SetColor(uint32_t colour);
  bool GetColor(uint32_t* colour);  // 0xFF0000 when there is none
  bool SetDisplayPosition(int row);  // 0 to 99
  bool GetDisplayPosition(int* row);
  bool SetParentPlanFukuro(int32_t folder);
  bool GetParentPlanFukuro(int32_t* folder);
  bool SetLimitDay(const CPIMTime& when);
  bool SetLimitDay();  // no date
  bool GetLimitDay(CPIMTime& when);
  bool SetPending(int pending);
  bool GetPending(int* pending);
  bool SetAlarm(int alarm);
  bool GetAlarm(int* alarm);
  bool SetAlarmTime(const CPIMTime& when);
  bool GetAlarmTime(CPIMTime& when);

  // holidays (a fixed date) and anniversaries (a yearly date, read in 1980)
  bool SetDate(const CPIMTime& when);
  bool SetDate();  // no date
  bool GetDate(CPIMTime& when);
  // The weekday rule: "%2.2d%2.2d%2.2d" of month, week of the month and day
  // of week (1 Sunday); an empty rule clears it.
  bool SetDayofWeek(const std::string& rule);
  bool GetDayofWeek(std::string& rule);
  bool SetHoliday(int dayOff);  // anniversaries only
  bool GetHoliday(int* dayOff);

  // action items
  bool SetPriority(int priority);  // 1 to 10
  bool GetPriority(int* priority);
  bool SetDisplayStart(const CPIMTime& when);
  bool SetDisplayStart();  // no date
  bool GetDisplayStart(CPIMTime& when);

  // memos and documents
  bool SetFilename(const std::string& name);
  bool GetFilename(std::string& name);
  // Byte fields. A getter hands out this object's copy of the value: the
  // caller reads it and must not free it; it stays valid until the same
  // getter runs again, SetTipFlag runs or this object is destroyed.
  bool SetPreference(const void* data, size_t length);
  bool GetPreference(void** data, uint16_t* length);
  bool SetImageData(const void* data, size_t length);
  bool GetImageData(void** data, uint16_t* length);
  bool SetInkData(const void* data, size_t length);
  bool GetInkData(void** data, uint16_t* length);
  bool SetBitmapData(const void* data, size_t length);
  bool GetBitmapData(void** data, uint16_t* length);
  bool SetMachineName(const std::string& name);
  bool GetMachineName(std::string& name);
  bool SetPathName(const std::string& path);
  bool GetPathName(std::string& path);
  bool SetApplication(const std::string& application);
  bool GetApplication(std::string& application);
  bool SetFileModifiedTime(const CPIMTime& when);
  bool GetFileModifiedTime(CPIMTime& when);
  bool SetDisplayDate(const CPIMTime& when);
  bool SetDisplayDate();  // no date
  bool GetDisplayDate(CPIMTime& when);
  // Whether the document's file is in the database's document folder.
  bool IsFileExist(int32_t db);
  // The same, in a document folder the caller looked up once (GetDBLocation) for a whole folder's reading.
  bool IsFileExistIn(const std::string& documentFolder);

  // the board and preferences
  bool SetCurrentPage(int32_t page);
  bool GetCurrentPage(int32_t* page);
  bool SetData(const void* data, size_t length);
  bool GetData(void** data, uint16_t* length);
  // Adds a record to the board's link list (the board record is made when
  // there is none): 0, KITERR_BOARDFULL at 90 links, KITERR_MEMORY when the
  // board cannot be read, or the engine's status. The buffer then holds the board.
  int32_t NotePut(int32_t db, int32_t tipId);

  // link lists
  bool SetLinkData(const CSelectTips& ids);
  bool GetLinkData(CSelectTips& ids);

  // The one-line summary of the record; false (text empty) for holidays,
  // anniversaries, the board and preferences.
  bool GetDisplayString(std::string& text);

  // addresses: a name or company is written as SetName then SetNameYomi
  // (SetOfficeName then SetOfficeNameYomi); the first only keeps the text.
  // SetName and GetName on a preference record: its name (PFAT).
  bool SetName(const std::string& name);
  bool SetNameYomi(const std::string& reading);
  bool GetName(std::string& name);
  bool GetNameYomi(std::string& reading);
  bool SetOfficeName(const std::string& name);
  bool SetOfficeNameYomi(const std::string& reading);
  bool GetOfficeName(std::string& name);
  bool GetOfficeNameYomi(std::string& reading);
  bool SetSection(const std::string& text);
  bool GetSection(std::string& text);
  bool SetPosition(const std::string& text);
  bool GetPosition(std::string& text);
  bool SetOfficeZip(const std::string& text);
  bool GetOfficeZip(std::string& text);
  bool SetOfficeAddress(const std::string& text);
  bool GetOfficeAddress(std::string& text);
  bool SetOfficeRemark(const std::string& text);
  bool GetOfficeRemark(std::string& text);
  bool SetPersonalZip(const std::string& text);
  bool GetPersonalZip(std::string& text);
  bool SetPersonalAddress(const std::string& text);
  bool GetPersonalAddress(std::string& text);
  bool SetPersonalRemark(const std::string& text);
  bool GetPersonalRemark(std::string& text);
  bool SetFree1(const std::string& text);
  bool GetFree1(std::string& text);
  bool SetFree2(const std::string& text);
  bool GetFree2(std::string& text);
  bool SetFree3(const std::string& text);
  bool GetFree3(std::string& text);
  bool SetFree4(const std::string& text);
  bool GetFree4(std::string& text);
  bool SetFree5(const std::string& text);
  bool GetFree5(std::string& text);
  bool SetFree6(const std::string& text);
  bool GetFree6(std::string& text);
  // Telephone, fax and e-mail entries: the items of one tag of a list; a
  // value of several lines (CR LF) is several items, an empty one removes them.
  bool SetOfficeTel1(const std::string& value);
  bool GetOfficeTel1(std::string& value);
  bool SetOfficeTel2(const std::string& value);
  bool GetOfficeTel2(std::string& value);
  bool SetOfficeCellular(const std::string& value);
  bool GetOfficeCellular(std::string& value);
  bool SetOfficePager(const std::string& value);
  bool GetOfficePager(std::string& value);
  bool SetPersonalTel(const std::string& value);
  bool GetPersonalTel(std::string& value);
  bool SetPersonalCellular(const std::string& value);
  bool GetPersonalCellular(std::string& value);
  bool SetPersonalPager(const std::string& value);
  bool GetPersonalPager(std::string& value);
  bool SetOfficeFax(const std::string& value);
  bool GetOfficeFax(std::string& value);
  bool SetPersonalFax(const std::string& value);
  bool GetPersonalFax(std::string& value);
  bool SetOfficeEmailAddress(const std::string& value);
  bool GetOfficeEmailAddress(std::string& value);
  bool SetPersonalEmailAddress(const std::string& value);
  bool GetPersonalEmailAddress(std::string& value);
  // greeting marks 0 to 3, categories 0 to 99
  bool SetShochuumimai(int mark);
  bool GetShochuumimai(int* mark);
  bool SetNenga(int mark);
  bool GetNenga(int* mark);
  bool SetChuugen(int mark);
  bool GetChuugen(int* mark);
  bool SetSeibo(int mark);
  bool GetSeibo(int* mark);
  bool SetCategory1(int category);
  bool GetCategory1(int* category);
  bool SetCategory2(int category);
  bool GetCategory2(int* category);
  bool SetCategory3(int category);
  bool GetCategory3(int* category);
  bool SetBirthday(const std::string& text);  // at most 14 bytes
  bool GetBirthday(std::string& text);
  bool SetPortrait(const void* data, size_t length);
  bool GetPortrait(void** data, uint16_t* length);

 protected:
  // Organizer codes to plain text (AddressText.h); false when out of memory.
  static bool ConvertCode(std::string_view data, std::string& out);
  static bool CutCRLF(std::string_view data, std::string& out);
  // The values of a tag's items joined by CR LF; false when no item has it.
  static bool SetItemFromTelList(std::string_view tag, std::string_view list, std::string& out);
  static bool SetItemFromEmailList(std::string_view tag, std::string_view list, std::string& out);
  // Rewrite this object's list copy so that the tag's items hold value.
  bool SetTel(std::string_view value, std::string_view tag);
  bool SetFax(std::string_view value, std::string_view tag);
  bool SetEmail(std::string_view value, std::string_view tag);
  // Forgets what belongs to the record in the buffer (list copies, kept
  // text): run whenever a record is read or a kind is laid out.
  void ResetRecordScratch();

 private:
  enum class ListKind { Tel, Fax, Mail };
  bool GetBytes(int slot, int copy, void** data, uint16_t* length);  // copy: a FieldCopy
  // A text slot converted from organizer codes, up to its first NUL; false
  // when it is empty or cannot be converted.
  static bool GetConvertedText(int slot, std::string& text);
  bool GetListItem(ListKind list, std::string_view tag, bool alwaysReload, std::string& value);
  bool SetListItem(ListKind list, std::string_view tag, const std::string& value);
  std::string& ListCopy(ListKind list);
  bool PeriodStart(std::string& start) const;
  // --- end of field accessors ---

 protected:
  // Writes the first records of a database that Create has just made: the
  // holidays, the cabinets, the preferences and the board (ULDAObjSeed.cpp);
  // the first failing step's status, the steps before it staying written.
  virtual int32_t SeedNewDatabase(int32_t db);

  // Byte-field copies handed out by the getters, owned by this object.
  enum FieldCopy { COPY_PORTRAIT, COPY_PRINTFORM, COPY_IMAGE, COPY_INK, COPY_BITMAP, COPY_PREFDATA, COPY_COUNT };

  int m_layoutFlag = 0;
  std::string m_keptText;  // the first half of a two-part value until its second half is written
  std::string m_telList, m_faxList, m_mailList;
  std::array<std::vector<uint8_t>, COPY_COUNT> m_fieldCopies;

 private:
  int32_t WriteBuffer(int32_t db, int32_t folder, int32_t* newId, bool setEntryDay, bool asNew);
  int32_t CopyTipLocked(int32_t dstDb, int32_t folder, bool alarmed, int32_t* newId);
  void ResetFieldScratch();

  CULDA m_ulda;
  QMetaObject::Connection m_ownerGone;
  int32_t m_initStatus = 0;

  // --- cabinets and seeding ---
  // Cabinets and file boxes (ULDAObjCabinet*.cpp). The cabinet list (the one
  // record of folder 0x3011) names up to 40 cabinets; each cabinet's folder
  // holds one record naming up to 100 file boxes. Positions are display
  // positions; the count and display position belong to the list last
  // loaded or written into the thread's cabinet buffer (CabinetData.h),
  // the position tables to this object. A position outside the loaded
  // tables answers KITERR_BADARG; every file-box call needs the cabinet list
  // loaded into this object first (KITERR_NOCABLIST). An operation that
  // writes more than one thing (adding a cabinet or a box, moving a box
  // between cabinets) lands whole or leaves the database as it was. Each
  // operation reads and writes its lists under a batch of its own (nested
  // in the caller's, when one is open); ModifyCabCData and ModifyKFlCData
  // write back only a list loaded under the batch they write in (the
  // caller's lock-open around both), and answer KITERR_UNHELDREAD, nothing
  // written, for any other.
 public:
  int32_t LoadCabCData(int32_t db);
  int32_t ModifyCabCData(int32_t db);
  int32_t PutCab(int32_t db, const std::string& name, int32_t* id);
  // Moves the cabinet at from into the gap before position to (to < 0: to
  // the end); from == to and from == to - 1 change nothing.
  int32_t MoveCab(int32_t db, int from, int to);
  // Takes the cabinet at pos out of the list; its folder and records stay.
  int32_t DelCab(int32_t db, int pos);
  int GetCabCount() const;
  int GetKFlCount() const;
  int GetCabDspP() const;
  int GetKFlDspP() const;
  // Sets the buffer's display position, clamped into the list; written by
  // the next Modify. Always true.
  bool SetCabDspP(int pos);
  bool SetKFlDspP(int pos);
  // The folder id shown at pos; KITERR_BADARG for a position outside the tables.
  int32_t GetCabFID(int pos) const;
  int32_t LoadKFlCData(int32_t db, int cab);
  int32_t ModifyKFlCData(int32_t db, int cab);
  int32_t CreateKFlCData(int32_t db, int32_t folder);
  int32_t PutKFl(int32_t db, int cab, const std::string& name, int32_t* id);
  // Moves the box at pos1 of cabinet cab1 into the gap before pos2 of cab2;
  // *id = the box's folder id when the cabinets differ.
  int32_t MoveKFl(int32_t db, int cab1, int pos1, int cab2, int pos2, int32_t* id);
  int32_t DelKFl(int32_t db, int cab, int pos);
  int32_t GetKFIFID(int pos) const;

 protected:
  int32_t CreateData(int32_t db, int32_t folder);
  void CabMove_Lst(int from);
  void CabMove_Back(int from, int to);
  void CabMove_Front(int from, int to);
  int32_t SCMoveKFl(int32_t db, int cab, int from, int to);
  void Move_Lst(int from);
  void Move_Back(int from, int to);
  void Move_Front(int from, int to);
  int32_t TDelKFI(int32_t db, int cab, int pos, int32_t* id);

  // The seeding of a new database (ULDAObjSeed.cpp), in this order.
  int32_t RegistNationalHoliday(int32_t db);
  int32_t FBCTipSet(int32_t db);
  int32_t ProfTipSet(int32_t db);
  int32_t PBoardTipSet(int32_t db);

  // Every write of a list record goes through these two (in place, and as a
  // new record of folder); virtual as the seam where tests inject a failing
  // write. The one in place holds the guard: a list not read under the
  // batch it writes in is refused (ULDAObjCabinet.cpp).
  virtual int32_t WriteListRecord(int32_t db, int32_t folder, int mode);
  virtual int32_t WriteNewListRecord(int32_t db, int32_t folder, int mode);

 private:
  struct CCabinetJournal;
  // Runs op inside a batch taken before op reads anything: folders are
  // lock-opened in order (the first refused stops it, nothing read). op
  // remembers each list in the journal before it first writes; its failure
  // after that abandons the batch and puts the tables and the cabinet
  // buffer back as remembered (a failure before it writes nothing).
  int32_t RunInBatch(int32_t db, std::initializer_list<int32_t> folders,
                     const std::function<int32_t(CCabinetJournal&)>& op);
  int32_t LoadListRecord(int32_t db, int32_t folder, int mode);
  int32_t CabinetFolder(int cab, int32_t* folder) const;
  void Remember(CCabinetJournal& journal) const;
  void RollBack(int32_t db, CCabinetJournal& journal);
  int32_t PutCabLocked(int32_t db, const std::string& name, int32_t* id, CCabinetJournal& journal);
  int32_t PutKFlLocked(int32_t db, int cab, int32_t folder, const std::string& name, int32_t* id,
                       CCabinetJournal& journal);
  int32_t MoveKFlLocked(int32_t db, int cab1, int pos1, int cab2, int pos2, int32_t* id, CCabinetJournal& journal);

  std::vector<int32_t> m_cabIds, m_cabOrder;  // 40 entries each once the cabinet list is loaded
  std::vector<int32_t> m_kflIds, m_kflOrder;  // 100 entries each once a file-box list is loaded
  // --- end of cabinets and seeding ---
};
