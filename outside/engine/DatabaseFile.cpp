#include "DatabaseFile.h"

#include "DateKey.h"
#include "EngineAssert.h"
#include "EngineLog.h"
#include "EngineSeams.h"
#include "EngineStatus.h"
#include "RecordCodec.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>

namespace {

// "KRVL" in the header's application id marks a database of ours.
constexpr int64_t kApplicationId = 0x4B52564C;
constexpr int64_t kSchemaVersion = 2;
constexpr int64_t kFirstSchemaVersion = 1;  // opened as it is, until upgraded
constexpr int kCorruptCode = 11;           // SQLite's primary code for a damaged file

const char* const kSchema[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value BLOB)",
    "CREATE TABLE folders(id INTEGER PRIMARY KEY, name BLOB NOT NULL DEFAULT x'', sortcnd BLOB)",
    "CREATE TABLE records(id INTEGER PRIMARY KEY, home INTEGER NOT NULL, tbegin TEXT, tend TEXT,"
    " body BLOB NOT NULL)",
    "CREATE INDEX records_end ON records(home, tend) WHERE tend IS NOT NULL",
    "CREATE TABLE members(folder INTEGER NOT NULL, rec INTEGER NOT NULL, seq INTEGER NOT NULL)",
    "CREATE UNIQUE INDEX members_folder ON members(folder, rec)",
    "CREATE INDEX members_rec ON members(rec)",
    "CREATE TABLE trash(id INTEGER PRIMARY KEY, home INTEGER NOT NULL, body BLOB NOT NULL, folders BLOB NOT NULL)",
    "CREATE TABLE settings(section TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE,"
    " value BLOB NOT NULL, PRIMARY KEY(section, key))",
};

// The tables schema 2 adds.
const char* const kOrderSchema[] = {
    "CREATE TABLE orders(id INTEGER PRIMARY KEY, folder INTEGER NOT NULL, shape BLOB NOT NULL,"
    " used INTEGER NOT NULL)",
    "CREATE UNIQUE INDEX orders_folder ON orders(folder, shape)",
    "CREATE TABLE entries(ord INTEGER NOT NULL, key BLOB NOT NULL, rec INTEGER NOT NULL,"
    " PRIMARY KEY(ord, key, rec)) WITHOUT ROWID",
    "CREATE TABLE tallies(ord INTEGER NOT NULL, bucket BLOB NOT NULL, n INTEGER NOT NULL,"
    " PRIMARY KEY(ord, bucket)) WITHOUT ROWID",
};

std::string PackIds(const std::vector<int32_t>& ids) {
  std::string out;
  for (int32_t id : ids)
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((static_cast<uint32_t>(id) >> (8 * i)) & 0xFF));
  return out;
}

std::vector<int32_t> UnpackIds(std::string_view bytes) {
  std::vector<int32_t> ids;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + b])) << (8 * b);
    ids.push_back(static_cast<int32_t>(v));
  }
  return ids;
}

}  // namespace

CTimeKeys TimeKeysOf(std::string_view body) {
  CTimeKeys keys;
  if (const auto time = EncodedValue(body, "TIME")) {
    const auto [start, end] = SplitPeriod(*time);
    keys.begin = NormaliseDate14(start, false);
    keys.end = NormaliseDate14(end.empty() ? start : end, true);
  }
  return keys;
}

CDatabaseFile::CDatabaseFile(std::shared_ptr<CDatabaseShared> shared) : m_shared(std::move(shared)) {
  // A wait for the write lock is hopeless while a batch of another instance
  // is open on this very thread: it ends only when this thread goes on.
  m_sql.SetBusyGiveUp([this] {
    const void* holder = m_shared->batchHolder.load();
    return holder != nullptr && holder != this && m_shared->batchThread.load() == std::this_thread::get_id();
  });
}

int32_t CDatabaseFile::Open(const std::string& path, bool create, const std::string& name) {
  m_path = path;
  if (!m_sql.Open(path, create)) {
    if (m_sql.FailureStatus() == ENGERR_BUSY) return ENGERR_BUSY;
    return create ? ENGERR_IO : ENGERR_CORRUPT;
  }
  if (create) {
    if (!m_sql.MakeDurable() || !CreateSchema(name)) {
      const int32_t status = m_sql.FailureStatus();
      m_sql.Close();
      return status;
    }
    return ENG_OK;
  }
  if (!CheckSchema() || !m_sql.MakeDurable()) {
    // A file that another program holds locked is busy, and one that could
    // not be read failed to be read: neither is damaged (that word sends
    // the user to a backup). What was read and is not ours is.
    const int32_t status = m_sql.LastError() != 0 ? m_sql.FailureStatus() : ENGERR_CORRUPT;
    m_sql.Close();
    return status;
  }
  return ENG_OK;
}

bool CDatabaseFile::CreateSchema(const std::string& name) {
  if (!m_sql.Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  for (const char* sql : kSchema) ok = ok && m_sql.Exec(sql);
  ok = ok && CreateOrderTables();
  m_version = static_cast<int>(kSchemaVersion);
  m_homeIndexed = false;
  m_keys.SetKept(true);
  for (int32_t f = kFirstSystemFolder; ok && f <= kLastSystemFolder; ++f) {
    if (f == 0x3015 || f == 0x3017) continue;  // not system folders
    CSqlStatement* st = m_sql.Prepare("INSERT INTO folders(id) VALUES(?1)");
    ok = st && st->Bind(1, f).Run() && m_keys.AddFolder(f);
  }
  ok = ok && SetMeta("nextfolder", std::to_string(kFirstUserFolder)) && SetMeta("name", name);
  ok = ok && m_sql.Exec("PRAGMA application_id=1263687244") && m_sql.Exec("PRAGMA user_version=2");
  if (!ok || !m_sql.Exec("COMMIT")) {
    m_sql.Exec("ROLLBACK");
    return false;
  }
  static_assert(kApplicationId == 1263687244 && kSchemaVersion == 2);
  return true;
}

std::optional<std::string> CDatabaseFile::StoredName(const std::string& path) {
  CDatabaseFile file;
  if (!file.m_sql.Open(path, false, true) || !file.CheckSchema()) return std::nullopt;
  return file.Meta("name").value_or(std::string());
}

bool CDatabaseFile::CheckSchema() {
  m_sql.NoteSuccess();
  CSqlStatement* st = m_sql.Prepare("PRAGMA application_id");
  if (!st || !st->Step() || st->Int(0) != kApplicationId) return false;
  st->Run();
  return ReadVersion();
}

bool CDatabaseFile::CreateOrderTables() {
  for (const char* sql : kOrderSchema)
    if (!m_sql.Exec(sql)) return false;
  return true;
}

bool CDatabaseFile::ReadVersion() {
  CSqlStatement* st = m_sql.Prepare("PRAGMA user_version");
  if (!st || !st->Step()) return false;
  const int64_t version = st->Int(0);
  st->Run();
  if (version != kSchemaVersion && version != kFirstSchemaVersion) return false;
  m_version = static_cast<int>(version);
  m_homeIndexed = version == kFirstSchemaVersion;
  m_keys.SetKept(version == kSchemaVersion);
  return true;
}

const CFolderKeys::COrderRow* CDatabaseFile::KeptOrder(int32_t folder) {
  if (!m_keys.Kept()) return nullptr;
  const CFolderOrder order = OrderOf(folder);
  return m_keys.Find(folder, order);
}

CDatabaseFile::CReadGroup::CReadGroup(CDatabaseFile& db) : m_db(&db) {
  if (db.m_sql.InTransaction()) return;
  db.m_snapshotGeneration = db.Generation();
  db.m_sql.BeginReadTransaction();
  m_began = db.m_sql.InReadTransaction();
  if (m_began) db.NoteOthers();
}

CDatabaseFile::CReadGroup::~CReadGroup() {
  if (m_began) m_db->m_sql.EndReadTransaction();
}

void CDatabaseFile::NoteOthers() {
  const std::optional<int64_t> version = m_sql.DataVersion();
  if (version && m_othersVersion && *version == *m_othersVersion) return;
  m_othersVersion = version;
  m_keys.Forget();
  m_sortCnds.clear();
  // Another program may have deleted a folder this connection saw.
  m_knownFolders.clear();
  // Everything kept under the generation goes too: the tallies' sums,
  // cursors' views and candidates. Inside a read transaction what is read
  // now belongs to the new one.
  m_othersGeneration = NextGeneration();
  if (m_sql.InReadTransaction()) m_snapshotGeneration = Generation();
  if (m_version != kSchemaVersion) ReadVersion();  // upgraded by another connection
}

bool CDatabaseFile::BeginBatch() {
  ENGINE_ASSERT(Held());
  if (m_batchDepth == 0) {
    if (!m_sql.Run("BEGIN IMMEDIATE")) return false;
    EngineSeams::Reach(EngineSeams::CPoint::kBatchBegun);
    NoteOthers();
    m_keys.PushFrame();
    m_nextId = 0;
    m_shared->batchThread = std::this_thread::get_id();
    m_shared->batchHolder = this;
    m_writeback = std::make_unique<CBatchWriteback>(m_path);
    // A page cache that holds the index pages a batch of a hundred thousand
    // records touches until its commit (the WAL gets them once); the
    // records' own pages are appended and go out as they fill. A larger
    // one costs more to give back at the end (the allocator hands the
    // memory back to the system page by page) than it saves.
    m_sql.Exec("PRAGMA cache_size=-8192");
  }
  ++m_batchDepth;
  return true;
}

bool CDatabaseFile::EndBatch() {
  ENGINE_ASSERT(Held());
  if (m_batchDepth == 0) return true;
  if (--m_batchDepth > 0) return true;
  m_nextId = 0;
  m_writeback.reset();
  if (m_abandoned) {
    m_abandoned = false;
    // The frame went with the abandon (below), unless it never came.
    while (m_keys.HasFrame()) m_keys.PopFrame(false);
    // Rolled back when abandoned; again here only if that rollback failed.
    if (!sqlite3_get_autocommit(m_sql.Handle())) m_sql.Exec("ROLLBACK");
    m_sql.Exec("PRAGMA query_only=OFF");
    m_shared->batchHolder = nullptr;
    m_shared->batchThread = std::thread::id();
    Touch();
    m_sql.NoteAbandoned();
    return false;
  }
  const bool ok = m_keys.Flush() && m_sql.Run("COMMIT");
  m_keys.PopFrame(false);
  if (ok) {
    m_keys.Committed();
  } else {
    m_sql.Exec("ROLLBACK");
    m_keys.RolledBack();
  }
  m_shared->batchHolder = nullptr;
  m_shared->batchThread = std::thread::id();
  m_sql.Exec("PRAGMA cache_size=-2048");
  // Committed or rolled back, what other instances read has changed.
  Touch();
  return ok;
}

bool CDatabaseFile::AbandonBatch() {
  ENGINE_ASSERT(Held());
  if (m_batchDepth == 0) return false;
  if (m_abandoned) return true;
  m_abandoned = true;
  m_nextId = 0;
  m_writeback.reset();
  while (m_keys.HasFrame()) m_keys.PopFrame(false);
  m_keys.RolledBack();
  const bool rolledBack = m_sql.Exec("ROLLBACK");
  if (rolledBack) {
    m_shared->batchHolder = nullptr;
    m_shared->batchThread = std::thread::id();
  }
  m_sql.Exec("PRAGMA cache_size=-2048");
  m_sql.Exec("PRAGMA query_only=ON");
  ForgetFolders();
  Touch();
  return rolledBack;
}

bool CDatabaseFile::WritesRefused() {
  if (!m_abandoned) return false;
  m_sql.NoteAbandoned();
  return true;
}

CDatabaseFile::CWriteScope::CWriteScope(CDatabaseFile& db) : m_db(db) {
  ENGINE_ASSERT(db.Held());
  if (db.WritesRefused()) {
    m_done = true;
    return;
  }
  m_savepoint = db.InBatch() || db.m_scopeDepth > 0;
  m_ok = db.m_sql.Run(m_savepoint ? "SAVEPOINT engine_call" : "BEGIN IMMEDIATE");
  if (!m_ok) {
    m_done = true;
    return;
  }
  ++db.m_scopeDepth;
  if (!m_savepoint) db.NoteOthers();
  db.m_keys.PushFrame();
}

CDatabaseFile::CWriteScope::~CWriteScope() {
  if (m_done) return;
  --m_db.m_scopeDepth;
  m_db.m_keys.PopFrame(false);
  // Orders it made are gone; within a batch the batch's earlier changes
  // stay, and are announced at its commit.
  if (m_savepoint)
    m_db.m_keys.Forget();
  else
    m_db.m_keys.RolledBack();
  // Run through Exec: a rollback is never counted or failed by the fault seam
  // (Sql.h), which tests the paths that lead here.
  if (m_savepoint) {
    m_db.m_sql.Exec("ROLLBACK TO engine_call");
    m_db.m_sql.Exec("RELEASE engine_call");
  } else {
    m_db.m_sql.Exec("ROLLBACK");
  }
  m_db.Touch();
}

bool CDatabaseFile::CWriteScope::Commit() {
  if (m_done) return false;
  // The tallies land with the transaction; a savepoint hands its deltas on.
  if (!m_savepoint && !m_db.m_keys.Flush()) return false;  // the destructor rolls back
  const bool ok = m_db.m_sql.Run(m_savepoint ? "RELEASE engine_call" : "COMMIT");
  if (!ok) return false;
  m_done = true;
  --m_db.m_scopeDepth;
  m_db.m_keys.PopFrame(true);
  if (!m_savepoint) m_db.m_keys.Committed();
  m_db.Touch();
  return true;
}

bool CDatabaseFile::WriteAtomically(const std::function<bool()>& write) {
  CWriteScope scope(*this);
  return scope.Ok() && write() && scope.Commit();
}

bool CDatabaseFile::FolderExists(int32_t folder, bool* read) {
  ENGINE_ASSERT(Held());
  if (read) *read = true;
  if (const uint64_t epoch = m_shared->folderEpoch.load(); epoch != m_folderEpoch) {
    m_knownFolders.clear();
    m_folderEpoch = epoch;
  }
  if (std::binary_search(m_knownFolders.begin(), m_knownFolders.end(), folder)) return true;
  CSqlStatement* st = m_sql.Prepare("SELECT 1 FROM folders WHERE id=?1");
  if (!st) {
    if (read) *read = false;
    return false;
  }
  const bool found = st->Bind(1, folder).Step();
  if (!found && st->Failed() && read) *read = false;
  st->Run();
  if (found) m_knownFolders.insert(std::lower_bound(m_knownFolders.begin(), m_knownFolders.end(), folder), folder);
  return found;
}

std::vector<int32_t> CDatabaseFile::FolderIds(bool* ok) {
  std::vector<int32_t> ids;
  CSqlStatement* st = m_sql.Prepare("SELECT id FROM folders ORDER BY id");
  while (st && st->Step()) ids.push_back(static_cast<int32_t>(st->Int(0)));
  if (ok) *ok = st && !st->Failed();
  return ids;
}

bool CDatabaseFile::CreateFolder(const std::string& name, int32_t* id) {
  const auto next = Meta("nextfolder");
  const int64_t value = next ? std::strtoll(next->c_str(), nullptr, 10) : kFirstUserFolder;
  if (value < kFirstUserFolder || value >= INT32_MAX) return false;
  CSqlStatement* st = m_sql.Prepare("INSERT INTO folders(id, name) VALUES(?1, ?2)");
  if (!st || !st->Bind(1, value).BindBlob(2, name).Run()) return false;
  if (!SetMeta("nextfolder", std::to_string(value + 1))) return false;
  if (m_keys.Kept() && !m_keys.AddFolder(static_cast<int32_t>(value))) return false;
  *id = static_cast<int32_t>(value);
  return true;
}

bool CDatabaseFile::DeleteFolderRow(int32_t folder) {
  // Forgotten at once, by every connection; a rolled-back delete only costs
  // a query later.
  m_knownFolders.erase(std::remove(m_knownFolders.begin(), m_knownFolders.end(), folder), m_knownFolders.end());
  ++m_shared->folderEpoch;
  if (m_keys.Kept() && !m_keys.DropFolder(folder)) return false;
  CSqlStatement* st = m_sql.Prepare("DELETE FROM folders WHERE id=?1");
  return st && st->Bind(1, folder).Run();
}

std::optional<std::string> CDatabaseFile::FolderName(int32_t folder) {
  CSqlStatement* st = m_sql.Prepare("SELECT name FROM folders WHERE id=?1");
  if (!st || !st->Bind(1, folder).Step()) return std::nullopt;
  std::string name = st->Text(0);
  st->Run();
  return name;
}

bool CDatabaseFile::SetFolderName(int32_t folder, const std::string& name) {
  CSqlStatement* st = m_sql.Prepare("UPDATE folders SET name=?2 WHERE id=?1");
  return st && st->Bind(1, folder).BindBlob(2, name).Run();
}

std::optional<std::string> CDatabaseFile::SortCnd(int32_t folder) {
  // Every open reads it: kept until the next write of any kind (every write,
  // committed or rolled back, moves the generation).
  if (m_sortCndGeneration != ReadGeneration()) {
    m_sortCnds.clear();
    m_sortCndGeneration = ReadGeneration();
  }
  if (auto it = m_sortCnds.find(folder); it != m_sortCnds.end()) return it->second;
  CSqlStatement* st = m_sql.Prepare("SELECT sortcnd FROM folders WHERE id=?1");
  if (!st || !st->Bind(1, folder).Step()) return std::nullopt;
  std::optional<std::string> cnd;
  if (!st->IsNull(0)) cnd = st->Text(0);
  if (!st->Run()) return cnd;
  m_sortCnds.emplace(folder, cnd);
  return cnd;
}

bool CDatabaseFile::SetSortCnd(int32_t folder, const std::string& cnd) {
  // The order is kept before the condition names it.
  if (m_keys.Kept() && !m_keys.Select(folder, EffectiveOrder(folder, cnd))) return false;
  CSqlStatement* st = m_sql.Prepare("UPDATE folders SET sortcnd=?2 WHERE id=?1");
  return st && st->Bind(1, folder).BindBlob(2, cnd).Run();
}

int32_t DerivedBox(int32_t folder) {
  if (folder == 0x3004 || folder == 0x3005) return 0x3003;
  if (folder == 0x300A) return 0x3009;
  return 0;
}

std::vector<int32_t> DerivedSources(int32_t box) {
  if (box == 0x3003) return {0x3004, 0x3005};
  if (box == 0x3009) return {0x300A};
  return {};
}

std::optional<std::string> CDatabaseFile::Body(int32_t id, int32_t* home) {
  CSqlStatement* st = m_sql.Prepare("SELECT body, home FROM records WHERE id=?1");
  m_bodyReadFailed = !st;
  if (!st || !st->Bind(1, id).Step()) {
    if (st) m_bodyReadFailed = st->Failed();
    return std::nullopt;
  }
  std::string body = st->Text(0);
  if (home) *home = static_cast<int32_t>(st->Int(1));
  st->Run();
  return body;
}

namespace {
// "SELECT <columns> FROM records WHERE id IN (?1, ..., ?n)" for a batch of n
// ids; places a shorter batch leaves stay NULL and match nothing.
std::string IdBatchSelect(const char* columns, size_t n) {
  std::string text = std::string("SELECT ") + columns + " FROM records WHERE id IN (?1";
  for (size_t i = 2; i <= n; ++i) text += ",?" + std::to_string(i);
  return text + ")";
}
}  // namespace

CSqlStatement* CDatabaseFile::PrepareIdBatch(const std::string& sql, const std::vector<int32_t>& ids) {
  ENGINE_ASSERT(ids.size() <= kBodiesAtOnce);
  CSqlStatement* st = m_sql.Prepare(sql);
  if (!st) return nullptr;
  for (size_t i = 0; i < ids.size(); ++i) st->Bind(static_cast<int>(i + 1), ids[i]);
  return st;
}

bool CDatabaseFile::Bodies(const std::vector<int32_t>& ids,
                           const std::function<void(int32_t, std::string_view)>& visit) {
  static const std::string sql = IdBatchSelect("id, body", kBodiesAtOnce);
  CSqlStatement* st = PrepareIdBatch(sql, ids);
  if (!st) return false;
  while (st->Step()) visit(static_cast<int32_t>(st->Int(0)), st->Blob(1));
  return !st->Failed();
}

bool CDatabaseFile::StoredIds(const std::vector<int32_t>& ids, const std::function<void(int32_t)>& visit) {
  static const std::string sql = IdBatchSelect("id", kBodiesAtOnce);
  CSqlStatement* st = PrepareIdBatch(sql, ids);
  if (!st) return false;
  while (st->Step()) visit(static_cast<int32_t>(st->Int(0)));
  return !st->Failed();
}

bool CDatabaseFile::InsertRecord(int32_t home, const std::string& body, int32_t* id) {
  // Ids are never reused: a removed record keeps its id in the trash, and a
  // new one goes past both tables. Inside a batch this connection holds the
  // write lock, so the next id is counted here; otherwise the statement finds
  // it under the lock.
  if (WritesRefused()) return false;
  // The record and its entries land together. Outside a batch and any
  // scope they are a transaction of their own; inside a scope the scope
  // answers for them. Inside a batch and no scope (a list of records written
  // one by one) no savepoint is taken (it would copy every page it touches,
  // for every record): what landed before a failing step is taken back
  // here, and if even that fails the batch is thrown away whole.
  std::optional<CWriteScope> scope;
  if (!InBatch() && m_scopeDepth == 0) {
    scope.emplace(*this);
    if (!scope->Ok()) return false;
  }
  if (InBatch() && m_nextId == 0) {
    const std::optional<int64_t> highest = HighestId();
    if (!highest) return false;
    m_nextId = *highest + 1;
  }
  CSqlStatement* st = m_sql.Prepare(
      "INSERT INTO records(id, home, tbegin, tend, body) VALUES(coalesce(?5,"
      " max(coalesce((SELECT max(id) FROM records), 0), coalesce((SELECT max(id) FROM trash), 0)) + 1),"
      " ?1, ?2, ?3, ?4)");
  if (!st) return false;
  const CTimeKeys keys = TimeKeysOf(body);
  st->Bind(1, home).BindOptText(2, keys.begin).BindOptText(3, keys.end).BindBlobView(4, body);
  if (InBatch()) st->Bind(5, m_nextId);
  if (!st->Run()) return false;
  const int64_t rowid = m_sql.LastInsertId();
  if (rowid <= 0 || rowid > INT32_MAX) return false;
  const auto rec = static_cast<int32_t>(rowid);
  const CKeySource source{rec, rec, 0, keys.begin, body};
  // What a failing step takes back is noted only where nothing else would.
  const bool byHand = !scope && m_scopeDepth == 0;
  std::vector<CFolderKeys::CMade> made;
  const bool joined = m_keys.JoinBoth(home, DerivedBox(home), source, byHand ? &made : nullptr);
  if (!joined && byHand) {
    const int error = m_sql.LastError();
    CSqlStatement* undo = m_sql.Prepare("DELETE FROM records WHERE id=?1");
    if (!m_keys.Unjoin(made, rec) || !undo || !undo->Bind(1, rec).Run()) {
      qCWarning(lcEngine) << "a record half-written could not be taken back; its batch is thrown away";
      AbandonBatch();
      m_sql.NoteAbandoned();
    } else {
      m_sql.KeepFailure(error);  // the step that failed is the answer
    }
    return false;
  }
  if (!joined || (scope && !scope->Commit())) return false;
  if (InBatch()) m_nextId = rowid + 1;
  Touch();  // what other connections read, and this one's kept reads, changed
  *id = rec;
  return true;
}

bool CDatabaseFile::UpdateRecord(int32_t id, std::string_view oldBody, const std::string& body,
                                 const std::vector<int32_t>& folders) {
  if (WritesRefused()) return false;
  const CTimeKeys keys = TimeKeysOf(body);
  // A changed record keeps its place in insertion orders: seq and sub do
  // not make its keys in the orders that change.
  const CTimeKeys oldKeys = TimeKeysOf(oldBody);
  const CKeySource before{id, 0, 0, oldKeys.begin, oldBody};
  const CKeySource after{id, 0, 0, keys.begin, body};
  bool moves = false;
  for (int32_t folder : folders) {
    const std::optional<bool> changes = m_keys.Moves(folder, before, after);
    if (!changes) return false;
    moves = moves || *changes;
  }
  auto update = [&] {
    CSqlStatement* st = m_sql.Prepare("UPDATE records SET body=?2, tbegin=?3, tend=?4 WHERE id=?1");
    return st && st->Bind(1, id).BindBlob(2, body).BindOptText(3, keys.begin).BindOptText(4, keys.end).Run();
  };
  // Most changes move the record in no order: one statement, whole by itself.
  if (!moves) {
    if (!update()) return false;
    Touch();
    return true;
  }
  CWriteScope scope(*this);
  if (!scope.Ok() || !update()) return false;
  for (int32_t folder : folders)
    if (!m_keys.Rekey(folder, before, after)) return false;
  return scope.Commit();
}

bool CDatabaseFile::RestoreRecord(int32_t id, int32_t home, const std::string& body) {
  // A scope of its own unless one is open (its caller then fails whole).
  std::optional<CWriteScope> scope;
  if (m_scopeDepth == 0) scope.emplace(*this);
  if (scope && !scope->Ok()) return false;
  const CTimeKeys keys = TimeKeysOf(body);
  CSqlStatement* st = m_sql.Prepare("INSERT INTO records(id, home, tbegin, tend, body) VALUES(?1, ?2, ?3, ?4, ?5)");
  if (!st ||
      !st->Bind(1, id).Bind(2, home).BindOptText(3, keys.begin).BindOptText(4, keys.end).BindBlob(5, body).Run())
    return false;
  const CKeySource source{id, id, 0, keys.begin, body};
  return m_keys.Join(home, source) && m_keys.Join(DerivedBox(home), source) && (!scope || scope->Commit());
}

bool CDatabaseFile::DeleteRecordRow(int32_t id, int32_t home, std::string_view body) {
  // A scope of its own unless one is open (its caller then fails whole).
  std::optional<CWriteScope> scope;
  if (m_scopeDepth == 0) scope.emplace(*this);
  if (scope && !scope->Ok()) return false;
  const CTimeKeys keys = TimeKeysOf(body);
  const CKeySource source{id, id, 0, keys.begin, body};
  if (!m_keys.Leave(home, source) || !m_keys.Leave(DerivedBox(home), source)) return false;
  CSqlStatement* st = m_sql.Prepare("DELETE FROM records WHERE id=?1");
  return st && st->Bind(1, id).Run() && (!scope || scope->Commit());
}

std::optional<int64_t> CDatabaseFile::HighestId() {
  CSqlStatement* st = m_sql.Prepare(
      "SELECT max(coalesce((SELECT max(id) FROM records), 0), coalesce((SELECT max(id) FROM trash), 0))");
  if (!st || !st->Step()) return std::nullopt;
  const int64_t highest = st->Int(0);
  if (!st->Run()) return std::nullopt;
  return highest;
}

bool CDatabaseFile::SetHome(int32_t id, int32_t home) {
  CSqlStatement* st = m_sql.Prepare("UPDATE records SET home=?2 WHERE id=?1");
  return st && st->Bind(1, id).Bind(2, home).Run();
}

std::optional<bool> CDatabaseFile::IsMember(int32_t folder, int32_t rec) {
  int32_t home = 0;
  if (!Body(rec, &home)) {
    if (BodyReadFailed()) return std::nullopt;
    return false;
  }
  return IsMember(folder, rec, home);
}

std::optional<bool> CDatabaseFile::IsMember(int32_t folder, int32_t rec, int32_t home) {
  if (folder == home || (home != 0 && folder == DerivedBox(home))) return true;
  CSqlStatement* st = m_sql.Prepare("SELECT 1 FROM members WHERE folder=?1 AND rec=?2");
  if (!st) return std::nullopt;
  const bool found = st->Bind(1, folder).Bind(2, rec).Step();
  if (!found && st->Failed()) return std::nullopt;
  st->Reset();
  return found;
}

std::vector<int32_t> CDatabaseFile::FoldersOf(int32_t rec) {
  std::vector<int32_t> folders;
  int32_t home = 0;
  if (!Body(rec, &home)) return folders;
  if (home != 0) folders.push_back(home);
  if (const int32_t box = DerivedBox(home)) folders.push_back(box);
  CSqlStatement* st = m_sql.Prepare("SELECT folder FROM members WHERE rec=?1 ORDER BY folder");
  if (st) st->Bind(1, rec);
  while (st && st->Step()) folders.push_back(static_cast<int32_t>(st->Int(0)));
  return folders;
}

std::vector<int32_t> CDatabaseFile::MembersOf(int32_t folder, bool* ok) {
  std::vector<int32_t> recs;
  const bool done =
      ScanFolder(folder, false, [&](int32_t rec, int64_t, int64_t, std::optional<std::string_view>, std::string_view) {
        recs.push_back(rec);
      });
  if (ok) *ok = done;
  return recs;
}

int32_t CDatabaseFile::MemberCount(int32_t folder) {
  int64_t n = 0;
  std::vector<int32_t> homes = DerivedSources(folder);
  homes.push_back(folder);
  for (int32_t home : homes) {
    CSqlStatement* st = m_sql.Prepare("SELECT count(*) FROM records WHERE home=?1");
    if (!st || !st->Bind(1, home).Step()) return -1;
    n += st->Int(0);
    st->Run();
  }
  CSqlStatement* st = m_sql.Prepare("SELECT count(*) FROM members WHERE folder=?1");
  if (!st || !st->Bind(1, folder).Step()) return -1;
  n += st->Int(0);
  st->Run();
  return static_cast<int32_t>(n);
}

bool CDatabaseFile::AddReference(int32_t folder, int32_t rec, bool* changed) {
  if (changed) *changed = false;
  int32_t home = 0;
  const auto body = Body(rec, &home);
  if (!body) return false;
  const std::optional<bool> member = IsMember(folder, rec, home);
  if (!member) return false;  // the look failed: nothing known
  if (*member) return true;
  // A scope of its own unless one is open (its caller then fails whole).
  std::optional<CWriteScope> scope;
  if (m_scopeDepth == 0) scope.emplace(*this);
  if (scope && !scope->Ok()) return false;
  // The reference sorts after every record created so far. The insert is a
  // plain one on purpose: a statement SQLite may have to take back half-way
  // (a RETURNING clause makes one) gets a statement journal, and when it
  // ends SQLite's in-memory journal walks from its start to cut it back:
  // inside a batch's savepoint that start is the whole call's changes, so
  // every reference filed would walk over all filed before it.
  const std::optional<int64_t> seq = HighestId();
  if (!seq) return false;
  CSqlStatement* st = m_sql.Prepare("INSERT INTO members(folder, rec, seq) VALUES(?1, ?2, ?3)");
  if (!st || !st->Bind(1, folder).Bind(2, rec).Bind(3, *seq).Run()) return false;
  const CTimeKeys keys = TimeKeysOf(*body);
  const CKeySource source{rec, *seq, m_sql.LastInsertId(), keys.begin, *body};
  if (!m_keys.Join(folder, source) || (scope && !scope->Commit())) return false;
  if (changed) *changed = true;
  return true;
}

bool CDatabaseFile::RemoveReference(int32_t folder, int32_t rec, bool* changed) {
  if (changed) *changed = false;
  // A scope of its own unless one is open (its caller then fails whole).
  std::optional<CWriteScope> scope;
  if (m_scopeDepth == 0) scope.emplace(*this);
  if (scope && !scope->Ok()) return false;
  CSqlStatement* st = m_sql.Prepare(
      "SELECT m.seq, m.rowid, r.body FROM members m JOIN records r ON r.id=m.rec WHERE m.folder=?1 AND m.rec=?2");
  if (!st) return false;
  if (st->Bind(1, folder).Bind(2, rec).Step()) {
    const std::string body(st->Blob(2));
    const CTimeKeys keys = TimeKeysOf(body);
    const CKeySource source{rec, st->Int(0), st->Int(1), keys.begin, body};
    if (!st->Run() || !m_keys.Leave(folder, source)) return false;
  } else if (st->Failed()) {
    return false;
  }
  st = m_sql.Prepare("DELETE FROM members WHERE folder=?1 AND rec=?2");
  if (!st || !st->Bind(1, folder).Bind(2, rec).Run()) return false;
  const bool removed = m_sql.Changes() > 0;
  if (scope && !scope->Commit()) return false;
  if (changed) *changed = removed;
  return true;
}

bool CDatabaseFile::RemoveAllReferences(int32_t rec, std::string_view body) {
  // A scope of its own unless one is open (its caller then fails whole).
  std::optional<CWriteScope> scope;
  if (m_scopeDepth == 0) scope.emplace(*this);
  if (scope && !scope->Ok()) return false;
  std::vector<CReference> refs;
  return ReferencesOf(rec, &refs) && RemoveReferences(rec, body, refs) && (!scope || scope->Commit());
}

bool CDatabaseFile::ReferencesOf(int32_t rec, std::vector<CReference>* refs) {
  refs->clear();
  // Sorted here, not by the statement: most records have no reference, and
  // a sort in the statement costs every one of them.
  CSqlStatement* st = m_sql.Prepare("SELECT folder, seq, rowid FROM members WHERE rec=?1");
  if (!st) return false;
  st->Bind(1, rec);
  while (st->Step()) refs->push_back({static_cast<int32_t>(st->Int(0)), st->Int(1), st->Int(2)});
  std::sort(refs->begin(), refs->end(), [](const CReference& a, const CReference& b) { return a.folder < b.folder; });
  return !st->Failed();
}

bool CDatabaseFile::RemoveReferences(int32_t rec, std::string_view body, const std::vector<CReference>& refs) {
  // Most records are in no folder but their own and its box: the look that
  // found no reference is the whole work then.
  if (refs.empty()) return true;
  if (m_keys.Kept()) {
    const auto begin = TimeKeysOf(body).begin;
    for (const CReference& r : refs)
      if (!m_keys.Leave(r.folder, {rec, r.seq, r.sub, begin, body})) return false;
  }
  CSqlStatement* st = m_sql.Prepare("DELETE FROM members WHERE rec=?1");
  return st && st->Bind(1, rec).Run();
}

bool CDatabaseFile::TrashRecord(int32_t id, bool* found, std::string* body, std::vector<int32_t>* folders) {
  ENGINE_ASSERT(m_scopeDepth > 0);
  *found = false;
  folders->clear();
  CSqlStatement* st = m_sql.Prepare("SELECT body, home FROM records WHERE id=?1");
  if (!st) return false;
  if (!st->Bind(1, id).Step()) return !st->Failed();
  body->assign(st->Blob(0));
  const auto home = static_cast<int32_t>(st->Int(1));
  st->Run();
  *found = true;
  std::vector<CReference> refs;
  if (!ReferencesOf(id, &refs)) return false;
  if (home != 0) folders->push_back(home);
  if (const int32_t box = DerivedBox(home)) folders->push_back(box);
  for (const CReference& r : refs) folders->push_back(r.folder);
  return PutInTrash(id, home, *body, *folders) && RemoveReferences(id, *body, refs) &&
         DeleteRecordRow(id, home, *body);
}

bool CDatabaseFile::RemoveFolderReferences(int32_t folder) {
  CSqlStatement* st = m_sql.Prepare("DELETE FROM members WHERE folder=?1");
  return st && st->Bind(1, folder).Run();
}

bool CDatabaseFile::EmptyReferences(int32_t folder, std::vector<int32_t>* removed) {
  removed->clear();
  CWriteScope scope(*this);
  if (!scope.Ok()) return false;
  CSqlStatement* st = m_sql.Prepare("SELECT rec FROM members WHERE folder=?1");
  if (!st) return false;
  st->Bind(1, folder);
  while (st->Step()) removed->push_back(static_cast<int32_t>(st->Int(0)));
  if (st->Failed()) return false;
  if (removed->empty()) return scope.Commit();
  if (!m_keys.LeaveReferences(folder, static_cast<int64_t>(removed->size())) || !RemoveFolderReferences(folder))
    return false;
  return scope.Commit();
}

bool CDatabaseFile::PutInTrash(int32_t id, int32_t home, const std::string& body, const std::vector<int32_t>& folders) {
  CSqlStatement* st = m_sql.Prepare("INSERT OR REPLACE INTO trash(id, home, body, folders) VALUES(?1, ?2, ?3, ?4)");
  return st && st->Bind(1, id).Bind(2, home).BindBlob(3, body).BindBlob(4, PackIds(folders)).Run();
}

bool CDatabaseFile::TakeFromTrash(int32_t id, int32_t* home, std::string* body, std::vector<int32_t>* folders) {
  CSqlStatement* st = m_sql.Prepare("SELECT home, body, folders FROM trash WHERE id=?1");
  if (!st || !st->Bind(1, id).Step()) return false;
  *home = static_cast<int32_t>(st->Int(0));
  *body = st->Text(1);
  *folders = UnpackIds(st->Blob(2));
  st->Run();
  st = m_sql.Prepare("DELETE FROM trash WHERE id=?1");
  return st && st->Bind(1, id).Run();
}

bool CDatabaseFile::TrashedFolders(int32_t id, std::vector<int32_t>* folders) {
  folders->clear();
  CSqlStatement* st = m_sql.Prepare("SELECT folders FROM trash WHERE id=?1");
  if (!st) return false;
  if (!st->Bind(1, id).Step()) return !st->Failed();
  *folders = UnpackIds(st->Blob(0));
  st->Run();
  return true;
}

std::optional<std::string> CDatabaseFile::Setting(const std::string& section, const std::string& key) {
  CSqlStatement* st = m_sql.Prepare("SELECT value FROM settings WHERE section=?1 AND key=?2");
  if (!st || !st->BindText(1, section).BindText(2, key).Step()) return std::nullopt;
  std::string value = st->Text(0);
  st->Run();
  return value;
}

bool CDatabaseFile::SetSetting(const std::string& section, const std::string& key, const std::string& value) {
  CSqlStatement* st = m_sql.Prepare("INSERT OR REPLACE INTO settings(section, key, value) VALUES(?1, ?2, ?3)");
  return st && st->BindText(1, section).BindText(2, key).BindBlob(3, value).Run();
}

std::optional<std::string> CDatabaseFile::Meta(const std::string& key) {
  CSqlStatement* st = m_sql.Prepare("SELECT value FROM meta WHERE key=?1");
  if (!st || !st->BindText(1, key).Step()) return std::nullopt;
  std::string value = st->Text(0);
  st->Run();
  return value;
}

bool CDatabaseFile::SetMeta(const std::string& key, const std::string& value) {
  CSqlStatement* st = m_sql.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?1, ?2)");
  return st && st->BindText(1, key).BindBlob(2, value).Run();
}

bool CDatabaseFile::IntegrityOk() {
  CSqlStatement* st = m_sql.Prepare("PRAGMA integrity_check");
  if (!st || !st->Step()) return false;
  const bool ok = st->Text(0) == "ok";
  st->Run();
  return ok;
}

bool CDatabaseFile::ScanFolder(int32_t folder, bool bodies, const MemberVisitor& visit) {
  if (!m_homeIndexed) return ScanKeptOrder(folder, bodies, visit);
  std::vector<int32_t> homes = DerivedSources(folder);
  homes.push_back(folder);
  for (int32_t home : homes) {
    CSqlStatement* st = bodies ? m_sql.Prepare("SELECT id, tbegin, body FROM records WHERE home=?1")
                               : m_sql.Prepare("SELECT id, tbegin FROM records WHERE home=?1");
    if (!st) return false;
    st->Bind(1, home);
    while (st->Step()) {
      std::optional<std::string_view> begin;
      if (!st->IsNull(1)) begin = st->Blob(1);
      visit(static_cast<int32_t>(st->Int(0)), st->Int(0), 0, begin, bodies ? st->Blob(2) : std::string_view());
    }
    if (st->Failed()) return false;
  }
  return ScanReferences(folder, bodies, visit);
}

bool CDatabaseFile::ScanKeptOrder(int32_t folder, bool bodies, const MemberVisitor& visit) {
  // Every kept order of a folder holds all its members; a member that is
  // no reference of the folder is stored in it (or in a source of it).
  const std::vector<CFolderKeys::COrderRow>* orders = m_keys.Orders(folder);
  if (!orders || orders->empty()) {
    if (orders) m_sql.NoteFailure(kCorruptCode, "a folder without a kept order");
    return false;
  }
  CSqlStatement* st = m_sql.Prepare(
      bodies ? "SELECT e.rec, coalesce(m.seq, e.rec), coalesce(m.rowid, 0), r.tbegin, r.body FROM entries e"
               " JOIN records r ON r.id=e.rec LEFT JOIN members m ON m.folder=?2 AND m.rec=e.rec WHERE e.ord=?1"
             : "SELECT e.rec, coalesce(m.seq, e.rec), coalesce(m.rowid, 0), r.tbegin, NULL FROM entries e"
               " JOIN records r ON r.id=e.rec LEFT JOIN members m ON m.folder=?2 AND m.rec=e.rec WHERE e.ord=?1");
  if (!st) return false;
  st->Bind(1, orders->front().id).Bind(2, folder);
  while (st->Step()) {
    std::optional<std::string_view> begin;
    if (!st->IsNull(3)) begin = st->Blob(3);
    visit(static_cast<int32_t>(st->Int(0)), st->Int(1), st->Int(2), begin, bodies ? st->Blob(4) : std::string_view());
  }
  return !st->Failed();
}

bool CDatabaseFile::ScanReferences(int32_t folder, bool bodies, const MemberVisitor& visit) {
  CSqlStatement* st =
      bodies ? m_sql.Prepare("SELECT m.rec, m.seq, m.rowid, r.tbegin, r.body FROM members m JOIN records r"
                             " ON r.id=m.rec WHERE m.folder=?1")
             : m_sql.Prepare("SELECT m.rec, m.seq, m.rowid, r.tbegin FROM members m JOIN records r"
                             " ON r.id=m.rec WHERE m.folder=?1");
  if (!st) return false;
  st->Bind(1, folder);
  while (st->Step()) {
    std::optional<std::string_view> begin;
    if (!st->IsNull(3)) begin = st->Blob(3);
    visit(static_cast<int32_t>(st->Int(0)), st->Int(1), st->Int(2), begin, bodies ? st->Blob(4) : std::string_view());
  }
  return !st->Failed();
}

bool CDatabaseFile::ScanTimeRange(int32_t folder, bool byEnd, const std::string& lo, const std::string& hi,
                                  bool bodies, const MemberVisitor& visit, bool starts) {
  // The records stored in the folder and its references come from one
  // statement (one read of the file); a derived box reads its sources first.
  auto visitRows = [&](CSqlStatement* st) {
    while (st->Step()) {
      std::optional<std::string_view> begin;
      if (!st->IsNull(3)) begin = st->Blob(3);
      visit(static_cast<int32_t>(st->Int(0)), st->Int(1), st->Int(2), begin, bodies ? st->Blob(4) : std::string_view());
    }
    return !st->Failed();
  };
  // [byEnd][bodies]: without bodies the start key comes from the index (or
  // the row), never the body's pages.
  static const char* const kSources[2][2] = {
      {"SELECT id, id, 0, tbegin, NULL FROM records INDEXED BY records_begin"
       " WHERE home=?1 AND tbegin>=?2 AND tbegin<=?3",
       "SELECT id, id, 0, tbegin, body FROM records INDEXED BY records_begin"
       " WHERE home=?1 AND tbegin>=?2 AND tbegin<=?3"},
      {"SELECT id, id, 0, tbegin, NULL FROM records INDEXED BY records_end"
       " WHERE home=?1 AND tend IS NOT NULL AND tend>=?2 AND tend<=?3",
       "SELECT id, id, 0, tbegin, body FROM records INDEXED BY records_end"
       " WHERE home=?1 AND tend IS NOT NULL AND tend>=?2 AND tend<=?3"},
  };
  static const char* const kWithReferences[2][2] = {
      {"SELECT id, id, 0, tbegin, NULL FROM records INDEXED BY records_begin"
       " WHERE home=?1 AND tbegin>=?2 AND tbegin<=?3"
       " UNION ALL SELECT m.rec, m.seq, m.rowid, r.tbegin, NULL FROM members m"
       " JOIN records r ON r.id=m.rec WHERE m.folder=?1",
       "SELECT id, id, 0, tbegin, body FROM records INDEXED BY records_begin"
       " WHERE home=?1 AND tbegin>=?2 AND tbegin<=?3"
       " UNION ALL SELECT m.rec, m.seq, m.rowid, r.tbegin, r.body FROM members m"
       " JOIN records r ON r.id=m.rec WHERE m.folder=?1"},
      {"SELECT id, id, 0, tbegin, NULL FROM records INDEXED BY records_end"
       " WHERE home=?1 AND tend IS NOT NULL AND tend>=?2 AND tend<=?3"
       " UNION ALL SELECT m.rec, m.seq, m.rowid, r.tbegin, NULL FROM members m"
       " JOIN records r ON r.id=m.rec WHERE m.folder=?1",
       "SELECT id, id, 0, tbegin, body FROM records INDEXED BY records_end"
       " WHERE home=?1 AND tend IS NOT NULL AND tend>=?2 AND tend<=?3"
       " UNION ALL SELECT m.rec, m.seq, m.rowid, r.tbegin, r.body FROM members m"
       " JOIN records r ON r.id=m.rec WHERE m.folder=?1"},
  };
  // Neither bodies nor starts (an order of insertion): the index alone, no
  // row of the records read (each a read of the file somewhere else).
  static const char* const kIndexOnly[2] = {
      "SELECT id, id, 0, NULL, NULL FROM records INDEXED BY records_begin"
      " WHERE home=?1 AND tbegin>=?2 AND tbegin<=?3",
      "SELECT id, id, 0, NULL, NULL FROM records INDEXED BY records_end"
      " WHERE home=?1 AND tend IS NOT NULL AND tend>=?2 AND tend<=?3"};
  static const char* const kIndexOnlyWithReferences[2] = {
      "SELECT id, id, 0, NULL, NULL FROM records INDEXED BY records_begin"
      " WHERE home=?1 AND tbegin>=?2 AND tbegin<=?3"
      " UNION ALL SELECT m.rec, m.seq, m.rowid, NULL, NULL FROM members m WHERE m.folder=?1",
      "SELECT id, id, 0, NULL, NULL FROM records INDEXED BY records_end"
      " WHERE home=?1 AND tend IS NOT NULL AND tend>=?2 AND tend<=?3"
      " UNION ALL SELECT m.rec, m.seq, m.rowid, NULL, NULL FROM members m WHERE m.folder=?1"};
  const bool indexOnly = !bodies && !starts;
  for (int32_t home : DerivedSources(folder)) {
    CSqlStatement* st =
        m_sql.Prepare(indexOnly ? kIndexOnly[byEnd ? 1 : 0] : kSources[byEnd ? 1 : 0][bodies ? 1 : 0]);
    if (!st || !visitRows(&st->Bind(1, home).BindText(2, lo).BindText(3, hi))) return false;
  }
  CSqlStatement* st = m_sql.Prepare(indexOnly ? kIndexOnlyWithReferences[byEnd ? 1 : 0]
                                              : kWithReferences[byEnd ? 1 : 0][bodies ? 1 : 0]);
  return st && visitRows(&st->Bind(1, folder).BindText(2, lo).BindText(3, hi));
}

std::optional<int64_t> CDatabaseFile::CountTimeRange(int32_t folder, bool byEnd, const std::string& lo,
                                                     const std::string& hi, int64_t limit) {
  static const char* const kCount[2] = {
      "SELECT count(*) FROM (SELECT 1 FROM records INDEXED BY records_begin"
      " WHERE home=?1 AND tbegin>=?2 AND tbegin<=?3 LIMIT ?4)",
      "SELECT count(*) FROM (SELECT 1 FROM records INDEXED BY records_end"
      " WHERE home=?1 AND tend IS NOT NULL AND tend>=?2 AND tend<=?3 LIMIT ?4)",
  };
  std::vector<int32_t> homes = DerivedSources(folder);
  homes.push_back(folder);
  int64_t n = 0;
  for (int32_t home : homes) {
    CSqlStatement* st = m_sql.Prepare(kCount[byEnd ? 1 : 0]);
    if (!st || !st->Bind(1, home).BindText(2, lo).BindText(3, hi).Bind(4, limit + 1 - n).Step()) return std::nullopt;
    n += st->Int(0);
    if (!st->Run()) return std::nullopt;
    if (n > limit) return n;
  }
  CSqlStatement* st = m_sql.Prepare("SELECT count(*) FROM (SELECT 1 FROM members WHERE folder=?1 LIMIT ?2)");
  if (!st || !st->Bind(1, folder).Bind(2, limit + 1 - n).Step()) return std::nullopt;
  n += st->Int(0);
  if (!st->Run()) return std::nullopt;
  return n;
}
