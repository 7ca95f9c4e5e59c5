#pragma once
// A small stage for the shop screens' tests: a camera at the origin looking along +Z, button
// boxes in front of it, a wallet, and a scripted pointer aimed at world points. Frames are
// 1/64 s.

#include "engine/core/Current.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/progress/ProgressTestSupport.h"

#include <gtest/gtest.h>

namespace game::shoptest {

class StageTest : public progresstest::WalletTest {
  protected:
    static constexpr double kStep = 1.0 / 64.0;

    StageTest() {
        eng::Screen::reset();
        eng::setCurrent(&input);
        host.beginBuild();
        camera = &host.createObject("StageCamera").addComponent<eng::Camera>();
    }
    ~StageTest() override { eng::setCurrent<eng::ControlInput>(nullptr); }

    // A button box named `name` centred on `at`.
    eng::GameObject& box(const char* name, glm::vec3 at, eng::GameObject* parent = nullptr) {
        auto& o = host.createObject(name, parent);
        o.transform().setPosition(at);
        o.addComponent<eng::BoxCollider>().setSize({1.5f, 0.8f, 0.2f});
        return o;
    }
    void step() {
        input.beginFrame(kStep);
        host.runFrame(kStep);
    }
    // Moves the pointer over the world point and presses or releases it, then runs a frame.
    void pointer(glm::vec3 world, bool down) {
        const glm::vec3 s = camera->worldToScreenPoint(world);
        input.beginFrame(kStep);
        input.scriptPointer(s.x, static_cast<float>(eng::Screen::height()) - s.y, down);
        host.runFrame(kStep);
    }
    void click(glm::vec3 world) {
        pointer(world, true);
        pointer(world, false);
    }
    void setCoins(int coins) {
        store.setInt("TotalCoins", coins);
        wallet->UpdateCoins();
    }

    eng::PhysicsWorld physics{host};
    eng::ControlInput input;
    eng::Camera* camera = nullptr;
};

}  // namespace game::shoptest
