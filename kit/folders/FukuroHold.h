#pragma once
// A folder held for one run that empties it and fills it again over many
// writes (a search's result box), from the scope's start to its end: while
// it stands, the same run of another window or another suite on the data
// folder is refused at once (busy) instead of emptying what this run has
// stored so far, and its count stays this run's own. A hold keeps out only
// the runs that ask for it; it refuses no write.
#include <cstdint>

class CULDAObj;

class CFukuroHold {
 public:
  CFukuroHold(CULDAObj& obj, int32_t db, int32_t folder);
  ~CFukuroHold();
  CFukuroHold(const CFukuroHold&) = delete;
  CFukuroHold& operator=(const CFukuroHold&) = delete;

  // What the take answered: 0 when taken; ENGERR_BUSY while another holds
  // the folder; or why the hold could not be taken (an unknown database, a
  // hold file that cannot be made): never taken for held.
  int32_t Status() const { return m_status; }
  bool IsHeld() const { return m_held; }
  // Lets go now (the destructor then does nothing).
  void Release();

 private:
  CULDAObj& m_obj;
  int32_t m_db;
  int32_t m_folder;
  int32_t m_status;
  bool m_held;
};
