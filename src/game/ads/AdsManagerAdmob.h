#pragma once
// The one long-lived component through which the game reaches the ad network (app-open,
// adaptive banner, interstitial and rewarded ads), the remote configuration (ad caps per app
// run) and the update service (immediate update at start-up). Other components reach it through
// `Instance` and hand it callbacks; each request ends in exactly one call of them.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Services.h"
#include "game/ads/AdRect.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>

namespace game {

// A UI rectangle's extent in screen pixels, y measured from the top edge.
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
};

class AdsManagerAdmob : public eng::Component {
  public:
    // Raised when the app-open phase ends.
    using OpenAppDoneHandler = std::function<void()>;

    // Runs a step routine whose errors end it and are handed to a completion callback.
    class CoroutineUtils {
      public:
        // Called once when the routine ends: null, or the error that ended it.
        using Done = std::function<void(std::exception_ptr error)>;
        // Starts `RunThrowingIterator(routine, done)` on `component`.
        static eng::RoutineId StartThrowingCoroutine(eng::Component& component,
                                                     eng::Routine routine, Done done);
        // Steps `routine` inside an error guard, passing each of its waits outward.
        static eng::Routine RunThrowingIterator(eng::Routine routine, Done done);
    };

    // How long a network that does not answer is waited for, in real seconds.
    static constexpr double kServiceTimeout = 10.0;
    // The remote configuration keys.
    static constexpr const char* kBannerCapKey = "BanPerSession";
    static constexpr const char* kInterstitialCapKey = "IntPerSession";
    static constexpr const char* kRewardedCapKey = "RewPerSession";
    static constexpr const char* kInterstitialSkipKey = "InterstitialSkip";

    // The names scripts and timers use.
    static void bind(eng::Binder<AdsManagerAdmob>& b);

    // ---- settings (set with the component in its scene) ----
    eng::Ref<eng::GameObject> LoadingPanel;  // full-screen overlay during start-up and loads
    std::string OpenApp_Android;             // production units
    std::string bannerId_android;
    std::string interestitialId_android;
    std::string rewardedVideoId_android;
    std::string OpenApp_Test;  // the network's test units
    std::string bannerId_Test;
    std::string interestitialId_Test;
    std::string rewardedVideoId_Test;
    bool TestModeEnabled = false;  // every load uses the test units

    // ---- caps and counters of the app run ----
    int BannerPerSession = 100;
    int InterstitialPerSession = 100;
    int RewardedPerSession = 100;
    int bannerShown = 0;
    int interstitialShown = 0;
    int rewardedShownCount = 0;
    bool InterstitialSkip = false;  // stored from the remote configuration; nothing reads it

    // ---- state ----
    static eng::Ref<AdsManagerAdmob> Instance;  // the live manager
    bool IsInitialized = false;                 // the ad network is initialised
    bool OpenAppShownInSession = false;         // the app-open phase is over
    bool isOpenAppShowingAd = false;            // an app-open ad is on screen
    OpenAppDoneHandler OnOpenAppDone;           // raised when the app-open phase ends
    std::shared_ptr<eng::FullScreenAd> appOpenAd;
    std::shared_ptr<eng::FullScreenAd> interstitialAd;
    std::shared_ptr<eng::FullScreenAd> rewardedAd;
    std::shared_ptr<eng::BannerView> AdaptiveBannerView;
    std::function<void()> _OnInterstitialClosed;
    std::function<void()> _OnInterstitialFailed;
    std::function<void()> _OnRewarded;
    std::function<void()> _OnRewardedFailed;
    std::function<void(bool)> AdaptiveBannerCallback;
    bool IsRewarded = false;  // the current rewarded ad has granted its reward

    // Takes the unit identifiers and test mode from the services' configuration.
    AdsManagerAdmob();

    // The start-up: remote fetch, `Instance`, loading panel, then update check or initialisation.
    void awake() override;
    // Keeps the banner on its place when the screen's size changes.
    void update() override;

    // ---- entry points ----
    // Shows an interstitial; `OnClosed` is called once when the flow is over, whatever happened.
    void ShowInterstitial(std::function<void()> OnClosed);
    // Shows a rewarded ad; exactly one of the two is called.
    void ShowRewarded(std::function<void()> OnFailed, std::function<void()> OnRewarded);
    // Puts a banner into `container`, placed where the container is laid out each time it is
    // shown and after every resize; the callback (optional) gets true once it is on screen,
    // false when no banner comes of this request.
    void ShowAdaptiveBanner(std::shared_ptr<const AdRect> container,
                            std::function<void(bool)> BannerShownOrFailed);
    // Takes the banner off the screen and releases it.
    void HideAdaptiveBanner();
    // Hides the loading panel; never fails.
    void HideLoadingScreen();
    // A UI rectangle's extent in screen pixels, y from the top edge.
    static ScreenRect RectTransformToScreenSpace(const AdRect& rectangle);
    // Pixels to density-independent units.
    static float convertPixelsToDp(float px);

    // ---- internal operations (public for tests and scripts) ----
    // Fetches the remote configuration; FetchComplete takes the answer.
    void FetchDataAsync();
    // Activates a successful fetch and takes the caps from it.
    void FetchComplete(bool fetchCompleted);
    // The start-up update step: check, and start an immediate update when one is available.
    eng::Routine CheckForUpdate();
    // The end of the update step (null, or the error that ended it): goes on to the ads.
    void OnDoneUpdate(std::exception_ptr exception);
    // Initialises the ad network unless it already is.
    void InitialiseAll();
    // Initialises the ad network; its completion starts the app-open ad.
    void InitializeAds();
    // Loads the app-open ad, or ends the app-open phase when none may be shown.
    void LoadOpenAppAd();
    // Shows the loaded app-open ad, or ends the phase.
    void ShowOpenAppAd();
    // Loads and shows an interstitial for the stored callback.
    void LoadInterstitial();
    // Ends the interstitial flow as failed: releases the ad, hides the panel, calls back.
    void InterstitialFailed();
    // Shows the loaded rewarded ad, or fails the request.
    void ShowRewardedAdInternal();
    // The handlers of one kind of full-screen ad.
    eng::FullScreenAdEvents RegisterEventHandlers(eng::AdFormat kind);
    // The handlers of a banner view.
    eng::BannerEvents RegisterEventHandlers(eng::BannerView& banner);

  private:
    eng::Services* services() const;
    bool online() const;
    void showLoadingPanel();
    void endOpenAppPhase();
    void applyRemoteValues();
    // The banner's size and place (dp) from its container's layout now; false without one.
    bool bannerPlace(eng::BannerSize& size, int& x, int& y);
    // Moves the banner to where its container is laid out now.
    void placeBanner();
    const std::string& unit(eng::AdFormat kind) const;
    // Calls the interstitial callback at most once per request.
    void answerInterstitial();
    // Calls one of the rewarded callbacks, at most once per request.
    void answerRewarded(bool rewarded);
    // Wraps `f` so that it does nothing once this component is gone.
    template <class F>
    auto whileAlive(F f);
    // Arms a time-out on the services' real-time clock; returns its id (0 without services).
    std::uint64_t armTimeout(std::function<void()> onTimeout);
    void disarm(std::uint64_t& timeout);

    bool initPending_ = false;
    bool initTimedOut_ = false;
    int appOpenRequest_ = 0;
    int interstitialRequest_ = 0;
    int rewardedRequest_ = 0;
    int bannerRequest_ = 0;
    std::weak_ptr<const AdRect> bannerContainer_;  // where the banner on screen belongs
    std::uint64_t bannerScreen_ = 0;               // the Screen version it was placed for
    std::string bannerPlaceText_ = "none";         // the last place given, for scripts
    std::uint64_t initTimeout_ = 0;
    std::uint64_t appOpenTimeout_ = 0;
    std::uint64_t interstitialTimeout_ = 0;
    std::uint64_t rewardedTimeout_ = 0;
    std::uint64_t bannerTimeout_ = 0;
};

}  // namespace game
