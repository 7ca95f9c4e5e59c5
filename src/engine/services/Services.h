#pragma once
// The program's online services in one place: the app makes them at start-up (local ones for
// play, scripted doubles for tests and scripts) and publishes them with eng::setCurrent, and the
// game reaches them through eng::current<eng::Services>().

#include "engine/services/AdNetwork.h"
#include "engine/services/AppUpdateService.h"
#include "engine/services/ConsentService.h"
#include "engine/services/GameServices.h"
#include "engine/services/Reachability.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceClock.h"
#include "engine/services/ServiceConfig.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace eng {

class FrameHost;
class SettingsStore;
class HouseAdNetwork;
class DialogConsentService;
class LocalGameServices;
class ScriptedAdNetwork;
class ScriptedRemoteConfig;
class ScriptedUpdateService;
class ScriptedConsentService;
class ScriptedReachability;
class ScriptedGameServices;

// How the services are made, from the command line.
struct ServiceFlags {
    bool offline = false;   // --offline: the internet counts as unreachable
    bool editor = false;    // --editor: behave as the development editor
    bool scripted = false;  // scripted doubles instead of the local services
};

// What the services know of the platform the game runs on.
struct PlatformInfo {
    bool editor = false;                    // running as the development editor
    bool devicePlatform = true;             // the desktop build counts as the device (banners show)
    float dpi = 96;                         // the screen's dots per inch
    int screenWidth = 1280;                 // pixels
    int screenHeight = 720;                 // pixels
    std::function<void()> keepScreenAwake;  // set by the app; may throw
    std::function<void(const std::string& url)> openUrl;  // set by the app; see WebAddress.h
    std::function<void()> quit;  // set by the app: the program ends after this frame
};

// The scripted doubles, when the services were made scripted.
struct ScriptedParts {
    ScriptedAdNetwork* ads = nullptr;
    ScriptedRemoteConfig* remoteConfig = nullptr;
    ScriptedUpdateService* update = nullptr;
    ScriptedConsentService* consent = nullptr;
    ScriptedReachability* reachability = nullptr;
    ScriptedGameServices* games = nullptr;
};

class Services {
  public:
    // Services answering on `host`'s frames; the parts are set by createServices. The services
    // must be destroyed before the host.
    explicit Services(FrameHost& host);
    // Stops being the current services if it was.
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The clock the services answer on.
    ServiceClock& clock() { return clock_; }
    // The ad network.
    AdNetwork& ads() { return *ads_; }
    // The remote configuration.
    RemoteConfig& remoteConfig() { return *remoteConfig_; }
    // The app update service.
    AppUpdateService& update() { return *update_; }
    // The consent service.
    ConsentService& consent() { return *consent_; }
    // The game services (sign-in, leaderboards).
    GameServices& games() { return *games_; }
    // Whether the internet is reachable.
    Reachability& reachability() { return *reachability_; }
    // The screen's size in pixels and its dpi, for banner placement (call when the window
    // opens or changes size).
    void setScreen(int widthPixels, int heightPixels, float dpi);
    // The configuration values (ad units, leaderboard, developer page).
    ServiceConfig config = ServiceConfig::defaults();
    // The platform's facts.
    PlatformInfo platform;

    // The scripted doubles; all null for the local services.
    const ScriptedParts& scripted() const { return scripted_; }
    // The local services' own faces (null when scripted), for the UI to draw and answer.
    HouseAdNetwork* houseAds() const { return houseAds_; }
    DialogConsentService* dialogConsent() const { return dialogConsent_; }
    LocalGameServices* localGames() const { return localGames_; }

    // Makes the services the program's current ones (null clears).
    static void install(Services* services);

  private:
    friend std::unique_ptr<Services> createServices(FrameHost&, SettingsStore&,
                                                    const std::filesystem::path&, ServiceFlags,
                                                    const std::filesystem::path&);

    ServiceClock clock_;
    std::unique_ptr<AdNetwork> ads_;
    std::unique_ptr<RemoteConfig> remoteConfig_;
    std::unique_ptr<AppUpdateService> update_;
    std::unique_ptr<ConsentService> consent_;
    std::unique_ptr<GameServices> games_;
    std::unique_ptr<Reachability> reachability_;
    ScriptedParts scripted_;
    HouseAdNetwork* houseAds_ = nullptr;
    DialogConsentService* dialogConsent_ = nullptr;
    LocalGameServices* localGames_ = nullptr;
};

// Makes the program's services: config.json of `dataDir` for the configuration values, the
// local services (the publisher's remote-config.json of `shippedDir`, the folder of files
// shipped with the program, overlaid by remote-config.json of `dataDir`; the store for consent
// and the leaderboard), or the scripted doubles when `flags.scripted`. An empty `shippedDir`
// means no publisher's values. Bad files are logged; nothing throws.
std::unique_ptr<Services> createServices(FrameHost& host, SettingsStore& store,
                                         const std::filesystem::path& dataDir, ServiceFlags flags,
                                         const std::filesystem::path& shippedDir = {});

}  // namespace eng
