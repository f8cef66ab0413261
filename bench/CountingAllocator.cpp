#include "CountingAllocator.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

#ifdef _WIN32
// The C runtime is a DLL: the linker sends every statically linked call of the malloc family to
// the __wrap_ definitions below (--wrap, set in pictures.cmake) and theirs to the runtime's own.
extern "C" {
void* __real_malloc(std::size_t);
void* __real_calloc(std::size_t, std::size_t);
void* __real_realloc(void*, std::size_t);
void __real_free(void*);
}
#define IQTEST_USABLE_SIZE _msize
#else
// glibc's own entry points, which the definitions below forward to.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
#define IQTEST_USABLE_SIZE malloc_usable_size
#endif

namespace {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};

void* Counted(void* block) {
  if (block == nullptr) return block;
  const std::size_t size = IQTEST_USABLE_SIZE(block);
  const std::size_t now = inUse.fetch_add(size) + size;
  std::size_t seen = peak.load();
  while (now > seen && !peak.compare_exchange_weak(seen, now)) {
  }
  return block;
}

void Uncount(void* block) {
  if (block != nullptr) inUse.fetch_sub(IQTEST_USABLE_SIZE(block));
}

}  // namespace

namespace CountingAllocator {
std::size_t InUse() {
  return inUse.load();
}
std::size_t Peak() {
  return peak.load();
}
void ResetPeak() {
  peak.store(inUse.load());
}
}  // namespace CountingAllocator

extern "C" {

#ifdef _WIN32
void* __wrap_malloc(std::size_t size) {
  return Counted(__real_malloc(size));
}
void* __wrap_calloc(std::size_t count, std::size_t size) {
  return Counted(__real_calloc(count, size));
}
void __wrap_free(void* block) {
  Uncount(block);
  __real_free(block);
}
void* __wrap_realloc(void* block, std::size_t size) {
  const std::size_t before = block == nullptr ? 0 : _msize(block);
  void* moved = __real_realloc(block, size);
  if (moved == nullptr && size != 0) return nullptr;  // the old block stays, still counted
  inUse.fetch_sub(before);
  return Counted(moved);
}
#else
void* malloc(std::size_t size) {
  return Counted(__libc_malloc(size));
}
void* calloc(std::size_t count, std::size_t size) {
  return Counted(__libc_calloc(count, size));
}
void free(void* block) {
  Uncount(block);
  __libc_free(block);
}
void* realloc(void* block, std::size_t size) {
  const std::size_t before = block == nullptr ? 0 : malloc_usable_size(block);
  void* moved = __libc_realloc(block, size);
  if (moved == nullptr && size != 0) return nullptr;  // the old block stays, still counted
  inUse.fetch_sub(before);
  return Counted(moved);
}
void* memalign(std::size_t alignment, std::size_t size) {
  return Counted(__libc_memalign(alignment, size));
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return Counted(__libc_memalign(alignment, size));
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
  void* block = Counted(__libc_memalign(alignment, size));
  if (block == nullptr) return ENOMEM;
  *result = block;
  return 0;
}
#endif

}  // extern "C"
