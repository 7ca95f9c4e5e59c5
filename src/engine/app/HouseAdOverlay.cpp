/*
 * Puts an ad network's state on screen as a full-screen card and a banner, both built once under a
 * single canvas that is kept across scene loads. The network decides what shows; lateUpdate polls
 * it each frame and sends back only pressClose(). A creative is chosen when an ad goes from hidden
 * to shown, so its texts and colours hold still while it is up. Both kinds of ad draw from one
 * picker, seeded in create.
 */
#include "engine/app/HouseAdOverlay.h"

#include "engine/app/OverlayWidgets.h"

#include "engine/core/Current.h"
#include "engine/core/FrameHost.h"
#include "engine/input/ControlInput.h"
#include "engine/input/GamepadSet.h"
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

// Builds the whole widget tree between beginBuild and endBuild, with every creative's text left
// empty for the fill methods. The overlay keeps the address of `network`, not a copy, so the
// network has to stay in place while the overlay uses it.
HouseAdOverlay& HouseAdOverlay::create(FrameHost& host, HouseAdNetwork& network,
                                       HouseAdCreatives creatives, std::uint64_t seed,
                                       const HouseAdStyle& style) {
    // The pieces the creatives paint over (card, picture) start white.
    constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
    host.beginBuild();
    auto& root = host.createObject("HouseAdCanvas");
    auto& canvas = root.addComponent<Canvas>();
    canvas.sortingOrder = 1000;  // above every scene's UI
    canvas.referenceResolution = {1280, 720};
    root.addComponent<UiRect>();
    auto& overlay = root.addComponent<HouseAdOverlay>();
    overlay.ads = &network;
    overlay.creatives_ = std::move(creatives);
    overlay.picker_ = std::make_unique<HouseAdPicker>(seed);
    overlay.style_ = style;

    // The full-screen ad: a dark shade over the game and a card: the picture on the left, the
    // offer on the right, the call to action along the foot.
    auto& screen =
        overlayPanel(host, "AdScreen", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, style.shade);
    auto& card = overlayPanel(host, "AdCard", screen.gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                              {780, 440}, {0, 0}, kWhite);
    GameObject& c = card.gameObject();
    overlay.card_ = &card;
    // The offset is a margin plus half the size, measured from the card's top-left corner: 28 +
    // 352/2 = 204 across and 40 + 220/2 = 150 down.
    overlay.picture_ = &overlayPanel(host, "AdPicture", c, {0, 1}, {0, 1}, {352, 220},
                                     {28 + 176, -40 - 110}, kWhite);
    overlay.headline_ = &overlayLabel(host, "AdHeadline", c, {0.5f, 0.56f}, {1, 0.92f}, {-40, 0},
                                      {0, 0}, "", 42, style.text, true);
    overlay.detail_ = &overlayLabel(host, "AdDetail", c, {0.5f, 0.26f}, {1, 0.56f}, {-40, 0},
                                    {0, 0}, "", 26, style.softText);
    overlay.call_ = &overlayLabel(host, "AdCall", c, {0, 0.03f}, {1, 0.2f}, {-40, 0}, {0, 0}, "",
                                  30, style.text, true);
    // Creatives bring texts of differing lengths, so these labels wrap and may shrink from their
    // set sizes (42, 26 and 30) down to 16.
    for (Label* l : {overlay.headline_.get(), overlay.detail_.get(), overlay.call_.get()}) {
        l->wrap = true;
        l->bestFit = true;
        l->bestFitMinSize = 16;
    }
    auto& tag = overlayPanel(host, "AdTag", c, {0, 1}, {0, 1}, {52, 26}, {36, -13}, style.tag);
    overlayLabel(host, "AdTagText", tag.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0}, "AD", 18,
                 style.text, true);
    // Ends 380 - 300/2 = 230 units from the right edge, clear of the close button, which starts at
    // 112 + 168/2 = 196.
    overlay.countdown_ = &overlayLabel(host, "AdCountdown", screen.gameObject(), {1, 1}, {1, 1},
                                       {300, 40}, {-380, -60}, "", 24, style.text);
    // A plain, large close button in the top right corner, saying what it does.
    auto& close = overlayPanel(host, "AdClose", screen.gameObject(), {1, 1}, {1, 1}, {168, 60},
                               {-112, -60}, style.close);
    overlayLabel(host, "AdCloseMark", close.gameObject(), {0, 0}, {1, 1}, {0, 0}, {0, 0},
                 "CLOSE  X", 28, style.text, true);

    auto& banner = overlayPanel(host, "AdBanner", root, {0, 1}, {0, 1}, {320, 50}, {0, 0}, kWhite);
    overlay.bannerText_ = &overlayLabel(host, "AdBannerText", banner.gameObject(), {0, 0}, {1, 1},
                                        {-12, 0}, {0, 0}, "", 20, style.text, true);
    overlay.bannerText_->bestFit = true;
    overlay.bannerText_->bestFitMinSize = 10;

    overlay.screen_ = &screen.gameObject();
    overlay.close_ = &close.gameObject();
    overlay.banner_ = &banner.gameObject();
    // Both start hidden until the network reports an ad. The component sits on the root rather
    // than on either of these, so hiding them leaves the root active.
    screen.gameObject().setActive(false);
    banner.gameObject().setActive(false);
    host.keepAcrossLoads(root);
    host.endBuild();
    return overlay;
}

// Used when the picker chooses nothing: only the two colours come from the style, and the other
// fields keep their defaults.
HouseAdCreative HouseAdOverlay::blankCreative() const {
    HouseAdCreative blank;
    blank.card = style_.blankCard;
    blank.accent = style_.blankAccent;
    return blank;
}

// Asks for the creatives afresh at each fill, so a changed list counts from the next ad on. The
// picker returns an index into exactly this list, so the two must stay together.
void HouseAdOverlay::fillScreen(bool rewarded) {
    const auto all = creatives_ ? creatives_() : std::vector<HouseAdCreative>{};
    const auto chosen = picker_->pick(all, rewarded);
    const HouseAdCreative shown = chosen ? all[*chosen] : blankCreative();
    screenCreative_ = shown.id;
    card_->color = shown.card;
    picture_->texture = shown.picture;
    // Without a picture the panel would stand as a plain white rectangle.
    picture_->gameObject().setActive(shown.picture != nullptr);
    headline_->text = shown.headline;
    detail_->text = shown.detail;
    call_->text = shown.call;
    call_->color = shown.accent;
}

void HouseAdOverlay::fillBanner() {
    const auto all = creatives_ ? creatives_() : std::vector<HouseAdCreative>{};
    const auto chosen = picker_->pick(all, false);
    const HouseAdCreative shown = chosen ? all[*chosen] : blankCreative();
    bannerCreative_ = shown.id;
    if (auto* image = banner_->getComponent<Image>()) image->color = shown.card;
    bannerText_->text = shown.banner;
    bannerText_->color = shown.accent;
}

// Only the full-screen ad claims input; a banner leaves the game its controls.
bool HouseAdOverlay::claimsInput() const {
    return ads && ads->screen().has_value();
}

// The button's state is the one the previous lateUpdate left, so a press counts only once the
// button has been put up. Asking for activeInHierarchy also covers a hidden screen, under which
// the button's own flag may still be on.
bool HouseAdOverlay::closePressed() {
    auto* input = current<ControlInput>();
    if (!input || !close_ || !close_->activeInHierarchy()) return false;
    // The ad holds the input it claims: read it as it came.
    const auto in = input->unclaimed();
    // Back (Escape, B, Back) closes it, as does Enter / A on its one control, the close button.
    for (Key k : {Key::Escape, Key::Return, Key::KeypadEnter}) {
        if (in.keyDown(k)) return true;
    }
    for (int n : {kPadSouth, kPadEast, kPadBack}) {
        if (in.gamepadButtonDown(n)) return true;
    }
    return overlayClicked(*close_);
}

void HouseAdOverlay::layoutBanner() {
    auto banners = ads->banners();
    const HouseAdNetwork::BannerState* shown = nullptr;
    // With several banners visible the last one wins. `shown` points into the local list, which
    // must therefore live to the end of the method.
    for (const auto& b : banners) {
        if (b.visible) shown = &b;
    }
    banner_->setActive(shown != nullptr);
    // Each banner put on screen shows a creative of its own.
    if (shown && !bannerWasShown_) fillBanner();
    bannerWasShown_ = shown != nullptr;
    if (!shown) return;
    // Banner slots come in density-independent points from the top-left corner.
    float dp = Screen::dpi() / 160.0f;
    auto* r = banner_->getComponent<UiRect>();
    auto* canvas = r->canvas();
    float unitsPerPixel = canvas ? 1.0f / canvas->scaleFactor() : 1.0f;
    r->pivot = {0, 1};
    // At 320 dpi a 320x50 slot covers 640x100 pixels, and a canvas scale of 2 turns that back into
    // 320x50 units. The y is negated because slots count downwards and the canvas upwards; the
    // top-left pivot makes this position the slot's corner.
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
    // Filled before the screen is activated, so the previous ad's content never shows.
    if (shown && !screenWasShown_) fillScreen(shown->format == AdFormat::Rewarded);
    screenWasShown_ = shown.has_value();
    screen_->setActive(shown.has_value());
    if (!shown) return;
    close_->setActive(shown->closeButtonVisible);
    // Rounded up, so 4.2 seconds left reads as 5 and the count reaches 0 only when the time is
    // out.
    int left = static_cast<int>(std::ceil(shown->secondsLeft));
    bool rewarded = shown->format == AdFormat::Rewarded;
    // A rewarded ad counts down to its reward even if the close button is already up; the "Close
    // in" text is for the other formats.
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
