/*
 * Keeps one hook for the process behind an atomic flag.
 */
#include "BufferSeam.h"

#include <atomic>

namespace {

std::atomic<bool> g_armed{false};

std::function<void(EBufferStep)>& Hook() {
  static std::function<void(EBufferStep)> hook;
  return hook;
}

}  // namespace

void SetBufferSeam(std::function<void(EBufferStep)> hook) {
  // Disarmed before the swap, so calls that see the flag skip the hook.
  g_armed.store(false);
  Hook() = std::move(hook);
  g_armed.store(static_cast<bool>(Hook()));
}

void BufferSeamAt(EBufferStep step) {
  if (!g_armed.load(std::memory_order_relaxed)) return;
  Hook()(step);
}
