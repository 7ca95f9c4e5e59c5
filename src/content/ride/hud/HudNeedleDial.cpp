/*
 * On each late update of a host that draws frames, turns the needle's z angle into the arc's fill
 * amount; while either reference is empty, the fill stays as it was.
 */
#include "content/ride/hud/HudNeedleDial.h"

#include "engine/core/FrameHost.h"

#include <algorithm>
#include <cmath>

namespace content {

// Wrapping into -180..180 makes 290 count as -70, which lights 0.5 + 70 / 180, about 0.89; 60
// lights about 0.17.
float HudNeedleDial::fillFor(float degrees) {
    float signedDegrees = std::fmod(degrees + 180.0f, 360.0f);
    // fmod keeps the sign of its first argument, so angles below -180 need this lift.
    if (signedDegrees < 0) signedDegrees += 360.0f;
    signedDegrees -= 180.0f;
    return std::clamp(0.5f - signedDegrees / kSweep, 0.0f, 1.0f);
}

void HudNeedleDial::lateUpdate() {
    if (!host().drawsFrames()) return;  // the arc is only seen
    auto* n = needle.get();
    auto* image = arc.get();
    if (!n || !image) return;
    image->fillAmount = fillFor(n->transform().eulerAngles().z);
}

}  // namespace content
