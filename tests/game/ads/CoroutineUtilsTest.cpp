// The throwing-routine wrapper: the inner routine's waits pass through unchanged, and its end,
// normal or by an error, reaches the completion callback once.

#include "AdsTestSupport.h"

#include <stdexcept>

using namespace game;
using namespace game::test;
using Utils = AdsManagerAdmob::CoroutineUtils;

namespace {

// An empty component, since a routine needs one to run on and to end with.
class Runner : public eng::Component {};

// The routine keeps a reference to steps across its waits, so the vector must outlive it.
eng::Routine child(std::vector<std::string>& steps) {
    co_await eng::nextFrame();
    steps.push_back("child");
}

// Goes through a scaled wait, a real-time wait and a nested routine, leaving a mark after each.
// Started at 0 s, it marks "scaled" at 1 s, "real" at 2 s and "child" a frame later. The throw
// comes before the "end" mark, so a failed run lacks it.
eng::Routine waitsThenEnds(std::vector<std::string>& steps, bool fail) {
    steps.push_back("start");
    co_await eng::seconds(1);
    steps.push_back("scaled");
    co_await eng::realSeconds(1);
    steps.push_back("real");
    co_await child(steps);
    if (fail) throw std::runtime_error("boom");
    steps.push_back("end");
}

struct ThrowingRoutine : AdsTest, ::testing::WithParamInterface<bool> {};

}  // namespace

TEST_P(ThrowingRoutine, PassesWaitsOnAndReportsItsEndOnce) {
    const bool fail = GetParam();
    auto& runner = host.createObject("Runner").addComponent<Runner>();
    std::vector<std::string> steps;
    int ends = 0;
    std::string error;
    Utils::StartThrowingCoroutine(runner, waitsThenEnds(steps, fail), [&](std::exception_ptr e) {
        ++ends;
        // A null pointer stands for a normal end. An exception_ptr cannot be read directly, so the
        // error is rethrown to get its text.
        if (!e) return;
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& x) {
            error = x.what();
        }
    });
    EXPECT_EQ(steps, std::vector<std::string>{"start"}) << "runs at once up to its first wait";
    run(0.75);
    EXPECT_EQ(steps.size(), 1u);
    run(0.25);
    EXPECT_EQ(steps.back(), "scaled");
    run(1);
    run(1);
    EXPECT_EQ(ends, 1);
    std::vector<std::string> expected = {"start", "scaled", "real", "child"};
    if (!fail) expected.push_back("end");
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(error, fail ? "boom" : "");
    EXPECT_EQ(host.errorCount(), 0u) << "the error goes to the callback, not the host";
    // Further frames after the end must not bring a second report.
    run(2);
    EXPECT_EQ(ends, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ThrowingRoutine, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Fails" : "Ends"; });

TEST_F(AdsTest, ThrowingRoutineStopsWithItsObject) {
    auto& object = host.createObject("Runner");
    auto& runner = object.addComponent<Runner>();
    std::vector<std::string> steps;
    int ends = 0;
    Utils::StartThrowingCoroutine(runner, waitsThenEnds(steps, false),
                                  [&](std::exception_ptr) { ++ends; });
    // The routine is still in its first wait here. Destroying the object drops it without calling
    // the completion callback, so code relying on that callback gets no signal. The 5 s outlast
    // the whole routine, which needs little more than 2 s.
    host.destroy(object);
    run(5);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(steps.size(), 1u);
}
