#include "Catalogue.h"

bool CCatalogue::Open(const std::string& path) {
  if (!m_sql.Open(path, true) || !m_sql.MakeDurable()) return false;
  return m_sql.Exec(
             "CREATE TABLE IF NOT EXISTS dbs(id INTEGER PRIMARY KEY AUTOINCREMENT, name BLOB NOT NULL,"
             " colour INTEGER NOT NULL DEFAULT 0, backup TEXT NOT NULL DEFAULT '')") &&
         m_sql.Exec("CREATE TABLE IF NOT EXISTS defaults(one INTEGER PRIMARY KEY CHECK(one=1), db INTEGER NOT NULL)");
}

std::vector<int32_t> CCatalogue::Ids() {
  std::vector<int32_t> ids;
  CSqlStatement* st = m_sql.Prepare("SELECT id FROM dbs ORDER BY id");
  while (st && st->Step()) ids.push_back(static_cast<int32_t>(st->Int(0)));
  return ids;
}

std::optional<CCatalogueEntry> CCatalogue::Entry(int32_t id) {
  CSqlStatement* st = m_sql.Prepare("SELECT name, colour, backup FROM dbs WHERE id=?1");
  if (!st || !st->Bind(1, id).Step()) return std::nullopt;
  CCatalogueEntry e;
  e.id = id;
  e.name = st->Text(0);
  e.colour = static_cast<int32_t>(st->Int(1));
  e.backup = st->Text(2);
  st->Run();
  return e;
}

bool CCatalogue::Add(const std::string& name, int32_t* id) {
  CSqlStatement* st = m_sql.Prepare("INSERT INTO dbs(name) VALUES(?1)");
  if (!st || !st->BindBlob(1, name).Run()) return false;
  const int64_t rowid = m_sql.LastInsertId();
  if (rowid <= 0 || rowid > INT32_MAX) return false;
  *id = static_cast<int32_t>(rowid);
  return true;
}

bool CCatalogue::Remove(int32_t id) {
  CSqlStatement* st = m_sql.Prepare("DELETE FROM dbs WHERE id=?1");
  if (!st || !st->Bind(1, id).Run()) return false;
  st = m_sql.Prepare("DELETE FROM defaults WHERE db=?1");
  return st && st->Bind(1, id).Run();
}

bool CCatalogue::SetName(int32_t id, const std::string& name) {
  CSqlStatement* st = m_sql.Prepare("UPDATE dbs SET name=?2 WHERE id=?1");
  return st && st->Bind(1, id).BindBlob(2, name).Run() && m_sql.Changes() == 1;
}

bool CCatalogue::SetColour(int32_t id, int32_t colour) {
  CSqlStatement* st = m_sql.Prepare("UPDATE dbs SET colour=?2 WHERE id=?1");
  return st && st->Bind(1, id).Bind(2, colour).Run() && m_sql.Changes() == 1;
}

bool CCatalogue::SetBackup(int32_t id, const std::string& when) {
  CSqlStatement* st = m_sql.Prepare("UPDATE dbs SET backup=?2 WHERE id=?1");
  return st && st->Bind(1, id).BindText(2, when).Run() && m_sql.Changes() == 1;
}

std::optional<int32_t> CCatalogue::DefaultId() {
  CSqlStatement* st = m_sql.Prepare("SELECT db FROM defaults WHERE one=1");
  if (!st || !st->Step()) return std::nullopt;
  const auto id = static_cast<int32_t>(st->Int(0));
  st->Run();
  return id;
}

bool CCatalogue::SetDefaultId(int32_t id) {
  CSqlStatement* st = m_sql.Prepare("INSERT OR REPLACE INTO defaults(one, db) VALUES(1, ?1)");
  return st && st->Bind(1, id).Run();
}
