#pragma once
// Folder opens in a scope. The engine counts every open it answered, a
// refused one included, as one the caller must close, except an open that
// answered 701 (KITERR_NOTOPENED), which must not be closed. A CFukuroScope
// opens (or lock-opens) one folder through its database object and, on every
// way out, closes it again under that rule, so no path leaves a folder open
// or closes one twice.
//
// The close of the outermost lock-open is where a batch of writes commits:
// a caller that must know whether its writes landed calls Close() itself and
// looks at its status; the destructor's close can only be best effort.
#include <cstdint>

class CULDAObj;

class CFukuroScope {
 public:
  enum Mode { kRead, kLock };

  CFukuroScope(CULDAObj& obj, int32_t db, int32_t folder, Mode mode = kRead);
  ~CFukuroScope();
  CFukuroScope(const CFukuroScope&) = delete;
  CFukuroScope& operator=(const CFukuroScope&) = delete;

  // The status the open answered (0: open).
  int32_t Status() const { return m_status; }
  bool IsOpen() const { return m_status == 0; }
  // Closes now, under the rule above; the close's status (0 when there was
  // nothing to close). Later calls and the destructor do nothing.
  int32_t Close();

 private:
  CULDAObj& m_obj;
  int32_t m_db;
  int32_t m_folder;
  int32_t m_status;
  bool m_mustClose;
};
