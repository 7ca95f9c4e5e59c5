// Counts heap allocations made while the tweener steps hundreds of running tweens.

#include "TweenFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Keeps setup and gtest's own allocations out of the count: only those made while this is true are
// added.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* counted(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    // malloc may return null for zero bytes, which would look like running out of memory, so at
    // least one byte is requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

// Replaces the global operator for the whole program. The memory comes from malloc, so the delete
// forms below must all use free.
void* operator new(std::size_t n) {
    return counted(n);
}
void* operator new[](std::size_t n) {
    return counted(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace eng;
using namespace eng::test;

namespace {

using TweenLoad = TweenTest;

TEST_F(TweenLoad, StepsHundredsOfTweensWithoutAllocating) {
    float sink = 0;
    for (int i = 0; i < 100; ++i) {
        auto& o = object("O" + std::to_string(i));
        // Reserved up front so that recording values in OnValue does not grow the vector during
        // the counted frames.
        o.addComponent<Receiver>().values.reserve(4096);
        const TweenOptions slow{.duration = 30.0, .onComplete = "OnDone", .onUpdate = "OnValue"};
        tweener.moveTo(o, {1, 2, 3}, slow);
        tweener.rotateTo(o, {0, 90, 0}, {.duration = 30.0, .ease = Ease::InOutBack});
        tweener.shakePosition(o, {1, 1, 1}, {.duration = 30.0, .loop = Loop::PingPong});
        tweener.valueTo(o, 0, 1,
                        {.duration = 30.0, .ease = Ease::OutBounce, .updated = [&sink](float v) {
                             sink += v;
                         }});
    }
    // Short tweens that end inside the counted frames: ending must not allocate either.
    for (int i = 0; i < 50; ++i) {
        tweener.valueTo(*host.objects()[static_cast<std::size_t>(i)], 0, 1, {.duration = 0.1});
    }
    host.runFrame(1.0 / 60.0);  // starts them all: start values, named targets
    // 100 objects with four tweens each, plus 50 short ones.
    ASSERT_EQ(tweener.count(), 450u);

    gAllocations = 0;
    gCounting = true;
    // Calls the tweener directly instead of running host frames, so the host's own work stays out
    // of the count.
    for (int i = 0; i < 20; ++i)
        tweener.update();
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    // The 50 short tweens have ended; the 30-second ones remain.
    EXPECT_EQ(tweener.count(), 400u);
    EXPECT_GT(sink, 0.0f);
}

}  // namespace
