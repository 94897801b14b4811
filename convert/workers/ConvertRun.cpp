#include "ConvertRun.h"

#include <chrono>
#include <thread>

#include "MsgId.h"
#include "WindowMessages.h"

namespace {

std::atomic<long long> g_holdAtStep{0};
std::atomic<bool> g_held{false};

}  // namespace

void CConvertRun::HoldAtStep(long long n) { g_holdAtStep.store(n); }
bool CConvertRun::Held() { return g_held.load(); }

void CConvertRun::WaitIfHeld() {
  g_holdAtStep.store(0);
  g_held = true;
  while (!PauseRequested() && !m_cancel) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  g_held = false;
}

void CConvertRun::PausePoint(const std::function<void()>& standStill, const std::function<void()>& resume) {
  if (g_holdAtStep.load(std::memory_order_relaxed) == ++m_steps) WaitIfHeld();
  if (!PauseRequested()) return;
  // Paused is said once what it lets go of is let go: the page may hand the
  // folder to another writer while it asks.
  if (standStill) standStill();
  // Not running first: whoever sees it paused must see it stopped too.
  m_running = false;
  m_paused = true;
  // Standing still: nothing but looking at the request (and at cancel, so
  // that a cancelled pause does not hang the page's wait).
  while (PauseRequested() && !m_cancel) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  m_paused = false;
  m_running = true;
  if (resume && !m_cancel) resume();
}

void CConvertRun::NotifyProgress(HWND page, WPARAM done, LPARAM total, bool last) const {
  if (!page) return;
  if (last)
    SendMessage(page, static_cast<UINT>(MsgId[2]), done, total);
  else
    PostMessage(page, static_cast<UINT>(MsgId[2]), done, total);
}

void CConvertRun::NotifyEnd(HWND page, WPARAM first, LPARAM second) const {
  if (page) PostMessage(page, static_cast<UINT>(MsgId[3]), first, second);
}

UINT CConvertRun::TakingBackMessage() {
  static const UINT id = RegisterWindowMessage("KORVASTEL_CONVERT_TAKINGBACK");
  return id;
}

void CConvertRun::NotifyTakingBack(HWND page, WPARAM done, LPARAM total) const {
  if (page) PostMessage(page, TakingBackMessage(), done, total);
}
