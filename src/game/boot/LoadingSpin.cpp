/*
 * Starts one background load of the ride scene and keeps its handle in aso, which update polls to
 * move the bar.
 */
#include "game/boot/LoadingSpin.h"

#include "engine/core/Log.h"

namespace game {

void LoadingSpin::bind(eng::Binder<LoadingSpin>& b) {
    b.getter("progress", [](const LoadingSpin& s) { return s.aso ? s.aso->progress() : 0.0f; });
    b.getter("loading", [](const LoadingSpin& s) { return s.aso != nullptr; });
}

void LoadingSpin::start() {
    startRoutine(LoadLevel());
}

void LoadingSpin::update() {
    if (aso && !aso->isDone() && loadingSlider) loadingSlider->setValue(aso->progress());
}

eng::Routine LoadingSpin::LoadLevel() {
    auto* scenes = eng::SceneDirector::current();
    if (scenes) aso = scenes->loadInBackground(kRideScene);
    if (!aso) {
        eng::logger("menu")->error("ride loader: cannot load '{}'", kRideScene);
        co_return;
    }
    // The lambda holds its own shared pointer, so the wait doesn't depend on aso staying set.
    auto load = aso;
    auto done = [load] { return load->isDone(); };
    co_await eng::until(done);
}

}  // namespace game
