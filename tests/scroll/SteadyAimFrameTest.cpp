// A frame of the aim line and of the scroll's measure allocates nothing once the line is up,
// even over a field with a big gem (whose ring the free-position test and the measure walk).
// This file counts every operator new of the suite's program; only the loops below look.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "Classes/atlasMapLayer.h"
#include "Classes/shiftLayer.h"
#include "Classes/shootLineContainer.h"
#include "ScrollFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

namespace {
void* counted(std::size_t n) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* countedOrThrow(std::size_t n) {
  if (void* p = counted(n)) return p;
  throw std::bad_alloc();
}
}  // namespace

// Every plain form is replaced, so that whatever allocates with one of them frees with ours
// (the sanitizers insist on matching pairs).
void* operator new(std::size_t n) { return countedOrThrow(n); }
void* operator new[](std::size_t n) { return countedOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return counted(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

class SteadyAimFrameTest : public scrolltest::ScrollTest {};

TEST_F(SteadyAimFrameTest, TheAimLineAndTheScrollAllocateNothingInASteadyFrame) {
  startField({{"r", 0, 0},         {"y", 0, 1},         {"b", 0, 9},         {"gem", 0, 4, 1, 1},
              {"gem", 0, 5, 1, 1}, {"gem", 1, 3, 1, 1}, {"gem", 1, 4, 0, 1}, {"gem", 1, 5, 1, 1},
              {"gem", 2, 4, 1, 1}, {"gem", 2, 5, 1, 1}});
  ASSERT_TRUE(waitForLauncher());
  ASSERT_TRUE(waitIdle());
  ASSERT_TRUE(waitForRest());
  // Aim at the gem so that the line walks the field up to it.
  press(field()->getPosByRowAndCol(2, 4));
  ASSERT_TRUE(line()->getDrawing());
  ticks(3);

  long before = g_allocations.load();
  for (int frame = 0; frame < 60; ++frame) scroll()->update(1.f / 60.f);
  EXPECT_EQ(g_allocations.load() - before, 0) << "scroll";
  before = g_allocations.load();
  for (int frame = 0; frame < 60; ++frame) line()->upLine();
  EXPECT_EQ(g_allocations.load() - before, 0) << "aim line";
}

}  // namespace
