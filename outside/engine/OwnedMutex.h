#pragma once
// A mutex that knows which thread holds it, so that code documented as
// "caller holds the mutex" can check it (EngineAssert.h). Meets BasicLockable
// for std::lock_guard and std::unique_lock.
#include <atomic>
#include <mutex>
#include <thread>

template <class Mutex>
class COwnedMutex {
 public:
  void lock() {
    m_mutex.lock();
    if (m_depth++ == 0) m_owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
  }
  void unlock() {
    if (--m_depth == 0) m_owner.store(std::thread::id(), std::memory_order_relaxed);
    m_mutex.unlock();
  }
  bool HeldByMe() const { return m_owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

 private:
  Mutex m_mutex;
  std::atomic<std::thread::id> m_owner{};
  int m_depth = 0;  // changed only by the holder
};
