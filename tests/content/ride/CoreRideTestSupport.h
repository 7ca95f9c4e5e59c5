#pragma once
// A bare frame host with the systems the ride's core content needs (physics, tweens, an
// in-memory store, input and scripted online services), and the class-wide ride values put
// back to their process-start state around each test.
//
// Frames are 1/64 s, exact in binary.

#include "content/ride/bikes/CoreBikes.h"
#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/VisibilitySystem.h"
#include "engine/services/Services.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/audio/SoundController.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/CameraModes.h"
#include "game/garage/BIKESelection.h"
#include "game/hud/UIControl.h"
#include "game/hud/btnRace.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"
#include "support/HostFixture.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace content::test {

// The class-wide values the core content and its tests touch, back to their start values.
inline void resetCoreRideState() {
    game::playerBIKEControl::CurrentBikeSpeed = 0;
    game::playerBIKEControl::bikeFuel = 100;
    game::playerBIKEControl::isDoubleSpeed = 1;
    game::playerBIKEControl::thisPosition = glm::vec3(0.0f);
    game::playerBIKEControl::gameEnded.clear();
    game::GamePlayController::isGameEnded = false;
    game::btnRace::bikeSpeedValue = 1.0f;
    game::btnRace::bikeBrakeValue = 1.0f;
    game::btnRace::bikeSpeedMax = 7.0f;
    game::btnRace::bikeBrakeMax = 5.0f;
    game::UIControl::isBrakesOn = false;
    game::SoundController::_tempVol = 1.0f;
    game::BIKECamera::camIndex = 3;
    game::CameraModes::fpsmode = true;
    game::BIKESelection::BIKEIndex = 0;
}

class CoreRideHost {
  public:
    static constexpr double kFrame = 1.0 / 64.0;

    eng::FrameHost host{7};
    eng::PhysicsWorld physics{host};
    eng::Tweener tweener{host};
    eng::VisibilitySystem visibility{host};  // as the app runs it in every scene
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;
    std::unique_ptr<eng::Services> services;

    CoreRideHost() {
        resetCoreRideState();
        eng::setCurrent(&store);
        eng::setCurrent(&input);
        services = eng::createServices(host, store, "/nonexistent/hw-core", {.scripted = true});
        eng::Services::install(services.get());
    }
    ~CoreRideHost() {
        host.unloadScene();
        eng::Services::install(nullptr);
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        resetCoreRideState();
    }
    CoreRideHost(const CoreRideHost&) = delete;
    CoreRideHost& operator=(const CoreRideHost&) = delete;

    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }

    // A bike made from its template, standing at the origin.
    eng::GameObject& bike(int index) { return host.instantiate(CoreBikes::bikeTemplate(index)); }
};

// The named descendant of `root`, which must exist.
inline eng::GameObject& part(eng::GameObject& root, const std::string& name) {
    eng::GameObject* o = root.findChild(name);
    if (!o) throw std::runtime_error("no part '" + name + "' under " + root.name());
    return *o;
}

}  // namespace content::test
