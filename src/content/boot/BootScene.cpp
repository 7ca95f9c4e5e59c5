#include "content/boot/BootScene.h"

#include "content/boot/BootLogo.h"
#include "content/menu/MenuStyle.h"
#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/boot/GDPRScript.h"
#include "game/boot/LoadingSplash.h"
#include "game/boot/SpalshScreen.h"
#include "game/boot/flowManager.h"

namespace content {

namespace {

using namespace content::menu;

eng::GameObject& screenCanvas(eng::FrameHost& host, const char* name, int sortingOrder,
                              eng::GameObject* parent = nullptr) {
    auto& root = host.createObject(name, parent);
    root.addComponent<eng::Canvas>().sortingOrder = sortingOrder;
    root.addComponent<eng::UiRect>();
    return root;
}

void camera(eng::FrameHost& host, const char* name) {
    auto& o = host.createObject(name);
    o.setTag("MainCamera");
    auto& camera = o.addComponent<eng::Camera>();
    camera.clearFlags = eng::ClearFlags::SolidColor;
    camera.backgroundColor = kNight;
}

// The emblem with the game's name under it.
eng::GameObject& logo(eng::FrameHost& host, eng::GameObject& canvas) {
    // A little above the middle, leaving the strip at the top to the loading card.
    auto& group = element(host, "Logo", canvas, {0.5f, 0.5f}, {700, 420}, {0, 40});
    auto& emblem = element(host, "LogoEmblem", group, {0.5f, 1.0f}, {280, 280}, {0, -140});
    auto& image = emblem.addComponent<eng::Image>();
    image.texture = bootLogo(256);
    image.raycastTarget = false;
    label(host, "LogoTitle", group, {0.5f, 0.0f}, {700, 90}, {0, 80}, "TARMAC COMET", 72);
    return group;
}

// Shows the consent object's caption only while the consent step is waiting.
class ConsentCaption : public eng::Component {
  public:
    eng::Ref<eng::GameObject> caption;
    void update() override {
        if (caption)
            caption->setActive(game::GDPRScript::CONSENT_STATE == game::GDPRScript::kRequired);
    }
};

}  // namespace

void buildBootScene(eng::SceneBuild& build) {
    eng::FrameHost& host = build.host();
    // Painted ahead only when something will draw it.
    build.prepare("logo", [&host] {
        if (host.drawsFrames()) (void)bootLogo(256)->pixels();
    });
    build.objects([&host] {
        eng::RenderSettings::current().reset();
        // The decision runs before the consent flow within each frame, so it sees an outcome
        // the consent service's answer set before the flow's status check runs again.
        auto& flow = host.createObject("FlowManager").addComponent<game::flowManager>();

        camera(host, "BootCamera");
        auto& canvas = screenCanvas(host, "BootCanvas", 0);
        fullScreen(host, "BootBackdrop", canvas).addComponent<eng::Image>().color = kNight;
        logo(host, canvas);

        // The consent object: its flow asks the consent service, whose form the app draws.
        auto& consent = element(host, "Consent", canvas, {0.5f, 0.0f}, {900, 50}, {0, 110});
        consent.addComponent<game::GDPRScript>();
        consent.addComponent<ConsentCaption>().caption =
            &label(host, "ConsentWait", consent, {0.5f, 0.5f}, {900, 50}, {0, 0},
                   "Checking your privacy choices", 26, kGrey, false)
                 .gameObject();
        consent.setActive(false);

        // The ad manager, kept for the whole run once the hand-over wakes it; its loading panel
        // covers the screen while it starts up and while full-screen ads load.
        auto& ads = host.createObject("AdsManager");
        auto& adsPanel = screenCanvas(host, "AdsLoadingPanel", 900, &ads);
        fullScreen(host, "AdsLoadingShade", adsPanel).addComponent<eng::Image>().color = {
            0.02f, 0.03f, 0.05f, 0.6f};
        // Its word sits on a card in the strip at the top middle, which no screen uses (the
        // boot's emblem, the menu's title and the ride's score all start below it), so it never
        // lands on a logo or a button.
        auto& card = panel(host, "AdsLoadingCard", adsPanel, {0.5f, 1.0f}, {200, 44}, {0, -30},
                           {0.07f, 0.08f, 0.11f, 0.96f});
        label(host, "AdsLoadingText", card, {0.5f, 0.5f}, {200, 44}, {0, 0}, "Loading...", 26);
        adsPanel.setActive(false);
        ads.addComponent<game::AdsManagerAdmob>().LoadingPanel = &adsPanel;
        ads.setActive(false);

        // The splash: the four-second bar and its percentage, loading the menu scene.
        auto& splash = element(host, "Splash", canvas, {0.5f, 0.0f}, {700, 120}, {0, 120});
        auto& loading = splash.addComponent<game::LoadingSplash>();
        loading.loadscene = "MainMenu";
        loading.slider = &loadingBar(host, "LoadingBar", splash, {640, 28}, {0, 22});
        loading.progresstxt =
            &label(host, "progresstxt", splash, {0.5f, 0.5f}, {300, 44}, {0, -26}, "00%", 30);
        splash.setActive(false);

        flow.Splash = &splash;
        flow.AdsManger = &ads;
        flow.consent = &consent;
    });
}

void buildLogoSplashScene(eng::SceneBuild& build) {
    eng::FrameHost& host = build.host();
    // Painted ahead only when something will draw it.
    build.prepare("logo", [&host] {
        if (host.drawsFrames()) (void)bootLogo(256)->pixels();
    });
    build.objects([&host] {
        eng::RenderSettings::current().reset();
        camera(host, "SplashCamera");
        auto& canvas = screenCanvas(host, "SplashCanvas", 0);
        fullScreen(host, "SplashBackdrop", canvas).addComponent<eng::Image>().color = kNight;
        auto& shown = logo(host, canvas);
        host.createObject("SplashScreen").addComponent<game::SpalshScreen>().logo = &shown;
    });
}

}  // namespace content
