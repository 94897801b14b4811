#pragma once
// A read scope in a C++ scope: the reads of one database object on one
// database from construction to End (or destruction) share one snapshot of
// the database, and the engine takes the file's read lock once for them
// instead of once a statement. For reads that belong together: a folder
// walk, a list's rows, records read by id in a loop.
//
// A scope never outlives the piece of work it serves: it is ended before
// control goes back to the event loop, so a later call never reads an older
// snapshot than the last commit. A write made inside it lands at once, and
// the reads after it see it.
#include <cstdint>

class CULDAObj;

class CReadScope {
 public:
  CReadScope(CULDAObj& obj, int32_t db);
  ~CReadScope();
  CReadScope(const CReadScope&) = delete;
  CReadScope& operator=(const CReadScope&) = delete;

  // Ends the scope now; later calls and the destructor do nothing.
  void End();

 private:
  CULDAObj& m_obj;
  int32_t m_db;
  bool m_open;
};
