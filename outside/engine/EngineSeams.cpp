/*
 * Keeps one process-wide hook in an atomic pointer and calls it from whichever thread arrives.
 */
#include "EngineSeams.h"

#include <atomic>

namespace EngineSeams {
namespace {
std::atomic<Hook> g_hook{nullptr};
}  // namespace

void SetHook(Hook hook) { g_hook.store(hook); }

void Reach(CPoint point) {
  if (const Hook hook = g_hook.load(std::memory_order_relaxed)) hook(point);
}

}  // namespace EngineSeams
