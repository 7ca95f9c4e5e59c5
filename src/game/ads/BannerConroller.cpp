/*
 * Requests a banner from AdsManagerAdmob and times its removal on the unscaled clock. ShowAds
 * sends the request, and the answer returns through BannerShownOrFailed_1, which stamps
 * TimeAdShownAt and sets AnyRequestServed. HideAdsAsync works from that state: it waits for an
 * open request, holds until targetTime, hides the banner, calls back and restamps for the next
 * hold.
 */
#include "game/ads/BannerConroller.h"

#include "engine/core/FrameHost.h"
#include "engine/core/Log.h"
#include "game/ads/AdsManagerAdmob.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace game {

// BannerTimeLong also dates a failed answer back in BannerShownOrFailed_1, so a change to it
// affects both uses.
float BannerConroller::BannerTimeLong = 10.0f;
float BannerConroller::BannerTimeShort = 2.0f;

namespace {
// How long a hide waits for the ad manager to answer an open banner request, in real seconds.
constexpr double kAnswerWait = 10.0;
}  // namespace

void BannerConroller::bind(eng::Binder<BannerConroller>& b) {
    b.value("BannerTimeLong", &BannerTimeLong);
    b.value("BannerTimeShort", &BannerTimeShort);
    b.value("TimeAdShownAt", &BannerConroller::TimeAdShownAt);
    b.value("AnyRequestServed", &BannerConroller::AnyRequestServed);
    b.value("adsRequested", &BannerConroller::adsRequested);
    b.value("targetTime", &BannerConroller::targetTime);
    b.value("timeDif", &BannerConroller::timeDif);
    b.value("bannerType", &BannerConroller::bannerType);
    b.method("ShowAdsOnDemand", &BannerConroller::ShowAdsOnDemand);
}

double BannerConroller::now() const {
    return host().clock().unscaledTime;
}

// Cuts rather than rounds, then pads to two digits: 0.0625 gives 6.25, is cut to 6 and reads 06%.
std::string BannerConroller::percentText(float value) {
    // In the bar's own float precision, so that a value of 0.42 reads 42% and not 41%.
    const float percent = std::trunc(value * 100.0f);
    std::string digits = std::to_string(static_cast<long long>(percent));
    if (digits.size() < 2) digits.insert(digits.begin(), 2 - digits.size(), '0');
    return digits + "%";
}

void BannerConroller::showProgress(float value) {
    if (!LoadingSlider) return;
    LoadingSlider->setValue(value);
    if (SliderText) SliderText->setText(percentText(value));
}

void BannerConroller::start() {
    if (auto* loader = AdLoader.get()) loader->setActive(false);
}

void BannerConroller::ShowAdsOnDemand() {
    DisableImg(Banner1.get());
    ShowAds();
}

void BannerConroller::ShowAds() {
    // Cleared before the request goes out, so that an answer given during the call itself is not
    // wiped.
    AnyRequestServed = false;
    if (Banner1) {
        if (auto* manager = AdsManagerAdmob::Instance.get()) {
            // The manager may keep the callback longer than this component lives, so the weak
            // pointer is tested before `this` is touched.
            std::weak_ptr<eng::Component> life = weak_from_this();
            manager->ShowAdaptiveBanner(Banner1, [this, life](bool shown) {
                if (!life.expired()) BannerShownOrFailed_1(shown);
            });
        } else {
            eng::logger("ads")->error("banner: no ad manager");
        }
        adsRequested = true;
    }
    showProgress(0);
}

void BannerConroller::DisableImg(AdRect* rectangle) {
    if (rectangle && rectangle->hasImage()) rectangle->setImageEnabled(false);
}

void BannerConroller::BannerShownOrFailed_1(bool adShown) {
    // A failure is stamped BannerTimeLong in the past, so it adds no long hold: a failure at 50 is
    // stamped 40, which puts the end of a long hold at 50.
    TimeAdShownAt[0] = static_cast<float>(now() - (adShown ? 0.0 : BannerTimeLong));
    AnyRequestServed = true;
}

void BannerConroller::HideAds(std::function<void()> callback, bool ShortDuration) {
    startRoutine(HideAdsAsync(std::move(callback), ShortDuration));
}

eng::Routine BannerConroller::HideAdsAsync(std::function<void()> callback, bool ShortDuration) {
    assert(callback && "HideAds needs a callback");
    if (auto* loader = AdLoader.get()) loader->setActive(true);
    timeDif = ShortDuration ? BannerTimeShort : BannerTimeLong;
    // The later stamp counts: stamps of 30 and 42 with a long hold give 52.
    targetTime = std::max(TimeAdShownAt[0], TimeAdShownAt[1]) + timeDif;
    if (adsRequested) {
        const double waitStart = now();
        // The time limit keeps an unanswered request from blocking the caller for good.
        while (!AnyRequestServed && now() - waitStart <= kAnswerWait)
            co_await eng::endOfFrame();
    }
    for (;;) {
        const double t = now();
        if (t > targetTime) break;
        if (LoadingSlider) {
            // With a target of 52 and a hold of 10, the bar stands at 0.5 when the clock reads 47.
            LoadingSlider->setValue(static_cast<float>(1.0 - (targetTime - t) / timeDif));
            if (SliderText) SliderText->setText(percentText(LoadingSlider->value()));
        }
        co_await eng::endOfFrame();
    }
    if (LoadingSlider) LoadingSlider->setValue(1);
    // Looked up only now, because the manager can change while the routine is suspended.
    if (auto* manager = AdsManagerAdmob::Instance.get()) manager->HideAdaptiveBanner();
    adsRequested = false;
    if (auto* loader = AdLoader.get()) loader->setActive(false);
    if (callback) callback();
    // Both stamps move to this hide, so a following hide holds from here even if no banner was
    // shown in between.
    const auto stamp = static_cast<float>(now());
    TimeAdShownAt[0] = stamp;
    TimeAdShownAt[1] = stamp;
    AnyRequestServed = false;
}

void BannerConroller::HideAdsFromUI(bool ShortDuration) {
    (void)ShortDuration;
    if (auto* manager = AdsManagerAdmob::Instance.get()) manager->HideAdaptiveBanner();
}

}  // namespace game
