#include "game/hud/setUICamerScale.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/hud/HudText.h"

namespace game {

float setUICamerScale::sizeForAspect(float aspect) {
    // Compared in hundredths so that 1.7 and 1.33 match exactly; the product is taken in single
    // precision, so 1.325 is the tie 132.5 and goes to 132.
    const float hundredths = aspect * 100.0f;
    switch (HudText::roundEven(static_cast<double>(hundredths))) {
        case 170:
            return 9.5f;
        case 150:
            return 10.55f;
        case 133:
            return 12.0f;
        default:
            return -1.0f;
    }
}

void setUICamerScale::start() {
    auto* camera = getComponent<eng::Camera>();
    if (!camera) {
        eng::logger("hud")->warn("UI camera sizing: no camera on '{}'", gameObject().name());
        return;
    }
    if (const float size = sizeForAspect(camera->aspect()); size > 0) {
        camera->orthographicSize = size;
    }
}

}  // namespace game
