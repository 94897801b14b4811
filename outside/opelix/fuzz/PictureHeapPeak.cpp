#include "PictureHeapPeak.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>

#include <pthread.h>

// Under a sanitizer, whose runtime owns malloc, its hooks are taken instead
// of allocation calls of our own.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define KORV_HEAP_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KORV_HEAP_SANITIZER 1
#endif

namespace {

// The large blocks held, by address: an open table that never allocates,
// so that it can be kept from inside malloc itself.
constexpr size_t kSlots = 1u << 14;

struct CSlot {
  const volatile void* block;
  size_t size;
};

CSlot s_slots[kSlots];
std::atomic_flag s_lock = ATOMIC_FLAG_INIT;
std::atomic<bool> s_measuring{false};
pthread_t s_thread;
uint64_t s_live = 0, s_peak = 0;
size_t s_used = 0;
bool s_overflow = false;
bool s_watched = false;

class CLock {
 public:
  CLock() {
    while (s_lock.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~CLock() { s_lock.clear(std::memory_order_release); }
};

size_t SlotOf(const volatile void* block) {
  auto key = reinterpret_cast<uintptr_t>(block);
  key ^= key >> 17;
  key *= 0x9E3779B97F4A7C15ull;
  return static_cast<size_t>(key >> 40) & (kSlots - 1);
}

void Noted(const volatile void* block, size_t size) {
  if (!block || size < kLargeBlock || !s_measuring.load(std::memory_order_relaxed)) return;
  if (!pthread_equal(pthread_self(), s_thread)) return;
  const CLock lock;
  if (s_used * 2 >= kSlots) {
    s_overflow = true;
    return;
  }
  for (size_t i = SlotOf(block);; i = (i + 1) & (kSlots - 1)) {
    if (s_slots[i].block == nullptr) {
      s_slots[i] = {block, size};
      ++s_used;
      break;
    }
  }
  s_live += size;
  if (s_live > s_peak) s_peak = s_live;
}

void LetGo(const volatile void* block) {
  if (!block || !s_measuring.load(std::memory_order_relaxed)) return;
  const CLock lock;
  for (size_t i = SlotOf(block); s_slots[i].block != nullptr; i = (i + 1) & (kSlots - 1)) {
    if (s_slots[i].block != block) continue;
    s_live -= s_slots[i].size;
    // Removed without breaking the runs of the slots after it: each is put
    // again where it would go now.
    s_slots[i] = {nullptr, 0};
    --s_used;
    for (size_t j = (i + 1) & (kSlots - 1); s_slots[j].block != nullptr; j = (j + 1) & (kSlots - 1)) {
      const CSlot moved = s_slots[j];
      s_slots[j] = {nullptr, 0};
      size_t k = SlotOf(moved.block);
      while (s_slots[k].block != nullptr) k = (k + 1) & (kSlots - 1);
      s_slots[k] = moved;
    }
    return;
  }
}

}  // namespace

#if defined(KORV_HEAP_SANITIZER)

extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));

namespace {

bool Watch() {
  static const bool installed = __sanitizer_install_malloc_and_free_hooks(Noted, LetGo) != 0;
  return installed;
}

}  // namespace

#else

// The test program's own allocation calls: each hands the call on to the C
// library's and notes what it gave or took.
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);

void* malloc(size_t size) {
  void* block = __libc_malloc(size);
  Noted(block, size);
  return block;
}

void* calloc(size_t count, size_t size) {
  void* block = __libc_calloc(count, size);
  if (block) Noted(block, count * size);
  return block;
}

void* realloc(void* block, size_t size) {
  LetGo(block);
  void* moved = __libc_realloc(block, size);
  // A failed move leaves the old block held; it was taken out of the
  // measure, which then counts it no more.
  Noted(moved, size);
  return moved;
}

void free(void* block) {
  LetGo(block);
  __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
  void* block = __libc_memalign(alignment, size);
  Noted(block, size);
  return block;
}

void* aligned_alloc(size_t alignment, size_t size) { return memalign(alignment, size); }

int posix_memalign(void** result, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  void* block = memalign(alignment, size);
  if (!block && size != 0) return ENOMEM;
  *result = block;
  return 0;
}
}

namespace {

bool Watch() { return true; }

}  // namespace

#endif

CHeapPeak::CHeapPeak() {
  s_watched = Watch();
  const CLock lock;
  for (CSlot& slot : s_slots) slot = {nullptr, 0};
  s_used = 0;
  s_live = 0;
  s_peak = 0;
  s_overflow = false;
  s_thread = pthread_self();
  s_measuring.store(true);
}

CHeapPeak::~CHeapPeak() { s_measuring.store(false); }

uint64_t CHeapPeak::Peak() const {
  const CLock lock;
  return s_peak;
}

bool CHeapPeak::Seen() const {
  const CLock lock;
  return s_watched && !s_overflow;
}
