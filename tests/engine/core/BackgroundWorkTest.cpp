#include "engine/core/BackgroundWork.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace eng {
namespace {

// Work that runs until it is asked to stop, counting its rounds.
BackgroundWork spinner(std::atomic<int>& rounds, std::atomic<bool>& ended) {
    return BackgroundWork([&rounds, &ended](const std::atomic<bool>& stop) {
        while (!stop.load()) {
            ++rounds;
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ended = true;
    });
}

TEST(BackgroundWork, DroppingOrReplacingTheHandleStopsTheWorkAndWaitsForIt) {
    std::atomic<int> rounds{0};
    std::atomic<bool> firstEnded{false}, secondEnded{false};
    {
        BackgroundWork w = spinner(rounds, firstEnded);
        EXPECT_TRUE(w.started());
        while (rounds.load() == 0)
            std::this_thread::yield();
        // Replacing it joins the first before the second takes its place.
        w = spinner(rounds, secondEnded);
        EXPECT_TRUE(firstEnded.load());
        EXPECT_FALSE(secondEnded.load());
    }
    EXPECT_TRUE(secondEnded.load());

    BackgroundWork none;
    EXPECT_FALSE(none.started());
    EXPECT_FALSE(none.running());
    none.finish();  // nothing to wait for
    BackgroundWork moved = std::move(none);
    EXPECT_FALSE(moved.started());
}

// running() tells the owner whether the work is still at it, without waiting for it.
TEST(BackgroundWork, RunningIsTrueUntilTheWorkReturns) {
    std::atomic<bool> release{false}, entered{false};
    BackgroundWork w([&](const std::atomic<bool>&) {
        entered = true;
        while (!release.load())
            std::this_thread::yield();
    });
    while (!entered.load())
        std::this_thread::yield();
    EXPECT_TRUE(w.running());
    release = true;
    while (w.running())
        std::this_thread::yield();
    EXPECT_TRUE(w.started());  // returned, but not joined yet
    w.finish();
    EXPECT_FALSE(w.running());
}

}  // namespace
}  // namespace eng
