#pragma once
// Another suite holding the database, as its import does: a forked child
// opens the database with a kit object of its own and lock-opens a folder,
// which begins its write batch (SQLite's write lock on the database file),
// and keeps it until the test lets it go. While it holds, every write of
// this process to that database is refused as busy; the wait for a lock is
// set to nothing meanwhile, so the refusal comes at once and no test waits
// out the five seconds. Header only: the tests that use it link the kit.
#include "ChildProcess.h"
#include "FukuroScope.h"
#include "KitStatus.h"
#include "Sql.h"
#include "ULDAObj.h"

#include <cstdint>

namespace korvtest {

class CHeldDatabase {
 public:
  CHeldDatabase(int32_t db, int32_t folder)
      : m_child([db, folder](CChildProcess& self) {
          CULDAObj obj;
          if (!obj.Init(nullptr)) return false;
          bool closed = false;
          {
            CFukuroScope batch(obj, db, folder, CFukuroScope::kLock);
            if (batch.IsOpen()) {
              self.Tell('b');
              self.AwaitGo();
              closed = batch.Close() == KIT_OK;
            }
          }
          obj.End();
          return closed;
        }) {
    m_holding = m_child.Heard() == 'b';
    CSqlConnection::SetBusyTimeout(0);
  }
  ~CHeldDatabase() { LetGo(); }
  CHeldDatabase(const CHeldDatabase&) = delete;
  CHeldDatabase& operator=(const CHeldDatabase&) = delete;

  // Whether the other suite holds its batch now.
  bool Holding() const { return m_holding; }
  // The other suite ends its batch (writing nothing) and ends; true when it
  // ended well. Waits for a lock as long as usual again.
  bool LetGo() {
    if (m_done) return m_ended;
    m_done = true;
    m_holding = false;
    m_child.Go();
    m_ended = m_child.Wait() == 0;
    CSqlConnection::SetBusyTimeout(5000);
    return m_ended;
  }

 private:
  CChildProcess m_child;
  bool m_holding = false;
  bool m_done = false;
  bool m_ended = false;
};

}  // namespace korvtest
