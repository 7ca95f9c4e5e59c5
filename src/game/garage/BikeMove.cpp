/*
 * Moves the showcase bike from point to point, with TargetPosition holding the current leg: start
 * aims it at parkposition, update switches it to LastParkPostion on arrival, and onDisable rewinds
 * it for the next showing. ReadytoMove gates the driving but not the check that stops the wheels.
 */
#include "game/garage/BikeMove.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "game/garage/WheleRotation.h"

#include <glm/geometric.hpp>

#include <string>

namespace game {

namespace {

std::string nameOf(const eng::Ref<eng::GameObject>& o) {
    return o ? o->name() : std::string();
}

}  // namespace

void BikeMove::bind(eng::Binder<BikeMove>& b) {
    b.value("ReadytoMove", &BikeMove::ReadytoMove);
    b.value("Distance", &BikeMove::Distance);
    b.value("Movespeed", &BikeMove::Movespeed);
    b.getter("TargetPosition", [](BikeMove& m) { return nameOf(m.TargetPosition); });
}

void BikeMove::start() {
    if (auto* w = WheelFront.get()) frontSpinner.reset(w->getComponent<WheleRotation>());
    if (auto* w = WheelBack.get()) backSpinner.reset(w->getComponent<WheleRotation>());
    TargetPosition = parkposition;
    Movespeed = kMoveSpeed;
}

void BikeMove::onEnable() {
    eng::logger("garage")->info("Enable is Calling");
    ReadytoMove = true;
}

void BikeMove::onDisable() {
    if (auto* first = FirstPosition.get()) transform().setPosition(first->transform().position());
    TargetPosition = parkposition;
    ReadytoMove = false;
    setWheelSpeed(kReopenWheelSpeed);
}

void BikeMove::setWheelSpeed(float speed) {
    if (auto* s = frontSpinner.get()) s->Roatespeed = speed;
    if (auto* s = backSpinner.get()) s->Roatespeed = speed;
}

void BikeMove::update() {
    auto* target = TargetPosition.get();
    if (!target) return;
    eng::Transform& self = transform();
    const glm::vec3 here = self.position();
    const glm::vec3 goal = target->transform().position();
    Distance = glm::distance(here, goal);
    auto* last = LastParkPostion.get();
    const float d = last ? glm::distance(here, last->transform().position()) : Distance;
    if (ReadytoMove) {
        // Standing on the target gives no direction to face: keep the heading it has.
        if (Distance > 0.0f) self.lookAt(goal);
        const float step = Movespeed * host().deltaTime();
        // A step that would reach or pass the goal lands on it exactly, which also avoids dividing
        // by a zero Distance. At speed 30 and a 0.02 s frame the step is 0.6: from 3 away the bike
        // covers a fifth, from 0.5 it snaps.
        self.setPosition(Distance <= step ? goal : here + (goal - here) * (step / Distance));
        auto* park = parkposition.get();
        // Distance predates this frame's move, so arrival is noticed one frame after the snap.
        if (Distance == 0.0f && park) {
            const glm::vec3 off = self.position() - park->transform().position();
            // Distance is also zero at the last stop; comparing with park keeps the leg change to
            // the first.
            if (glm::dot(off, off) < 1e-10f) {
                setWheelSpeed(kParkedWheelSpeed);
                TargetPosition = LastParkPostion;
            }
        }
    }
    // Comes last so that stopping wins over the parked speed set above.
    if (last && d <= kStopDistance) setWheelSpeed(0.0f);
}

}  // namespace game
