#pragma once
// Hand-offs between threads that travel through Qt's event queue, told to
// ThreadSanitizer. Qt is not built with the sanitizer, so the locks of its
// queue are out of its sight: an event a worker makes and posts, and the
// window's thread handles, would look to it as two threads touching the
// same memory with nothing between them. The maker of such an event hands
// it off once it is whole; whoever reads or frees it takes it over first.
// That is exactly the order the queue gives; nothing else is said. In any
// other build both calls are nothing.
#if defined(__SANITIZE_THREAD__)
#define KORV_TELL_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KORV_TELL_TSAN 1
#endif
#endif

#ifdef KORV_TELL_TSAN
#include <sanitizer/tsan_interface.h>
inline void ThreadHandOff(const void* what) { __tsan_release(const_cast<void*>(what)); }
inline void ThreadTakeOver(const void* what) { __tsan_acquire(const_cast<void*>(what)); }
#else
inline void ThreadHandOff(const void*) {}
inline void ThreadTakeOver(const void*) {}
#endif
