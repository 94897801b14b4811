#pragma once
// Folder opens in a scope. The engine counts every open it answered, a
// refused one included, as one the caller must close, except an open that
// answered 701 (KITERR_NOTOPENED), which must not be closed. A CFukuroScope
// opens (or lock-opens) one folder through its database object and, on every
// way out, closes it again under that rule, so no path leaves a folder open
// or closes one twice.
//
// Batches. The lock-opens a database object holds on one database make one
// batch of writes, from the first of them to the close of the last (the
// outermost): that close is where the batch commits, whole. A caller that
// must know whether its writes landed calls Close() itself and looks at its
// status; the destructor's close can only be best effort.
//
// Abandoning. A change of several records that fails half-way throws its
// batch away with Abandon() on any of the batch's lock-open scopes, so that
// nothing of it stays and no change notice of it goes out. The rule, for
// nested scopes too: the whole batch goes, the writes of the enclosing
// scopes (which may belong to another caller) included, never a part of it.
// The abandoning scope closes; the enclosing ones stay open, holding their
// folders, until they close as before. Until the outermost one closes, every
// write of the object to that database answers ENGERR_ABANDONED, and the
// outermost close commits nothing and answers ENGERR_ABANDONED too, so that
// no enclosing caller reports the discarded writes as done.
#include <cstdint>

class CULDAObj;

class CFukuroScope {
 public:
  // kTryLock: a lock-open that does not wait for another suite's batch
  // (busy at once); otherwise as kLock.
  enum Mode { kRead, kLock, kTryLock };

  CFukuroScope(CULDAObj& obj, int32_t db, int32_t folder, Mode mode = kRead);
  ~CFukuroScope();
  CFukuroScope(const CFukuroScope&) = delete;
  CFukuroScope& operator=(const CFukuroScope&) = delete;

  // The status the open answered (0: open).
  int32_t Status() const { return m_status; }
  bool IsOpen() const { return m_status == 0; }
  // The database and folder the scope opened.
  int32_t Db() const { return m_db; }
  int32_t Folder() const { return m_folder; }
  // Closes now, under the rule above; the close's status (0 when there was
  // nothing to close). Later calls and the destructor do nothing.
  int32_t Close();
  // Throws the batch away under the rule above, then closes this scope.
  // 0 when it is thrown away; KITERR_BADARG for a scope that is no open
  // lock-open (nothing is done); ENGERR_IO when the storage failed to roll
  // back (the batch still never commits).
  int32_t Abandon();

 private:
  CULDAObj& m_obj;
  int32_t m_db;
  int32_t m_folder;
  int32_t m_status;
  bool m_mustClose;
  bool m_lock;
};
