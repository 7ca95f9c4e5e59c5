// The HUD's overlays: the loading overlay, and the hold overlay the banner controller shows
// before ads, with the banner's place on the HUD.

#include "content/ride/hud/HudBannerViews.h"
#include "content/ride/hud/RideHudParts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/ads/BannerConroller.h"
#include "game/hud/UIControl.h"

#include <memory>

namespace content::ridehud {

namespace {

// The banner controller of the scene: the core's, or one made here on the HUD object.
game::BannerConroller& bannerFor(RideSceneContext& ctx, eng::GameObject& hudObject) {
    if (ctx.bannerConroller) return *ctx.bannerConroller;
    if (auto* found = ctx.host.findObjectOfType<game::BannerConroller>(true)) return *found;
    auto& banner = hudObject.addComponent<game::BannerConroller>();
    ctx.bannerConroller = &banner;
    return banner;
}

}  // namespace

void buildLoadingOverlay(HudBuilder& ui, eng::GameObject& root, game::UIControl& hud) {
    // Loading overlay (hidden by LoadingBg).
    auto& loading = ui.fill("Loading", root);
    loading.addComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.85f};
    ui.label("LoadingText", loading, {0.5f, 0.5f}, {400.0f, 60.0f}, {0.0f, 0.0f}, "Loading...",
             36.0f, kText, true);
    loading.setActive(false);
    hud.Loading = &loading;
}

void buildBannerHold(RideSceneContext& ctx, HudBuilder& ui, eng::GameObject& root,
                     const eng::Canvas& canvas, game::UIControl& hud) {
    eng::FrameHost& host = ctx.host;
    // The hold overlay the banner controller shows before ads: the core's overlay object gets
    // a canvas of its own over the HUD, with a caption, a progress bar and a percentage.
    auto& banner = bannerFor(ctx, root);
    eng::GameObject* adLoader = banner.AdLoader.get();
    if (!adLoader) adLoader = &host.createObject("AdLoader");
    auto& adCanvas = adLoader->addComponent<eng::Canvas>();
    adCanvas.referenceResolution = canvas.referenceResolution;
    adCanvas.sortingOrder = 10;
    adLoader->addComponent<eng::UiRect>();
    auto& adDim = ui.fill("AdLoaderDim", *adLoader);
    adDim.addComponent<eng::Image>().color = {0.0f, 0.0f, 0.0f, 0.75f};
    ui.label("AdLoaderText", *adLoader, {0.5f, 0.5f}, {500.0f, 50.0f}, {0.0f, 40.0f},
             "Ad is loading", 32.0f, kText, true);
    auto& adProgress = ui.bar("AdLoaderSlider", *adLoader, {0.5f, 0.5f}, {400.0f, 16.0f},
                              {0.0f, -10.0f}, kText, 1.0f);
    adProgress.setValue(0.0f, false);
    auto& adPercent = ui.label("AdLoaderPercent", *adLoader, {0.5f, 0.5f}, {200.0f, 40.0f},
                               {0.0f, -50.0f}, "00%", 26.0f, kText, true);
    if (!banner.Banner1) {
        auto& place = ui.element("BannerPlace", root, {0.5f, 1.0f}, {320.0f, 50.0f}, {0, 0});
        banner.Banner1 =
            std::make_shared<HudBannerRect>(place.getComponent<eng::UiRect>(), nullptr);
    }
    banner.AdLoader = adLoader;
    banner.LoadingSlider = std::make_shared<HudProgressView>(&adProgress);
    banner.SliderText = std::make_shared<HudLabelView>(&adPercent);
    hud.bannerConroller = &banner;
}

}  // namespace content::ridehud
