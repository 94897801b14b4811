#pragma once
// The database object: what every module window, dialog, cache or library
// call that touches records makes one of. It owns one record engine (through
// its CULDA) between Init and End, and works on the process's one
// current-record buffer (CTipFieldTable), which every database object shares:
// one read-change-write sequence at a time (see TipFieldTable.cpp).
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
  // be made. When owner is destroyed first, the engine ends with it.
  bool Init(QObject* owner);
  // Ends the engine; false when there was none.
  bool End();

  // ---- databases
  int32_t Open(int32_t db);
  int32_t LockOpen(int32_t db);
  int32_t Close(int32_t db);
  // Creates a database (its id in *db) and seeds it with its first records;
  // the first non-zero status of the creation or of the seeding. The
  // database stays created when the seeding fails.
  int32_t Create(std::string& name, int32_t* db);
  // mode 0 engine Delete, 1 DeleteMode1, 2 DeleteMode1 then (only when it
  // answered 0) Delete; any other mode KITERR_BADARG without a call.
  int32_t Delete(int32_t db, int mode);
  // Appends every folder id of the database to ids (not emptied first).
  int32_t GetAllFukuroID(int32_t db, CDWordArray& ids);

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
  // OK: ids = {chosen id}, 0. Otherwise ids = {0}, KITERR_CANCELLED.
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
  int32_t FukuroOpen(int32_t db, int32_t folder);
  int32_t FukuroLockOpen(int32_t db, int32_t folder);
  int32_t FukuroClose(int32_t db, int32_t folder);
  int32_t FukuroSeek(int32_t db, int32_t folder, int32_t position, int origin, int32_t* result);
  int32_t TipSearch(int32_t db, int32_t folder, const char* filter, int mode);
  int32_t FukuroCreate(int32_t db, int32_t* newId, const std::string& name, int32_t mode);
  int32_t FukuroDelete(int32_t db, int32_t folder);
  int32_t SetFukuroName(int32_t db, int32_t folder, const std::string& name);
  int32_t GetFukuroName(int32_t db, int32_t folder, std::string& name);
  int32_t GetFukuroSize(int32_t db, int32_t folder, int32_t* count);
  int32_t FukuroSort(int32_t db, int32_t folder, const SortCnd* cnd);
  int32_t GetFukuroSortCnd(int32_t db, int32_t folder, SortCnd* cnd);
  // Replaces ids by every record id of the folder in its stored order.
  int32_t GetTipList(int32_t db, int32_t folder, CSelectTips& ids);

  // ---- records (through the current-record buffer)
  // step 1 next, -1 previous; the buffer's id is 0 after the last record.
  int32_t ReadTip(int32_t db, int32_t folder, int step);
  // folder 0: by id alone.
  int32_t GetTip(int32_t db, int32_t folder, int32_t id);
  // Writes the buffer into a lock-opened folder; a new record (id 0) gets
  // the entry day now. KITERR_CHANGED when the stored record changed since
  // it was read. *newId receives the id, also when the write failed.
  int32_t PutTip(int32_t db, int32_t folder, int32_t* newId);
  int32_t PutTipNoEntryDay(int32_t db, int32_t folder, int32_t* newId);
  int32_t RemoveTip(int32_t db, int32_t folder, const CSelectTips& ids);
  int32_t UndoTip(int32_t db, const CSelectTips& ids);
  int32_t PutTipToFukuro(int32_t db, int32_t folder, const CSelectTips& ids);
  int32_t RemoveTipFromFukuro(int32_t db, int32_t folder, const CSelectTips& ids);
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
  // 1 when the record last opened or read by id came in the summary layout.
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

  // ---- database list and per-database settings
  bool GetAllDBID(CDWordArray& ids);  // appends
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

 protected:
  // Writes the first records of a database that Create has just made.
  // Does nothing yet and answers 0; the seeding steps go here.
  virtual int32_t SeedNewDatabase(int32_t db);

  // Byte-field copies handed out by the getters, owned by this object.
  enum FieldCopy { COPY_PORTRAIT, COPY_PRINTFORM, COPY_IMAGE, COPY_INK, COPY_BITMAP, COPY_PREFDATA, COPY_COUNT };

  int m_layoutFlag = 0;
  std::string m_keptText;  // the first half of a two-part value until its second half is written
  std::string m_telList, m_faxList, m_mailList;
  std::array<std::vector<uint8_t>, COPY_COUNT> m_fieldCopies;

 private:
  int32_t WriteBuffer(int32_t db, int32_t folder, int32_t* newId, bool setEntryDay);
  int32_t CopyTipLocked(int32_t dstDb, int32_t folder, bool alarmed, int32_t* newId);
  void ResetFieldScratch();

  CULDA m_ulda;
  QMetaObject::Connection m_ownerGone;
};
