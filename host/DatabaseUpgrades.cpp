#include "DatabaseUpgrades.h"

#include "CodePage.h"
#include "DWordArray.h"
#include "HostMessages.h"
#include "KitStatus.h"
#include "ULDAObj.h"
#include "WorkProgressBox.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <thread>

namespace {

// What the working thread tells the box.
struct CUpgradeState {
  std::atomic<int64_t> done{0};
  std::atomic<int64_t> total{0};
  std::atomic<bool> finished{false};
  std::atomic<int32_t> status{0};
};

}  // namespace

QString UpgradeDatabases(const std::vector<CDatabaseToUpgrade>& databases, const CDatabaseUpgradeRun& run,
                         QWidget* parent) {
  QString warnings;
  if (databases.empty()) return warnings;
  // An upgrade cannot stop part-way: the box has no button, and nothing
  // closes it but the end of the upgrades.
  CWorkProgressBox box(parent);
  box.setWindowTitle(QStringLiteral("Korvastel"));
  box.SetText(QStringLiteral("データベースを新しい形式に変換しています..."));
  box.show();
  for (size_t i = 0; i < databases.size(); ++i) {
    const int32_t db = databases[i].id;
    box.SetText(QStringLiteral("データベースを新しい形式に変換しています (%1 / %2)...")
                    .arg(static_cast<qulonglong>(i + 1))
                    .arg(static_cast<qulonglong>(databases.size())));
    box.SetProgress(0, 1);
    CUpgradeState state;
    std::thread worker([&state, &run, db] {
      state.status = run(db, [&state](int64_t done, int64_t total) {
        state.total = total;
        state.done = done;
      });
      state.finished = true;
    });
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
      box.SetProgress(state.done.load(), state.total.load());
      if (state.finished) wait.quit();
    });
    poll.start(50);
    if (!state.finished) wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    box.SetProgress(1, 1);
    if (state.status != KIT_OK) warnings += HostMessages::DatabaseNotUpgraded(databases[i].name, state.status) + QLatin1Char('\n');
  }
  return warnings.trimmed();
}

std::vector<CDatabaseToUpgrade> DatabasesToUpgrade() {
  std::vector<CDatabaseToUpgrade> out;
  CULDAObj obj;
  if (!obj.Init(nullptr)) return out;
  CDWordArray ids;
  if (obj.GetAllDBID(ids)) {
    for (uint32_t id : ids) {
      bool needed = false;
      const auto db = static_cast<int32_t>(id);
      if (obj.NeedsUpgrade(db, &needed) != KIT_OK || !needed) continue;
      std::string name;
      obj.GetDBName(db, name);
      out.push_back({db, FromCp932(name)});
    }
  }
  obj.End();
  return out;
}

int32_t RunKitUpgrade(int32_t db, const std::function<void(int64_t, int64_t)>& progress) {
  CULDAObj obj;
  if (!obj.Init(nullptr)) return KITERR_MEMORY;
  const int32_t status = obj.UpgradeDatabase(db, progress);
  obj.End();
  return status;
}
