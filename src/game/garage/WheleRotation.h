#pragma once
// A wheel of the garage's showcase bike, spinning about its own x axis.

#include "engine/core/Component.h"

namespace game {

class WheleRotation : public eng::Component {
  public:
    // What the spinner starts at before its first frame, degrees a second.
    static constexpr float kStartSpeed = 400.0f;

    // The names scripts use.
    static void bind(eng::Binder<WheleRotation>& b);

    float Roatespeed = 0.0f;  // degrees a second

    // Sets the starting speed.
    void start() override;
    // Turns the wheel.
    void update() override;
};

}  // namespace game
