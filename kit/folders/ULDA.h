/*
 * Carries CULDAObj's work down to the record engine; CULDAObj holds one of these as its m_ulda
 * member. Requests travel as database, folder and record ids with raw pointers, string views or
 * callbacks, and answers come back as a return value plus out parameters. The state the methods
 * share is the engine pointer, so order matters: CreateControl, then Init with the object that
 * receives the notices, then the other calls, and DestroyControl last.
 */
#pragma once
// The engine control wrapper: one record engine per database object, and one
// method per engine method, passing every argument and result through
// unchanged. No other code of the suite calls the engine.
//
// The engine exists between CreateControl and DestroyControl (the database
// object's Init and End). A call while there is none reaches nothing: status
// calls answer ENGERR_BADARG, BOOL calls false, and out values stay as they were.
#include "ChangeList.h"
#include "EngineStatus.h"
#include "ReadBudget.h"
#include "TipField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Declared only, so users of this header do not depend on the engine's definition. The constructor
// and destructor therefore have to be defined where the class is complete, because unique_ptr must
// be able to delete it.
class CULDAEngine;
class QObject;

class CULDA {
 public:
  CULDA();
  virtual ~CULDA();
  CULDA(const CULDA&) = delete;
  CULDA& operator=(const CULDA&) = delete;

  bool CreateControl();
  // May be reached twice for one engine: CULDAObj calls it from End and from the owner's destroyed
  // signal. The later call finds no engine and answers false.
  bool DestroyControl();
  // True as soon as the engine exists, which is before Init has succeeded. CULDAObj::Init
  // therefore ends the engine itself when m_ulda.Init answers anything but KIT_OK.
  bool IsCreated() const { return m_engine != nullptr; }

  // 1-18: databases and administration
  int32_t Open(int32_t db, int16_t* scratch);
  // CULDAObj passes the address of a local set to 0 and ignores what is in it afterwards.
  int32_t LockOpen(int32_t db, int16_t* scratch);
  int32_t Create(const char* name, int32_t* newDb);
  // First of three steps in CULDAObj::Create: the id given here is seeded, then handed to
  // FinishCreate. If either later step fails, the caller must pass the same id to Delete.
  int32_t CreatePending(const char* name, int32_t* newDb);
  int32_t FinishCreate(int32_t db);
  int32_t Close(int32_t db);
  int32_t Delete(int32_t db);
  int32_t DBCheck(int32_t db);
  int32_t DBBackup(int32_t db);
  int32_t DBRestore(int32_t db);
  // Mode 1 of CULDAObj::Delete is this call alone. Mode 2 runs it first and goes on to Delete only
  // on KIT_OK, so a failure here leaves Delete uncalled.
  int32_t DeleteMode1(int32_t db);
  int32_t CheckAPID(int32_t db);
  int32_t DeleteAPID(int32_t db, bool flag);
  int32_t CreateAPID(int32_t db);
  int32_t GarbageAPID(int32_t db);
  int32_t CheckBKFlg(int32_t db);
  int32_t CheckRestore(int32_t db);
  bool GetBackupDate(int32_t db, std::string& out);
  bool DBLock(int32_t db);
  bool DBUnLock(int32_t db);
  // 19-25: passwords and versions
  int32_t SetPasswd(int32_t db, std::string_view block);
  // CULDAObj reads the block as three strings at offsets 0, 32 and 64, and keeps at most 31 bytes
  // of each so that a closing zero fits.
  int32_t GetPasswd(int32_t db, uint8_t* block96);
  // The view carries its length, so zero bytes inside the block do not cut it short.
  int32_t SetAccount(int32_t db, std::string_view block);
  int32_t SetSecretPasswd(int32_t db, std::string_view secret);
  // CULDAObj passes a local string and copies it out only on KIT_OK, so its own caller's text
  // survives a failed read.
  int32_t GetSecretPasswd(int32_t db, std::string& out);
  // CULDAObj uses the 32-bit words 1 and 2, which are bytes 4 to 7 and 8 to 11, and turns any
  // failure into KITERR_VERSION.
  int32_t GetDllVersionInfo(uint8_t* block148);
  int32_t GetDBVersionInfo(int32_t db, uint8_t* block148);
  // 26-44: folders
  int32_t GetAllFukuroID(int32_t db, const int32_t** ids);
  bool IsSyncFukuro(int32_t db);
  bool CancelAllSync(int32_t db);
  int32_t FukuroOpen(int32_t db, int32_t folder);
  int32_t FukuroLockOpen(int32_t db, int32_t folder);
  int32_t FukuroTryLockOpen(int32_t db, int32_t folder);
  // 0 without an engine.
  uint64_t BatchSerial(int32_t db) const;
  int32_t FukuroCreate(int32_t db, int32_t* newFolder, const char* name, int32_t mode);
  int32_t FukuroClose(int32_t db, int32_t folder);
  int32_t AbandonBatch(int32_t db);
  int32_t FukuroDelete(int32_t db, int32_t folder);
  int32_t SetFukuroName(int32_t db, int32_t folder, const char* name);
  int32_t GetFukuroName(int32_t db, int32_t folder, std::string& out);
  int32_t FukuroSort(int32_t db, int32_t folder, const uint8_t* sortCnd29);
  int32_t GetFukuroSortCnd(int32_t db, int32_t folder, uint8_t* sortCnd29);
  int32_t GetFukuroSize(int32_t db, int32_t folder, int32_t* count);
  int32_t GetTipList(int32_t db, int32_t folder, int32_t* ids, int32_t* count);
  int32_t PutTipToFukuro(int32_t db, int32_t folder, const int32_t* ids);
  int32_t RemoveTipFromFukuro(int32_t db, int32_t folder, const int32_t* ids);
  int32_t EmptyFukuro(int32_t db, int32_t folder);
  int32_t HoldFolder(int32_t db, int32_t folder);
  int32_t ReleaseFolder(int32_t db, int32_t folder);
  int32_t FukuroSeek(int32_t db, int32_t folder, int32_t position, int32_t origin, int32_t* result);
  int32_t PutKFl(int32_t db, int32_t* newFolder, const char* name);
  int32_t TipSearch(int32_t db, int32_t folder, const char* filter, int32_t mode);
  int32_t TipSearchFromIndex(int32_t db, int32_t folder, const char* filter);
  // 45-53: records
  int32_t ReadTip(int32_t db, int32_t folder, int32_t step, int32_t* id, TIPRECORD* record);
  // The record is passed by value, so the caller's variable still holds the old value after the
  // call.
  int32_t ReleaseTip(int32_t db, TIPRECORD record);
  int32_t GetTip(int32_t db, int32_t folder, int32_t id, TIPRECORD* record);
  int32_t ReadTipShared(int32_t db, int32_t folder, int32_t step, int32_t* id, CSharedTip* record);
  int32_t GetTipShared(int32_t db, int32_t folder, int32_t id, CSharedTip* record);
  int32_t FindTips(int32_t db, const std::vector<int32_t>& ids, std::vector<int32_t>* stored);
  // Test the status before the id: an id of 0 comes with ENG_NOTYET as well as after the last
  // record.
  int32_t ReadTipWithin(int32_t db, int32_t folder, int32_t step, const CReadBudget& budget, int32_t* id,
                        CSharedTip* record);
  int32_t NeedsUpgrade(int32_t db, bool* needed);
  int32_t UpgradeDatabase(int32_t db, const std::function<void(int64_t, int64_t)>& progress);
  int32_t PutTip(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* slots);
  int32_t PutTipIfUnchanged(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* slots,
                            const std::function<bool(const TIPFIELD* const* stored)>& unchanged);
  int32_t RemoveTip(int32_t db, int32_t folder, const int32_t* ids);
  int32_t RemoveTip(int32_t db, int32_t folder, const int32_t* ids,
                    const std::function<void(int64_t, int64_t)>& progress);
  int32_t UndoTip(int32_t db, const int32_t* ids);
  int32_t AdviseRemoved(int32_t db, int32_t folder, const int32_t* ids);
  int32_t DupTip(int32_t db, int32_t folder, int32_t* newId, int32_t id);
  int32_t ModifyTip(int32_t db, int32_t folder, int32_t id, TIPFIELD* const* slots);
  bool IsSummaryLayout();
  int32_t BeginRead(int32_t db);
  int32_t EndRead(int32_t db);
  int32_t LeaveSnapshot(int32_t db);
  // 54-66: catalogue and per-database settings
  bool GetAllDBID(int32_t* ids, int32_t* count);
  // Answers a status where the array overload answers a bool, so a caller can learn why the list
  // could not be read.
  int32_t GetAllDBID(std::vector<int32_t>* ids);
  bool SetDBName(int32_t db, const char* name);
  bool GetDBName(int32_t db, std::string& out);
  bool SetDefaultDBID(int32_t db);
  bool GetDefaultDBID(int32_t* db);
  bool SetDBColor(int32_t db, int32_t colour);
  // Success is 0 here but true for SetDBColor, so a bare if on the result means failed here and
  // done there.
  int32_t GetDBColor(int32_t db, int32_t* colour);
  bool GetDBLocation(int32_t db, int32_t kind, std::string& out);
  bool SetDBID(const char* text, int32_t* id);
  bool EstFileWriteLong(int32_t db, const char* section, const char* key, int32_t value);
  // Without an engine not even def reaches *value, so set it beforehand if it is read regardless
  // of the result.
  bool EstFileReadLong(int32_t db, const char* section, const char* key, int32_t def, int32_t* value);
  bool EstFileWriteStr(int32_t db, const char* section, const char* key, const char* value);
  bool EstFileReadStr(int32_t db, const char* section, const char* key, const char* def, std::string& out);
  // 67-75: owner window and change notices
  int32_t Init(QObject* owner);
  int32_t SetAdviseData(const CTipIDList* registration);
  int32_t DelAdviseData(const CTipIDList* registration);
  int32_t SetAdviseCategory();
  int32_t DelAdviseCategory();
  int32_t SetAdviseFree();
  int32_t DelAdviseFree();
  int32_t BeginAdviseData();
  void FreeAdviseData(int32_t kind);
  // 76-81: one-day view and board settings
  bool Set1DayView(int32_t db, int32_t value);
  bool Set1DayMode(int32_t db, int32_t value);
  bool SetPBMode(int32_t db, int32_t value);
  bool Get1DayView(int32_t db, int32_t* value);
  bool Get1DayMode(int32_t db, int32_t* value);
  bool GetPBMode(int32_t db, int32_t* value);

 private:
  // Null outside the span from CreateControl to DestroyControl, which is what IsCreated tests.
  // Sole ownership is also why the class cannot be copied.
  std::unique_ptr<CULDAEngine> m_engine;
};
