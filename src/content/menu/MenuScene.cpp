#include "content/menu/MenuScene.h"

#include "content/AdBringUp.h"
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
#include "engine/ui/TouchInputModule.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsManagerAdmob.h"
#include "game/progress/TotalCoins.h"

#include <string>

namespace content {

namespace {

constexpr glm::vec4 kNight{0.06f, 0.08f, 0.13f, 1.0f};
constexpr glm::vec4 kPanel{0.13f, 0.15f, 0.20f, 0.95f};
constexpr glm::vec4 kYellow{1.0f, 0.82f, 0.15f, 1.0f};
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kGo{0.20f, 0.70f, 0.30f, 1.0f};

eng::GameObject& element(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                         glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    auto& o = host.createObject(name, &parent);
    auto& r = o.addComponent<eng::UiRect>();
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    r.anchoredPosition = position;
    return o;
}

eng::Label& label(eng::FrameHost& host, const char* name, eng::GameObject& parent, glm::vec2 anchor,
                  glm::vec2 size, glm::vec2 position, std::string text, float fontSize,
                  glm::vec4 color, bool bold) {
    auto& l = element(host, name, parent, anchor, size, position)
                  .addComponent<eng::Label>(std::move(text), fontSize);
    l.color = color;
    l.bold = bold;
    l.shadow = true;
    return l;
}

}  // namespace

void buildMenuScene(eng::SceneBuild& build) {
    eng::FrameHost& host = build.host();
    build.objects([&host] {
        ensureAdManager(host);
        // Leaving a paused ride for the menu ends the ride's banner hold with its scene, so its
        // callback (time back to 1, banner away) never runs: the menu starts time and takes the
        // banner down itself rather than opening frozen under a stale banner.
        host.setTimeScale(1.0f);
        if (auto* ads = game::AdsManagerAdmob::Instance.get()) ads->HideAdaptiveBanner();
        eng::RenderSettings::current().reset();

        auto& cameraObject = host.createObject("MenuCamera");
        cameraObject.setTag("MainCamera");
        auto& camera = cameraObject.addComponent<eng::Camera>();
        camera.clearFlags = eng::ClearFlags::SolidColor;
        camera.backgroundColor = kNight;

        auto& root = host.createObject("MenuCanvas");
        root.addComponent<eng::Canvas>();
        root.addComponent<eng::UiRect>();
        auto& backdrop = element(host, "MenuBackdrop", root, {0.5f, 0.5f}, {0, 0}, {0, 0});
        auto& backRect = *backdrop.getComponent<eng::UiRect>();
        backRect.anchorMin = {0, 0};
        backRect.anchorMax = {1, 1};
        backdrop.addComponent<eng::Image>().color = kNight;
        // A road running into the distance, drawn with panels.
        auto& road = element(host, "MenuRoad", root, {0.5f, 0.0f}, {520, 330}, {0, 165});
        road.addComponent<eng::Image>().color = {0.22f, 0.23f, 0.26f, 1.0f};
        for (int i = 0; i < 4; ++i) {
            element(host, "MenuLane", road, {0.5f, 0.0f}, {14, 46}, {0, 30.0f + 80.0f * i})
                .addComponent<eng::Image>()
                .color = kYellow;
        }

        label(host, "MenuTitle", root, {0.5f, 1.0f}, {1000, 110}, {0, -110}, "HIGHWAY RIDER", 84,
              kWhite, true);
        label(host, "MenuTagline", root, {0.5f, 1.0f}, {1000, 40}, {0, -180},
              "Overtake. Collect. Don't run out of fuel.", 28, kYellow, false);

        auto& coinsPanel = element(host, "CoinsPanel", root, {1.0f, 1.0f}, {260, 64}, {-150, -50});
        coinsPanel.addComponent<eng::Image>().color = kPanel;
        label(host, "CoinsCaption", coinsPanel, {0.5f, 0.5f}, {110, 56}, {-65, 0}, "COINS", 22,
              kWhite, true);
        auto& coinsTxt = label(host, "coinsTxt", coinsPanel, {0.5f, 0.5f}, {140, 56}, {55, 0}, "0",
                               34, kYellow, true);
        auto& wallet = coinsPanel.addComponent<game::TotalCoins>();
        wallet.coinsTxt = &coinsTxt.gameObject();

        int best = 0;
        if (auto* store = eng::current<eng::SettingsStore>()) best = store->getInt("BestScore", 0);
        label(host, "txtBestScore", root, {0.5f, 0.5f}, {600, 50}, {0, 70},
              "Best score  " + std::to_string(best), 32, kWhite, true);

        auto& play = element(host, "Play", root, {0.5f, 0.5f}, {320, 90}, {0, -40});
        play.addComponent<eng::Image>().color = kGo;
        auto& button = play.addComponent<eng::Button>();
        label(host, "PlayText", play, {0.5f, 0.5f}, {300, 80}, {0, 0}, "PLAY", 44, kWhite, true);
        button.addSceneListener([] {
            if (auto* scenes = eng::SceneDirector::current()) scenes->load("highWayGameplay");
        });

        auto& events = host.createObject("EventSystem");
        auto& system = events.addComponent<eng::EventSystem>();
        system.firstSelected = &button;
        events.addComponent<eng::PointerInputModule>();
        events.addComponent<eng::TouchInputModule>();
        events.addComponent<eng::NavigationInputModule>();
    });
}

}  // namespace content
