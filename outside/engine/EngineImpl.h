#pragma once
// The inside of one engine instance (see ULDAEngine.cpp for the design).
#include "EngineStatus.h"
#include "EngineStore.h"
#include "FolderCursor.h"
#include "FolderHolds.h"
#include "Notices.h"
#include "RecordCodec.h"
#include "ULDAEngine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

struct ULDAENGINE_HIDDEN CULDAEngine::Impl {
  // One open folder of this instance: its nested opens (true for a lock-open)
  // and its read position.
  struct COpenFolder {
    std::vector<bool> opens;
    std::unique_ptr<CFolderCursor> cursor;
  };

  std::shared_ptr<CEngineStore> store;
  int32_t storeStatus = ENG_OK;  // why store is null
  // This instance's own connections, one per database it used.
  std::map<int32_t, std::shared_ptr<CDatabaseFile>> files;
  // Databases this instance is creating (pending in the catalogue) and its
  // lock on each (Catalogue.h).
  std::map<int32_t, int> creating;
  std::map<std::pair<int32_t, int32_t>, COpenFolder> openFolders;
  std::map<int32_t, int> batchDepth;  // lock-opens per database
  std::map<int32_t, uint64_t> batchSerial;  // the open batch's serial per database
  CFolderHolds holds;  // HoldFolder's
  std::unordered_map<TIPRECORD, CHandedRecord> handed;
  // Released records kept for the next ones handed out (map node and memory
  // together), so that reading a folder does not allocate for every record.
  std::vector<std::unordered_map<TIPRECORD, CHandedRecord>::node_type> spareHanded;
  static constexpr size_t kSpareHanded = 16;
  static constexpr size_t kLargestSpare = 16384;  // bytes; bigger ones are freed
  // Records handed out to keep (CSharedTip). One that only this pool still
  // holds is laid out again for the next, so a list read record after
  // record allocates nothing; the caller's hold keeps its own alive.
  std::vector<std::shared_ptr<CHandedRecord>> sharedPool;
  static constexpr size_t kSharedPool = 4;
  std::map<int32_t, std::vector<int32_t>> folderIdArrays;  // GetAllFukuroID
  // Notices of committed writes, until BeginAdviseData hands them on.
  CPendingNotices pending;
  // Notices of the writes of a database's open batch: they join pending when
  // the batch commits, and go with it when it fails or is abandoned.
  std::map<int32_t, CPendingNotices> batchNotices;
  // Notices handed on (BeginAdviseData) while their database's batch was
  // open: delivered when the batch commits, since no other instance can read
  // those writes before; dropped when it fails or is abandoned. Bounded per
  // folder as the pending ones are.
  std::map<int32_t, CPendingNotices> held;

  // The database, locked for this call. *status says why not.
  struct CDbCall {
    std::shared_ptr<CDatabaseFile> db;
    std::unique_lock<CDatabaseFile::CMutex> lock;
    // The call's read group, when it has one (ended first, under the lock).
    std::optional<CDatabaseFile::CReadGroup> group;
    explicit operator bool() const { return db != nullptr; }
    CDatabaseFile* operator->() const { return db.get(); }
  };
  // A file written before orders were kept is upgraded at its first use
  // (upgrade false: left for the caller, UpgradeDatabase). Outside a
  // transaction the call gets a read group, which asks first whether
  // another program committed (DatabaseFile.h, NoteOthers).
  CDbCall Db(int32_t db, int32_t* status, bool upgrade = true);
  // The same for a call that uses nothing kept from earlier reads (or, as a
  // walk's step, asks itself when it needs to): no read group, no asking.
  CDbCall FreshDb(int32_t db, int32_t* status, bool upgrade = true);
  // The store, acquired again when it could not be at construction (a busy
  // catalogue); null and *status when it still cannot.
  CEngineStore* Store(int32_t* status);
  int32_t StoreStatus() {
    int32_t status = ENG_OK;
    Store(&status);
    return status;
  }
  // Ends a batch (commit, or rollback when the commit fails or the batch was
  // abandoned) and hands on or drops the notices gathered for it.
  int32_t EndBatch(int32_t db);
  bool InBatch(int32_t db) const {
    const auto it = batchDepth.find(db);
    return it != batchDepth.end() && it->second > 0;
  }
  // Where a write's notices go: its database's open batch, else pending.
  CPendingNotices& Gathering(int32_t db) { return InBatch(db) ? batchNotices[db] : pending; }
  // The opening of most folder calls: the database as Db gives it, then, as
  // asked, the folder exists (else ENGERR_NOFOLDER; with kZeroFolderPasses
  // folder 0 stands for no folder and passes) and no other instance holds its
  // lock (else ENGERR_BUSY). An empty call and *status when one fails.
  // A call that writes (kWrites; every call that checks kFolderUnlocked
  // writes) first lets go of its read scope's snapshot: what it reads before
  // its write is the file as it is, never an older state.
  // kFresh: the call uses nothing kept from earlier reads (FreshDb).
  enum CallCheck : unsigned {
    kFolderExists = 1,
    kFolderUnlocked = 2,
    kZeroFolderPasses = 4,
    kWrites = 8,
    kFresh = 16
  };
  CDbCall Call(int32_t db, int32_t folder, unsigned checks, int32_t* status);

  bool OwnsLock(int32_t db, int32_t folder) const;
  bool LockedByOther(int32_t db, int32_t folder);
  COpenFolder* OpenFolder(int32_t db, int32_t folder);
  // TipSearch and TipSearchFromIndex.
  int32_t Search(int32_t db, int32_t folder, const char* filter, bool fromIndex);
  // wait: a lock-open waits for another connection's batch (up to the busy
  // time-out); without it, it answers busy at once.
  int32_t OpenFolderFor(int32_t db, int32_t folder, bool lock, bool wait = true);
  int32_t CloseFolder(int32_t db, int32_t folder);

  // Records
  int32_t HandOut(std::string_view body, TIPRECORD* out);
  int32_t HandOut(std::string_view body, CSharedTip* out);
  // The record at a read position or by id (ReadTip and GetTip), handed out by hand.
  template <class Out>
  int32_t ReadAt(int32_t db, int32_t folder, int32_t step, const CReadBudget* budget, int32_t* id, Out* record);
  template <class Out>
  int32_t ReadById(int32_t db, int32_t folder, int32_t id, Out* record);
  // What a write stores: a caller's slots, or a stored body (copies).
  struct CRecordSource {
    TIPFIELD* const* fields = nullptr;
    std::string_view body;
    // For a stored record: asked with the record as it is stored, in the
    // write's own transaction; false refuses the write (ENGERR_CHANGED).
    const std::function<bool(const TIPFIELD* const*)>* unchanged = nullptr;
    // The body to store, its LMTM (when it has one) stamped later than previousStamp.
    std::optional<std::string> Encode(std::optional<std::string_view> previousStamp) const;
  };
  int32_t WriteRecord(CDatabaseFile& db, int32_t dbId, int32_t folder, int32_t* id, const CRecordSource& source);
  // Removes the records whole (RemoveTip), in one write scope: only records
  // that folder holds (0: wherever they are).
  int32_t RemoveRecords(CDatabaseFile& db, int32_t dbId, int32_t folder, const std::vector<int32_t>& ids,
                        const std::function<void(int64_t, int64_t)>& progress);
  void Gather(int32_t kind, int32_t db, int32_t folder, int32_t rec);
  // A preference table written to db: noted where the write's notices go
  // (its batch's, when one is open), so an abandoned batch announces none.
  void NotePreference(int32_t db, std::string_view body);
  // Which preference table a record's body is, if any.
  static CPreferenceNotes PreferenceNotesOf(std::string_view body);
  // Writes one of the database's private values (passwords, view values).
  int32_t SetMeta(int32_t db, const char* key, std::string_view value);
};

// Shared helpers of the engine's files.
std::vector<int32_t> IdList(const int32_t* ids);  // zero-terminated list
// A fresh LMTM value (the clock's stamp, CLocalClock, and a NUL), later than previous.
std::string NextStamp(std::optional<std::string_view> previous);
// A whole decimal 32-bit number; nullopt for anything else.
std::optional<int32_t> ParseDecimal(std::string_view text);
