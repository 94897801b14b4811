#include "DatabaseUpgrade.h"

#include "DatabaseFile.h"
#include "EngineLog.h"
#include "EngineStatus.h"

#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int64_t kTellEvery = 4096;
// How long the upgrade waits for the write lock. Another program holding it
// longer is most likely upgrading the file itself (a large one takes a
// while): this one then reads it as it is at once, rather than after the
// busy time-out, and the other's upgrade is seen when it commits.
constexpr int kLockWait = 200;  // milliseconds

constexpr int32_t kScheduleBox = 0x3003;

// Whether a file of schema 2 keeps no order for the schedule box's current
// one (written when the box's default was its insertion order).
bool ScheduleBoxUnordered(CDatabaseFile& file) {
  if (file.Version() != 2) return false;
  file.Sql().NoteSuccess();
  return !file.KeptOrder(kScheduleBox) && file.Sql().LastError() == 0;
}

}  // namespace

bool CDatabaseUpgrade::Needed(CDatabaseFile& file) { return file.Version() == 1 || ScheduleBoxUnordered(file); }

int32_t CDatabaseUpgrade::Run(CDatabaseFile& file, const CUpgradeProgress& progress) {
  if (!Needed(file)) return ENG_OK;
  if (file.InBatch()) return ENGERR_BUSY;
  file.LeaveSnapshot();
  file.Sql().NoteSuccess();
  file.Sql().LimitBusyWait(kLockWait);
  const bool locked = file.Sql().Run("BEGIN IMMEDIATE");
  file.Sql().LimitBusyWait(std::nullopt);
  if (!locked) return file.Sql().FailureStatus();
  // Another connection may have upgraded it since this one opened it.
  file.NoteOthers();
  if (!file.ReadVersion()) {
    file.Sql().Exec("ROLLBACK");
    return ENGERR_CORRUPT;
  }
  if (!Needed(file)) {
    file.Sql().Exec("ROLLBACK");
    return ENG_OK;
  }
  CDatabaseUpgrade upgrade(file, progress);
  file.Keys().PushFrame();
  const bool ok =
      (file.Version() == 1 ? upgrade.Upgrade() : upgrade.OrderTheScheduleBox()) && file.Sql().Run("COMMIT");
  file.Keys().PopFrame(false);
  if (ok)
    file.Keys().Committed();
  else
    file.Keys().RolledBack();
  if (!ok) {
    const int32_t status = file.Sql().FailureStatus();
    file.Sql().Exec("ROLLBACK");
    file.ReadVersion();  // the schema it had, read as before
    qCWarning(lcEngine) << "upgrading" << file.Path().c_str() << "failed; it stays as it was";
    return status == ENG_OK ? ENGERR_IO : status;
  }
  file.Touch();
  file.ForgetFolders();
  if (progress && upgrade.m_told != upgrade.m_total) progress(upgrade.m_total, upgrade.m_total);
  return ENG_OK;
}

bool CDatabaseUpgrade::Upgrade() {
  CSqlConnection& sql = m_file.Sql();
  CSqlStatement* st = sql.Prepare("SELECT count(*) FROM records");
  if (!st || !st->Step()) return false;
  m_total = st->Int(0);
  st->Run();
  bool read = false;
  for (int32_t folder : m_file.FolderIds(&read)) {
    const int32_t n = m_file.MemberCount(folder);
    if (n < 0) return false;
    m_total += n;
  }
  if (!read || !m_file.CreateOrderTables() || !SetEnds()) return false;
  m_file.m_version = 2;
  m_file.Keys().SetKept(true);
  if (!FillOrders() || !sql.Exec("DROP INDEX records_begin")) return false;
  // The starts are in the orders now (DatabaseFile.h).
  m_file.m_homeIndexed = false;
  return sql.Exec("PRAGMA user_version=2");
}

bool CDatabaseUpgrade::SetEnds() {
  // Collected first, written after: the rows are not changed under the scan.
  std::vector<std::pair<int32_t, std::string>> ends;
  CSqlStatement* st = m_file.Sql().Prepare("SELECT id, tend, body FROM records");
  if (!st) return false;
  while (st->Step()) {
    const CTimeKeys keys = TimeKeysOf(st->Blob(2));
    const bool hasEnd = !st->IsNull(1);
    if (keys.end && (!hasEnd || st->Blob(1) != *keys.end))
      ends.emplace_back(static_cast<int32_t>(st->Int(0)), *keys.end);
    Step();
  }
  if (st->Failed()) return false;
  st = m_file.Sql().Prepare("UPDATE records SET tend=?2 WHERE id=?1");
  if (!st) return false;
  for (const auto& [id, end] : ends)
    if (!st->Reset().Bind(1, id).BindText(2, end).Run()) return false;
  return true;
}

bool CDatabaseUpgrade::FillOrders() {
  bool read = false;
  const std::vector<int32_t> folders = m_file.FolderIds(&read);
  if (!read) return false;
  for (int32_t folder : folders) {
    m_file.Sql().NoteSuccess();
    const CFolderOrder order = m_file.OrderOf(folder);
    if (m_file.Sql().LastError() != 0) return false;  // its sort condition could not be read
    CSqlStatement* st = m_file.Sql().Prepare("INSERT INTO orders(folder, shape, used) VALUES(?1, ?2, 1)");
    if (!st || !st->Bind(1, folder).BindBlob(2, OrderShape(order)).Run()) return false;
    const int64_t ord = m_file.Sql().LastInsertId();
    if (!m_file.Keys().Fill(ord, folder, order, [this] { Step(); })) return false;
  }
  m_file.Keys().Forget();
  return true;
}

bool CDatabaseUpgrade::OrderTheScheduleBox() {
  m_total = m_file.MemberCount(kScheduleBox);
  if (m_total < 0) return false;
  m_file.Sql().NoteSuccess();
  const CFolderOrder order = m_file.OrderOf(kScheduleBox);
  if (m_file.Sql().LastError() != 0) return false;
  // Made from the insertion order's entries, which then go: every write to
  // a schedule would otherwise keep an order nothing reads.
  return m_file.Keys().Select(kScheduleBox, order, [this] { Step(); }) &&
         m_file.Keys().Drop(kScheduleBox, CFolderOrder{});
}

void CDatabaseUpgrade::Step(int64_t n) {
  m_done += n;
  if (m_progress && m_done - m_told >= kTellEvery) {
    m_told = m_done;
    m_progress(m_done, m_total);
  }
}
