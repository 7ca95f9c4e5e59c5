#include "content/AdBringUp.h"

#include "engine/core/Log.h"
#include "game/ads/AdsManagerAdmob.h"

namespace content {

// An existing Instance is left untouched; a new one counts the app-open ad as already shown.
void ensureAdManager(eng::FrameHost& host) {
    if (game::AdsManagerAdmob::Instance) return;
    auto& object = host.createObject("AdsManager");
    object.addComponent<game::AdsManagerAdmob>().OpenAppShownInSession = true;
    host.keepAcrossLoads(object);
    eng::logger("content")->info("{}: no ad manager from the boot scene; made one",
                                 host.sceneName());
}

}  // namespace content
