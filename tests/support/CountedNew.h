#pragma once
// The operator new and delete of a test program that counts its allocations. Include this from
// exactly one source file of the program: it replaces the program's own. Only the thread that
// started the program, the tests' engine thread, is counted: a worker (the picture decoder's,
// which a match starts) works on its own time, and what it allocates is not the frame's.
// Every plain form is replaced, so that whatever allocates with one of them frees with ours
// (the sanitizers insist on matching pairs).

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>

namespace testsupport {
namespace counted_new {

inline std::atomic<long> allocations{0};
inline const std::thread::id countedThread = std::this_thread::get_id();

inline void* allocate(std::size_t n) noexcept {
  if (std::this_thread::get_id() == countedThread)
    allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}

inline void* allocateOrThrow(std::size_t n) {
  if (void* p = allocate(n)) return p;
  throw std::bad_alloc();
}

}  // namespace counted_new

/// The allocations of the tests' engine thread so far.
inline long engineThreadAllocations() { return counted_new::allocations.load(); }

}  // namespace testsupport

void* operator new(std::size_t n) { return testsupport::counted_new::allocateOrThrow(n); }
void* operator new[](std::size_t n) { return testsupport::counted_new::allocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return testsupport::counted_new::allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return testsupport::counted_new::allocate(n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
