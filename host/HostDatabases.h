#pragma once
// What the host needs of the databases: the default one (created and seeded
// on first start in a new data folder), the list with names, and the
// database selection. The program uses the kit's database object behind it;
// tests use a fake.
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

class IHostDatabases {
 public:
  virtual ~IHostDatabases() = default;
  // The default database's id, creating and seeding it when the data folder
  // has none; 0 with *error set when that fails. *error is UTF-8 words for
  // the user (what failed, why, what to do), also set when a database was
  // made but not wholly prepared.
  virtual int32_t EnsureDefault(std::string* error) = 0;
  // 0 with every listed database in *ids, or why the list cannot be read
  // (then *ids is empty): a failed read is never an empty list.
  virtual int32_t AllIds(std::vector<int32_t>* ids) = 0;
  virtual std::string Name(int32_t databaseId) = 0;  // CP932
  // The database selection, leaving out the ids in exclude: 0 with *chosen
  // set, 3006 when cancelled, another status on failure.
  virtual int32_t Select(const std::vector<int32_t>& exclude, int32_t* chosen, QWidget* parent) = 0;
};
