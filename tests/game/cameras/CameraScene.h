#pragma once
// A small scene for the camera components: a host whose physics steps match its 1/64 s frames
// (one step a frame, exact in binary), a settings store and scripted input.

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/input/ControlInput.h"
#include "engine/storage/SettingsStore.h"
#include "engine/tween/Tweener.h"
#include "game/cameras/BIKECamera.h"
#include "game/cameras/CameraModes.h"
#include "game/garage/BIKESelection.h"
#include "game/ride/GamePlayController.h"
#include "support/HostFixture.h"

namespace game::test {

class CameraScene {
  public:
    static constexpr double kFrame = 1.0 / 64.0;

    eng::FrameHost host;
    eng::Tweener tweener{host};
    eng::SettingsStore store = eng::SettingsStore::inMemory();
    eng::ControlInput input;

    CameraScene() {
        reset();
        host.clock().fixedDelta = kFrame;
        eng::setCurrent(&store);
        eng::setCurrent(&input);
    }
    ~CameraScene() {
        eng::setCurrent<eng::ControlInput>(nullptr);
        eng::setCurrent<eng::SettingsStore>(nullptr);
        reset();
    }
    CameraScene(const CameraScene&) = delete;
    CameraScene& operator=(const CameraScene&) = delete;

    // Class-wide values back to their process-start values.
    static void reset() {
        BIKECamera::camIndex = 3;
        BIKECamera::Static.reset(nullptr);
        CameraModes::fpsmode = true;
        GamePlayController::isGameEnded = false;
        BIKESelection::BIKEIndex = 0;
    }

    void frames(int n) { eng::test::runFrames(host, input, n, kFrame); }
    void run(double seconds) { frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // One frame in which the key goes down (and is held from then on).
    void press(const char* name) {
        input.beginFrame(kFrame);
        key(name, true);
        host.runFrame(kFrame);
    }
    void key(const char* name, bool down) {
        input.scriptKey(eng::ControlInput::keyFromName(name), down);
    }
};

}  // namespace game::test
