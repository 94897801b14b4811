#include "ThumbnailMaker.h"

#include "PictureStop.h"
#include "ThreadHandOff.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

// What the picture thread knows of a maker: whether it is still there to
// be told. The maker clears it, under the mutex, before it goes; a picture
// is posted to it only under the same mutex while it is set.
struct CThumbnailOwner {
  std::mutex mutex;
  QObject* target = nullptr;
};

namespace {

int ReadyEventType() {
  static const int type = QEvent::registerEventType();
  return type;
}

// A made picture on its way to its maker: made on the picture thread, read
// and freed on the maker's (ThreadHandOff.h).
class CPictureReadyEvent : public QEvent {
 public:
  CPictureReadyEvent(std::string key, QImage picture)
      : QEvent(static_cast<QEvent::Type>(ReadyEventType())), m_key(std::move(key)), m_picture(std::move(picture)) {
    ThreadHandOff(this);
  }
  ~CPictureReadyEvent() override { ThreadTakeOver(this); }
  const std::string& Key() const {
    ThreadTakeOver(this);
    return m_key;
  }
  const QImage& Picture() const {
    ThreadTakeOver(this);
    return m_picture;
  }

 private:
  std::string m_key;
  QImage m_picture;
};

// How many CHold live.
std::atomic<int> s_holds{0};

struct CJob {
  std::shared_ptr<CThumbnailOwner> owner;
  std::string key;
  CThumbnailMaker::Work work;
};

// The one picture thread: a stack of jobs (the newest ask is the one most
// likely still in view) worked one at a time.
//
// It ends with the program (or before the modules whose code its works are
// unload): the stop flag, lent to each work while it runs, makes a decode
// under way give up at its next row or its next read of the file, so that
// the join waits for a row or a read, not for the rest of a picture nobody
// will see. A work stopped so is thrown away, never handed back as a failed
// picture.
class CPictureThread {
 public:
  CPictureThread() : m_thread([this] { Run(); }) {}
  ~CPictureThread() {
    m_stop.store(true);
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_stopping = true;
      m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
  }

  void Put(CJob job) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
  }

  // Drops the jobs of owner not started yet.
  void DropOf(const CThumbnailOwner* owner) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.erase(std::remove_if(m_jobs.begin(), m_jobs.end(), [owner](const CJob& j) { return j.owner.get() == owner; }),
                 m_jobs.end());
    m_idle.notify_all();
  }

  // The holds changed: the thread looks again.
  void Wake() {
    { std::lock_guard<std::mutex> lock(m_mutex); }
    m_wake.notify_all();
  }

  // Blocks until no job waits and none runs.
  void WaitIdle() {
    std::unique_lock<std::mutex> lock(m_mutex);
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_working; });
  }

  bool Idle() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.empty() && !m_working;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
      m_wake.wait(lock, [this] { return m_stopping || (!m_jobs.empty() && s_holds == 0); });
      if (m_stopping) return;
      CJob job = std::move(m_jobs.back());
      m_jobs.pop_back();
      m_working = true;
      lock.unlock();
      QImage picture;
      if (job.work) {
        const CPictureStopScope stop(m_stop);
        picture = job.work();
      }
      if (!m_stop.load()) {
        std::lock_guard<std::mutex> owner(job.owner->mutex);
        if (job.owner->target)
          QCoreApplication::postEvent(job.owner->target, new CPictureReadyEvent(std::move(job.key), std::move(picture)));
      }
      job = CJob();
      lock.lock();
      m_working = false;
      if (m_jobs.empty()) m_idle.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::vector<CJob> m_jobs;
  bool m_working = false;
  bool m_stopping = false;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;  // last: it starts once the rest is made
};

// The thread of the present application object, made on the first ask and
// ended by the application object's own teardown.
std::mutex s_threadMutex;
CPictureThread* s_thread = nullptr;

CPictureThread* PictureThread(bool make) {
  std::lock_guard<std::mutex> lock(s_threadMutex);
  if (!s_thread && make) {
    s_thread = new CPictureThread;
    qAddPostRoutine(CThumbnailMaker::StopPictureThread);
  }
  return s_thread;
}

}  // namespace

void CThumbnailMaker::StopPictureThread() {
  CPictureThread* thread = nullptr;
  {
    std::lock_guard<std::mutex> lock(s_threadMutex);
    std::swap(thread, s_thread);
  }
  if (!thread) return;
  // Stopped before the application's end, it is not stopped there again; a
  // thread started later registers anew.
  qRemovePostRoutine(StopPictureThread);
  delete thread;
}

CThumbnailMaker::CThumbnailMaker(QObject* parent) : QObject(parent), m_owner(std::make_shared<CThumbnailOwner>()) {
  m_owner->target = this;
}

CThumbnailMaker::~CThumbnailMaker() {
  {
    std::lock_guard<std::mutex> lock(m_owner->mutex);
    m_owner->target = nullptr;
  }
  if (CPictureThread* thread = PictureThread(false)) thread->DropOf(m_owner.get());
  // A picture posted before the target was cleared is removed with the
  // object's other posted events.
}

bool CThumbnailMaker::Ask(const std::string& key, Work work, Done done) {
  if (m_done.count(key)) return false;
  if (!QCoreApplication::instance()) {
    const QImage picture = work ? work() : QImage();
    if (done) done(picture);
    return true;
  }
  m_done.emplace(key, std::move(done));
  PictureThread(true)->Put(CJob{m_owner, key, std::move(work)});
  return true;
}

void CThumbnailMaker::DropAll() {
  m_done.clear();
  if (CPictureThread* thread = PictureThread(false)) thread->DropOf(m_owner.get());
}

bool CThumbnailMaker::event(QEvent* event) {
  if (event->type() != ReadyEventType()) return QObject::event(event);
  auto* ready = static_cast<CPictureReadyEvent*>(event);
  auto found = m_done.find(ready->Key());
  if (found == m_done.end()) return true;  // dropped since it was asked
  const Done done = std::move(found->second);
  m_done.erase(found);
  if (done) done(ready->Picture());
  return true;
}

CThumbnailMaker::CHold::CHold() { ++s_holds; }

CThumbnailMaker::CHold::~CHold() {
  if (--s_holds > 0) return;
  if (CPictureThread* thread = PictureThread(false)) thread->Wake();
}

void CThumbnailMaker::Settle() {
  for (;;) {
    CPictureThread* thread = PictureThread(false);
    if (!thread) return;
    thread->WaitIdle();
    QCoreApplication::sendPostedEvents(nullptr, ReadyEventType());
    // A picture handed back may have led to another ask.
    if (thread->Idle()) return;
  }
}
