/*
 * Polls the consent outcome every frame and starts the hand-over once it is settled. A stored
 * outcome takes precedence over GDPRScript::CONSENT_STATE, which is read only while nothing final
 * is stored. Two flags guard the hand-over: handOverStarted_ blocks a second routine at once, and
 * adsActiveFlag turns true when the routine resumes at the end of the frame.
 */
#include "game/boot/flowManager.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"
#include "game/boot/GDPRScript.h"
#include "game/progress/ProgressKeys.h"

namespace game {

void flowManager::bind(eng::Binder<flowManager>& b) {
    b.value("adsActiveFlag", &flowManager::adsActiveFlag);
}

void flowManager::storeConsent(int value) {
    if (auto* store = eng::current<eng::SettingsStore>()) store->setInt(keys::kConsent, value);
}

void flowManager::startHandOver() {
    // The flag is set at the end of this frame; until then the same frame must not start a second.
    if (handOverStarted_) return;
    handOverStarted_ = true;
    startRoutine(HandOver());
}

eng::Routine flowManager::HandOver() {
    co_await eng::endOfFrame();
    adsActiveFlag = true;
    // The two objects are handled separately, so a missing ad manager object still lets the splash
    // appear.
    if (AdsManger) {
        AdsManger->setActive(true);
    } else {
        eng::logger("boot")->warn("boot: no ad manager object to show");
    }
    if (Splash) {
        Splash->setActive(true);
    } else {
        eng::logger("boot")->warn("boot: no splash object to show");
    }
}

void flowManager::update() {
    int stored = keys::kConsentDefault;
    if (auto* store = eng::current<eng::SettingsStore>())
        stored = store->getInt(keys::kConsent, keys::kConsentDefault);
    // A stored kNoDecision (3) does not match here and falls through to the live state.
    if (stored == GDPRScript::kObtained || stored == GDPRScript::kNotRequired) {
        if (!adsActiveFlag) startHandOver();
        return;
    }
    switch (GDPRScript::CONSENT_STATE) {
        case GDPRScript::kRequired:
            if (consent && !consent->activeSelf()) consent->setActive(true);
            break;
        case GDPRScript::kObtained:
            if (!adsActiveFlag) {
                // Once this is stored, the next update leaves through the early return above;
                // without a store, adsActiveFlag prevents a repeat.
                storeConsent(GDPRScript::kObtained);
                startHandOver();
            }
            break;
        case GDPRScript::kNoDecision:
            // The next launch asks again.
            if (!adsActiveFlag) startHandOver();
            break;
        case GDPRScript::kNotRequired:
            if (!adsActiveFlag) {
                storeConsent(GDPRScript::kNotRequired);
                startHandOver();
            }
            break;
        default:
            break;
    }
}

}  // namespace game
