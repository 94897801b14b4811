#pragma once
// The category list and the free-item names of one database, read and
// written through the UI library's application information. Made for one
// operation and dropped.
#include <cstdint>
#include <string>
#include <vector>

class CULDAObj;
class CQuenbyApp;

class CAddressAppInfo {
 public:
  CAddressAppInfo(CULDAObj* db, long dbId, CQuenbyApp* app);

  // The number of entries that received a name. failed, when given, is true
  // when the list could not be read (then the names stay empty).
  int LoadCategories(bool* failed = nullptr);
  void LoadFreeNames(bool* failed = nullptr);
  // Nonzero on success; the list notices are delivered at once then.
  // *status, when given, receives a failure's database status.
  int SaveCategories();
  int SaveFreeNames(int32_t* status = nullptr);
  // Seeds a list that the database does not hold: 仕事, 友人, 親類 and
  // ﾌﾘｰ1 to ﾌﾘｰ5. A list that could not be read is left alone, never
  // overwritten with the defaults; one that another window or program
  // stores meanwhile is never written over (looked for again inside the
  // batch that writes the defaults). Returns 1.
  int EnsureDefaults();

  std::vector<std::string>& Categories() { return m_categories; }  // 100, by index
  std::vector<std::string>& FreeNames() { return m_freeNames; }     // 6, entries 0..4 shown

 private:
  bool Read(const char* name, size_t bytes, std::string* block, bool* failed);
  // Looks for the lists; write false: whether one is missing. write true
  // (inside the caller's batch): seeds each missing one (*seeded when any
  // was written); false when a write failed.
  bool SeedMissing(bool write, bool* seeded);

  std::vector<std::string> m_categories;
  std::vector<std::string> m_freeNames;
  CULDAObj* m_db;
  long m_dbId;
  CQuenbyApp* m_app;
};
