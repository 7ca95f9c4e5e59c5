#pragma once
// Shared pieces of the tween tests: a host with a tweener, frame stepping and vector checks.

#include "engine/core/FrameHost.h"
#include "engine/tween/Tweener.h"
#include "support/HostFixture.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace eng::test {

// True when every component of a and b is within eps.
inline ::testing::AssertionResult near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    for (int i = 0; i < 3; ++i) {
        if (!(std::abs(a[i] - b[i]) <= eps)) {
            return ::testing::AssertionFailure()
                   << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                   << ", " << b.z << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// Receives named tween callbacks and writes them down.
class Receiver : public Component {
  public:
    static void bind(Binder<Receiver>& b) {
        b.method("OnValue", &Receiver::OnValue);
        b.method("OnDone", &Receiver::OnDone);
    }
    void OnValue(float v) { values.push_back(v); }
    void OnDone() {
        ++done;
        valueAtDone = values.empty() ? -1.0f : values.back();
    }
    std::vector<float> values;
    int done = 0;
    float valueAtDone = -1.0f;
};

// A component that binds nothing.
class Plain : public Component {};

// A host at 60 frames a second with a tweener.
struct TweenTest : ::testing::Test {
    FrameHost host{7};
    Tweener tweener{host};

    void frames(int n, double dt = 1.0 / 60.0) { eng::test::runFrames(host, n, dt); }
    GameObject& object(std::string name = "O", glm::vec3 position = glm::vec3(0.0f)) {
        auto& o = host.createObject(std::move(name));
        o.transform().setPosition(position);
        return o;
    }
};

}  // namespace eng::test
