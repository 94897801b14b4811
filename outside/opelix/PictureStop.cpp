/*
 * Keeps one stop flag pointer per thread, and two hooks that all threads share.
 */
#include "PictureStop.h"

namespace {

thread_local const std::atomic<bool>* t_stop = nullptr;
std::atomic<PictureRowHook> s_rowHook{nullptr};
std::atomic<PictureReadHook> s_readHook{nullptr};

}  // namespace

// Keeps the outer flag for the destructor to restore; stop is held by address, so it must outlive
// the scope.
CPictureStopScope::CPictureStopScope(const std::atomic<bool>& stop) : m_outer(t_stop) { t_stop = &stop; }

CPictureStopScope::~CPictureStopScope() { t_stop = m_outer; }

bool PictureStopAsked() { return t_stop && t_stop->load(std::memory_order_relaxed); }

void SetPictureRowHook(PictureRowHook hook) { s_rowHook.store(hook); }

PictureRowHook PictureRowHookSet() { return s_rowHook.load(std::memory_order_relaxed); }

void SetPictureReadHook(PictureReadHook hook) { s_readHook.store(hook); }

PictureReadHook PictureReadHookSet() { return s_readHook.load(std::memory_order_relaxed); }
