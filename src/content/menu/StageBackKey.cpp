/*
 * Turns a press and release of a back key into one call of back(), and forgets a half-finished
 * press when the stage's camera is gone or off.
 */
#include "content/menu/StageBackKey.h"

#include "engine/core/Current.h"
#include "engine/input/ControlInput.h"
#include "engine/input/GamepadSet.h"

namespace content::menu {

void StageBackKey::onEnable() {
    armed_ = false;
}

void StageBackKey::update() {
    const auto* input = eng::current<eng::ControlInput>();
    auto* cam = camera.get();
    if (!input || !cam || !cam->isActiveAndEnabled()) {
        armed_ = false;
        return;
    }
    if (input->keyDown(eng::Key::Escape) || input->gamepadButtonDown(eng::kPadEast)) armed_ = true;
    // The press is armed just above, so a tap that goes down and up within one frame still counts.
    if (armed_ && (input->keyUp(eng::Key::Escape) || input->gamepadButtonUp(eng::kPadEast))) {
        armed_ = false;
        if (back) back();
    }
}

}  // namespace content::menu
