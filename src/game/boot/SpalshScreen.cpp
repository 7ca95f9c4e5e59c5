/*
 * Shows the logo for a limited time and then opens the menu scene. start schedules loadMenuLevel
 * and runs the fade through the tweener, while update polls input and can call the same method
 * earlier. Missing services, input or tweener only drop the feature that needs them.
 */
#include "game/boot/SpalshScreen.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/input/ControlInput.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/Services.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Graphic.h"

#include <exception>
#include <vector>

namespace game {

void SpalshScreen::bind(eng::Binder<SpalshScreen>& b) {
    b.method("loadMenuLevel", &SpalshScreen::loadMenuLevel);
}

void SpalshScreen::start() {
    // The timer finds the method by this string, so it must match the name registered in bind.
    schedule("loadMenuLevel", kShowSeconds);
    if (logo) {
        auto* tweener = eng::Tweener::current();
        std::vector<eng::Ref<eng::Graphic>> refs;
        for (auto* g : logo->getComponentsInChildren<eng::Graphic>(true))
            refs.emplace_back(g);
        // The graphics are made transparent only when a tweener exists to bring them back;
        // otherwise the logo keeps its alpha.
        if (tweener) {
            for (auto& g : refs)
                g->setAlpha(0);
            tweener->valueTo(
                *logo, 0, 1,
                {.duration = kFadeSeconds, .ease = eng::Ease::Linear, .updated = [refs](float a) {
                     // The callback owns a copy of the references and tests each one, since a
                     // graphic may be gone before the fade ends.
                     for (const auto& g : refs)
                         if (g) g->setAlpha(a);
                 }});
        }
    }
    auto* services = eng::current<eng::Services>();
    if (services && services->platform.keepScreenAwake) {
        try {
            services->platform.keepScreenAwake();
        } catch (const std::exception& e) {
            eng::logger("boot")->warn("splash: cannot keep the screen awake: {}", e.what());
        }
    }
}

void SpalshScreen::update() {
    auto* input = eng::current<eng::ControlInput>();
    if (!input) return;
    if (input->pointerHeld(0) || !input->touches().empty()) loadMenuLevel();
    if (input->key(eng::Key::Escape)) {
        auto* services = eng::current<eng::Services>();
        if (services && services->platform.quit) services->platform.quit();
    }
}

void SpalshScreen::loadMenuLevel() {
    auto* scenes = eng::SceneDirector::current();
    if (!scenes || !scenes->load(kMenuScene))
        eng::logger("boot")->error("splash: cannot open '{}'", kMenuScene);
}

}  // namespace game
