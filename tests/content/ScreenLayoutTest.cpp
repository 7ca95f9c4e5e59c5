// Every menu, dialog and panel of the game laid out at the window shapes players use (16:9, 4:3,
// 21:9, 19.5:9): what a player sees on each screen (buttons, texts and the panels that hold
// them) must not cover one another, and none may leave the window.
//
// What is on screen is gathered, not listed: a button counts whole (its caption is part of it),
// a text counts as the block its letters take, and a panel as its rectangle when something sits
// on it. Two of them may overlap only when one holds the other (a caption on its card). The 3D
// stages (the item shop, the coin packs, the promotion) count what their camera shows of each
// piece: the buttons, the texts and the cards.

#include "content/menu/MenuScene.h"
#include "content/ride/CoreRideTestSupport.h"
#include "content/ride/RideScene.h"
#include "engine/app/ConsentDialog.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scenes/SceneDirector.h"
#include "engine/services/DialogConsentService.h"
#include "engine/services/ServiceClock.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextMesh3D.h"
#include "engine/ui/UiRect.h"
#include "game/boot/LoadingSpin.h"
#include "game/hud/EndScoreDisplayer.h"
#include "game/progress/ProgressKeys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {
namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {1024, 768}, {1680, 720}, {1560, 720}};

enum class Kind { Button, Text, Panel };

struct Piece {
    std::string name;
    Kind kind;
    eng::Rect rect;  // window pixels, origin bottom-left
    const eng::GameObject* object;
};

bool overlap(const eng::Rect& a, const eng::Rect& b) {
    // A pixel's touch is not a cover: rectangles laid edge to edge share their border.
    constexpr float kSlack = 0.5f;
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width &&
           a.y + kSlack < b.y + b.height && b.y + kSlack < a.y + a.height;
}

bool contains(const eng::Rect& outer, const eng::Rect& inner) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool isAncestor(const eng::GameObject* a, const eng::GameObject* b) {
    for (auto* p = b ? b->parent() : nullptr; p; p = p->parent())
        if (p == a) return true;
    return false;
}

std::string show(const eng::Rect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

// The block the letters of a label take, in window pixels.
eng::Rect textRect(const eng::Label& label, const eng::UiRect& rect) {
    const eng::Rect box = rect.screenRect();
    const eng::Rect units = rect.canvasRect();
    const float sx = units.width > 0 ? box.width / units.width : 1.0f;
    const float sy = units.height > 0 ? box.height / units.height : 1.0f;
    const glm::vec2 text = label.preferredSize() * glm::vec2(sx, sy);
    const int a = static_cast<int>(label.alignment);
    const int column = a % 3, row = a / 3;  // left/centre/right, upper/middle/lower
    const float x = column == 0   ? box.x
                    : column == 1 ? box.x + (box.width - text.x) / 2
                                  : box.x + box.width - text.x;
    const float y = row == 0   ? box.y + box.height - text.y
                    : row == 1 ? box.y + (box.height - text.y) / 2
                               : box.y;
    return {x, y, text.x, text.y};
}

bool drawn(const eng::Graphic& g) {
    return g.enabled() && g.color.a > 0.05f;
}

// What a player sees of a canvas tree from `object` down.
void gatherCanvas(const eng::GameObject& object, const Size& s, std::vector<Piece>& out) {
    if (!object.activeInHierarchy()) return;
    // The painted scenery behind a screen (its road and lanes) is a picture, not a layout.
    if (object.name().ends_with("Backdrop")) return;
    const auto* rect = object.getComponent<eng::UiRect>();
    if (rect) {
        if (const auto* b = object.getComponent<eng::Button>(); b && b->enabled()) {
            out.push_back({object.name(), Kind::Button, rect->screenRect(), &object});
            return;
        }
        if (const auto* l = object.getComponent<eng::Label>(); l && drawn(*l) && !l->text.empty())
            out.push_back({object.name(), Kind::Text, textRect(*l, *rect), &object});
        if (const auto* img = object.getComponent<eng::Image>(); img && drawn(*img)) {
            const eng::Rect r = rect->screenRect();
            const bool wholeWindow = r.width >= s.w - 1 && r.height >= s.h - 1;
            const bool holds = std::any_of(object.children().begin(), object.children().end(),
                                           [](auto* c) { return c->activeInHierarchy(); });
            if (!wholeWindow && holds) out.push_back({object.name(), Kind::Panel, r, &object});
        }
    }
    for (const auto* c : object.children())
        gatherCanvas(*c, s, out);
}

// What `camera` shows of a 3D stage from `object` down.
void gatherStage(const eng::GameObject& object, const eng::Camera& camera,
                 std::vector<Piece>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* r = object.getComponent<eng::MeshRenderer>();
        r && r->enabled() && object.name().find("Backdrop") == std::string::npos) {
        const eng::Bounds& b = r->worldBounds();
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{i & 1 ? b.max().x : b.min().x, i & 2 ? b.max().y : b.min().y,
                                   i & 4 ? b.max().z : b.min().z};
            const glm::vec3 p = camera.worldToScreenPoint(corner);
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
        const eng::Rect rect{x0, y0, x1 - x0, y1 - y0};
        if (object.getComponent<eng::BoxCollider>()) {
            out.push_back({object.name(), Kind::Button, rect, &object});
            return;
        }
        const bool card = object.name().find("Card") != std::string::npos;
        out.push_back({object.name(), card ? Kind::Panel : Kind::Text, rect, &object});
    }
    for (const auto* c : object.children())
        gatherStage(*c, camera, out);
}

class ScreenLayout;

// One screen: which scene it lives in, headset mode or not, and how a player brings it up.
struct Screen {
    const char* name;
    const char* scene;  // "MainMenu" or "highWayGameplay"
    bool headset;
    std::function<void(ScreenLayout&)> open;
    std::vector<const char*> roots;  // the canvas trees that are on screen
    const char* stage = nullptr;     // a 3D stage seen through its own camera
    const char* title = nullptr;     // a title that stands in the middle of the window
};

void PrintTo(const Screen& s, std::ostream* os) {
    *os << s.name;
}
void PrintTo(const Size& s, std::ostream* os) {
    *os << s.w << "x" << s.h;
}

class ScreenLayout : public ::testing::TestWithParam<std::tuple<Screen, Size>> {
  public:
    test::CoreRideHost ride;
    eng::SceneDirector scenes{ride.host};
    std::unique_ptr<eng::ServiceClock> consentClock;
    std::unique_ptr<eng::DialogConsentService> consent;

    eng::GameObject& object(const char* name) {
        auto* o = ride.host.findAny(name);
        if (!o) throw std::runtime_error(std::string("no object ") + name);
        return *o;
    }
    void only(const char* screen) {
        for (const char* n : {"MainMenuScreen", "Garage", "SettingsScreen", "ModeSelection"})
            if (auto* o = ride.host.findAny(n)) o->setActive(false);
        object(screen).setActive(true);
    }
    // A ride loading panel, held still: its bar would start loading the ride at once.
    void openLoading(const char* panel) {
        auto& p = object(panel);
        if (auto* spin = p.getComponent<game::LoadingSpin>()) spin->setEnabled(false);
        p.setActive(true);
    }

  protected:
    void TearDown() override { eng::Screen::setSize(1280, 720); }
};

void showMenu(ScreenLayout& t, const char* screen) {
    t.only(screen);
}

void openDialog(ScreenLayout& t, const char* dialog) {
    t.only("Garage");
    t.object(dialog).setActive(true);
}

const Screen kScreens[] = {
    {"MainMenu",
     "MainMenu",
     false,
     [](ScreenLayout& t) { showMenu(t, "MainMenuScreen"); },
     {"MainMenuScreen", "WalletCanvas"}},
    {"Settings",
     "MainMenu",
     false,
     [](ScreenLayout& t) { showMenu(t, "SettingsScreen"); },
     {"SettingsScreen", "WalletCanvas"}},
    {"Leaderboard",
     "MainMenu",
     false,
     [](ScreenLayout& t) {
         showMenu(t, "MainMenuScreen");
         t.object("LeaderboardPanel").setActive(true);
     },
     {"LeaderboardPanel", "WalletCanvas"}},
    {"ModeSelection",
     "MainMenu",
     false,
     [](ScreenLayout& t) { showMenu(t, "ModeSelection"); },
     {"ModeSelection", "WalletCanvas"}},
    {"ControlDialog",
     "MainMenu",
     false,
     [](ScreenLayout& t) {
         showMenu(t, "ModeSelection");
         t.object("ControlDial").setActive(true);
     },
     {"ControlDial", "WalletCanvas"}},
    {"Garage",
     "MainMenu",
     false,
     [](ScreenLayout& t) { showMenu(t, "Garage"); },
     {"Garage", "WalletCanvas"}},
    {"GarageUpgrade",
     "MainMenu",
     false,
     [](ScreenLayout& t) { openDialog(t, "UpgradeView"); },
     {"UpgradeView", "WalletCanvas"}},
    {"GarageBuy",
     "MainMenu",
     false,
     [](ScreenLayout& t) { openDialog(t, "BuyPopup"); },
     {"BuyPopup", "WalletCanvas"}},
    {"GarageUnlocked",
     "MainMenu",
     false,
     [](ScreenLayout& t) { openDialog(t, "PurchaseAcknowledge"); },
     {"PurchaseAcknowledge", "WalletCanvas"}},
    {"GarageShortOfCoins",
     "MainMenu",
     false,
     [](ScreenLayout& t) { openDialog(t, "InsufficientDialog"); },
     {"InsufficientDialog", "WalletCanvas"}},
    {"GarageFreeCoins",
     "MainMenu",
     false,
     [](ScreenLayout& t) { openDialog(t, "RewardVideoPanel"); },
     {"RewardVideoPanel", "WalletCanvas"}},
    {"ItemShop",
     "MainMenu",
     false,
     [](ScreenLayout& t) {
         t.only("MainMenuScreen");
         t.object("MainMenuScreen").setActive(false);
         t.object("ItemShop").setActive(true);
         t.object("ShopNotice").setActive(true);
     },
     {"WalletCanvas"},
     "ItemShop",
     "ShopTitle"},
    {"CoinPacks",
     "MainMenu",
     false,
     [](ScreenLayout& t) {
         t.only("Garage");
         t.object("Garage").setActive(false);
         t.object("CoinPacks").setActive(true);
     },
     {"WalletCanvas"},
     "CoinPacks",
     "CoinPacksTitle"},
    {"Promotion",
     "MainMenu",
     false,
     [](ScreenLayout& t) {
         t.only("Garage");
         t.object("Garage").setActive(false);
         t.object("FreeCoinsPromotion").setActive(true);
     },
     {"WalletCanvas"},
     "FreeCoinsPromotion",
     "PromotionTitle"},
    {"Loading",
     "MainMenu",
     false,
     [](ScreenLayout& t) {
         t.only("ModeSelection");
         t.openLoading("LoadingPanel");
     },
     {"LoadingPanel"}},
    {"Consent",
     "MainMenu",
     false,
     [](ScreenLayout& t) {
         // The dialog as the consent service puts it up, held on screen without the service.
         t.consentClock = std::make_unique<eng::ServiceClock>(t.ride.host);
         t.consent = std::make_unique<eng::DialogConsentService>(*t.consentClock, t.ride.store);
         auto& dialog = eng::ConsentDialog::create(t.ride.host, *t.consent);
         dialog.consent = nullptr;
         t.object("ConsentDialog").setActive(true);
     },
     {"ConsentCanvas"}},
    {"Pause",
     "highWayGameplay",
     false,
     [](ScreenLayout& t) { t.object("pauseMenu").setActive(true); },
     {"pauseMenu"}},
    {"RunOver",
     "highWayGameplay",
     false,
     [](ScreenLayout& t) {
         // As it rests once its figures are counted and its buttons have slid in.
         t.object("gameEndMenu").setActive(true);
         t.ride.frames(2);
         auto* tally = t.object("gameEndMenu").getComponentInChildren<game::EndScoreDisplayer>();
         ASSERT_NE(tally, nullptr);
         tally->showButtons();
         t.ride.frames(4 * 64);
     },
     {"gameEndMenu"}},
    {"HeadsetControlDialog",
     "MainMenu",
     true,
     [](ScreenLayout& t) {
         showMenu(t, "ModeSelection");
         t.object("VRControlDial").setActive(true);
     },
     {"VRControlDial", "WalletCanvas"}},
    {"HeadsetLoading",
     "MainMenu",
     true,
     [](ScreenLayout& t) {
         t.only("ModeSelection");
         t.openLoading("vrLoadingPanel");
     },
     {"vrLoadingPanel"}},
    {"HeadsetPause",
     "highWayGameplay",
     true,
     [](ScreenLayout& t) { t.object("pauseMenuVR").setActive(true); },
     {"pauseMenuVR"}},
    {"HeadsetRunOver",
     "highWayGameplay",
     true,
     [](ScreenLayout& t) { t.object("vrLevelFail").setActive(true); },
     {"vrLevelFail", "HeadsetHud"}},
};

TEST_P(ScreenLayout, NothingCoversAnythingElseAndNothingLeavesTheWindow) {
    const auto& [screen, s] = GetParam();
    ride.store.setInt(game::keys::kVr, screen.headset ? 1 : 0);
    scenes.add("MainMenu", 1, buildMenuScene);
    scenes.add("highWayGameplay", 2, buildRideScene);
    eng::Screen::setSize(s.w, s.h);
    ASSERT_TRUE(scenes.loadImmediately(screen.scene));
    ride.frames(2);
    screen.open(*this);
    ride.frames(2);

    std::vector<Piece> pieces;
    for (const char* root : screen.roots)
        gatherCanvas(object(root), s, pieces);
    if (screen.stage) {
        auto& stage = object(screen.stage);
        auto* camera = stage.getComponentInChildren<eng::Camera>();
        ASSERT_NE(camera, nullptr);
        gatherStage(stage, *camera, pieces);
    }
    ASSERT_FALSE(pieces.empty());

    const std::string at =
        std::string(screen.name) + " at " + std::to_string(s.w) + "x" + std::to_string(s.h) + ": ";
    if (screen.title) {
        const auto title = std::find_if(pieces.begin(), pieces.end(),
                                        [&](const Piece& p) { return p.name == screen.title; });
        ASSERT_NE(title, pieces.end()) << at << "no " << screen.title;
        EXPECT_NEAR(title->rect.x + title->rect.width / 2, s.w / 2.0, 2.0)
            << at << screen.title << " " << show(title->rect) << " is off centre";
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Piece& a = pieces[i];
        const eng::Rect& r = a.rect;
        EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.x + r.width <= s.w + 0.5f &&
                    r.y + r.height <= s.h + 0.5f)
            << at << a.name << " " << show(r) << " leaves the window";
        for (std::size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& b = pieces[j];
            // What sits on a panel stays on it.
            for (auto [outer, inner] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
                if (outer->kind == Kind::Panel && isAncestor(outer->object, inner->object)) {
                    EXPECT_TRUE(contains(outer->rect, inner->rect))
                        << at << inner->name << " " << show(inner->rect) << " sticks out of "
                        << outer->name << " " << show(outer->rect);
                }
            }
            if (!overlap(a.rect, b.rect)) continue;
            if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
            // Something lying on a card or panel.
            if (a.kind == Kind::Panel && contains(a.rect, b.rect)) continue;
            if (b.kind == Kind::Panel && contains(b.rect, a.rect)) continue;
            ADD_FAILURE() << at << a.name << " " << show(a.rect) << " and " << b.name << " "
                          << show(b.rect) << " overlap";
        }
    }
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<Screen, Size>>& info) {
    const auto& [screen, s] = info.param;
    return std::string(screen.name) + "_" + std::to_string(s.w) + "x" + std::to_string(s.h);
}

INSTANTIATE_TEST_SUITE_P(EveryScreenAtEveryShape, ScreenLayout,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::ValuesIn(kSizes)),
                         caseName);

}  // namespace
}  // namespace content

namespace content {
namespace {

// The first-person dash's read-outs are screen labels over the 3D dash; the ride's menus (the
// pause menu, the end screen) cover the middle of the window where the dash sits, so they must
// draw over those labels, not under them.
TEST(RideMenus, DrawOverTheFirstPersonDashboardsReadouts) {
    test::CoreRideHost ride;
    eng::SceneDirector scenes{ride.host};
    ride.store.setInt(game::keys::kVr, 0);
    scenes.add("highWayGameplay", 2, buildRideScene);
    ASSERT_TRUE(scenes.loadImmediately("highWayGameplay"));
    ride.frames(2);
    auto canvasOf = [&](const char* name) -> const eng::Canvas* {
        auto* o = ride.host.findAny(name);
        auto* r = o ? o->getComponent<eng::UiRect>() : nullptr;
        return r ? r->canvas() : nullptr;
    };
    const eng::Canvas* dash = canvasOf("speedTextui");
    ASSERT_NE(dash, nullptr);
    for (const char* menu : {"gameEndMenu", "pauseMenu"}) {
        ride.host.findAny(menu)->setActive(true);
        const eng::Canvas* hud = canvasOf(menu);
        ASSERT_NE(hud, nullptr) << menu;
        const auto order = eng::Canvas::allCanvases(&ride.host);
        const auto at = [&](const eng::Canvas* c) {
            return std::find(order.begin(), order.end(), c) - order.begin();
        };
        EXPECT_GT(at(hud), at(dash)) << menu << " draws under the dash's read-outs";
        ride.host.findAny(menu)->setActive(false);
    }
}

}  // namespace
}  // namespace content
