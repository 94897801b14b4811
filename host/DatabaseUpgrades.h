#pragma once
// Databases written before folder orders were kept in their files are
// upgraded once, at the start, before any window reads them: each on a
// thread of its own while a progress box says how far it is (a database of
// a million records takes a while). What cannot be upgraded now stays as it
// was, is read as before (each folder's order made in memory, slower), and
// is tried again at the next start; the words for it are handed back.
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

// The upgrade of one database, run off the user's thread: its status
// (0 done), with progress(done, total) called now and then.
using CDatabaseUpgradeRun = std::function<int32_t(int32_t db, const std::function<void(int64_t, int64_t)>& progress)>;

struct CDatabaseToUpgrade {
  int32_t id = 0;
  QString name;
};

// Upgrades the databases, showing the box while it works; the warnings of
// those that failed (empty when all went well).
QString UpgradeDatabases(const std::vector<CDatabaseToUpgrade>& databases, const CDatabaseUpgradeRun& run,
                         QWidget* parent);

// The databases of the engine folder that need it, and the kit's upgrade
// of one (a database object of its own, on the thread that runs it).
std::vector<CDatabaseToUpgrade> DatabasesToUpgrade();
int32_t RunKitUpgrade(int32_t db, const std::function<void(int64_t, int64_t)>& progress);
