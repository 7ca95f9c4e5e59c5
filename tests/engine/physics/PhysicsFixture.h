#pragma once
// Shared pieces of the physics tests: a host stepping 0.02 s per frame with a world, boxes, and
// a probe that writes down every contact hook with the physics step it came in.

#include "engine/core/FrameHost.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace eng::test {

// One hook call as a probe saw it.
struct HookEvent {
    long step;              // physics step the hook came in (1 = first)
    std::string what;       // "enter", "exit" or "collide"
    std::string receiver;   // object of the probe
    std::string other;      // object of the other collider
    Collision collision{};  // for "collide"
};

inline std::vector<HookEvent>& events() {
    static std::vector<HookEvent> log;
    return log;
}

// Writes down the contact hooks its object receives.
class Probe : public Component {
  public:
    std::function<void(Probe&, Collider&)> onEnter;

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) onEnter(*this, other);
    }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onCollisionEnter(Collision& c) override {
        note("collide", *c.collider);
        events().back().collision = c;
    }

  private:
    void note(const char* what, Collider& other) {
        const Clock& clock = host().clock();
        events().push_back({std::lround(clock.fixedTime / clock.fixedDelta), what,
                            gameObject().name(), other.gameObject().name()});
    }
};

// Moves its object by `delta` in every physics step, before the world steps.
class Mover : public Component {
  public:
    glm::vec3 delta{0.0f};
    bool throughBody = false;  // use Rigidbody::setPosition instead of the transform
    void fixedUpdate() override {
        if (throughBody) {
            auto* rb = getComponent<Rigidbody>();
            rb->setPosition(rb->position() + delta);
        } else {
            transform().translate(delta, Space::World);
        }
    }
};

// Sets its body's velocity in every physics step, as the game drives its bike.
class Driver : public Component {
  public:
    glm::vec3 velocity{0.0f};
    void fixedUpdate() override { getComponent<Rigidbody>()->setVelocity(velocity); }
};

struct PhysicsTest : ::testing::Test {
    FrameHost host{3};
    PhysicsWorld world{host};

    PhysicsTest() { events().clear(); }

    // Runs n frames of one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i)
            host.runFrame(0.02);
    }

    GameObject& box(const std::string& name, glm::vec3 pos, glm::vec3 size = glm::vec3(1.0f),
                    bool trigger = false, GameObject* parent = nullptr) {
        auto& o = host.createObject(name, parent);
        if (parent) {
            o.transform().setLocalPosition(pos);
        } else {
            o.transform().setPosition(pos);
        }
        auto& c = o.addComponent<BoxCollider>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }

    Rigidbody& body(GameObject& o, bool kinematic = false, bool gravity = false) {
        auto& rb = o.addComponent<Rigidbody>();
        rb.setKinematic(kinematic);
        rb.setUseGravity(gravity);
        return rb;
    }

    // Events of one kind, as "step receiver<-other".
    static std::vector<std::string> log(const std::string& what) {
        std::vector<std::string> out;
        for (const auto& e : events()) {
            if (e.what == what)
                out.push_back(std::to_string(e.step) + " " + e.receiver + "<-" + e.other);
        }
        return out;
    }
};

}  // namespace eng::test
