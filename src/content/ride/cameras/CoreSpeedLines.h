#pragma once
// Streaks of air rushing past the camera: thin pale lines in a ring round the line of sight
// that fly back past the lens. Above a walking pace they appear, and they grow longer, thicker
// and faster with the speed, more so while nitrous burns. Looks only: it reads the speed and
// the nitrous state and draws from a random source of its own.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace content {

class CoreSpeedLines : public eng::Component {
  public:
    static constexpr int kLines = 34;
    // Below this speed (units/s) no line shows; at kFullSpeed they are at their longest.
    static constexpr float kStartSpeed = 45.0f;
    static constexpr float kFullSpeed = 160.0f;
    // How much more they show under nitrous.
    static constexpr float kNitrousBoost = 1.7f;

    // The names scripts use (strength).
    static void bind(eng::Binder<CoreSpeedLines>& b);

    // Lays out the lines as children of this object (the camera).
    void start() override;
    // Flies them past and sizes them by the speed.
    void lateUpdate() override;

    // 0 no lines, 1 full speed, more under nitrous.
    float strength() const { return strength_; }

  private:
    struct Line {
        eng::Ref<eng::GameObject> object;
        glm::vec3 at{0.0f};  // in the camera's space
    };
    float random(float lo, float hi);
    void place(Line& line, bool anywhere);

    std::vector<Line> lines_;
    float strength_ = 0;
    bool shown_ = false;     // whether the last pass showed the lines
    bool shownSet_ = false;  // a pass has run
    eng::Random rng_{0x1157u};
};

}  // namespace content
