// The settings screen: a SETTINGS button on the main menu opens one panel with the four
// choices the game keeps (sound, steering, headset mode, the world's resolution), each row
// showing what is in effect.
#include "content/menu/MenuFocus.h"
#include "content/menu/MenuSceneContext.h"
#include "content/menu/MenuStyle.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/menus/MainMenu.h"
#include "game/menus/SettingsPanel.h"

namespace content::menu {

namespace {

constexpr glm::vec4 kChoice{0.18f, 0.42f, 0.85f, 1.0f};

// A button that hands its own object to the panel's click handler.
eng::Button& panelButton(eng::FrameHost& host, const char* name, eng::GameObject& parent,
                         glm::vec2 position, glm::vec2 size, std::string caption,
                         game::SettingsPanel& panel, glm::vec4 color = kChoice) {
    auto& b =
        button(host, name, parent, {0.5f, 0.5f}, size, position, std::move(caption), color, 26);
    eng::Ref<game::SettingsPanel> target(&panel);
    eng::Ref<eng::GameObject> self(&b.gameObject());
    b.addSceneListener([target, self] {
        if (auto* p = target.get(); p && self) p->OnClick(*self.get());
    });
    return b;
}

// One row: its name on the left, the value in effect, then the buttons that change it.
eng::Label& row(eng::FrameHost& host, eng::GameObject& card, const char* caption, float y) {
    label(host, "SettingsRowName", card, {0.5f, 0.5f}, {220, 50}, {-300, y}, caption, 28);
    auto& value =
        label(host, "SettingsRowValue", card, {0.5f, 0.5f}, {160, 50}, {-120, y}, "", 28, kYellow);
    return value;
}

}  // namespace

void buildSettingsScreen(MenuSceneContext& ctx) {
    if (!ctx.mainMenu || !ctx.canvas) return;
    auto& host = ctx.host;
    auto* menu = ctx.mainMenu->getComponent<game::MainMenu>();

    auto& screen = fullScreen(host, "SettingsScreen", *ctx.canvas);
    screen.addComponent<eng::Image>().color = {kNight.r, kNight.g, kNight.b, 0.96f};
    auto& focus = screen.addComponent<MenuFocus>();
    auto& settings = screen.addComponent<game::SettingsPanel>();
    settings.mainMenu = menu;
    settings.mainMenuScreen = ctx.mainMenu;

    label(host, "SettingsTitle", screen, {0.5f, 1.0f}, {800, 90}, {0, -136}, "SETTINGS", 60);
    auto& card = panel(host, "SettingsCard", screen, {0.5f, 0.5f}, {840, 370}, {0, -45});

    settings.soundValue = &row(host, card, "SOUND", 130);
    auto& sound =
        panelButton(host, "SettingsSound", card, {180, 130}, {300, 62}, "SWITCH", settings);

    settings.controlValue = &row(host, card, "STEERING", 55);
    panelButton(host, "SettingsTilt", card, {100, 55}, {170, 62}, "TILT", settings);
    panelButton(host, "SettingsButtons", card, {290, 55}, {190, 62}, "BUTTONS", settings);

    settings.headsetValue = &row(host, card, "HEADSET", -20);
    panelButton(host, "SettingsHeadsetOn", card, {100, -20}, {170, 62}, "ON", settings);
    panelButton(host, "SettingsHeadsetOff", card, {290, -20}, {190, 62}, "OFF", settings);

    // How finely the world is drawn; the HUD and the menus stay sharp whatever is chosen.
    settings.scaleValue = &row(host, card, "RESOLUTION", -95);
    panelButton(host, "SettingsScale50", card, {72, -95}, {115, 62}, "50%", settings);
    panelButton(host, "SettingsScale75", card, {200, -95}, {115, 62}, "75%", settings);
    panelButton(host, "SettingsScale100", card, {328, -95}, {115, 62}, "100%", settings);

    label(host, "SettingsHint", card, {0.5f, 0.5f}, {800, 40}, {0, -150},
          "Steering and headset mode apply from the next ride.", 22, kWhite, false);
    panelButton(host, "SettingsBack", screen, {0, -272}, {240, 70}, "BACK", settings, kGo);
    focus.first = &sound;
    screen.setActive(false);

    // The way in: a button on the main menu beside the sound button.
    auto& open = button(host, "Settings", *ctx.mainMenu, {0.0f, 0.0f}, {220, 64}, {380, 60},
                        "SETTINGS", kPanel, 28);
    eng::Ref<eng::GameObject> settingsScreen(&screen);
    eng::Ref<eng::GameObject> mainMenu(ctx.mainMenu);
    open.addSceneListener([settingsScreen, mainMenu] {
        if (auto* s = settingsScreen.get()) s->setActive(true);
        if (auto* m = mainMenu.get()) m->setActive(false);
    });
}

}  // namespace content::menu
