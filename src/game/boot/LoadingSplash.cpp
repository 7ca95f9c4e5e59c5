#include "game/boot/LoadingSplash.h"

#include "engine/core/FrameHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManagerAdmob.h"

#include <cmath>
#include <string>

namespace game {

void LoadingSplash::bind(eng::Binder<LoadingSplash>& b) {
    b.method("loadNextScene", &LoadingSplash::loadNextScene);
    b.value("loadscene", &LoadingSplash::loadscene);
    b.value("once", &LoadingSplash::once);
    b.getter("bar", [](const LoadingSplash& s) { return s.bar(); });
}

std::string LoadingSplash::percentText(float barValue) {
    const auto percent = static_cast<long>(std::trunc(static_cast<double>(barValue) * 100.0));
    std::string digits = std::to_string(percent);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return digits + "%";
}

float LoadingSplash::bar() const {
    return slider ? slider->value() : 0.0f;
}

void LoadingSplash::setBar(float value) {
    if (slider) slider->setValue(value);
}

void LoadingSplash::start() {
    once = false;
    setBar(0);
}

void LoadingSplash::update() {
    // The slider stops the bar at its maximum.
    setBar(bar() + host().deltaTime() * kFillPerSecond);
    if (progresstxt) progresstxt->text = percentText(bar());
    if (bar() >= kLoadAt && !once) {
        startRoutine(LoadScene());
        once = true;
    }
}

void LoadingSplash::loadNextScene() {
    gameObject().setActive(true);
}

eng::Routine LoadingSplash::LoadScene() {
    auto* scenes = eng::SceneDirector::current();
    if (!scenes) {
        eng::logger("boot")->error("boot: no scene director; cannot load '{}'", loadscene);
        co_return;
    }
    load_ = scenes->loadInBackground(loadscene);
    if (!load_) {
        // A scene setting naming no scene must not leave the player on a full bar: the scene
        // after the boot in the build list is the next best.
        eng::logger("boot")->error("boot: no scene '{}'; loading build index 1 instead", loadscene);
        load_ = scenes->loadInBackground("1");
        if (!load_) co_return;
    }
    // No ad manager at all counts as an app-open step that is over.
    auto appOpenOver = [] {
        auto* ads = AdsManagerAdmob::Instance.get();
        return !ads || ads->OpenAppShownInSession;
    };
    co_await eng::until(appOpenOver);
    while (!load_->isDone()) {
        co_await eng::endOfFrame();
        // Hiding the splash ends this routine; the load goes on and switches when it is done.
        gameObject().setActive(false);
        setBar(0);
    }
}

}  // namespace game
