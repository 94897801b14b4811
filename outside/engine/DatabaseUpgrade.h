#pragma once
// The upgrade of a database file of schema 1 (written before folder orders
// were kept in the file) to schema 2, in one transaction: the order tables
// are made, every folder's current order is filled with its members' keys
// and counted, the TIME end of each record without one is set to its start
// (a record without an end ends on its start), and the index of the records'
// starts goes (the orders hold them now: DatabaseFile.h). A crash or a failure
// half-way leaves the file at schema 1, whole, and this program reads it as
// such (each folder's order made in memory) until an upgrade succeeds.
//
// A file of schema 2 written while the schedule box (0x3003) read in the
// order its records joined it keeps that order and not its start order of
// now (FolderOrder.h): its start order is made, in one transaction too, and
// the insertion order goes (no condition can ask for it any more: one
// without keys reads as the default). Until then the box is read in its
// start order made in memory (FolderView.h).
//
// Progress: done and total count the records read for the ends, then each
// member put into an order; the callback hears them every few thousand and
// at the end (done == total).
#include <cstdint>
#include <functional>

class CDatabaseFile;

using CUpgradeProgress = std::function<void(int64_t done, int64_t total)>;

class CDatabaseUpgrade {
 public:
  // ENG_OK (upgraded, or nothing to do), or why not (busy: another
  // connection holds the write lock for longer than a moment, as another
  // program upgrading the file does; ENGERR_CORRUPT: the file is damaged;
  // ENGERR_IO). The file's connection is held by the caller (its mutex).
  static int32_t Run(CDatabaseFile& file, const CUpgradeProgress& progress);
  // Whether Run has work: a file of schema 1, or a schedule box without its
  // start order kept. False when that cannot be read now (the box is then
  // read as it is).
  static bool Needed(CDatabaseFile& file);

 private:
  CDatabaseUpgrade(CDatabaseFile& file, const CUpgradeProgress& progress) : m_file(file), m_progress(progress) {}
  bool Upgrade();
  bool OrderTheScheduleBox();
  bool SetEnds();
  bool FillOrders();
  void Step(int64_t n = 1);

  CDatabaseFile& m_file;
  const CUpgradeProgress& m_progress;
  int64_t m_done = 0;
  int64_t m_total = 0;
  int64_t m_told = 0;
};
