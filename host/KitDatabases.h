#pragma once
// The host's databases through the kit's database object.
#include "HostDatabases.h"

#include <memory>

class CULDAObj;

class CKitDatabases : public IHostDatabases {
 public:
  CKitDatabases();
  ~CKitDatabases() override;

  // False when the database object could not start its engine; Status
  // then says why (103: another program holds the catalogue).
  bool Ready() const { return m_ready; }
  int32_t Status() const { return m_status; }

  int32_t EnsureDefault(std::string* error) override;
  int32_t AllIds(std::vector<int32_t>* ids) override;
  std::string Name(int32_t databaseId) override;
  int32_t Select(const std::vector<int32_t>& exclude, int32_t* chosen, QWidget* parent) override;

  // The name a database made on first start gets (CP932).
  static const char* DefaultName();

 private:
  std::unique_ptr<CULDAObj> m_obj;
  bool m_ready = false;
  int32_t m_status = 0;
};
