// Reachability from the kernel's route table, and the clock the services answer on.

#include "ServicesTestSupport.h"

#include "engine/services/RouteReachability.h"

using namespace eng;
using namespace eng::test;

namespace {

// Checks how a route table is judged and in which order the service clock makes its calls. The
// table cases pass text straight to hasDefaultRoute, and one test reads a file through online() to
// add the offline switch and an absent file. The clock tests step frames of 0.25 s and record
// which calls have run after each step.
constexpr const char* kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

struct RouteCase {
    const char* name;
    std::string rows;
    bool online;
};

// Needs neither host nor clock, so it takes the plain parameterised base.
class RouteTable : public ::testing::TestWithParam<RouteCase> {};

}  // namespace

TEST_P(RouteTable, OnlineOnlyWithADefaultRouteThatIsUp) {
    EXPECT_EQ(RouteReachability::hasDefaultRoute(kHeader + GetParam().rows), GetParam().online);
}

// A default route has destination and mask 00000000, and the lowest bit of the hexadecimal flags
// says that it is up: 0003 counts, 0002 does not. A route to the local network alone is not
// enough, and unreadable text means offline.
INSTANTIATE_TEST_SUITE_P(
    Cases, RouteTable,
    ::testing::Values(RouteCase{"DefaultRoute",
                                "eth0\t00000000\t0100A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
                                "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
                                true},
                      RouteCase{"OnlyLocalNetwork",
                                "eth0\t0000A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n",
                                false},
                      RouteCase{"DefaultRouteDown",
                                "eth0\t00000000\t0100A8C0\t0002\t0\t0\t100\t00000000\t0\t0\t0\n",
                                false},
                      RouteCase{"Empty", "", false},
                      RouteCase{"Garbage", "this is not a route table\n\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RouteReachabilityFile, ReadsTheTableAndHonoursOffline) {
    ScratchDir dir;
    auto table =
        dir.write("route", std::string(kHeader) +
                               "wlan0\t00000000\t0101A8C0\t0003\t0\t0\t600\t00000000\t0\t0\t0\n");
    EXPECT_TRUE(RouteReachability(false, table).online());
    EXPECT_FALSE(RouteReachability(true, table).online()) << "--offline wins";
    // A table that cannot be opened counts as offline.
    EXPECT_FALSE(RouteReachability(false, dir.path() / "missing").online());
}

TEST_F(ServiceTest, ClockCallsLaterOnRealTimeEvenWhilePaused) {
    // At scale 0 game time stands still, so the calls below can only come due on real time.
    host.setTimeScale(0);
    std::vector<std::string> calls;
    clock.after(1.0, [&] { calls.push_back("one"); });
    auto dropped = clock.after(0.5, [&] { calls.push_back("dropped"); });
    // A call added from within a running call waits for the next frame even with a delay of 0;
    // otherwise a chain of such calls could keep one frame from ending.
    clock.after(0, [&] {
        calls.push_back("zero");
        clock.after(0, [&] { calls.push_back("chained"); });
    });
    EXPECT_TRUE(calls.empty()) << "nothing runs inside after()";
    clock.cancel(dropped);
    EXPECT_FALSE(clock.pending(dropped));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero"}));
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "chained"}));
    // With the two frames before, this makes 4 × 0.25 = 1.0 s, exactly when "one" is due.
    // "dropped" would have shown up at 0.5 s.
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"zero", "chained", "one"}));
}

TEST_F(ServiceTest, ClockCallCancelledByAnEarlierDueCallDoesNotRun) {
    int ran = 0;
    // Declared first because the earlier call captures it by reference; the id is filled in before
    // any frame runs.
    ServiceClock::CallId second = 0;
    // Both calls come due in the same frame, so the clock has to notice a cancellation made while
    // it is working through the due calls.
    clock.after(0.25, [&] { clock.cancel(second); });
    second = clock.after(0.25, [&] { ++ran; });
    frames(4);
    EXPECT_EQ(ran, 0);
}
