#include "content/ride/cameras/CoreSpeedLines.h"

#include "engine/core/FrameHost.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/hud/NitrousIndicator.h"
#include "game/ride/GamePlayController.h"
#include "game/ride/playerBIKEControl.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <memory>

namespace content {

namespace {

constexpr float kNear = 3.0f;  // the lines fly from kFar to just behind the lens
constexpr float kFar = 45.0f;
constexpr float kInner = 1.6f;  // ring round the line of sight, clear of the road ahead
constexpr float kOuter = 4.5f;

struct LineParts {
    std::shared_ptr<eng::Mesh> mesh = eng::MeshBuilder::box({0.03f, 0.03f, 1.0f});
    std::shared_ptr<eng::Material> mat = [] {
        auto m = std::make_shared<eng::Material>("SpeedLine", glm::vec4(1.0f, 1.0f, 1.0f, 0.45f));
        m->unlit = true;
        m->transparent = true;
        m->fog = false;
        return m;
    }();
};

const LineParts& parts() {
    static const LineParts kParts;
    return kParts;
}

}  // namespace

void CoreSpeedLines::bind(eng::Binder<CoreSpeedLines>& b) {
    b.getter("strength", [](CoreSpeedLines& s) { return s.strength(); });
}

float CoreSpeedLines::random(float lo, float hi) {
    return rng_.rangeFloat(lo, hi);
}

void CoreSpeedLines::place(Line& line, bool anywhere) {
    const float a = random(0.0f, glm::two_pi<float>());
    const float r = random(kInner, kOuter);
    // Squashed top and bottom, so most streaks run beside the road rather than over it.
    line.at = {std::cos(a) * r * 1.4f, std::sin(a) * r * 0.75f + 0.4f,
               anywhere ? random(kNear, kFar) : kFar + random(0.0f, 6.0f)};
}

void CoreSpeedLines::start() {
    for (int i = 0; i < kLines; ++i) {
        auto& o = host().createObject("SpeedLine", &gameObject());
        o.addComponent<eng::MeshRenderer>(parts().mesh, parts().mat);
        Line line{&o};
        place(line, true);
        lines_.push_back(line);
        o.setActive(false);
    }
}

void CoreSpeedLines::lateUpdate() {
    const float dt = host().deltaTime();
    const bool riding = !game::GamePlayController::isGameEnded;
    const float speed = riding ? std::fabs(game::playerBIKEControl::CurrentBikeSpeed) : 0.0f;
    const auto* nitrous = game::NitrousIndicator::Static.get();
    const bool burning = riding && nitrous && nitrous->isNitrousOn;
    float goal = std::clamp((speed - kStartSpeed) / (kFullSpeed - kStartSpeed), 0.0f, 1.0f);
    if (burning) goal = std::max(goal, 0.5f) * kNitrousBoost;
    strength_ += (goal - strength_) * std::clamp(dt * 4.0f, 0.0f, 1.0f);

    const bool show = strength_ > 0.02f;
    // Where the streaks are only matters to a drawn frame: undrawn, they wait where they are
    // (shown or not as above, so what scripts read stays the same).
    const bool drawn = host().drawsFrames();
    if (!drawn && shownSet_ && show == shown_) return;  // nothing to switch either
    shown_ = show;
    shownSet_ = true;
    const float length = 1.0f + 9.0f * strength_;
    const float thick = 0.6f + 0.8f * std::min(strength_, 1.4f);
    // They pass faster than the road itself, so they read as air rushing past.
    const float rush = (speed + 40.0f * strength_) * 1.6f * dt;
    for (auto& line : lines_) {
        auto* o = line.object.get();
        if (!o) continue;
        if (o->activeSelf() != show) o->setActive(show);
        if (!show || !drawn) continue;
        line.at.z -= rush;
        if (line.at.z < kNear - length) place(line, false);
        o->transform().setLocalPosition(line.at);
        o->transform().setLocalScale({thick, thick, length});
    }
}

}  // namespace content
