#include "RecordRemoval.h"

#include "KitStatus.h"
#include "Ostra.h"
#include "ULDAObj.h"
#include "WorkProgressBox.h"
#include "WindowMessages.h"

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace {

std::function<void(int64_t, int64_t)>& ProgressHook() {
  static std::function<void(int64_t, int64_t)> hook;
  return hook;
}

}  // namespace

void SetRemovalProgressHook(std::function<void(int64_t, int64_t)> hook) { ProgressHook() = std::move(hook); }

struct CRemovalRun::CState {
  std::atomic<int64_t> done{0};
  std::atomic<int64_t> total{0};
  std::mutex errorsMutex;
  std::vector<CRemovalError> errors;
  std::function<void(int64_t, int64_t)> hook;  // taken when the run is made, on the window's thread
};

CRemovalRun::CRemovalRun() : m_state(std::make_shared<CState>()) { m_state->hook = ProgressHook(); }
CRemovalRun::~CRemovalRun() = default;

std::function<void(int, int, int32_t)> CRemovalRun::ErrorSink() {
  return [state = m_state](int message, int location, int32_t status) {
    std::lock_guard lock(state->errorsMutex);
    state->errors.push_back({message, location, status});
  };
}

std::function<void(int64_t, int64_t)> CRemovalRun::Progress() {
  return [state = m_state](int64_t done, int64_t total) {
    state->total = total;
    state->done = done;
    if (state->hook) state->hook(done, total);
  };
}

namespace {

// The box: what is done and how far it has come. Nothing closes it but the
// end of the removal.
void ShowRemoval(CWorkProgressBox& box, int64_t done, int64_t total) {
  if (total <= 0) return;
  done = std::clamp<int64_t>(done, 0, total);
  box.SetProgress(done, total);
  box.SetText(QStringLiteral("削除しています。（%1 / %2 件）").arg(done).arg(total));
}

// Ends the window thread's wait when the removal's thread says it is done:
// a posted message, handed from thread to thread as every window message is.
class CWaitEnd : public QObject {
 public:
  explicit CWaitEnd(QEventLoop& wait) : m_wait(wait) {}

 protected:
  bool event(QEvent* e) override {
    if (e->type() != CWinMessageEvent::eventType()) return QObject::event(e);
    m_wait.quit();
    return true;
  }

 private:
  QEventLoop& m_wait;
};

UINT RemovalEndMessage() {
  static const UINT id = RegisterWindowMessage("KORVASTEL_REMOVAL_END");
  return id;
}

}  // namespace

bool RunRemoval(COstra& ostra, QWidget* window, int64_t records, const RemovalWork& work,
                std::vector<CRemovalError>* errors, int errorLocation) {
  errors->clear();
  // Made here, used on the removal's thread alone until it has ended, and
  // ended here: its notices go out from this thread, after the removal.
  auto obj = std::make_unique<CULDAObj>();
  if (!obj->Init(nullptr)) {
    errors->push_back({784, errorLocation, KITERR_MEMORY});
    return false;
  }
  CRemovalRun run;
  CRemovalRun::CState& state = run.State();
  state.total = records;
  bool answer = false;
  std::atomic<bool> finished{false};
  {
    CModalBracket bracket(ostra, window);
    QEventLoop wait;
    CWaitEnd end(wait);
    std::thread worker([&] {
      answer = work(*obj, run);
      finished = true;
      PostMessage(&end, RemovalEndMessage(), 0, 0);
    });
    std::unique_ptr<CWorkProgressBox> box;
    QTimer progress;
    if (records >= kBoxFrom) {
      box = std::make_unique<CWorkProgressBox>(window);
      box->setObjectName(QStringLiteral("removalBox"));
      ShowRemoval(*box, 0, records);
      box->show();
      QObject::connect(&progress, &QTimer::timeout, box.get(), [&] { ShowRemoval(*box, state.done, state.total); });
      progress.start(100);
    }
    // Input waits, as it would behind work on this thread; everything else
    // (painting, timers, the host's events) goes on.
    if (!finished) wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (box) ShowRemoval(*box, state.done, state.total);
  }
  obj->BeginAdviseData();
  obj.reset();
  std::lock_guard lock(state.errorsMutex);
  *errors = std::move(state.errors);
  return answer;
}
