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
    none.finish();  // nothing to wait for
    BackgroundWork moved = std::move(none);
    EXPECT_FALSE(moved.started());
}

}  // namespace
}  // namespace eng
