#pragma once
// The catalogue: the list of databases with their names, colours and files,
// the default database and each database's last backup time. One SQLite file
// "catalogue.db" in the engine's folder, shared by every engine instance of
// the process (callers hold the store's lock).
#include "Sql.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CCatalogueEntry {
  int32_t id = 0;
  std::string name;    // Shift-JIS
  int32_t colour = 0;
  std::string backup;  // 14 digits, empty when never backed up
};

class CCatalogue {
 public:
  bool Open(const std::string& path);
  std::vector<int32_t> Ids();
  std::optional<CCatalogueEntry> Entry(int32_t id);
  // A new entry; ids are never reused.
  bool Add(const std::string& name, int32_t* id);
  bool Remove(int32_t id);
  bool SetName(int32_t id, const std::string& name);
  bool SetColour(int32_t id, int32_t colour);
  bool SetBackup(int32_t id, const std::string& when);
  std::optional<int32_t> DefaultId();
  bool SetDefaultId(int32_t id);

 private:
  CSqlConnection m_sql;
};
