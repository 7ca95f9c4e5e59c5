#include "engine/app/HouseAdOverlay.h"

#include "engine/app/OverlayWidgets.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/render/Screen.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <string>

namespace eng {

namespace {

// The ad's palette: the game's own asphalt, lane-marking yellow and sky blue.
constexpr glm::vec4 kShade{0.02f, 0.03f, 0.05f, 0.92f};
constexpr glm::vec4 kCard{0.13f, 0.15f, 0.19f, 1.0f};
constexpr glm::vec4 kSky{0.35f, 0.62f, 0.92f, 1.0f};
constexpr glm::vec4 kRoad{0.22f, 0.23f, 0.26f, 1.0f};
constexpr glm::vec4 kYellow{1.0f, 0.82f, 0.15f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace

HouseAdOverlay& HouseAdOverlay::create(FrameHost& host, HouseAdNetwork& network) {
    host.beginBuild();
    auto& root = host.createObject("HouseAdCanvas");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = 1000;  // above every scene's UI
    canvas.referenceResolution = {1280, 720};
    root.addComponent<UiRect>();
    auto& overlay = root.addComponent<HouseAdOverlay>();
    overlay.ads = &network;

    // The full-screen ad: a dark shade over the game and a card that shows off the game itself.
    auto& screen = overlayPanel(host, "AdScreen", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, kShade);
    auto& card = overlayPanel(host, "AdCard", screen.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {760, 460}, {0, 0}, kCard);
    GameObject& c = card.gameObject();
    overlayPanel(host, "AdSky", c, {0, 0.45f}, {1, 1}, {-24, -24}, {0, -6}, kSky);
    overlayPanel(host, "AdRoad", c, {0, 0.18f}, {1, 0.45f}, {-24, 0}, {0, 0}, kRoad);
    for (int i = 0; i < 5; ++i) {
        overlayPanel(host, "AdLane", c, {0.5f, 0.315f}, {0.5f, 0.315f}, {70, 8},
                     {-300.0f + 150.0f * static_cast<float>(i), 0}, kYellow);
    }
    overlay.headline_ = &overlayLabel(host, "AdHeadline", c, {0, 0.62f}, {1, 0.95f}, {-40, 0},
                                      {0, 0}, "TARMAC COMET", 64, kWhite, true);
    overlayLabel(host, "AdTagline", c, {0, 0.48f}, {1, 0.62f}, {-40, 0}, {0, 0},
                 "Six bikes. One endless road. How far can you ride?", 26, kWhite);
    overlayLabel(host, "AdCall", c, {0, 0.02f}, {1, 0.17f}, {-40, 0}, {0, 0},
                 "Play now - it's free", 28, kYellow, true);
    overlay.countdown_ = &overlayLabel(host, "AdCountdown", screen.gameObject(), {1, 1}, {1, 1},
                                       {300, 40}, {-190, -100}, "", 24, kWhite);
    auto& close = overlayPanel(host, "AdClose", screen.gameObject(), {1, 1}, {1, 1}, {64, 64},
                               {-48, -100}, {0.9f, 0.2f, 0.2f, 1.0f});
    overlayLabel(host, "AdCloseMark", close.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, "X", 36,
                 kWhite, true);

    auto& banner = overlayPanel(host, "AdBanner", root, {0, 1}, {0, 1}, {320, 50}, {0, 0}, kCard);
    overlayLabel(host, "AdBannerText", banner.gameObject(), {0, 0}, {1, 1}, {-12, 0}, {0, 0},
                 "TARMAC COMET  -  ride the endless highway", 20, kYellow, true);

    overlay.screen_ = &screen.gameObject();
    overlay.close_ = &close.gameObject();
    overlay.banner_ = &banner.gameObject();
    screen.gameObject().setActive(false);
    banner.gameObject().setActive(false);
    host.keepAcrossLoads(root);
    host.endBuild();
    return overlay;
}

bool HouseAdOverlay::closePressed() {
    auto* input = current<ControlInput>();
    if (!input || !close_ || !close_->activeInHierarchy()) return false;
    if (input->keyDown(SDLK_ESCAPE) || input->keyDown(SDLK_RETURN) || input->gamepadButtonDown(0)) {
        return true;
    }
    return overlayClicked(*close_);
}

void HouseAdOverlay::layoutBanner() {
    auto banners = ads->banners();
    const HouseAdNetwork::BannerState* shown = nullptr;
    for (const auto& b : banners) {
        if (b.visible) shown = &b;
    }
    banner_->setActive(shown != nullptr);
    if (!shown) return;
    // Banner slots come in density-independent points from the top-left corner.
    float dp = Screen::dpi() / 160.0f;
    auto* r = banner_->getComponent<UiRect>();
    auto* canvas = r->canvas();
    float unitsPerPixel = canvas ? 1.0f / canvas->scaleFactor() : 1.0f;
    r->pivot = {0, 1};
    r->anchoredPosition =
        glm::vec2(static_cast<float>(shown->x), -static_cast<float>(shown->y)) * dp * unitsPerPixel;
    r->sizeDelta = glm::vec2(static_cast<float>(shown->width), static_cast<float>(shown->height)) *
                   dp * unitsPerPixel;
}

void HouseAdOverlay::lateUpdate() {
    if (!ads || !screen_) return;
    // The close button answers before the screen is drawn, so a closed ad leaves at once.
    if (closePressed()) ads->pressClose();
    layoutBanner();
    auto shown = ads->screen();
    screen_->setActive(shown.has_value());
    if (!shown) return;
    close_->setActive(shown->closeButtonVisible);
    int left = static_cast<int>(std::ceil(shown->secondsLeft));
    bool rewarded = shown->format == AdFormat::Rewarded;
    if (rewarded && !shown->rewardEarned) {
        countdown_->text = "Reward in " + std::to_string(left) + " s";
    } else if (rewarded) {
        countdown_->text = "Reward earned!";
    } else if (!shown->closeButtonVisible) {
        countdown_->text = "Close in " + std::to_string(left) + " s";
    } else {
        countdown_->text = "";
    }
}

}  // namespace eng
