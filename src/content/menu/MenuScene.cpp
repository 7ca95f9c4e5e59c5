#include "content/menu/MenuScene.h"

#include "content/AdBringUp.h"
#include "content/menu/MenuFocus.h"
#include "content/menu/MenuSceneContext.h"
#include "content/menu/MenuStyle.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Current.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/NavigationInputModule.h"
#include "engine/ui/PointerInputModule.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/audio/SoundController.h"
#include "game/boot/LoadingSpin.h"
#include "game/garage/BIKESelection.h"
#include "game/menus/MainMenu.h"
#include "game/menus/levelSelection.h"
#include "game/progress/ProgressKeys.h"
#include "game/progress/TotalCoins.h"

#include <string>

namespace content {

namespace {

using namespace content::menu;
using glm::vec2;
using glm::vec4;

constexpr vec4 kShade{0.02f, 0.03f, 0.05f, 0.78f};
constexpr vec4 kBlue{0.18f, 0.42f, 0.85f, 1.0f};
constexpr vec4 kCard{0.16f, 0.19f, 0.26f, 1.0f};
constexpr vec4 kCar{0.85f, 0.85f, 0.90f, 1.0f};
constexpr vec4 kOncoming{0.95f, 0.35f, 0.30f, 1.0f};

// The night backdrop with a road running into the distance, as every full screen of the menu
// has it.
eng::GameObject& backdrop(eng::FrameHost& host, const char* name, eng::GameObject& screen) {
    auto& back = fullScreen(host, name, screen);
    back.addComponent<eng::Image>().color = kNight;
    // Slices narrowing towards the horizon, with the centre dashes shrinking with them.
    constexpr int kSlices = 12;
    constexpr float kHeight = 300;
    for (int i = 0; i < kSlices; ++i) {
        const float t = static_cast<float>(i) / kSlices;
        const float h = kHeight / kSlices;
        const float width = 760.0f * (1.0f - t) + 40.0f * t;
        const float y = h * (static_cast<float>(i) + 0.5f);
        const vec4 shade = kRoad * (1.0f - 0.35f * t) + kNight * (0.35f * t);
        auto& slice = panel(host, "Road", back, {0.5f, 0.0f}, {width, h + 1}, {0, y},
                            {shade.r, shade.g, shade.b, 1.0f});
        if (i % 2 == 0)
            panel(host, "Lane", slice, {0.5f, 0.5f}, {12.0f * (1.0f - t) + 2.0f, h}, {0, 0},
                  kYellow);
    }
    return back;
}

// A button handing its own object to a screen's click handler.
template <class Screen, class Handler>
eng::Button& screenButton(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                          vec2 anchor, vec2 size, vec2 position, std::string caption,
                          Screen& screen, Handler handler, vec4 color = kGo, float fontSize = 36) {
    auto& b =
        button(host, name, parent, anchor, size, position, std::move(caption), color, fontSize);
    eng::Ref<Screen> target(&screen);
    eng::Ref<eng::GameObject> self(&b.gameObject());
    b.addSceneListener([target, self, handler] {
        if (auto* s = target.get(); s && self) (s->*handler)(*self.get());
    });
    return b;
}

// A screen object: a full-screen element under the canvas with a focus keeper.
eng::GameObject& screen(eng::FrameHost& host, const char* name, eng::GameObject& canvas) {
    auto& o = fullScreen(host, name, canvas);
    o.addComponent<MenuFocus>();
    return o;
}

void setFocus(eng::GameObject& screen, eng::Button& first) {
    screen.getComponent<MenuFocus>()->first = &first;
}

// The wallet strip, on its own canvas above every screen.
game::TotalCoins& walletStrip(eng::FrameHost& host) {
    auto& root = host.createObject("WalletCanvas");
    root.addComponent<eng::Canvas>().sortingOrder = 50;
    root.addComponent<eng::UiRect>();
    auto& coinsPanel = panel(host, "CoinsPanel", root, {1.0f, 1.0f}, {280, 64}, {-160, -46});
    auto& coin = panel(host, "CoinIcon", coinsPanel, {0.0f, 0.5f}, {40, 40}, {36, 0}, kYellow);
    panel(host, "CoinMark", coin, {0.5f, 0.5f}, {10, 24}, {0, 0}, {0.75f, 0.55f, 0.05f, 1.0f});
    label(host, "CoinsCaption", coinsPanel, {0.0f, 0.5f}, {90, 56}, {110, 0}, "COINS", 22);
    auto& coinsTxt =
        label(host, "coinsTxt", coinsPanel, {1.0f, 0.5f}, {130, 56}, {-75, 0}, "0", 34, kYellow);
    auto& wallet = coinsPanel.addComponent<game::TotalCoins>();
    wallet.coinsTxt = &coinsTxt.gameObject();
    return wallet;
}

void buildMainMenu(MenuSceneContext& ctx, game::MainMenu*& menuOut) {
    auto& host = ctx.host;
    auto& s = screen(host, "MainMenuScreen", *ctx.canvas);
    backdrop(host, "MainMenuBackdrop", s);
    auto& menu = s.addComponent<game::MainMenu>();
    menuOut = &menu;
    // Below the corner panels of the extras and the wallet, at 4:3 too.
    label(host, "MenuTitle", s, {0.5f, 1.0f}, {1000, 100}, {0, -165}, "TARMAC COMET", 76);
    // Close under the title: at 21:9 the middle (and the best score above PLAY) comes up to
    // meet it.
    label(host, "MenuTagline", s, {0.5f, 1.0f}, {1000, 32}, {0, -219},
          "Overtake. Collect. Don't run out of fuel.", 28, kYellow, false);

    int best = 0;
    if (auto* store = eng::current<eng::SettingsStore>())
        best = store->getInt(game::keys::kBestScore, game::keys::kBestScoreDefault);
    auto& bestPanel = panel(host, "BestScorePanel", s, {0.5f, 0.5f}, {380, 56}, {0, 50});
    label(host, "txtBestScore", bestPanel, {0.5f, 0.5f}, {370, 50}, {0, 0},
          "BEST SCORE  " + std::to_string(best), 30);

    auto& play = screenButton(host, "Play", s, {0.5f, 0.5f}, {340, 96}, {0, -45}, "PLAY", menu,
                              &game::MainMenu::MenuClickGG, kGo, 46);
    screenButton(host, "Store", s, {0.5f, 0.5f}, {220, 70}, {-240, -155}, "SHOP", menu,
                 &game::MainMenu::MenuClickGG, kBlue, 30);
    screenButton(host, "RateUs", s, {0.5f, 0.5f}, {220, 70}, {0, -155}, "RATE US", menu,
                 &game::MainMenu::MenuClickGG, kGrey, 30);
    screenButton(host, "more", s, {0.5f, 0.5f}, {220, 70}, {240, -155}, "MORE GAMES", menu,
                 &game::MainMenu::MenuClickGG, kGrey, 28);
    auto& sound = screenButton(host, "sound", s, {0.0f, 0.0f}, {220, 64}, {140, 60}, "", menu,
                               &game::MainMenu::MenuClickGG, kPanel, 28);
    // The caption names what the next press does; the game starts at full volume.
    auto* soundText = sound.gameObject().getComponentInChildren<eng::Label>(true);
    soundText->text = std::string(game::MainMenu::kSoundOffText);
    menu.sound = soundText;
    setFocus(s, play);
    ctx.mainMenu = &s;
}

// A small picture of a road seen from above with its traffic: arrows point the way the cars
// drive; with `twoWay` the two left lanes come towards the rider.
void trafficPicture(eng::FrameHost& host, eng::GameObject& card, bool twoWay) {
    auto& road = panel(host, "TrafficRoad", card, {0.5f, 1.0f}, {240, 170}, {0, -120}, kRoad);
    for (int lane = 1; lane < 4; ++lane) {
        const float x = -120.0f + 60.0f * lane;
        for (int i = 0; i < 4; ++i)
            panel(host, "TrafficLane", road, {0.5f, 0.0f}, {4, 22}, {x, 20.0f + 42.0f * i},
                  lane == 2 && twoWay ? kYellow : vec4{0.8f, 0.8f, 0.8f, 1.0f});
    }
    for (int lane = 0; lane < 4; ++lane) {
        const bool oncoming = twoWay && lane < 2;
        const float x = -90.0f + 60.0f * lane;
        const float y = 40.0f + 35.0f * static_cast<float>((lane * 5) % 3);
        auto& car = panel(host, "TrafficCar", road, {0.5f, 0.0f}, {26, 44}, {x, y},
                          oncoming ? kOncoming : kCar);
        label(host, "TrafficWay", car, {0.5f, 0.5f}, {26, 44}, {0, 0}, oncoming ? "v" : "^", 26,
              kNight);
    }
    // The rider's bike, between the lanes at the bottom.
    panel(host, "TrafficRider", road, {0.5f, 0.0f}, {14, 30}, {30, 22}, kYellow);
}

void buildModeSelection(MenuSceneContext& ctx, game::levelSelection*& out) {
    auto& host = ctx.host;
    auto& s = screen(host, "ModeSelection", *ctx.canvas);
    backdrop(host, "ModeBackdrop", s);
    auto& sel = s.addComponent<game::levelSelection>();
    out = &sel;
    label(host, "ModeTitle", s, {0.5f, 1.0f}, {900, 90}, {0, -115}, "CHOOSE YOUR TRAFFIC", 60);
    screenButton(host, "back", s, {0.0f, 1.0f}, {170, 64}, {110, -50}, "BACK", sel,
                 &game::levelSelection::OnClickGG, kGrey, 30);

    struct Mode {
        const char* name;
        const char* card;
        const char* title;
        const char* line;
        float x;
        bool twoWay;
    };
    const Mode modes[] = {
        {"oneway", "OneWayCard", "ONE WAY", "All traffic rides your way", -220, false},
        {"twoway", "TwoWayCard", "TWO WAY", "Oncoming cars in the left lanes", 220, true},
    };
    eng::Button* first = nullptr;
    for (const auto& m : modes) {
        auto& card = panel(host, m.card, s, {0.5f, 0.5f}, {400, 400}, {m.x, -60}, kCard);
        trafficPicture(host, card, m.twoWay);
        label(host, "ModeLine", card, {0.5f, 0.0f}, {380, 40}, {0, 120}, m.line, 24, kWhite, false);
        auto& b = screenButton(host, m.name, card, {0.5f, 0.0f}, {300, 76}, {0, 58}, m.title, sel,
                               &game::levelSelection::OnClickGG, m.twoWay ? kStop : kGo, 38);
        if (!first) first = &b;
    }
    setFocus(s, *first);
    s.setActive(false);
    ctx.modeSelection = &s;
}

// A control-type dialog over the mode selection; its buttons store the scheme through
// levelSelection.SetControlType(1 | 2).
eng::GameObject& buildControlDial(MenuSceneContext& ctx, game::levelSelection& sel,
                                  const char* name, const char* title, const char* firstName,
                                  const char* firstCaption, const char* firstLine) {
    auto& host = ctx.host;
    auto& dial = screen(host, name, *ctx.canvas);
    dial.addComponent<eng::Image>().color = kShade;  // catches clicks meant for the screen below
    dial.addComponent<MenuModal>().behind = ctx.modeSelection;
    auto& card = panel(host, "ControlCard", dial, {0.5f, 0.5f}, {760, 380}, {0, 0},
                       {kPanel.r, kPanel.g, kPanel.b, 1.0f});
    label(host, "ControlTitle", card, {0.5f, 1.0f}, {720, 70}, {0, -56}, title, 40);
    struct Choice {
        const char* name;
        const char* caption;
        const char* line;
        int type;
        float x;
    };
    const Choice choices[] = {
        {firstName, firstCaption, firstLine, 1, -180},
        {name == std::string("VRControlDial") ? "VRControlButtons" : "ControlButtons", "BUTTONS",
         "Steer with the on-screen buttons", 2, 180}};
    eng::Button* first = nullptr;
    eng::Ref<game::levelSelection> target(&sel);
    eng::Ref<eng::GameObject> dialRef(&dial);
    for (const auto& c : choices) {
        auto& b = button(host, c.name, card, {0.5f, 0.5f}, {300, 110}, {c.x, -10}, c.caption,
                         c.type == 1 ? kBlue : kGo, 40);
        label(host, "ControlLine", card, {0.5f, 0.5f}, {340, 60}, {c.x, -110}, c.line, 22, kWhite,
              false)
            .wrap = true;
        const int type = c.type;
        b.addSceneListener([target, dialRef, type] {
            if (auto* s = target.get()) s->SetControlType(type);
            // The headset dialog is not the screen's own control panel: it closes itself.
            if (dialRef) dialRef->setActive(false);
        });
        if (!first) first = &b;
    }
    setFocus(dial, *first);
    dial.setActive(false);
    return dial;
}

// A ride loading panel: a title and a bar following the ride scene's real loading progress.
eng::GameObject& buildLoadingPanel(MenuSceneContext& ctx, const char* name, const char* line) {
    auto& host = ctx.host;
    auto& p = fullScreen(host, name, *ctx.canvas);
    backdrop(host, "LoadingBackdrop", p);
    label(host, "LoadingTitle", p, {0.5f, 0.5f}, {900, 100}, {0, 90}, "LOADING", 72);
    label(host, "LoadingLine", p, {0.5f, 0.5f}, {900, 44}, {0, 20}, line, 28, kYellow, false);
    auto& slider = loadingBar(host, "loadingSlider", p, {640, 30}, {0, -60});
    p.addComponent<game::LoadingSpin>().loadingSlider = &slider;
    p.setActive(false);
    return p;
}

}  // namespace

void buildMenuScene(eng::SceneBuild& build) {
    eng::FrameHost& host = build.host();
    // The music takes the longest to render of the menu's sounds: loading in the background
    // makes it as its own step.
    build.prepare("music", [] { (void)game::SoundController::presetClip("menuMusic"); });
    build.objects([&host] {
        ensureAdManager(host);
        // Leaving a paused ride for the menu ends the ride's banner hold with its scene, so its
        // callback (time back to 1, banner away) never runs: the menu starts time and takes the
        // banner down itself rather than opening frozen under a stale banner.
        host.setTimeScale(1.0f);
        if (auto* ads = game::AdsManagerAdmob::Instance.get()) ads->HideAdaptiveBanner();
        eng::RenderSettings::current().reset();

        MenuSceneContext ctx{host};
        // The menus' sound: their clicks and, as the background, the music loop.
        auto& sound = game::SoundController::create(host, nullptr, "menuMusic");
        // At the background's usual half volume the music sat 10 dB under the ride's mix and
        // little of it reached a phone's speaker; the menus have nothing else to cover.
        if (auto* bg = sound.BgSoundsObj.get()) {
            if (auto* music = bg->getComponent<eng::AudioSource>()) music->setVolume(1.0f);
        }
        auto& cameraObject = host.createObject("MenuCamera");
        cameraObject.setTag("MainCamera");
        auto& camera = cameraObject.addComponent<eng::Camera>();
        camera.clearFlags = eng::ClearFlags::SolidColor;
        camera.backgroundColor = kNight;
        ctx.camera = &camera;

        auto& root = host.createObject("MenuCanvas");
        root.addComponent<eng::Canvas>();
        root.addComponent<eng::UiRect>();
        ctx.canvas = &root;
        ctx.wallet = &walletStrip(host);

        game::MainMenu* menu = nullptr;
        game::levelSelection* sel = nullptr;
        buildMainMenu(ctx, menu);
        buildModeSelection(ctx, sel);
        ctx.controlDial = &buildControlDial(ctx, *sel, "ControlDial", "HOW DO YOU WANT TO STEER?",
                                            "ControlTilt", "TILT", "Lean the device to steer");
        ctx.vrControlDial =
            &buildControlDial(ctx, *sel, "VRControlDial", "HEADSET: HOW DO YOU STEER?",
                              "VRControlHead", "HEAD", "Turn your head to steer");
        sel->ControlPanel = ctx.controlDial;
        sel->LoadingPanel = &buildLoadingPanel(ctx, "LoadingPanel", "Get ready to ride");
        sel->vrLoadingPanel =
            &buildLoadingPanel(ctx, "vrLoadingPanel", "Put on your headset and get ready");

        buildGarageScreens(ctx);
        buildShopScreens(ctx);
        buildMenuExtras(ctx);
        buildSettingsScreen(ctx);

        menu->BIKESelection = ctx.garage;
        menu->storeObject = ctx.store;
        sel->BIKESelection = ctx.garage;
        // Going on from the garage opens the mode selection with the control-type dialog over
        // it (the headset one in headset mode), so a scheme is chosen before the traffic.
        if (ctx.garage) {
            auto* next = ctx.garage->findChild("Next");
            auto* nextButton = next ? next->getComponent<eng::Button>() : nullptr;
            auto* garage = ctx.garage->getComponent<game::BIKESelection>();
            // Keyboard and gamepad players arrive in the garage with the focus on going on.
            if (nextButton) {
                auto* focus = ctx.garage->getComponent<MenuFocus>();
                if (!focus) focus = &ctx.garage->addComponent<MenuFocus>();
                if (!focus->first) focus->first = nextButton;
            }
            if (nextButton && garage) {
                eng::Ref<game::BIKESelection> target(garage);
                nextButton->addSceneListener([target] {
                    if (auto* g = target.get()) g->EnableControlDial();
                });
            }
        }

        auto& events = host.createObject("EventSystem");
        auto& system = events.addComponent<eng::EventSystem>();
        system.firstSelected = ctx.mainMenu->getComponent<MenuFocus>()->first;
        events.addComponent<eng::PointerInputModule>();
        events.addComponent<eng::TouchInputModule>();
        events.addComponent<eng::NavigationInputModule>();
        FocusFrame::create(host, root);
    });
}

}  // namespace content
