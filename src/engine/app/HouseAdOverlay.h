#pragma once
// Draws what the house-ad network has on screen: a full-screen ad card with its countdown and a
// close button that appears after a few seconds, and banners in their rectangles. What the ads
// show comes from the creatives the game supplies (HouseAdCreative.h), one picked at random for
// each ad put on screen. It lives on a canvas kept across scene loads, above every scene's UI,
// and answers its own close button (a click or tap on it, or Enter / Escape / the gamepad's A,
// B or Back once it shows). A full-screen ad takes all the input while it is up: nothing
// reaches the screens under it (the app hands the claim to ControlInput).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/HouseAdCreative.h"

#include <cstdint>
#include <memory>

namespace eng {

class HouseAdNetwork;
class Image;
class Label;
class UiRect;

class HouseAdOverlay : public Component {
  public:
    // Builds the overlay's canvas (kept across loads) for `ads` on `host`, showing what
    // `creatives` supplies (nothing but the countdown and close button when it supplies none),
    // picked from a source seeded with `seed`, in the colours of `style`.
    static HouseAdOverlay& create(FrameHost& host, HouseAdNetwork& ads, HouseAdCreatives creatives,
                                  std::uint64_t seed, const HouseAdStyle& style = {});

    HouseAdNetwork* ads = nullptr;

    // The id of the creative on the full-screen ad and on the banner ("" when none).
    const std::string& screenCreative() const { return screenCreative_; }
    const std::string& bannerCreative() const { return bannerCreative_; }

    // True while a full-screen ad is up: it alone reads the keys, pad and pointer.
    bool claimsInput() const;

    void lateUpdate() override;

  private:
    void layoutBanner();
    bool closePressed();
    void fillScreen(bool rewarded);
    void fillBanner();
    // What an ad shows when no creative fits: the style's blank card.
    HouseAdCreative blankCreative() const;

    HouseAdCreatives creatives_;
    HouseAdStyle style_;
    std::unique_ptr<HouseAdPicker> picker_;
    std::string screenCreative_;
    std::string bannerCreative_;
    bool screenWasShown_ = false;
    bool bannerWasShown_ = false;

    Ref<GameObject> screen_;  // "AdScreen": the full-screen ad
    Ref<GameObject> close_;   // "AdClose": its close button
    Ref<Label> countdown_;    // "AdCountdown"
    Ref<Image> card_;         // "AdCard"
    Ref<Image> picture_;      // "AdPicture"
    Ref<Label> headline_;     // "AdHeadline"
    Ref<Label> detail_;       // "AdDetail"
    Ref<Label> call_;         // "AdCall"
    Ref<GameObject> banner_;  // "AdBanner"
    Ref<Label> bannerText_;   // "AdBannerText"
};

}  // namespace eng
