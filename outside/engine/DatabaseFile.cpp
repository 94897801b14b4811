#include "DatabaseFile.h"

#include "EngineStatus.h"

#include <sqlite3.h>

#include <cstdlib>

namespace {

// "KRVL" in the header's application id marks a database of ours.
constexpr int64_t kApplicationId = 0x4B52564C;
constexpr int64_t kSchemaVersion = 1;

const char* const kSchema[] = {
    "CREATE TABLE meta(key TEXT PRIMARY KEY, value BLOB)",
    "CREATE TABLE folders(id INTEGER PRIMARY KEY, name BLOB NOT NULL DEFAULT x'', sortcnd BLOB)",
    "CREATE TABLE records(id INTEGER PRIMARY KEY AUTOINCREMENT, home INTEGER NOT NULL, body BLOB NOT NULL)",
    "CREATE TABLE members(folder INTEGER NOT NULL, rec INTEGER NOT NULL, role INTEGER NOT NULL,"
    " tbegin TEXT, tend TEXT)",
    "CREATE UNIQUE INDEX members_folder ON members(folder, rec)",
    "CREATE INDEX members_rec ON members(rec)",
    "CREATE INDEX members_begin ON members(folder, tbegin)",
    "CREATE INDEX members_end ON members(folder, tend)",
    "CREATE TABLE trash(id INTEGER PRIMARY KEY, home INTEGER NOT NULL, body BLOB NOT NULL, folders BLOB NOT NULL)",
    "CREATE TABLE settings(section TEXT NOT NULL COLLATE NOCASE, key TEXT NOT NULL COLLATE NOCASE,"
    " value BLOB NOT NULL, PRIMARY KEY(section, key))",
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

int32_t CDatabaseFile::Open(const std::string& path, bool create) {
  m_path = path;
  if (!m_sql.Open(path, create)) return create ? ENGERR_IO : ENGERR_CORRUPT;
  if (create) {
    if (!m_sql.MakeDurable() || !CreateSchema()) {
      m_sql.Close();
      return ENGERR_IO;
    }
    return ENG_OK;
  }
  if (!CheckSchema() || !m_sql.MakeDurable()) {
    m_sql.Close();
    return ENGERR_CORRUPT;
  }
  return ENG_OK;
}

bool CDatabaseFile::CreateSchema() {
  if (!m_sql.Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  for (const char* sql : kSchema) ok = ok && m_sql.Exec(sql);
  for (int32_t f = kFirstSystemFolder; ok && f <= kLastSystemFolder; ++f) {
    if (f == 0x3015 || f == 0x3017) continue;  // not system folders
    CSqlStatement* st = m_sql.Prepare("INSERT INTO folders(id) VALUES(?1)");
    ok = st && st->Bind(1, f).Run();
  }
  ok = ok && SetMeta("nextfolder", std::to_string(kFirstUserFolder));
  ok = ok && m_sql.Exec("PRAGMA application_id=1263687244") && m_sql.Exec("PRAGMA user_version=1");
  if (!ok || !m_sql.Exec("COMMIT")) {
    m_sql.Exec("ROLLBACK");
    return false;
  }
  static_assert(kApplicationId == 1263687244);
  return true;
}

bool CDatabaseFile::CheckSchema() {
  CSqlStatement* st = m_sql.Prepare("PRAGMA application_id");
  if (!st || !st->Step() || st->Int(0) != kApplicationId) return false;
  st->Run();
  st = m_sql.Prepare("PRAGMA user_version");
  if (!st || !st->Step() || st->Int(0) != kSchemaVersion) return false;
  st->Run();
  return true;
}

bool CDatabaseFile::BeginBatch() {
  if (m_batchDepth == 0 && !m_sql.Exec("BEGIN IMMEDIATE")) return false;
  ++m_batchDepth;
  return true;
}

bool CDatabaseFile::EndBatch() {
  if (m_batchDepth == 0) return true;
  if (--m_batchDepth > 0) return true;
  if (m_sql.Exec("COMMIT")) return true;
  m_sql.Exec("ROLLBACK");
  Touch();
  return false;
}

CDatabaseFile::CWriteScope::CWriteScope(CDatabaseFile& db) : m_db(db) {
  m_savepoint = db.InBatch() || db.m_scopeDepth > 0;
  m_ok = db.m_sql.Exec(m_savepoint ? "SAVEPOINT engine_call" : "BEGIN IMMEDIATE");
  if (!m_ok)
    m_done = true;
  else
    ++db.m_scopeDepth;
}

CDatabaseFile::CWriteScope::~CWriteScope() {
  if (m_done) return;
  --m_db.m_scopeDepth;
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
  const bool ok = m_db.m_sql.Exec(m_savepoint ? "RELEASE engine_call" : "COMMIT");
  if (!ok) return false;  // the destructor rolls back
  m_done = true;
  --m_db.m_scopeDepth;
  m_db.Touch();
  return true;
}

bool CDatabaseFile::FolderExists(int32_t folder) {
  CSqlStatement* st = m_sql.Prepare("SELECT 1 FROM folders WHERE id=?1");
  if (!st) return false;
  const bool found = st->Bind(1, folder).Step();
  st->Run();
  return found;
}

std::vector<int32_t> CDatabaseFile::FolderIds() {
  std::vector<int32_t> ids;
  CSqlStatement* st = m_sql.Prepare("SELECT id FROM folders ORDER BY id");
  while (st && st->Step()) ids.push_back(static_cast<int32_t>(st->Int(0)));
  return ids;
}

bool CDatabaseFile::CreateFolder(const std::string& name, int32_t* id) {
  const auto next = Meta("nextfolder");
  const int64_t value = next ? std::strtoll(next->c_str(), nullptr, 10) : kFirstUserFolder;
  if (value < kFirstUserFolder || value >= INT32_MAX) return false;
  CSqlStatement* st = m_sql.Prepare("INSERT INTO folders(id, name) VALUES(?1, ?2)");
  if (!st || !st->Bind(1, value).BindBlob(2, name).Run()) return false;
  if (!SetMeta("nextfolder", std::to_string(value + 1))) return false;
  *id = static_cast<int32_t>(value);
  return true;
}

bool CDatabaseFile::DeleteFolderRow(int32_t folder) {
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
  CSqlStatement* st = m_sql.Prepare("SELECT sortcnd FROM folders WHERE id=?1");
  if (!st || !st->Bind(1, folder).Step()) return std::nullopt;
  std::optional<std::string> cnd;
  if (!st->IsNull(0)) cnd = st->Text(0);
  st->Run();
  return cnd;
}

bool CDatabaseFile::SetSortCnd(int32_t folder, const std::string& cnd) {
  CSqlStatement* st = m_sql.Prepare("UPDATE folders SET sortcnd=?2 WHERE id=?1");
  return st && st->Bind(1, folder).BindBlob(2, cnd).Run();
}

std::optional<std::string> CDatabaseFile::Body(int32_t id, int32_t* home) {
  CSqlStatement* st = m_sql.Prepare("SELECT body, home FROM records WHERE id=?1");
  if (!st || !st->Bind(1, id).Step()) return std::nullopt;
  std::string body = st->Text(0);
  if (home) *home = static_cast<int32_t>(st->Int(1));
  st->Run();
  return body;
}

bool CDatabaseFile::InsertRecord(int32_t home, const std::string& body, int32_t* id) {
  CSqlStatement* st = m_sql.Prepare("INSERT INTO records(home, body) VALUES(?1, ?2)");
  if (!st || !st->Bind(1, home).BindBlob(2, body).Run()) return false;
  const int64_t rowid = m_sql.LastInsertId();
  if (rowid <= 0 || rowid > INT32_MAX) return false;
  *id = static_cast<int32_t>(rowid);
  return true;
}

bool CDatabaseFile::UpdateRecord(int32_t id, const std::string& body, const CTimeKeys& keys) {
  CSqlStatement* st = m_sql.Prepare("UPDATE records SET body=?2 WHERE id=?1");
  if (!st || !st->Bind(1, id).BindBlob(2, body).Run()) return false;
  st = m_sql.Prepare("UPDATE members SET tbegin=?2, tend=?3 WHERE rec=?1");
  return st && st->Bind(1, id).BindOptText(2, keys.begin).BindOptText(3, keys.end).Run();
}

bool CDatabaseFile::DeleteRecordRow(int32_t id) {
  CSqlStatement* st = m_sql.Prepare("DELETE FROM records WHERE id=?1");
  return st && st->Bind(1, id).Run();
}

bool CDatabaseFile::RestoreRecord(int32_t id, int32_t home, const std::string& body) {
  CSqlStatement* st = m_sql.Prepare("INSERT INTO records(id, home, body) VALUES(?1, ?2, ?3)");
  return st && st->Bind(1, id).Bind(2, home).BindBlob(3, body).Run();
}

bool CDatabaseFile::SetHome(int32_t id, int32_t home) {
  CSqlStatement* st = m_sql.Prepare("UPDATE records SET home=?2 WHERE id=?1");
  return st && st->Bind(1, id).Bind(2, home).Run();
}

bool CDatabaseFile::IsMember(int32_t folder, int32_t rec) {
  CSqlStatement* st = m_sql.Prepare("SELECT 1 FROM members WHERE folder=?1 AND rec=?2");
  if (!st) return false;
  const bool found = st->Bind(1, folder).Bind(2, rec).Step();
  st->Run();
  return found;
}

std::vector<int32_t> CDatabaseFile::FoldersOf(int32_t rec) {
  std::vector<int32_t> folders;
  CSqlStatement* st = m_sql.Prepare("SELECT folder FROM members WHERE rec=?1 ORDER BY role, folder");
  if (st) st->Bind(1, rec);
  while (st && st->Step()) folders.push_back(static_cast<int32_t>(st->Int(0)));
  return folders;
}

std::vector<int32_t> CDatabaseFile::MembersOf(int32_t folder) {
  std::vector<int32_t> recs;
  CSqlStatement* st = m_sql.Prepare("SELECT rec FROM members WHERE folder=?1 ORDER BY rowid");
  if (st) st->Bind(1, folder);
  while (st && st->Step()) recs.push_back(static_cast<int32_t>(st->Int(0)));
  return recs;
}

bool CDatabaseFile::AddMember(int32_t folder, int32_t rec, MemberRole role, const CTimeKeys& keys, bool* added) {
  CSqlStatement* st = m_sql.Prepare(
      "INSERT OR IGNORE INTO members(folder, rec, role, tbegin, tend) VALUES(?1, ?2, ?3, ?4, ?5)");
  if (!st || !st->Bind(1, folder).Bind(2, rec).Bind(3, role).BindOptText(4, keys.begin).BindOptText(5, keys.end).Run())
    return false;
  if (added) *added = m_sql.Changes() > 0;
  return true;
}

bool CDatabaseFile::RemoveMember(int32_t folder, int32_t rec, bool* removed) {
  CSqlStatement* st = m_sql.Prepare("DELETE FROM members WHERE folder=?1 AND rec=?2");
  if (!st || !st->Bind(1, folder).Bind(2, rec).Run()) return false;
  if (removed) *removed = m_sql.Changes() > 0;
  return true;
}

bool CDatabaseFile::RemoveAllMembers(int32_t rec) {
  CSqlStatement* st = m_sql.Prepare("DELETE FROM members WHERE rec=?1");
  return st && st->Bind(1, rec).Run();
}

int32_t CDatabaseFile::MemberCount(int32_t folder) {
  CSqlStatement* st = m_sql.Prepare("SELECT count(*) FROM members WHERE folder=?1");
  if (!st || !st->Bind(1, folder).Step()) return -1;
  const auto n = static_cast<int32_t>(st->Int(0));
  st->Run();
  return n;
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

namespace {

bool Visit(CSqlStatement* st, bool bodies, const CDatabaseFile::MemberVisitor& visit) {
  if (!st) return false;
  while (st->Step()) {
    std::optional<std::string> begin;
    if (!st->IsNull(2)) begin = st->Text(2);
    visit(static_cast<int32_t>(st->Int(0)), st->Int(1), begin, bodies ? st->Blob(3) : std::string_view());
  }
  return !st->Failed();
}

}  // namespace

bool CDatabaseFile::ScanFolder(int32_t folder, bool bodies, const MemberVisitor& visit) {
  CSqlStatement* st =
      bodies ? m_sql.Prepare("SELECT m.rec, m.rowid, m.tbegin, r.body FROM members m JOIN records r ON r.id=m.rec"
                             " WHERE m.folder=?1")
             : m_sql.Prepare("SELECT rec, rowid, tbegin FROM members WHERE folder=?1");
  if (!st) return false;
  st->Bind(1, folder);
  return Visit(st, bodies, visit);
}

bool CDatabaseFile::ScanTimeRange(int32_t folder, bool byEnd, const std::string& lo, const std::string& hi,
                                  const MemberVisitor& visit) {
  CSqlStatement* st =
      byEnd ? m_sql.Prepare("SELECT m.rec, m.rowid, m.tbegin, r.body FROM members m INDEXED BY members_end"
                            " JOIN records r ON r.id=m.rec"
                            " WHERE m.folder=?1 AND m.tend>=?2 AND m.tend<=?3")
            : m_sql.Prepare("SELECT m.rec, m.rowid, m.tbegin, r.body FROM members m INDEXED BY members_begin"
                            " JOIN records r ON r.id=m.rec WHERE m.folder=?1 AND m.tbegin>=?2 AND m.tbegin<=?3");
  if (!st) return false;
  st->Bind(1, folder).BindText(2, lo).BindText(3, hi);
  return Visit(st, true, visit);
}
