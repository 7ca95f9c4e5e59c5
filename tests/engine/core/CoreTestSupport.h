#pragma once
// Shared pieces of the core tests: a component that writes every hook it receives to a log.

#include "engine/core/FrameHost.h"
#include "support/HostFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace eng::test {

inline std::vector<std::string>& hookLog() {
    static std::vector<std::string> log;
    return log;
}

// Records "object:hook" for each hook call.
class Recorder : public Component {
  public:
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void onDisable() override { note("disable"); }
    void start() override {
        note("start");
        if (onStart) onStart(*this);
    }
    void fixedUpdate() override { note("fixed"); }
    void update() override {
        note("update");
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { note("late"); }
    void onDestroy() override { note("destroy"); }

    void note(const char* hook) { hookLog().push_back(gameObject().name() + ":" + hook); }
};

// A host stepping at 1/60 s with an empty log.
struct HostTest : ::testing::Test {
    FrameHost host{7};
    HostTest() {
        hookLog().clear();
        host.clock().fixedDelta = 1.0;  // keep physics steps out of the hook logs
    }
    void frames(int n, double dt = 1.0 / 60.0) { runFrames(host, n, dt); }
    std::vector<std::string> takeLog() {
        auto l = hookLog();
        hookLog().clear();
        return l;
    }
};

}  // namespace eng::test
