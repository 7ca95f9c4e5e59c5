/*
 * Assembles the services and ties them to one clock owned by the Services object. createServices()
 * reads the configuration, then fills the same set of slots with either scripted doubles or local
 * implementations, so callers need not know which they got. Pointers to the concrete types are
 * kept beside the slots for what the common interfaces do not offer.
 */
#include "engine/services/Services.h"

#include "engine/core/Current.h"
#include "engine/core/Log.h"
#include "engine/services/DialogConsentService.h"
#include "engine/services/FileRemoteConfig.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/NoUpdateService.h"
#include "engine/services/RouteReachability.h"
#include "engine/services/ScriptedAdNetwork.h"
#include "engine/services/ScriptedConsentService.h"
#include "engine/services/ScriptedGameServices.h"
#include "engine/services/ScriptedReachability.h"
#include "engine/services/ScriptedRemoteConfig.h"
#include "engine/services/ScriptedUpdateService.h"

namespace eng {

Services::Services(FrameHost& host) : clock_(host) {}

Services::~Services() {
    // Another Services may have been installed since, and its registration must survive the end of
    // this one.
    if (current<Services>() == this) setCurrent<Services>(nullptr);
}

void Services::setScreen(int widthPixels, int heightPixels, float dpi) {
    platform.screenWidth = widthPixels;
    platform.screenHeight = heightPixels;
    platform.dpi = dpi;
    // Only the local branch of createServices() sets this pointer; a scripted run just records the
    // size in `platform`.
    if (houseAds_) houseAds_->setScreen(widthPixels, heightPixels, dpi);
}

void Services::install(Services* services) {
    setCurrent<Services>(services);
}

std::unique_ptr<Services> createServices(FrameHost& host, SettingsStore& store,
                                         const std::filesystem::path& dataDir, ServiceFlags flags,
                                         const std::filesystem::path& shippedDir) {
    auto s = std::make_unique<Services>(host);
    s->config = ServiceConfig::load(dataDir / ServiceConfig::kFileName);
    s->platform.editor = flags.editor;
    s->platform.devicePlatform = !flags.editor;
    // The clock lives inside the heap object, so this reference stays valid when the owning
    // pointer is returned.
    ServiceClock& clock = s->clock();
    if (flags.scripted) {
        auto ads = std::make_unique<ScriptedAdNetwork>(clock);
        auto remote = std::make_unique<ScriptedRemoteConfig>(clock);
        auto update = std::make_unique<ScriptedUpdateService>(clock);
        auto consent = std::make_unique<ScriptedConsentService>(clock);
        auto reach = std::make_unique<ScriptedReachability>();
        auto games = std::make_unique<ScriptedGameServices>();
        // In a scripted run the offline flag changes only this answer; the ad double still fills
        // its loads until its own script says otherwise.
        reach->isOnline = !flags.offline;
        // The plain pointers must be taken before the moves below, which leave the local owners
        // null. Their order has to match the fields of scripted_.
        s->scripted_ = {ads.get(),     remote.get(), update.get(),
                        consent.get(), reach.get(),  games.get()};
        s->ads_ = std::move(ads);
        s->remoteConfig_ = std::move(remote);
        s->update_ = std::move(update);
        s->consent_ = std::move(consent);
        s->reachability_ = std::move(reach);
        s->games_ = std::move(games);
    } else {
        auto ads = std::make_unique<HouseAdNetwork>(clock);
        auto consent = std::make_unique<DialogConsentService>(clock, store);
        auto games = std::make_unique<LocalGameServices>(clock, store);
        // These are also taken before the moves. setScreen() uses the house ad pointer, so it must
        // keep pointing to the object held in ads_.
        s->houseAds_ = ads.get();
        s->dialogConsent_ = consent.get();
        s->localGames_ = games.get();
        s->ads_ = std::move(ads);
        // An empty shipped folder is passed on as an empty path. Joining it with the file name
        // would give the bare name, which would be looked up in the working directory.
        s->remoteConfig_ = std::make_unique<FileRemoteConfig>(
            clock, dataDir / FileRemoteConfig::kFileName,
            shippedDir.empty() ? std::filesystem::path{}
                               : shippedDir / FileRemoteConfig::kFileName);
        s->update_ = std::make_unique<NoUpdateService>(clock);
        s->consent_ = std::move(consent);
        s->games_ = std::move(games);
        s->reachability_ = std::make_unique<RouteReachability>(flags.offline);
    }
    // The word "online" here means only that the offline flag is not set; reachability is not
    // asked.
    logger("services")
        ->info("services: {} ({}{})", flags.scripted ? "scripted" : "local",
               flags.offline ? "offline" : "online", flags.editor ? ", editor" : "");
    return s;
}

}  // namespace eng
