#pragma once
// A benchmark's database kit: its own data folder (BenchFolder.h), a
// database object on it, and the databases the benchmark writes.
#include "BenchFolder.h"
#include "KitStatus.h"
#include "ULDAObj.h"

#include <cstdint>
#include <string>

class CBenchKit {
 public:
  explicit CBenchKit(const std::string& name) : m_folder(name) { m_ready = m_obj.Init(nullptr); }
  // The object lets go of its engine before the folder under it goes.
  ~CBenchKit() { m_obj.End(); }
  bool Ready() const { return m_ready; }
  CULDAObj& Obj() { return m_obj; }
  const std::string& Path() const { return m_folder.Path(); }
  // A new database of that name; 0 when the object or the creation failed.
  int32_t Create(std::string name) {
    int32_t db = 0;
    if (!m_ready || m_obj.Create(name, &db) != KIT_OK) return 0;
    return db;
  }

 private:
  CBenchFolder m_folder;
  CULDAObj m_obj;
  bool m_ready = false;
};
