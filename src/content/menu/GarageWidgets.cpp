// The garage's small widgets: click handlers, left-aligned labels, coin icons and dialogs.

#include "content/menu/GarageParts.h"
#include "content/menu/MenuFocus.h"
#include "content/menu/ShopStage.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

#include <utility>

namespace content::menu::garage {

// Calls `f` when the button is clicked.
void onClick(eng::Button& b, std::function<void()> f) {
    b.addSceneListener(std::move(f));
}

// Sets the widget that the screen's MenuFocus selects on opening. A screen without that component
// is left alone, so it has to be added first, as dialog does.
void focusFirst(eng::GameObject& screen, eng::Button& first) {
    if (auto* f = screen.getComponent<MenuFocus>()) f->first = &first;
}

void show(eng::GameObject* o, bool on) {
    if (o) o->setActive(on);
}

eng::Label& leftLabel(eng::FrameHost& host, const char* name, eng::GameObject& parent, vec2 anchor,
                      vec2 size, vec2 position, std::string text, float fontSize, vec4 color,
                      bool bold) {
    auto& l =
        label(host, name, parent, anchor, size, position, std::move(text), fontSize, color, bold);
    l.alignment = eng::TextAnchor::MiddleLeft;
    return l;
}

// A coin icon on the canvas.
eng::Image& coinIcon(eng::FrameHost& host, eng::GameObject& parent, vec2 anchor, vec2 size,
                     vec2 position, int coins) {
    auto& img =
        element(host, "CoinIcon", parent, anchor, size, position).addComponent<eng::Image>();
    img.texture = coinPicture(coins);
    // The icon is only decoration, so pointer hits pass through to whatever lies under it.
    img.raycastTarget = false;
    return img;
}

// Builds a dim full-screen layer with a card in the middle, as a child of the very screen it
// covers; MenuModal leaves the dialog's own widgets usable. Callers put their content on the card
// and switch the root.
Dialog dialog(eng::FrameHost& host, const char* name, eng::GameObject& parent, vec2 size) {
    auto& root = fullScreen(host, name, parent);
    root.addComponent<eng::Image>().color = kDim;
    root.addComponent<MenuModal>().behind = &parent;
    root.addComponent<MenuFocus>();
    auto& card = panel(host, "Card", root, {0.5f, 0.5f}, size, {0, 0}, kPanel);
    panel(host, "Accent", card, {0.5f, 1.0f}, {size.x, 6}, {0, -3}, kYellow);
    // Starts hidden; showing it later runs onEnable on MenuModal and MenuFocus, which lock the
    // parent's widgets and request the focus.
    root.setActive(false);
    return {&root, &card};
}

}  // namespace content::menu::garage
