// The garage's upgrade view: a stat row each for speed, brakes and handling, with its bars,
// price and upgrade button.

#include "content/menu/GarageParts.h"
#include "content/menu/GarageStatBar.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiRect.h"
#include "game/garage/BIKESelection.h"
#include "game/garage/BikeSelectionPanel.h"

#include <string>
#include <string_view>

namespace content::menu::garage {

namespace {

// What differs from one stat row to the next: the row object's name, the tag set on it, the
// visible title, and the name of the button object that OnClick is handed.
struct StatRow {
    const char* panelName;
    std::string_view tag;
    const char* title;
    const char* button;
};

// Builds one row at height y in the card and returns its price label, still empty, for the caller
// to keep. firstPanel is filled only while it is null, so after several calls it still points at
// the first row built.
eng::Label& statRow(eng::FrameHost& host, eng::GameObject& card, const StatRow& row, float y,
                    game::BIKESelection& selection, game::BikeSelectionPanel*& firstPanel) {
    auto& o = element(host, row.panelName, card, {0.5f, 0.5f}, {860, 80}, {0, y});
    o.setTag(std::string(row.tag));
    auto& statPanel = o.addComponent<game::BikeSelectionPanel>();
    if (!firstPanel) firstPanel = &statPanel;
    leftLabel(host, "StatName", o, {0.5f, 0.5f}, {190, 50}, {-325, 0}, row.title, 28);
    auto& track =
        panel(host, "BarTrack", o, {0.5f, 0.5f}, {330, 30}, {-55, 0}, {0.05f, 0.06f, 0.08f, 1});
    // The bars share one rectangle and later children draw over earlier ones, so green covers
    // yellow and yellow covers red. A longer bar shows only past the end of the shorter one above
    // it.
    const vec4 colors[3] = {
        {0.85f, 0.2f, 0.18f, 1}, {0.95f, 0.78f, 0.15f, 1}, {0.25f, 0.78f, 0.32f, 1}};
    const char* names[3] = {"Red", "Yellow", "Green"};
    eng::GameObject* bars[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto& bar = panel(host, names[i], track, {0.5f, 0.5f}, {322, 22}, {0, 0}, colors[i]);
        bar.addComponent<GarageStatBar>();
        bar.getComponent<eng::Image>()->fillMethod = eng::FillMethod::Horizontal;
        bar.getComponent<eng::Image>()->fillAmount = 0.0f;
        // The scale has to start at 0 along with the fill: GarageStatBar copies scale x into the
        // fill, so a scale left at 1 would show a full bar.
        bar.transform().setLocalScale({0.0f, 1.0f, 1.0f});
        bars[i] = &bar;
    }
    statPanel.red = bars[0];
    statPanel.yellow = bars[1];
    statPanel.green = bars[2];
    coinIcon(host, o, {0.5f, 0.5f}, {34, 34}, {150, 0});
    auto& price = leftLabel(host, "Price", o, {0.5f, 0.5f}, {110, 44}, {228, 0}, "", 30, kYellow);
    auto& b = button(host, row.button, o, {0.5f, 0.5f}, {160, 60}, {345, 0}, "UPGRADE", kBlue, 24);
    eng::Ref<game::BIKESelection> sel(&selection);
    eng::Ref<eng::GameObject> self(&b.gameObject());
    // Passes the button's own object to the selection, and does nothing when either reference is
    // empty.
    onClick(b, [sel, self] {
        if (sel && self) sel->OnClick(*self);
    });
    return price;
}

}  // namespace

UpgradeView buildUpgradeView(eng::FrameHost& host, eng::GameObject& garage,
                             game::BIKESelection& selection, eng::Button& upgradeButton) {
    eng::Ref<game::BIKESelection> sel(&selection);
    Dialog upgrade = dialog(host, "UpgradeView", garage, {900, 480});
    // A little below the middle: at 21:9 the tall card would reach the wallet's corner.
    upgrade.card->getComponent<eng::UiRect>()->anchoredPosition = {0, -10};
    label(host, "UpgradeTitle", *upgrade.card, {0.5f, 1}, {600, 60}, {0, -50}, "UPGRADE", 44,
          kYellow);
    label(host, "UpgradeLegend", *upgrade.card, {0.5f, 1}, {800, 30}, {0, -92},
          "green: now    yellow: after the next upgrade    red: the most", 20, kSoftText, false);
    game::BikeSelectionPanel* firstPanel = nullptr;
    const StatRow rows[3] = {
        {"SpeedPanel", game::BikeSelectionPanel::kSpeedTag, "SPEED", "UpdateSpeed"},
        {"BrakePanel", game::BikeSelectionPanel::kBrakeTag, "BRAKE", "UpdateWheel"},
        {"HandlingPanel", game::BikeSelectionPanel::kHandlingTag, "HANDLING", "UpdateHandling"}};
    eng::Label* prices[3] = {};
    // Rows land at y 90, -5 and -100; the step of 95 leaves 15 between rows that are 80 high.
    for (int i = 0; i < 3; ++i)
        prices[i] =
            &statRow(host, *upgrade.card, rows[i], 90.0f - i * 95.0f, selection, firstPanel);
    auto& closeUpgrade = button(host, "CloseUpgrade", *upgrade.card, {0.5f, 0}, {220, 64}, {0, 52},
                                "CLOSE", kGrey, 30);
    // CLOSE takes the first focus, so a confirm press right after opening closes the view instead
    // of pressing an upgrade button.
    focusFirst(*upgrade.root, closeUpgrade);
    eng::GameObject* upgradeRoot = upgrade.root;
    // The view is activated before the selection is asked to configure it, so configUpgradePanel
    // runs with the dialog's root already active.
    onClick(upgradeButton, [sel, upgradeRoot] {
        show(upgradeRoot, true);
        if (sel) sel->configUpgradePanel();
    });
    onClick(closeUpgrade, [upgradeRoot] { show(upgradeRoot, false); });
    UpgradeView view;
    for (int i = 0; i < 3; ++i)
        view.prices[i] = prices[i];
    view.firstPanel = firstPanel;
    return view;
}

}  // namespace content::menu::garage
