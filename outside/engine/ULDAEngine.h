#pragma once
// The record engine: every record of the user lives here. One instance per
// database object; the instances of the process share the catalogue under
// the suite's data folder, and each has a connection of its own to each
// database file it uses (ULDAEngine.cpp).
//
// The methods are the engine's 81 dispatch methods, under their names and in
// their argument order. Conventions:
//   - int32_t results are statuses (0 done, engine statuses in EngineStatus.h);
//     bool results are TRUE/FALSE answers.
//   - text arguments are zero-terminated Shift-JIS; a "text out" is written to
//     the std::string the caller passes (the caller has nothing to free).
//   - id lists going in are zero-terminated arrays of record ids.
//   - change notices post "ULDA_ON_ADVISE_DATA" to the owner given to Init with
//     wParam the kind (AdviseKind) and lParam a CTipIDList* that stays the
//     engine's until FreeAdviseData(kind).
//   - password, account and secret-password blocks go in whole, with their size,
//     so that no part after an embedded zero byte is lost.
// The engine's inner working is described in ULDAEngine.cpp.
#include "ChangeList.h"
#include "EngineExport.h"
#include "ReadBudget.h"
#include "TipField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QObject;

class ULDAENGINE_EXPORT CULDAEngine {
 public:
  CULDAEngine();
  ~CULDAEngine();
  CULDAEngine(const CULDAEngine&) = delete;
  CULDAEngine& operator=(const CULDAEngine&) = delete;

  // 1-18: databases and administration
  int32_t Open(int32_t db, int16_t* scratch);                       // 1
  int32_t LockOpen(int32_t db, int16_t* scratch);                   // 2
  int32_t Create(const char* name, int32_t* newDb);                 // 3
  // Create in two steps, for a database its creator fills before anyone
  // sees it: CreatePending makes the file but leaves it out of the listing
  // (GetAllDBID) until FinishCreate; Delete undoes it, and so does the
  // instance's end or a crash (the next start removes it).
  int32_t CreatePending(const char* name, int32_t* newDb);
  int32_t FinishCreate(int32_t db);
  int32_t Close(int32_t db);                                        // 4
  int32_t Delete(int32_t db);                                       // 5
  int32_t DBCheck(int32_t db);                                      // 6
  int32_t DBBackup(int32_t db);                                     // 7
  int32_t DBRestore(int32_t db);                                    // 8
  int32_t DeleteMode1(int32_t db);                                  // 9
  int32_t CheckAPID(int32_t db);                                    // 10
  int32_t DeleteAPID(int32_t db, bool flag);                        // 11
  int32_t CreateAPID(int32_t db);                                   // 12
  int32_t GarbageAPID(int32_t db);                                  // 13
  int32_t CheckBKFlg(int32_t db);                                   // 14
  int32_t CheckRestore(int32_t db);                                 // 15
  bool GetBackupDate(int32_t db, std::string& out);                 // 16
  bool DBLock(int32_t db);                                          // 17
  bool DBUnLock(int32_t db);                                        // 18
  // 19-25: passwords and versions
  int32_t SetPasswd(int32_t db, std::string_view block);            // 19 (96 bytes)
  int32_t GetPasswd(int32_t db, uint8_t* block96);                  // 20
  int32_t SetAccount(int32_t db, std::string_view block);           // 21 (32 bytes)
  int32_t SetSecretPasswd(int32_t db, std::string_view secret);     // 22
  int32_t GetSecretPasswd(int32_t db, std::string& out);            // 23
  int32_t GetDllVersionInfo(uint8_t* block148);                     // 24
  int32_t GetDBVersionInfo(int32_t db, uint8_t* block148);          // 25
  // 26-44: folders
  int32_t GetAllFukuroID(int32_t db, const int32_t** ids);          // 26 (array stays the engine's)
  bool IsSyncFukuro(int32_t db);                                    // 27
  bool CancelAllSync(int32_t db);                                   // 28
  int32_t FukuroOpen(int32_t db, int32_t folder);                   // 29
  int32_t FukuroLockOpen(int32_t db, int32_t folder);               // 30
  // FukuroLockOpen that does not wait: while another connection's batch
  // holds the database, it answers ENGERR_BUSY at once (an open the caller
  // closes, as after any busy lock-open). For work that may as well be left
  // undone rather than keep its window waiting.
  int32_t FukuroTryLockOpen(int32_t db, int32_t folder);
  // The serial of this instance's open batch on db: a number that no other
  // batch of the process had or will have, the same from the batch's
  // outermost lock-open to its close; 0 while none is open. What was read
  // under a batch is known by it, so that a write can tell whether its read
  // was taken in the batch it writes in.
  uint64_t BatchSerial(int32_t db) const;
  int32_t FukuroCreate(int32_t db, int32_t* newFolder, const char* name, int32_t mode);  // 31
  int32_t FukuroClose(int32_t db, int32_t folder);                  // 32
  // Throws away this instance's open batch on db whole: every write since
  // its outermost lock-open, and the notices they gathered. The lock-opens
  // stay open and are closed as before; until the outermost one closes,
  // every write of this instance to db answers ENGERR_ABANDONED, and that
  // close commits nothing and answers ENGERR_ABANDONED. ENGERR_BADARG when
  // no batch is open on db; ENGERR_IO when the rollback failed (the batch
  // still never commits). ULDAEngine.cpp has the rule.
  int32_t AbandonBatch(int32_t db);
  int32_t FukuroDelete(int32_t db, int32_t folder);                 // 33
  int32_t SetFukuroName(int32_t db, int32_t folder, const char* name);         // 34
  int32_t GetFukuroName(int32_t db, int32_t folder, std::string& out);         // 35
  int32_t FukuroSort(int32_t db, int32_t folder, const uint8_t* sortCnd29);    // 36
  int32_t GetFukuroSortCnd(int32_t db, int32_t folder, uint8_t* sortCnd29);    // 37
  int32_t GetFukuroSize(int32_t db, int32_t folder, int32_t* count);           // 38
  int32_t GetTipList(int32_t db, int32_t folder, int32_t* ids, int32_t* count); // 39 (ids null: count only)
  int32_t PutTipToFukuro(int32_t db, int32_t folder, const int32_t* ids);      // 40
  int32_t RemoveTipFromFukuro(int32_t db, int32_t folder, const int32_t* ids); // 41
  // RemoveTipFromFukuro of every reference the folder holds, in one write
  // however many there are (its stored and derived records stay).
  int32_t EmptyFukuro(int32_t db, int32_t folder);
  // The hold of a folder for a run that empties it and fills it again over
  // many writes (FolderHolds.h): one holder at a time among every instance
  // of every process on the data folder, let go by ReleaseFolder, by the
  // instance's end or by its process's end. It keeps other runs that ask
  // for it out; it refuses no write. ENG_OK; ENGERR_BUSY while another
  // holds it (or this instance does already); ENGERR_NODB; ENGERR_IO when
  // the hold cannot be taken.
  int32_t HoldFolder(int32_t db, int32_t folder);
  // ENG_OK, or ENGERR_BADARG when this instance does not hold it.
  int32_t ReleaseFolder(int32_t db, int32_t folder);
  int32_t FukuroSeek(int32_t db, int32_t folder, int32_t position, int32_t origin, int32_t* result);  // 42
  int32_t PutKFl(int32_t db, int32_t* newFolder, const char* name);            // 43
  int32_t TipSearch(int32_t db, int32_t folder, const char* filter, int32_t mode);  // 44
  // As TipSearch; a range of dates the records' index holds is read from it
  // up to tens of thousands of records (FolderCursor.h, fromIndex).
  int32_t TipSearchFromIndex(int32_t db, int32_t folder, const char* filter);
  // 45-53: records
  int32_t ReadTip(int32_t db, int32_t folder, int32_t step, int32_t* id, TIPRECORD* record);  // 45
  int32_t ReleaseTip(int32_t db, TIPRECORD record);                 // 46
  int32_t GetTip(int32_t db, int32_t folder, int32_t id, TIPRECORD* record);   // 47
  int32_t PutTip(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* fields);  // 48
  // PutTip of a stored record (*id nonzero) that lands only if unchanged,
  // asked with the record as it is stored, answers true. The look and the
  // write are one transaction (the open batch, else one of its own), so nothing
  // another connection or program commits can fall between them: it is
  // either seen, or held off until the write has committed.
  // ENGERR_CHANGED (nothing written) when it answers false; else as PutTip.
  int32_t PutTipIfUnchanged(int32_t db, int32_t folder, int32_t* id, TIPFIELD* const* fields,
                            const std::function<bool(const TIPFIELD* const* stored)>& unchanged);
  // 49: the records whole, all or none: ENGERR_NOTIP when one of them is
  // not stored, or not held by folder (folder 0: wherever it is).
  int32_t RemoveTip(int32_t db, int32_t folder, const int32_t* ids);           // 49
  int32_t UndoTip(int32_t db, const int32_t* ids);                  // 50
  // Notices go between the instances of one process: a record that another
  // program removed reaches this process's windows by none. A caller that
  // finds such records gone (a read by id answered ENGERR_NOTIP) names them
  // here, and their removal is gathered as this process's own removal of
  // them would have gathered it, for the next BeginAdviseData: in every
  // folder each was in (as its trash entry keeps them), and in folder too
  // (0: no other; folder 0, "wherever it lived", when none is known). A
  // record still stored is passed over, so that nothing
  // stored is ever announced removed. ENG_OK, or why the database could not
  // be read (nothing gathered then).
  int32_t AdviseRemoved(int32_t db, int32_t folder, const int32_t* ids);
  // Which of ids (in any folder) are stored, looked up together in one
  // snapshot with no record read: *stored gets them in ascending order,
  // once each. ENG_OK, or why the database could not be read (then *stored
  // is empty).
  int32_t FindTips(int32_t db, const std::vector<int32_t>& ids, std::vector<int32_t>* stored);
  int32_t DupTip(int32_t db, int32_t folder, int32_t* newId, int32_t id);      // 51
  int32_t ModifyTip(int32_t db, int32_t folder, int32_t id, TIPFIELD* const* fields);  // 52
  bool IsSummaryLayout();                                           // 53
  // ReadTip and GetTip handing out a record to keep (CSharedTip): laid out
  // once, read-only, held by the caller for as long as it likes, and never
  // released by hand. The same statuses; *record is empty where the others
  // give null.
  int32_t ReadTipShared(int32_t db, int32_t folder, int32_t step, int32_t* id, CSharedTip* record);
  int32_t GetTipShared(int32_t db, int32_t folder, int32_t id, CSharedTip* record);
  // ReadTipShared within a budget (ReadBudget.h): ENG_NOTYET, *id 0 and no
  // record when it ran out before a record the filter takes or the end;
  // the position is past what it looked at, and the next read goes on.
  int32_t ReadTipWithin(int32_t db, int32_t folder, int32_t step, const CReadBudget& budget, int32_t* id,
                        CSharedTip* record);
  // For tests and benchmarks: the folder members the record reads of the
  // process have looked at so far, those a filter passed over as well as
  // those handed out. A walk whose filter refuses most of a folder does
  // its work here, out of sight of the records it takes.
  static uint64_t MembersLooked();
  // The calling thread is the program's window thread (the program calls it
  // once, from there, before its windows work): a wait of the engine on it
  // for another program's or thread's lock lasts a moment at most (well
  // under half a second) and then answers ENGERR_BUSY, so that no window
  // stands frozen behind another suite's long batch; the window says the
  // refusal in words. Other threads, and children forked from the program,
  // wait up to the busy time-out as before.
  static void SetWindowThread();
  // Read scopes: the reads of this instance on db between BeginRead and the
  // matching EndRead share one read transaction (one snapshot of the file,
  // its read lock taken once), for reads that belong together: a folder
  // walk, records read by id in a loop. A write in between lands at once and
  // is seen by the reads after it; outside a scope every read sees the file
  // as it is, but that a walk hands out the records it read ahead with the
  // last ones for up to 20 ms while this process writes nothing
  // (FolderCursor.h). They nest; the outermost EndRead ends the transaction. Keep a
  // scope to one piece of work: a scope left open across a wait would keep
  // an old snapshot. ENG_OK or why the database cannot be used.
  int32_t BeginRead(int32_t db);
  int32_t EndRead(int32_t db);
  // Inside a scope: lets go of its snapshot now, so that the next read sees
  // the file as it is (a read that decides a write, such as the last-change
  // check before a record is written back). Nothing outside a scope.
  int32_t LeaveSnapshot(int32_t db);
  // Databases written before folder orders were kept in the file are
  // upgraded once (DatabaseUpgrade.h). Opening one upgrades it on the spot;
  // a caller that shows the upgrade asks first and upgrades with a progress
  // callback (done, total), from a thread of its own if it likes (the
  // instance then belongs to that thread). *needed: whether db needs it.
  int32_t NeedsUpgrade(int32_t db, bool* needed);
  int32_t UpgradeDatabase(int32_t db, const std::function<void(int64_t done, int64_t total)>& progress);
  // RemoveTip telling how far it has come (records done of total) now and
  // then as it goes, and once more at its end when it succeeded; for a
  // removal of many records run from a thread of its own (the instance
  // belongs to that thread), with a box that shows the progress.
  int32_t RemoveTip(int32_t db, int32_t folder, const int32_t* ids,
                    const std::function<void(int64_t done, int64_t total)>& progress);
  // 54-66: catalogue and per-database settings
  bool GetAllDBID(int32_t* ids, int32_t* count);                    // 54 (ids null: count only)
  // 54 with why it failed: ENG_OK with *ids the listed databases, or why
  // the list cannot be read (never an empty list for a failed read).
  int32_t GetAllDBID(std::vector<int32_t>* ids);
  bool SetDBName(int32_t db, const char* name);                     // 55
  bool GetDBName(int32_t db, std::string& out);                     // 56
  bool SetDefaultDBID(int32_t db);                                  // 57
  bool GetDefaultDBID(int32_t* db);                                 // 58
  bool SetDBColor(int32_t db, int32_t colour);                      // 59
  int32_t GetDBColor(int32_t db, int32_t* colour);                  // 60 (1 found)
  bool GetDBLocation(int32_t db, int32_t kind, std::string& out);   // 61
  bool SetDBID(const char* text, int32_t* id);                      // 62
  bool EstFileWriteLong(int32_t db, const char* section, const char* key, int32_t value);  // 63
  bool EstFileReadLong(int32_t db, const char* section, const char* key, int32_t def, int32_t* value);  // 64
  bool EstFileWriteStr(int32_t db, const char* section, const char* key, const char* value);  // 65
  bool EstFileReadStr(int32_t db, const char* section, const char* key, const char* def, std::string& out);  // 66
  // 67-75: owner window and change notices
  // 67: ENG_OK, or why the engine cannot work (its folder cannot be made:
  // ENGERR_IO; its catalogue is not ours: ENGERR_CORRUPT; busy: ENGERR_BUSY).
  int32_t Init(QObject* owner);                                     // 67
  int32_t SetAdviseData(const CTipIDList* registration);            // 68
  int32_t DelAdviseData(const CTipIDList* registration);            // 69
  int32_t SetAdviseCategory();                                      // 70
  int32_t DelAdviseCategory();                                      // 71
  int32_t SetAdviseFree();                                          // 72
  int32_t DelAdviseFree();                                          // 73
  int32_t BeginAdviseData();                                        // 74
  void FreeAdviseData(int32_t kind);                                // 75 (the notice's wParam)
  // 76-81: one-day view and board settings
  bool Set1DayView(int32_t db, int32_t value);                      // 76
  bool Set1DayMode(int32_t db, int32_t value);                      // 77
  bool SetPBMode(int32_t db, int32_t value);                        // 78
  bool Get1DayView(int32_t db, int32_t* value);                     // 79
  bool Get1DayMode(int32_t db, int32_t* value);                     // 80
  bool GetPBMode(int32_t db, int32_t* value);                       // 81

  // The instance's inside; opaque to callers (ULDAEngine.cpp).
  struct Impl;

 private:
  std::unique_ptr<Impl> d;
};
