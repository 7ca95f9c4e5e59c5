#include "game/ride/trafficCar.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/ride/playerBIKEControl.h"

#include <string>

namespace game {

void trafficCar::bind(eng::Binder<trafficCar>& b) {
    b.value("speed", &trafficCar::speed);
    b.value("wheelTurnSpeed", &trafficCar::wheelTurnSpeed);
    b.method("StopCar", &trafficCar::StopCar);
}

void trafficCar::start() {
    thisTrans = &gameObject();
    auto* body = getComponent<eng::Rigidbody>();
    if (!body) {
        body = &gameObject().addComponent<eng::Rigidbody>();
        body->setKinematic(true);
        body->setUseGravity(false);
    }
    body->setConstraints(eng::RigidbodyConstraints::FreezeAll);
}

void trafficCar::update() {
    const float dt = host().deltaTime();
    if (auto* root = thisTrans.get()) root->transform().translate({0.0f, 0.0f, speed * dt});
    // The wheels only turn for the eye: undrawn frames leave them as they are.
    if (!host().drawsFrames()) return;
    for (auto& wheel : wheelObjs) {
        if (auto* w = wheel.get()) w->transform().rotate({wheelTurnSpeed * dt * 2.0f, 0.0f, 0.0f});
    }
}

void trafficCar::metVehicle(eng::Collider& other) {
    if (other.gameObject().tag().find("traffic") == std::string::npos) return;
    if (gameObject().isDestroyed()) return;
    eng::logger("traffic")->debug("'{}' ran into '{}'", gameObject().name(),
                                  other.gameObject().name());
    host().destroy(gameObject());
    // The contact ends for both sides once one side has gone, so this side removes the other
    // vehicle too: both always go.
    for (eng::GameObject* o = &other.gameObject(); o; o = o->parent()) {
        if (o->getComponent<trafficCar>()) {
            if (!o->isDestroyed()) host().destroy(*o);
            break;
        }
    }
}

void trafficCar::onCollisionEnter(eng::Collision& contact) {
    if (contact.collider) metVehicle(*contact.collider);
}

void trafficCar::onTriggerEnter(eng::Collider& other) {
    // The other vehicle's close-call volume carries its own tag, so only its body counts.
    metVehicle(other);
}

void trafficCar::onBecameInvisible() {
    if (playerBIKEControl::thisPosition.z > transform().position().z) {
        host().destroy(gameObject(), kLeftBehindDelay);
    }
}

void trafficCar::StopCar() {
    speed = 0;
    wheelTurnSpeed = 0;
}

}  // namespace game
