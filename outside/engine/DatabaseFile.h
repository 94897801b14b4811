#pragma once
// One database: a SQLite file holding folders, records and their folder
// memberships, the database's settings and its private blocks.
//
// Schema (see DatabaseFile.cpp for the SQL):
//   folders(id, name, sortcnd)     every folder, the system folders from creation
//   records(id, home, tbegin, tend, body)
//                                  body = RecordCodec form; ids never reused (one
//                                  past the highest of records and trash); home is
//                                  the storage folder; tbegin/tend the TIME start
//                                  and end as 14 digits, the end indexed per home
//                                  folder so that a range of ends is an index
//                                  range (a range of starts is one of the orders
//                                  that lead with the start; schema 1 indexed the
//                                  starts per home folder too)
//   members(rowid, folder, rec, seq)  references (methods 40/41); seq places a
//                                  reference among the records in insertion order
//   orders, entries, tallies       each folder's order kept with its members'
//                                  keys, and their counts (FolderKeys.h)
//   trash(id, home, body, folders) removed records, for UndoTip; keeps their ids taken
//   settings(section, key, value)  methods 63-66 (keys without regard to case)
//   meta(key, value)               counters, passwords, view settings
//
// A record without a TIME end ends on its start for period comparisons:
// tend is then the start as an end (TimeKeysOf).
//
// Versions. A file of schema 1 (before orders were kept in the file) opens
// as it is and is read as before, each folder's order made in memory, until
// it is upgraded (DatabaseUpgrade.h); files are made at schema 2.
//
// A folder holds the records stored in it, the records stored in the folders
// it is the derived box of (0x3003 of 0x3004 and 0x3005, 0x3009 of 0x300A:
// kept implicitly, so they cannot drift apart) and its references. Its
// insertion order is (seq, sub): a stored record is (id, 0), a reference
// (the highest record id when it was added, its row id).
//
// Connections. Every engine instance opens its own connection to each
// database it uses (a CDatabaseFile of its own), so that SQLite's write lock
// stands between instances as it stands between processes: one instance's
// batch never holds another's write. What the connections of one process to
// one database share is in CDatabaseShared (the store hands it out): the
// write generation that read positions watch, the folder epoch that known
// folder ids watch, the "deleted" mark, and which connection holds a batch on
// which thread. A write that would wait for a batch held on its own thread
// gives up at once with the busy status (that batch cannot end while we
// wait); across threads and processes it waits up to the busy time-out
// (Sql.h) and then answers busy.
//
// Read scopes. Reads that belong together (a folder walk, a list's rows, the
// records of a day read by id) run between BeginRead and EndRead: the
// connection then reads them in one read transaction, begun at the first call
// that reads (StartRead) and ended at the outermost EndRead. Any write of the
// connection ends it first (CSqlConnection), and so does a batch, so a write
// inside a scope lands at once and its call sees it; the next read of the
// scope begins a new snapshot, which sees every commit up to then. Outside a
// scope every statement reads the file as it is when it runs, so a call that
// does not belong to a scope never sees an older snapshot than the last
// commit it could know of. A call whose statements belong together (a seek
// and the rows after it; a call that asks what other programs committed
// before it uses what was kept from earlier reads) reads them in one read
// transaction of its own (CReadGroup), taking the file's read lock once; it
// ends with the call.
//
// A CDatabaseFile is used by its instance's thread, under Mutex() (checked).
// Writes run inside a write scope: inside an open batch (a folder lock-open)
// or another scope a savepoint, so that a failing call undoes only itself;
// otherwise a transaction of its own. A batch and every write scope outside
// one begin with BEGIN IMMEDIATE: the write lock is taken first, so that a
// reader's snapshot never has to be upgraded (which fails at once when
// another connection committed in between).
//
// An abandoned batch (AbandonBatch) is rolled back at once but stays open,
// at its depth, until its outermost End: in between every write of this
// connection is refused (a write scope, a record's insert or update; SQLite's
// query_only behind them), so nothing can land outside the batch that its
// caller still believes open, and that End commits nothing and answers false.
#include "FolderKeys.h"
#include "Sql.h"

#include "OwnedMutex.h"
#include "WalCheckpointer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// First id of folders made by FukuroCreate and PutKFl; far from the system range.
inline constexpr int32_t kFirstUserFolder = 0x00100000;
inline constexpr int32_t kFirstSystemFolder = 0x3000;
inline constexpr int32_t kLastSystemFolder = 0x3018;

struct CTimeKeys {
  std::optional<std::string> begin, end;
};
// The TIME start and end of a record's body as its row keeps them: 14
// digits each; a missing or empty end is the start as an end (a date-only
// start ends at the day's last second).
CTimeKeys TimeKeysOf(std::string_view body);

// The derived box of a storage folder (0 when none), and the storage folders
// whose records a folder holds by derivation (empty when none).
int32_t DerivedBox(int32_t folder);
std::vector<int32_t> DerivedSources(int32_t box);

// A fresh write generation, from one counter for the whole process.
inline uint64_t NextGeneration() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

// What the connections of one process to one database share.
struct CDatabaseShared {
  std::atomic<uint64_t> generation{NextGeneration()};  // moved by every write of any instance
  std::atomic<uint64_t> folderEpoch{0};  // moved when folders may have gone
  std::atomic<bool> gone{false};         // deleted: connections let go
  std::atomic<const void*> batchHolder{nullptr};  // the connection holding a batch
  std::atomic<std::thread::id> batchThread{};     // and its thread
  std::atomic<uint64_t> ordersEpoch{0};  // moved when a connection changed the kept orders
};

class CDatabaseFile {
 public:
  using CMutex = COwnedMutex<std::recursive_mutex>;

  explicit CDatabaseFile(std::shared_ptr<CDatabaseShared> shared = std::make_shared<CDatabaseShared>());
  // Opens the file; with create a new file gets the schema and system
  // folders, and its name (kept inside it, so that a lost catalogue can be
  // rebuilt). ENG_OK, ENGERR_CORRUPT (not a database of ours), ENGERR_BUSY
  // (another program holds it locked) or ENGERR_IO. A file of schema 1
  // opens too (Version()).
  int32_t Open(const std::string& path, bool create, const std::string& name = {});
  // The schema of the file: 1 or 2 (the current one).
  int Version() const { return m_version; }
  // Whether the records are indexed by storage folder and TIME start
  // (records_begin): in schema 1 (and while it is upgraded) they are; in
  // schema 2 the folders' kept orders hold them instead, so that a record
  // written costs one index less.
  bool HomeIndexed() const { return m_homeIndexed; }
  // Reads the file's schema again (after an upgrade or a restore).
  bool ReadVersion();
  // The orders kept in the file (Kept() false for schema 1).
  CFolderKeys& Keys() { return m_keys; }
  // The folder's current order, and its kept row: null when the file keeps
  // none for it (schema 1, or a failed read: Sql().LastError() tells).
  CFolderOrder OrderOf(int32_t folder) { return EffectiveOrder(folder, SortCnd(folder)); }
  const CFolderKeys::COrderRow* KeptOrder(int32_t folder);
  void Close() { m_sql.Close(); }
  // The name kept inside a database file of ours (empty when the file is from
  // before names were kept); nullopt for a file that is not one. Read-only.
  static std::optional<std::string> StoredName(const std::string& path);
  CMutex& Mutex() { return m_mutex; }
  CSqlConnection& Sql() { return m_sql; }
  const std::string& Path() const { return m_path; }
  CDatabaseShared& Shared() { return *m_shared; }

  // Moved by every write of any connection of this process, and for this
  // connection when it finds that another one (of another program too)
  // committed (NoteOthers); what is built from reads (counts, positions,
  // cursors' views, sort conditions) is kept under it and made again when it
  // moved. Drawn from one counter for every database of the process, so
  // that an order kept for one file is never taken for a file that replaced
  // it (a restore, a database deleted and made again), and so that the
  // larger of the two values moves whenever either does.
  uint64_t Generation() const { return std::max(m_shared->generation.load(), m_othersGeneration); }
  // Called after every write: inside a batch it counts for the log's way
  // to the disk (WalCheckpointer.h).
  void Touch() {
    m_shared->generation = NextGeneration();
    if (m_writeback) m_writeback->Wrote();
  }

  // Asks SQLite whether another connection committed since this one last
  // asked (its data version), and if so forgets what may have changed (the
  // kept orders read, sort conditions, the schema) and moves the
  // generation. Asked as every read transaction begins (a read scope's, a
  // call's read group: the pragma is then the read that fixes the snapshot)
  // and at every write transaction's start; so every call that uses what
  // was kept from earlier reads asks first (ULDAEngine.cpp).
  void NoteOthers();

  // Batches: the outermost Begin starts a transaction, the matching End
  // commits. The generation moves at the end either way (what other
  // connections read has changed).
  bool BeginBatch();
  bool EndBatch();
  bool InBatch() const { return m_batchDepth > 0; }
  // Throws the open batch away (see above); the generation moves and the
  // folders known are forgotten (some were made by the batch). False when no
  // batch is open, or when the rollback failed (the outermost End tries again).
  bool AbandonBatch();
  bool Abandoned() const { return m_abandoned; }

  // Read scopes (above); they nest.
  void BeginRead() { ++m_readDepth; }
  void EndRead() {
    if (m_readDepth > 0 && --m_readDepth == 0) m_sql.EndReadTransaction();
  }
  // Called as a call starts: inside a scope, outside any other transaction,
  // begins the scope's read transaction unless it is open.
  void StartRead() {
    if (m_readDepth > 0 && !m_sql.InReadTransaction() && !m_sql.InTransaction()) {
      m_snapshotGeneration = Generation();
      m_sql.BeginReadTransaction();
      m_snapshot = NextGeneration();  // unique in the process, never met again
      if (m_sql.InReadTransaction()) NoteOthers();
    }
  }
  // Which read scope's transaction is open (what is read in it may be kept
  // until it ends); nullopt outside one (a call's own read group included),
  // where nothing read may be kept across calls but as the cursor allows
  // (FolderCursor.h).
  std::optional<uint64_t> Snapshot() const {
    return m_readDepth > 0 && m_sql.InReadTransaction() ? std::optional<uint64_t>(m_snapshot) : std::nullopt;
  }
  // The generation what this connection reads belongs to: inside a read
  // transaction the one it began at (another connection may have written
  // since, unseen by this snapshot), else the current one. What is built
  // from reads is kept under it, so that nothing built from an old snapshot
  // passes for the current state.
  uint64_t ReadGeneration() const { return m_sql.InReadTransaction() ? m_snapshotGeneration : Generation(); }
  // Lets go of the snapshot now (the scope stays: the next call begins a new one).
  void LeaveSnapshot() { m_sql.EndReadTransaction(); }

  // Reads of one call that belong together, outside any transaction: one
  // read transaction from here to the group's end (a write of the call ends
  // it first, as it ends a scope's). Inside a transaction it does nothing.
  class CReadGroup {
   public:
    explicit CReadGroup(CDatabaseFile& db);
    CReadGroup(CReadGroup&& other) noexcept : m_db(other.m_db), m_began(other.m_began) { other.m_began = false; }
    CReadGroup(const CReadGroup&) = delete;
    CReadGroup& operator=(const CReadGroup&) = delete;
    CReadGroup& operator=(CReadGroup&&) = delete;
    ~CReadGroup();

   private:
    CDatabaseFile* m_db;
    bool m_began = false;
  };

  // Runs write in a write scope of its own: true when it and the scope's
  // commit succeeded; otherwise nothing of it stays.
  bool WriteAtomically(const std::function<bool()>& write);

  class CWriteScope {
   public:
    explicit CWriteScope(CDatabaseFile& db);
    ~CWriteScope();  // rolls back unless Commit succeeded
    CWriteScope(const CWriteScope&) = delete;
    CWriteScope& operator=(const CWriteScope&) = delete;
    bool Ok() const { return m_ok; }
    bool Commit();

   private:
    CDatabaseFile& m_db;
    bool m_ok = false;
    bool m_done = false;
    bool m_savepoint = false;
  };

  // Folders
  // Whether the folder exists; false too when the look failed, and then
  // *read (when given) is false: a look that failed says nothing of the
  // folder, and its caller answers the failure, never "no folder".
  bool FolderExists(int32_t folder, bool* read = nullptr);
  // Drops what every connection remembers of the folders, for when the
  // file's content is replaced whole (a restore): folders made since may be gone.
  void ForgetFolders() { ++m_shared->folderEpoch; }
  std::vector<int32_t> FolderIds(bool* ok = nullptr);  // *ok false: the read failed (the list is a part)
  bool CreateFolder(const std::string& name, int32_t* id);
  bool DeleteFolderRow(int32_t folder);
  std::optional<std::string> FolderName(int32_t folder);
  bool SetFolderName(int32_t folder, const std::string& name);
  std::optional<std::string> SortCnd(int32_t folder);  // nullopt: none stored
  bool SetSortCnd(int32_t folder, const std::string& cnd);

  // Records
  std::optional<std::string> Body(int32_t id, int32_t* home = nullptr);
  // Whether the last Body found nothing because the storage failed, and not
  // because the record does not exist.
  bool BodyReadFailed() const { return m_bodyReadFailed; }
  // The bodies of up to kBodiesAtOnce records in one statement: visit(id,
  // body) for each that exists, in no particular order.
  static constexpr size_t kBodiesAtOnce = 64;
  bool Bodies(const std::vector<int32_t>& ids, const std::function<void(int32_t, std::string_view)>& visit);
  // Which of up to kBodiesAtOnce ids are stored, their bodies left unread: visit(id) for each, in no
  // particular order.
  bool StoredIds(const std::vector<int32_t>& ids, const std::function<void(int32_t)>& visit);
  // The writes of records keep the folders' orders (FolderKeys.h); each is
  // one write scope, whole or not at all.
  bool InsertRecord(int32_t home, const std::string& body, int32_t* id);
  // folders: every folder that holds the record (FoldersOf).
  bool UpdateRecord(int32_t id, std::string_view oldBody, const std::string& body,
                    const std::vector<int32_t>& folders);
  bool RestoreRecord(int32_t id, int32_t home, const std::string& body);  // under its old id
  // The record's row, as stored in home with body; its references go first
  // (RemoveAllReferences).
  bool DeleteRecordRow(int32_t id, int32_t home, std::string_view body);
  bool SetHome(int32_t id, int32_t home);
  // The highest record id ever given (in the records or the trash; 0 when
  // none); nullopt when the read failed.
  std::optional<int64_t> HighestId();

  // Membership: storage, derivation and references together; nullopt when
  // the look failed (never taken for "not a member").
  std::optional<bool> IsMember(int32_t folder, int32_t rec);
  std::optional<bool> IsMember(int32_t folder, int32_t rec, int32_t home);  // home already known
  std::vector<int32_t> FoldersOf(int32_t rec);
  std::vector<int32_t> MembersOf(int32_t folder, bool* ok = nullptr);  // unordered; *ok false: the read failed
  int32_t MemberCount(int32_t folder);  // counted from the records and references
  // References. Adding what the folder holds already, or removing what it
  // does not hold as a reference (a stored or derived member included), does
  // nothing; *changed tells.
  bool AddReference(int32_t folder, int32_t rec, bool* changed);
  bool RemoveReference(int32_t folder, int32_t rec, bool* changed);
  bool RemoveAllReferences(int32_t rec, std::string_view body);
  bool RemoveFolderReferences(int32_t folder);
  // Every reference of folder goes, in one write scope, its kept orders
  // with it; its stored and derived members stay. *removed: the records
  // whose references went.
  bool EmptyReferences(int32_t folder, std::vector<int32_t>* removed);

  // Removes a record whole, inside the caller's write scope: into the trash
  // with the folders that held it (UndoTip brings both back), out of every
  // folder that refers to it and every kept order, and its row. *found
  // false, and nothing written, when there is no such record. *body gets the
  // record as it was and *folders the folders that held it (as FoldersOf
  // gives them); both are the caller's buffers, reused from record to record.
  bool TrashRecord(int32_t id, bool* found, std::string* body, std::vector<int32_t>* folders);

  // Visits a folder's members: record id, insertion order, TIME start key
  // (null when none) and, when asked, the body. The views are valid during
  // the visit only. The range scan visits the
  // stored and derived members whose TIME start (or end) lies in [lo, hi]
  // through the index, and every reference (they carry no index key).
  using MemberVisitor = std::function<void(int32_t rec, int64_t seq, int64_t sub,
                                           std::optional<std::string_view> begin, std::string_view body)>;
  bool ScanFolder(int32_t folder, bool bodies, const MemberVisitor& visit);
  // By the start only where HomeIndexed(); by the end in either schema.
  // starts false: the visit gets no TIME start (null), and a range of the
  // index is read without the records' rows (an order of insertion).
  bool ScanTimeRange(int32_t folder, bool byEnd, const std::string& lo, const std::string& hi, bool bodies,
                     const MemberVisitor& visit, bool starts = true);
  // How many members the range scan would visit, counting no further than
  // limit + 1.
  std::optional<int64_t> CountTimeRange(int32_t folder, bool byEnd, const std::string& lo, const std::string& hi,
                                        int64_t limit);

  // Trash for UndoTip
  bool PutInTrash(int32_t id, int32_t home, const std::string& body, const std::vector<int32_t>& folders);
  bool TakeFromTrash(int32_t id, int32_t* home, std::string* body, std::vector<int32_t>* folders);
  // The folders a removed record was in, as its trash entry keeps them
  // (empty when the trash holds no entry of it); false when the read failed.
  bool TrashedFolders(int32_t id, std::vector<int32_t>* folders);

  // Settings and private values
  std::optional<std::string> Setting(const std::string& section, const std::string& key);
  bool SetSetting(const std::string& section, const std::string& key, const std::string& value);
  std::optional<std::string> Meta(const std::string& key);
  bool SetMeta(const std::string& key, const std::string& value);

  // SQLite's integrity check; true when it reports "ok".
  bool IntegrityOk();

 private:
  // A reference to a record: the folder and its place in the folder's
  // insertion order.
  struct CReference {
    int32_t folder;
    int64_t seq, sub;
  };
  // Every reference to rec, by folder.
  bool ReferencesOf(int32_t rec, std::vector<CReference>* refs);
  // Takes the references out of the folders and their kept orders.
  bool RemoveReferences(int32_t rec, std::string_view body, const std::vector<CReference>& refs);
  bool CreateSchema(const std::string& name);
  // sql (a batch select of kBodiesAtOnce places) prepared with ids bound.
  CSqlStatement* PrepareIdBatch(const std::string& sql, const std::vector<int32_t>& ids);
  bool ScanReferences(int32_t folder, bool bodies, const MemberVisitor& visit);
  bool ScanKeptOrder(int32_t folder, bool bodies, const MemberVisitor& visit);
  bool CheckSchema();
  bool CreateOrderTables();  // the tables schema 2 adds
  friend class CDatabaseUpgrade;

  bool Held() const { return m_mutex.HeldByMe(); }
  // True (and the abandoned status noted) when writes are refused.
  bool WritesRefused();

  std::shared_ptr<CDatabaseShared> m_shared;
  CSqlConnection m_sql;
  bool m_bodyReadFailed = false;
  std::string m_path;
  CMutex m_mutex;
  int m_batchDepth = 0;
  bool m_abandoned = false;  // the open batch was thrown away
  std::unique_ptr<CBatchWriteback> m_writeback;  // the open batch's log on its way to the disk
  int m_readDepth = 0;  // open read scopes
  uint64_t m_snapshotGeneration = 0;  // the generation when the read transaction began
  uint64_t m_snapshot = 0;            // names the open read transaction
  int m_scopeDepth = 0;  // open write scopes; an inner one is a savepoint
  int64_t m_nextId = 0;  // inside a batch: the next record id (0: not counted yet)
  // sorted; folders seen to exist at m_folderEpoch, since another program last committed (NoteOthers)
  std::vector<int32_t> m_knownFolders;
  uint64_t m_folderEpoch = 0;
  std::map<int32_t, std::optional<std::string>> m_sortCnds;  // read at m_sortCndGeneration
  uint64_t m_sortCndGeneration = 0;
  int m_version = 0;
  bool m_homeIndexed = false;
  CFolderKeys m_keys{*this};
  std::optional<int64_t> m_othersVersion;  // SQLite's data version at the last NoteOthers
  uint64_t m_othersGeneration = 0;  // drawn when NoteOthers found another's commit
};
