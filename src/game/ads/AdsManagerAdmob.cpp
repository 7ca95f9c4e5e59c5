/*
 * Runs the game's ads: an app-open ad during boot, then interstitials, rewarded ads and an
 * adaptive banner on request. Boot goes from awake through the update check and the network's
 * initialisation to the app-open ad, and endOpenAppPhase closes that chain whether or not an ad
 * was shown. A load raises a request number and arms a time-out before it calls the network, so
 * late or repeated answers can be told from the current one. A caller's callback is taken out of
 * its field before it runs, so one request is answered once. Remote configuration changes the
 * session caps independently of all this.
 */
#include "game/ads/AdsManagerAdmob.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace game {

// Set by the first manager to reach awake; a later one sees it filled and destroys its own game
// object.
eng::Ref<AdsManagerAdmob> AdsManagerAdmob::Instance;

namespace {

std::shared_ptr<spdlog::logger> adsLog() {
    return eng::logger("ads");
}

// A remote cap: the number truncated toward zero, kept inside the int range.
int capFrom(double number) {
    // 99.9 becomes 99 and -0.5 becomes 0.
    const double t = std::trunc(number);
    // The limits are tested as doubles before the cast, because casting a double outside the int
    // range is undefined; 3e9 gives the largest int. NaN would pass both tests, so the caller has
    // to filter it out, as applyRemoteValues does.
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

}  // namespace

// ------------------------------------------------------------------ CoroutineUtils

eng::RoutineId AdsManagerAdmob::CoroutineUtils::StartThrowingCoroutine(eng::Component& component,
                                                                       eng::Routine routine,
                                                                       Done done) {
    // The host runs only the wrapper; the routine and `done` move into the wrapper's frame and
    // live as long as it does.
    return component.startRoutine(RunThrowingIterator(std::move(routine), std::move(done)));
}

// Resumes the inner routine one step at a time and hands each of its waits to the outer one.
// `done` gets null when the routine finishes and the exception when it fails; it is not called if
// the wrapper is destroyed while still waiting.
eng::Routine AdsManagerAdmob::CoroutineUtils::RunThrowingIterator(eng::Routine routine, Done done) {
    // The inner routine is stepped here, not by the host, so that its error ends in `done`.
    struct Inner {
        // The wrapper owns the inner frame after release(), so the destructor frees it on a normal
        // end, on an error, and when the outer frame is destroyed in the middle of a wait.
        eng::Routine::Handle h;
        ~Inner() {
            if (h) h.destroy();
        }
    } inner{routine.release()};
    // Passes the inner routine's wait on as this routine's own. It only points at the wait: GCC 12
    // mishandles awaiters that own a std::function when they are temporaries of the co_await.
    struct PassWait {
        eng::RoutineWait* wait;
        // Never ready, so that await_suspend runs and the wait is really passed on.
        bool await_ready() const noexcept { return false; }
        void await_suspend(eng::Routine::Handle outer) noexcept {
            // The wait has to sit in the promise of the routine given to startRoutine, since the
            // inner one is unknown to the host.
            outer.promise().wait = std::move(*wait);
        }
        void await_resume() const noexcept {}
    };
    // An empty routine counts as one that finished without error.
    if (!inner.h) {
        if (done) done(nullptr);
        co_return;
    }
    for (;;) {
        // Declared inside the loop, so each step starts with no error.
        std::exception_ptr error;
        try {
            inner.h.resume();
        } catch (...) {
            error = std::current_exception();
        }
        // An error can come out of resume() or be stored in the inner promise; both are gathered
        // into one variable.
        if (!error && inner.h.promise().error) error = std::exchange(inner.h.promise().error, {});
        if (error) {
            // Rethrown only to read the message for the log; `done` still receives the original
            // exception.
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                adsLog()->error("routine failed: {}", e.what());
            } catch (...) {
                adsLog()->error("routine failed: unknown error");
            }
            if (done) done(error);
            co_return;
        }
        // Tested after the error, because a routine that failed may count as done too and would
        // otherwise be reported as a success.
        if (inner.h.done()) {
            if (done) done(nullptr);
            co_return;
        }
        // The pointer stays valid across the suspension because the inner frame lives until the
        // wrapper ends.
        co_await PassWait{&inner.h.promise().wait};
    }
}

// ------------------------------------------------------------------ set-up

void AdsManagerAdmob::bind(eng::Binder<AdsManagerAdmob>& b) {
    b.instance("Instance", &Instance);
    // LoadInterstitial schedules this method by the same string, so a rename has to change both
    // places.
    b.method("HideLoadingScreen", &AdsManagerAdmob::HideLoadingScreen);
    b.method("HideAdaptiveBanner", &AdsManagerAdmob::HideAdaptiveBanner);
    b.value("BannerPerSession", &AdsManagerAdmob::BannerPerSession);
    b.value("InterstitialPerSession", &AdsManagerAdmob::InterstitialPerSession);
    b.value("RewardedPerSession", &AdsManagerAdmob::RewardedPerSession);
    b.value("bannerShown", &AdsManagerAdmob::bannerShown);
    b.value("interstitialShown", &AdsManagerAdmob::interstitialShown);
    b.value("rewardedShownCount", &AdsManagerAdmob::rewardedShownCount);
    b.value("InterstitialSkip", &AdsManagerAdmob::InterstitialSkip);
    b.value("IsInitialized", &AdsManagerAdmob::IsInitialized);
    // Where the banner was last put ("x,y widthxheight" in dp from the top-left), or "none".
    b.getter("bannerPlace", [](AdsManagerAdmob& m) { return m.bannerPlaceText_; });
    b.value("OpenAppShownInSession", &AdsManagerAdmob::OpenAppShownInSession);
    b.value("isOpenAppShowingAd", &AdsManagerAdmob::isOpenAppShowingAd);
    b.value("IsRewarded", &AdsManagerAdmob::IsRewarded);
    b.value("TestModeEnabled", &AdsManagerAdmob::TestModeEnabled);
    b.value("OpenApp_Android", &AdsManagerAdmob::OpenApp_Android);
    b.value("bannerId_android", &AdsManagerAdmob::bannerId_android);
    b.value("interestitialId_android", &AdsManagerAdmob::interestitialId_android);
    b.value("rewardedVideoId_android", &AdsManagerAdmob::rewardedVideoId_android);
}

AdsManagerAdmob::AdsManagerAdmob() {
    // Without services the default configuration supplies the ids, so the fields are filled even
    // though no ad can load.
    const eng::ServiceConfig config = eng::current<eng::Services>()
                                          ? eng::current<eng::Services>()->config
                                          : eng::ServiceConfig::defaults();
    // Both the production and the test ids are kept; unit() picks between them at each request, so
    // changing TestModeEnabled takes effect from the next load.
    OpenApp_Android = config.productionUnits.appOpen;
    bannerId_android = config.productionUnits.banner;
    interestitialId_android = config.productionUnits.interstitial;
    rewardedVideoId_android = config.productionUnits.rewarded;
    OpenApp_Test = config.testUnits.appOpen;
    bannerId_Test = config.testUnits.banner;
    interestitialId_Test = config.testUnits.interstitial;
    rewardedVideoId_Test = config.testUnits.rewarded;
    TestModeEnabled = config.testModeEnabled;
}

eng::Services* AdsManagerAdmob::services() const {
    return eng::current<eng::Services>();
}

bool AdsManagerAdmob::online() const {
    auto* s = services();
    // False when there are no services, so code that has passed an online() check may use
    // services() without a null test, as the load methods do.
    return s && s->reachability().online();
}

// Wraps a callback that captures a raw `this`, so that it does nothing once the component is gone.
// It needs the component to be owned by a shared_ptr already: before that, as in the constructor,
// the weak pointer is empty and the callback would be dropped silently.
template <class F>
auto AdsManagerAdmob::whileAlive(F f) {
    std::weak_ptr<eng::Component> life = weak_from_this();
    return [life, f = std::move(f)](auto&&... args) {
        if (life.expired()) return;
        f(std::forward<decltype(args)>(args)...);
    };
}

// Returns the timer's id, or 0 when there is no clock to arm it on; disarm takes 0 as nothing
// armed.
std::uint64_t AdsManagerAdmob::armTimeout(std::function<void()> onTimeout) {
    auto* s = services();
    if (!s) return 0;
    return s->clock().after(kServiceTimeout, whileAlive(std::move(onTimeout)));
}

// Zeroes the caller's field as well, so disarming twice is harmless. The time-out handlers zero
// their own field first, because a timer that has fired no longer has an id to cancel.
void AdsManagerAdmob::disarm(std::uint64_t& timeout) {
    if (timeout != 0) {
        if (auto* s = services()) s->clock().cancel(timeout);
    }
    timeout = 0;
}

const std::string& AdsManagerAdmob::unit(eng::AdFormat kind) const {
    switch (kind) {
        case eng::AdFormat::AppOpen:
            return TestModeEnabled ? OpenApp_Test : OpenApp_Android;
        case eng::AdFormat::Interstitial:
            return TestModeEnabled ? interestitialId_Test : interestitialId_android;
        case eng::AdFormat::Rewarded:
            return TestModeEnabled ? rewardedVideoId_Test : rewardedVideoId_android;
        case eng::AdFormat::Banner:
            // Breaks out to the return below, which also gives the function a result for a value
            // outside the enum.
            break;
    }
    return TestModeEnabled ? bannerId_Test : bannerId_android;
}

void AdsManagerAdmob::awake() {
    auto* s = services();
    if (s) {
        // Set before the fetch starts, so the caps and the skip flag have a value even if nothing
        // is ever fetched.
        s->remoteConfig().setDefaults({{kBannerCapKey, 100},
                                       {kInterstitialCapKey, 100},
                                       {kRewardedCapKey, 100},
                                       {kInterstitialSkipKey, 0}});
    } else {
        adsLog()->error("no online services: ads are off for this run");
    }
    FetchDataAsync();
    // endOpenAppPhase calls this, so the flag also becomes true when the phase ends without an ad;
    // LoadOpenAppAd then skips any further attempt.
    OnOpenAppDone = [this] { OpenAppShownInSession = true; };
    // A duplicate leaves here, before the loading panel and the update check, so it does not start
    // a second boot chain.
    if (Instance && Instance.get() != this) {
        host().destroy(gameObject());
        return;
    }
    Instance.reset(this);
    // Keeps the manager, with its session counts and loaded ads, when another scene is loaded.
    host().keepAcrossLoads(gameObject());
    try {
        // The hook is optional and may throw; either way the boot goes on.
        if (s && s->platform.keepScreenAwake) s->platform.keepScreenAwake();
    } catch (const std::exception& e) {
        adsLog()->error("{}", e.what());
    }
    adsLog()->info("app-tracking authorisation status not queried: the platform is not iOS");
    showLoadingPanel();
    // In the editor there is no update check and initialisation starts at once.
    if (s && s->platform.editor) {
        InitialiseAll();
    } else {
        // OnDoneUpdate runs on success and on failure alike, so a throwing update check cannot
        // stop the boot.
        CoroutineUtils::StartThrowingCoroutine(
            *this, CheckForUpdate(),
            [this](std::exception_ptr error) { OnDoneUpdate(std::move(error)); });
    }
}

// ------------------------------------------------------------------ remote configuration

void AdsManagerAdmob::FetchDataAsync() {
    auto* s = services();
    if (!s) return;
    // The answer passes through FetchComplete, which activates the fetched values, and then
    // applyRemoteValues, which copies them into the fields.
    s->remoteConfig().fetch(0, whileAlive([this](bool completed) { FetchComplete(completed); }));
}

void AdsManagerAdmob::FetchComplete(bool fetchCompleted) {
    auto* s = services();
    if (!s) return;
    // The callback's flag and the fetch status must both report success; otherwise the fields keep
    // what they hold.
    if (!fetchCompleted || s->remoteConfig().lastFetchStatus() != eng::FetchStatus::Success) {
        adsLog()->info("remote config: fetch failed; caps stay {}, {}, {}", BannerPerSession,
                       InterstitialPerSession, RewardedPerSession);
        return;
    }
    s->remoteConfig().activate(whileAlive([this] { applyRemoteValues(); }));
}

// May run at any point in the session, and the shown counts are not reset. If the interstitial cap
// drops to 2 after 3 were shown, 3 >= 2 refuses the next one.
void AdsManagerAdmob::applyRemoteValues() {
    auto* s = services();
    if (!s) return;
    const auto values = s->remoteConfig().values();
    auto read = [&](const char* key, auto apply) {
        auto it = values.find(key);
        // A missing key leaves its field unchanged.
        if (it == values.end()) return;
        // Infinity and NaN stop here; capFrom relies on this for NaN.
        if (!std::isfinite(it->second)) {
            adsLog()->warn("remote config: '{}' is not a finite number; ignored", key);
            return;
        }
        apply(it->second);
    };
    read(kBannerCapKey, [this](double v) { BannerPerSession = capFrom(v); });
    read(kInterstitialCapKey, [this](double v) { InterstitialPerSession = capFrom(v); });
    read(kRewardedCapKey, [this](double v) { RewardedPerSession = capFrom(v); });
    read(kInterstitialSkipKey, [this](double v) { InterstitialSkip = eng::remoteFlag(v); });
    adsLog()->info("remote config: caps banner {}, interstitial {}, rewarded {}", BannerPerSession,
                   InterstitialPerSession, RewardedPerSession);
}

// ------------------------------------------------------------------ update

eng::Routine AdsManagerAdmob::CheckForUpdate() {
    auto* s = services();
    // The throw is caught by RunThrowingIterator and arrives in OnDoneUpdate as an exception.
    if (!s) throw std::runtime_error("no update service");
    eng::ServiceClock& clock = s->clock();
    // What the update service answered; shared with its callbacks, which may outlive the routine.
    struct Answers {
        bool checked = false;
        eng::UpdateCheck check;
        bool started = false;
        std::optional<std::string> startError;
    };
    auto answers = std::make_shared<Answers>();
    s->update().checkForUpdate([answers](const eng::UpdateCheck& c) {
        answers->checked = true;
        answers->check = c;
    });
    // A check that never answers would hold the boot behind the loading panel for ever: after
    // the time-out the routine fails, which OnDoneUpdate turns into going on without it.
    // Polled in the body rather than through eng::until: GCC 12 frees a capturing predicate
    // handed to it inside the co_await expression too early.
    const double deadline = clock.now() + kServiceTimeout;
    // Looks once a frame, so the game keeps drawing while it waits.
    while (!answers->checked && clock.now() < deadline)
        co_await eng::nextFrame();
    // Tests the flag and not the time, so an answer that arrives in the same frame as the deadline
    // still counts.
    if (!answers->checked) throw std::runtime_error("the update check did not answer");
    // An error reported by the service is only logged and the routine ends normally; OnDoneUpdate
    // then gets null, unlike after a time-out.
    if (answers->check.result != eng::UpdateCheck::Result::Available) {
        if (answers->check.result == eng::UpdateCheck::Result::Error)
            adsLog()->info("update check failed: {}", answers->check.error);
        co_return;
    }
    adsLog()->info("update available: starting an immediate update");
    s->update().startImmediateUpdate([answers](std::optional<std::string> error) {
        // Means that the start was answered, whether it worked or not; startError tells which.
        answers->started = true;
        answers->startError = std::move(error);
    });
    // A fresh deadline, since the first check may have used up most of the earlier one.
    const double startDeadline = clock.now() + kServiceTimeout;
    // Running out of time here is not an error: the routine goes on as if the start had been
    // answered.
    while (!answers->started && clock.now() < startDeadline)
        co_await eng::nextFrame();
    if (answers->startError) adsLog()->warn("update: {}", *answers->startError);
    HideLoadingScreen();
    // Once an update was offered, LoadOpenAppAd finds this set and ends the phase without an ad,
    // even if the update failed to start.
    OpenAppShownInSession = true;
}

void AdsManagerAdmob::OnDoneUpdate(std::exception_ptr exception) {
    if (exception) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& e) {
            adsLog()->error("update: {}", e.what());
        } catch (...) {
            adsLog()->error("update: unknown error");
        }
        showLoadingPanel();
    }
    InitialiseAll();
}

// ------------------------------------------------------------------ initialisation

void AdsManagerAdmob::InitialiseAll() {
    // initPending_ keeps a second call from initialising again while the first is still
    // unanswered.
    if (IsInitialized || initPending_) return;
    InitializeAds();
}

void AdsManagerAdmob::InitializeAds() {
    auto* s = services();
    if (!s) {
        endOpenAppPhase();
        return;
    }
    // Our networks deliver their events on the game thread and need no request configuration.
    initPending_ = true;
    // A network whose initialisation never answers would keep the boot waiting for ever: after
    // the time-out the app-open phase ends as if it had been skipped.
    initTimeout_ = armTimeout([this] {
        initTimeout_ = 0;
        if (!initPending_) return;
        initPending_ = false;
        initTimedOut_ = true;
        adsLog()->warn("ad network: no answer to the initialisation; going on without ads");
        endOpenAppPhase();
    });
    s->ads().initialize(whileAlive([this] {
        disarm(initTimeout_);
        // Set for a late answer too, so that interstitials, rewarded ads and banners can still be
        // requested.
        IsInitialized = true;
        if (initTimedOut_) {
            // The app-open phase already ended at the time-out; later requests may use the ads.
            adsLog()->info("ad network: initialised late");
            return;
        }
        if (!initPending_) return;
        initPending_ = false;
        showLoadingPanel();
        LoadOpenAppAd();
    }));
}

// ------------------------------------------------------------------ app-open

void AdsManagerAdmob::endOpenAppPhase() {
    // The common way out of the app-open phase, with or without an ad. The panel goes first, then
    // the callback marks the phase as done.
    HideLoadingScreen();
    if (OnOpenAppDone) OnOpenAppDone();
}

void AdsManagerAdmob::LoadOpenAppAd() {
    // Checked before anything is loaded; passing online() also guarantees that services() below is
    // not null.
    if (OpenAppShownInSession || !IsInitialized || !online()) {
        endOpenAppPhase();
        return;
    }
    if (appOpenAd) appOpenAd->release();
    appOpenAd.reset();
    // Each answer carries the number it was asked under. If request 1 times out, the counter moves
    // to 2, and a late ad still holding 1 is released instead of shown.
    const int request = ++appOpenRequest_;
    // A load that never answers would keep the boot's loading screen up for ever.
    appOpenTimeout_ = armTimeout([this, request] {
        appOpenTimeout_ = 0;
        if (request != appOpenRequest_) return;
        // Makes this request stale, so its late answer can no longer end the phase again.
        ++appOpenRequest_;
        adsLog()->warn("app-open ad: no answer to the load");
        endOpenAppPhase();
    });
    eng::FullScreenLoad answer;
    answer.loaded = whileAlive([this, request](std::shared_ptr<eng::FullScreenAd> ad) {
        if (request != appOpenRequest_) {
            if (ad) ad->release();
            return;
        }
        disarm(appOpenTimeout_);
        appOpenAd = std::move(ad);
        ShowOpenAppAd();
    });
    answer.failed = whileAlive([this, request](const std::string& error) {
        if (request != appOpenRequest_) return;
        disarm(appOpenTimeout_);
        adsLog()->info("app-open ad failed to load: {}", error);
        endOpenAppPhase();
    });
    services()->ads().load(eng::AdFormat::AppOpen, unit(eng::AdFormat::AppOpen), std::move(answer));
}

void AdsManagerAdmob::ShowOpenAppAd() {
    // Initialisation and the connection are checked again because time has passed since the load
    // began; a null ad also ends the phase here.
    if (IsInitialized && online() && appOpenAd) {
        // An app-open ad already on screen is left alone and only the phase ends.
        if (isOpenAppShowingAd) {
            endOpenAppPhase();
        } else if (appOpenAd->canShow()) {
            appOpenAd->show(RegisterEventHandlers(eng::AdFormat::AppOpen));
        } else {
            endOpenAppPhase();
        }
        return;
    }
    endOpenAppPhase();
}

// Builds the handlers for one full-screen format. They act on the manager's current ad field
// rather than on a captured ad.
eng::FullScreenAdEvents AdsManagerAdmob::RegisterEventHandlers(eng::AdFormat kind) {
    eng::FullScreenAdEvents e;
    switch (kind) {
        case eng::AdFormat::AppOpen:
            e.opened = whileAlive([this] { isOpenAppShowingAd = true; });
            e.closed = whileAlive([this] {
                if (appOpenAd) appOpenAd->release();
                appOpenAd.reset();
                isOpenAppShowingAd = false;
                endOpenAppPhase();
            });
            e.failedToShow = whileAlive([this](const std::string& error) {
                adsLog()->info("app-open ad failed to show: {}", error);
                if (appOpenAd) appOpenAd->release();
                appOpenAd.reset();
                endOpenAppPhase();
            });
            break;
        case eng::AdFormat::Interstitial:
            e.closed = whileAlive([this] {
                answerInterstitial();
                if (interstitialAd) interstitialAd->release();
                interstitialAd.reset();
                HideLoadingScreen();
            });
            e.failedToShow = whileAlive([this](const std::string& error) {
                adsLog()->info("interstitial failed to show: {}", error);
                // InterstitialFailed releases the ad, hides the panel and answers the caller, so
                // nothing more is needed here.
                InterstitialFailed();
            });
            break;
        case eng::AdFormat::Rewarded:
            e.rewardEarned = whileAlive([this] {
                // The reward is granted as soon as it is earned, not on closing; the flag then
                // stops the closed handler from reporting a failure.
                IsRewarded = true;
                answerRewarded(true);
                HideLoadingScreen();
            });
            e.closed = whileAlive([this] {
                // Closing before the reward was earned counts as a failure for the caller.
                if (!IsRewarded) answerRewarded(false);
                if (rewardedAd) rewardedAd->release();
                rewardedAd.reset();
            });
            e.failedToShow = whileAlive([this](const std::string& error) {
                adsLog()->info("rewarded ad failed to show: {}", error);
                answerRewarded(false);
                if (rewardedAd) rewardedAd->release();
                rewardedAd.reset();
            });
            break;
        case eng::AdFormat::Banner:
            // Banners use the overload that takes a BannerView, because their events have another
            // type.
            assert(false && "banners register through their view");
            break;
    }
    return e;
}

// ------------------------------------------------------------------ interstitial

void AdsManagerAdmob::answerInterstitial() {
    // Both fields hold the caller's one callback; whichever path ends the flow takes it, so it
    // runs once.
    auto callback = std::move(_OnInterstitialClosed);
    // A moved-from std::function has no guaranteed state, so it is cleared explicitly. This
    // happens before the call, so the callback can start a new interstitial without its fields
    // being wiped afterwards.
    _OnInterstitialClosed = nullptr;
    _OnInterstitialFailed = nullptr;
    if (callback) callback();
}

void AdsManagerAdmob::ShowInterstitial(std::function<void()> OnClosed) {
    // Copied here and moved on the next line; the order matters, since a move first would leave
    // this field without the callback.
    _OnInterstitialClosed = OnClosed;
    _OnInterstitialFailed = std::move(OnClosed);
    // With a cap of 100, the 100th ad is allowed (99 >= 100 is false) and the 101st is refused. A
    // refusal still runs the callback, so the caller goes on as if the ad had closed.
    if (interstitialShown >= InterstitialPerSession || !online()) {
        HideLoadingScreen();
        answerInterstitial();
        return;
    }
    showLoadingPanel();
    LoadInterstitial();
}

void AdsManagerAdmob::LoadInterstitial() {
    if (!IsInitialized || !online()) {
        HideLoadingScreen();
        answerInterstitial();
        return;
    }
    if (interstitialAd) interstitialAd->release();
    interstitialAd.reset();
    // This load replaces an earlier one, whose timer must not stay armed under the new request.
    disarm(interstitialTimeout_);
    const int request = ++interstitialRequest_;
    // A load that never answers would keep the loading panel up and the caller (pause, end of
    // run, "Play") waiting for ever: after the time-out the flow fails as a load error does.
    interstitialTimeout_ = armTimeout([this, request] {
        interstitialTimeout_ = 0;
        if (request != interstitialRequest_) return;
        ++interstitialRequest_;
        adsLog()->warn("interstitial: no answer to the load");
        InterstitialFailed();
    });
    eng::FullScreenLoad answer;
    answer.loaded = whileAlive([this, request](std::shared_ptr<eng::FullScreenAd> ad) {
        if (request != interstitialRequest_) {
            // A stale ad was never stored in the manager, so this is the place to release it.
            if (ad) ad->release();
            return;
        }
        disarm(interstitialTimeout_);
        interstitialAd = std::move(ad);
        if (interstitialAd && interstitialAd->canShow()) {
            interstitialAd->show(RegisterEventHandlers(eng::AdFormat::Interstitial));
            // Counted when the ad is shown, so a failed load does not use up the cap.
            ++interstitialShown;
            // Takes the loading panel down after a delay of 2.0, without waiting for the closed
            // event, which hides it as well.
            schedule("HideLoadingScreen", 2.0);
        } else {
            InterstitialFailed();
        }
    });
    answer.failed = whileAlive([this, request](const std::string& error) {
        if (request != interstitialRequest_) return;
        disarm(interstitialTimeout_);
        adsLog()->info("interstitial failed to load: {}", error);
        InterstitialFailed();
    });
    services()->ads().load(eng::AdFormat::Interstitial, unit(eng::AdFormat::Interstitial),
                           std::move(answer));
}

// The failing counterpart of answerInterstitial: it runs the same caller's callback, but from the
// other field, and only after the ad is released and the panel hidden.
void AdsManagerAdmob::InterstitialFailed() {
    if (interstitialAd) interstitialAd->release();
    interstitialAd.reset();
    HideLoadingScreen();
    auto callback = std::move(_OnInterstitialFailed);
    _OnInterstitialFailed = nullptr;
    _OnInterstitialClosed = nullptr;
    if (callback) callback();
}

// ------------------------------------------------------------------ rewarded

void AdsManagerAdmob::answerRewarded(bool rewarded) {
    // Only one of the two callbacks runs; both fields are cleared first, so a later event for the
    // same request finds nothing to call.
    auto callback = rewarded ? std::move(_OnRewarded) : std::move(_OnRewardedFailed);
    _OnRewarded = nullptr;
    _OnRewardedFailed = nullptr;
    if (callback) callback();
}

void AdsManagerAdmob::ShowRewarded(std::function<void()> OnFailed,
                                   std::function<void()> OnRewarded) {
    _OnRewardedFailed = std::move(OnFailed);
    _OnRewarded = std::move(OnRewarded);
    // A refusal answers with OnFailed at once, before any ad is touched.
    if (!(rewardedShownCount < RewardedPerSession && online() && IsInitialized)) {
        answerRewarded(false);
        return;
    }
    // Cleared for each accepted request, because the closed handler reads it to decide whether
    // this ad was rewarded.
    IsRewarded = false;
    if (rewardedAd) rewardedAd->release();
    rewardedAd.reset();
    disarm(rewardedTimeout_);
    const int request = ++rewardedRequest_;
    // A load that never answers would leave the reward panel waiting for ever.
    rewardedTimeout_ = armTimeout([this, request] {
        rewardedTimeout_ = 0;
        if (request != rewardedRequest_) return;
        // After this, a late answer to the timed-out load is ignored, and its ad, if there is one,
        // released.
        ++rewardedRequest_;
        adsLog()->warn("rewarded ad: no answer to the load");
        answerRewarded(false);
    });
    eng::FullScreenLoad answer;
    answer.loaded = whileAlive([this, request](std::shared_ptr<eng::FullScreenAd> ad) {
        if (request != rewardedRequest_) {
            if (ad) ad->release();
            return;
        }
        disarm(rewardedTimeout_);
        rewardedAd = std::move(ad);
        ShowRewardedAdInternal();
    });
    answer.failed = whileAlive([this, request](const std::string& error) {
        if (request != rewardedRequest_) return;
        disarm(rewardedTimeout_);
        adsLog()->info("rewarded ad failed to load: {}", error);
        answerRewarded(false);
    });
    services()->ads().load(eng::AdFormat::Rewarded, unit(eng::AdFormat::Rewarded),
                           std::move(answer));
}

void AdsManagerAdmob::ShowRewardedAdInternal() {
    if (rewardedAd && rewardedAd->canShow()) {
        // Counted before show(), so an ad that then fails to show still counts towards the cap.
        ++rewardedShownCount;
        rewardedAd->show(RegisterEventHandlers(eng::AdFormat::Rewarded));
        return;
    }
    // A null ad or one that cannot be shown ends as a failure, and the field is emptied for the
    // next request.
    answerRewarded(false);
    if (rewardedAd) rewardedAd->release();
    rewardedAd.reset();
}

// ------------------------------------------------------------------ banner

bool AdsManagerAdmob::bannerPlace(eng::BannerSize& size, int& x, int& y) {
    // Held weakly, so the banner does not keep its container alive. If the container is gone, the
    // outputs and the recorded place stay as they were.
    const auto container = bannerContainer_.lock();
    if (!container) return false;
    const ScreenRect r = RectTransformToScreenSpace(*container);
    const float width = convertPixelsToDp(r.width);
    // A width of zero or less asks for the full width. At 480 dpi, 1080 pixels give 1080 / 3 = 360
    // dp; fractions are cut off by the cast.
    size.width = width > 0 ? static_cast<int>(width) : eng::BannerSize::kFullWidth;
    size.height = static_cast<int>(convertPixelsToDp(r.height));
    x = static_cast<int>(convertPixelsToDp(r.x));
    y = static_cast<int>(convertPixelsToDp(r.y));
    // Remembers which screen version this place belongs to, so that update() moves the banner only
    // after the version changes.
    bannerScreen_ = eng::Screen::version();
    bannerPlaceText_ = std::to_string(x) + "," + std::to_string(y) + " " +
                       std::to_string(size.width) + "x" + std::to_string(size.height);
    return true;
}

void AdsManagerAdmob::placeBanner() {
    eng::BannerSize size;
    int x = 0, y = 0;
    if (AdaptiveBannerView && bannerPlace(size, x, y)) AdaptiveBannerView->place(size, x, y);
}

void AdsManagerAdmob::update() {
    // The container follows the layout, so the banner follows the container.
    if (AdaptiveBannerView && bannerScreen_ != eng::Screen::version()) placeBanner();
}

void AdsManagerAdmob::ShowAdaptiveBanner(std::shared_ptr<const AdRect> container,
                                         std::function<void(bool)> BannerShownOrFailed) {
    auto* s = services();
    const bool device = s && s->platform.devicePlatform;
    // Needs a real device platform besides the cap, the connection and a container; a refusal
    // leaves a banner already on screen untouched.
    if (bannerShown >= BannerPerSession || !IsInitialized || !container || !online() || !device) {
        if (BannerShownOrFailed) BannerShownOrFailed(false);
        return;
    }
    AdaptiveBannerCallback = std::move(BannerShownOrFailed);
    HideAdaptiveBanner();
    // Must follow HideAdaptiveBanner, which clears the container along with the old view.
    bannerContainer_ = container;
    eng::BannerSize size;
    int x = 0, y = 0;
    // The result can be ignored here, because the parameter keeps the container alive during this
    // call.
    bannerPlace(size, x, y);
    AdaptiveBannerView = s->ads().createBanner(unit(eng::AdFormat::Banner), size, x, y);
    if (!AdaptiveBannerView) {
        if (auto cb = std::exchange(AdaptiveBannerCallback, nullptr)) cb(false);
        return;
    }
    disarm(bannerTimeout_);
    const int request = ++bannerRequest_;
    // A banner load that never answers would leave its requester waiting: after the time-out
    // the request counts as failed.
    bannerTimeout_ = armTimeout([this, request] {
        bannerTimeout_ = 0;
        // This handler leaves the request number as it is. A late load is turned away by the
        // emptied callback instead: the loaded handler returns before it calls show().
        if (request != bannerRequest_) return;
        adsLog()->warn("banner: no answer to the load");
        if (auto cb = std::exchange(AdaptiveBannerCallback, nullptr)) cb(false);
    });
    auto& view = *AdaptiveBannerView;
    // The handlers copy the current request number when they are built, so this has to come after
    // the number was raised.
    view.load(RegisterEventHandlers(view));
}

eng::BannerEvents AdsManagerAdmob::RegisterEventHandlers(eng::BannerView& banner) {
    eng::BannerEvents e;
    const int request = bannerRequest_;
    eng::BannerView* view = &banner;
    e.loaded = whileAlive([this, view, request] {
        if (TestModeEnabled)
            adsLog()->info("Ad Height: {}, width: {}", view->heightPixels(), view->widthPixels());
        // Only the newest request may cancel the timer, since an event of an older banner would
        // otherwise disarm its successor's time-out.
        if (request == bannerRequest_) disarm(bannerTimeout_);
        if (!AdaptiveBannerCallback) return;
        // The layout may have changed while it loaded.
        if (view == AdaptiveBannerView.get()) placeBanner();
        view->show();
        auto cb = std::exchange(AdaptiveBannerCallback, nullptr);
        cb(true);
        ++bannerShown;
    });
    e.failed = whileAlive([this, request](const std::string& error) {
        adsLog()->info("banner failed to load: {}", error);
        if (request == bannerRequest_) disarm(bannerTimeout_);
        // The caller is told, but the failed view stays in its field until the next
        // HideAdaptiveBanner.
        if (auto cb = std::exchange(AdaptiveBannerCallback, nullptr)) cb(false);
    });
    return e;
}

// Does nothing without a view, so it may be called at any time. The shown count is not lowered, so
// hiding a banner gives nothing back under the cap.
void AdsManagerAdmob::HideAdaptiveBanner() {
    if (!AdaptiveBannerView) return;
    AdaptiveBannerView->hide();
    AdaptiveBannerView->release();
    AdaptiveBannerView.reset();
    bannerContainer_.reset();
    bannerPlaceText_ = "none";
}

// ------------------------------------------------------------------ loading panel and screen

void AdsManagerAdmob::showLoadingPanel() {
    // The panel may be missing, in which case both showing and hiding do nothing.
    if (auto* panel = LoadingPanel.get()) panel->setActive(true);
}

void AdsManagerAdmob::HideLoadingScreen() {
    try {
        if (auto* panel = LoadingPanel.get()) panel->setActive(false);
    } catch (...) {
        // hiding the panel never fails the flow that asked for it
    }
}

ScreenRect AdsManagerAdmob::RectTransformToScreenSpace(const AdRect& rectangle) {
    auto* s = eng::current<eng::Services>();
    // Without services the height is 0, and the resulting y has no real screen to refer to.
    const float screenHeight = s ? static_cast<float>(s->platform.screenHeight) : 0.0f;
    const RectLayout l = rectangle.layout();
    ScreenRect r;
    r.width = l.width * l.scaleX;
    r.height = l.height * l.scaleY;
    // The layout's position is that of the pivot, so the left edge lies pivotX widths before it: x
    // 540, width 1080 and pivot 0.5 give 0.
    r.x = l.x - r.width * l.pivotX;
    // Turns a y that grows upwards from the bottom into the top edge measured downwards. On a
    // 1920-pixel screen, a 150-pixel rectangle at y 0 with pivotY 0 gives 1920 - 0 - 150 = 1770.
    r.y = screenHeight - l.y - r.height * (1 - l.pivotY);
    return r;
}

float AdsManagerAdmob::convertPixelsToDp(float px) {
    auto* s = eng::current<eng::Services>();
    const float dpi = s ? s->platform.dpi : 0.0f;
    // An unknown density leaves the pixels unchanged and avoids dividing by zero.
    if (dpi < 1) return px;
    // One dp is one pixel at 160 dpi, so at 480 dpi 150 pixels become 50 dp.
    return px / (dpi / 160.0f);
}

}  // namespace game
